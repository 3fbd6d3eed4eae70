// In-place editing on a real list over a real SQLite file: entering and leaving edit mode, the
// save, the pasted address, the confirmation text, the courier picker's opening and the
// contents-name picker.
#include "common/Recordset.h"
#include "orders/ConfirmationText.h"
#include "orders/widgets/ContentsNamePicker.h"
#include "orders/ContentsNames.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/FakeShell.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Plays both the shell, whose messages and answer the tests read and set, and the list's host.
// Only the courier picker calls are recorded.
class FakeMain : public FakeShell, public OrderListHost
{
public:
    // One entry per openCourierPicker call, as "row id key".
    QStringList pickers; // "row id key"
    // Stays -1 until a picker opens; courierPickerRow reports it to the editor.
    int pickerRow = -1;
    void setPrintMenuDisabledLook(bool) override {}
    void showinfo_fh(int) override {}
    void hideDeliveryNotePages() override {}
    void KDFA_All() override {}
    void openCourierPicker(int row, const QString &id, const QString &key, const QPoint &) override
    {
        pickers << QStringLiteral("%1 %2 %3").arg(row).arg(id, key);
        pickerRow = row;
    }
    int courierPickerRow() const override { return pickerRow; }
};

// The save question in the form the fake shell's messages list stores it, with text, number and
// title separated by '|'.
const QString Confirm = QStringLiteral("确定要更改记录吗?|52|Velto打单-提醒");

} // namespace

class TstEditCycle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void labelDoubleClickEditsAndEditorSaves();
    void editPanelHoldsEveryEditor();
    void saveAsksAndChecks_data();
    void saveAsksAndChecks();
    void overLongValueIsNamedAndTheEditStays();
    void requeryMovesTheEdit();
    void requeryDroppingTheOrderEndsTheEdit();
    void secondRowEndsTheFirst();
    void addressButtonFillsFromTheClipboard();
    void markerKStopsDoubleClicks();
    void goodsEditorFollowsTheLines();
    void copyConfirmationText();
    void courierPickerOpening();
    void contentsPickerCommits();
    void contentsPickerAfterPageChange();
    void contentsFileFromTheOptions();
    void contentsFileWithoutModeDigit();

private:
    // Orders 1..n, newest mark first in the list (order n in row 0).
    void insert(int count, const QVariantMap &extra = {});
    // Reads a column straight from the database, so a check sees what was stored and not what is
    // displayed.
    QString stored(qint64 id, const QString &column) const;
    QString cell(int row, const char *name) const;
    OrderEditor *editor() const { return m_list->editor(); }
    // Assumes editor k is a QLineEdit; the goods field is reached through goodsEditor() instead.
    QLineEdit *line(int k) const { return static_cast<QLineEdit *>(editor()->editor(k)); }
    // Each displayed row's tag holds the id of the order it shows.
    qint64 idOfRow(int row) const { return m_list->display().row(row)->tag().toLongLong(); }

    std::unique_ptr<TestFolder> m_home;
    QWidget *m_window = nullptr;
    FakeMain *m_host = nullptr;
    OrderList *m_list = nullptr;
    int m_inserted = 0;
};

void TstEditCycle::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_window = new QWidget;
    m_window->resize(1200, 900);
    m_host = new FakeMain;
    m_host->setWindow(m_window);
    m_list = new OrderList(*m_host, *m_host, m_window);
    // The list's frame and rows get fixed sizes, so panel and editor positions can be compared
    // exactly.
    m_list->display().frame().Picture_main->setGeometry(4, 68, 1192, 800);
    for (int i = 0; i < ListDisplay::Rows; ++i)
        m_list->display().row(i)->setWidthTwips(Twips::fromPx(1192) - 585);
    // Only kd_sign = 0 rows are listed, which lets a test drop an order from the list by setting
    // kd_sign to 1.
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_window->show();
    m_inserted = 0;
}

void TstEditCycle::cleanup()
{
    // The list was created with m_window and goes first; m_home is reset last, so the folder and
    // its database outlive every widget.
    delete m_list;
    delete m_host;
    delete m_window;
    m_home.reset();
}

void TstEditCycle::insert(int count, const QVariantMap &extra)
{
    for (int i = 0; i < count; ++i) {
        // m_inserted keeps counting across calls within one test, so NumSign 1000 + n is highest
        // for the newest order and the newest sorts to row 0.
        const int n = ++m_inserted;
        QVariantMap row{{QStringLiteral("my_id"), QStringLiteral("淘宝:小店")},
                        {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(1000 + n)},
                        {QStringLiteral("NumSign"), 1000 + n},
                        {QStringLiteral("buy_id"), QStringLiteral("buyer%1").arg(n)},
                        {QStringLiteral("buy_name"), QStringLiteral("买家%1").arg(n)},
                        {QStringLiteral("buy_phone1"), QStringLiteral("1380013%1").arg(n, 4, 10, QLatin1Char('0'))},
                        {QStringLiteral("buy_zipcode"), QStringLiteral("200120")},
                        {QStringLiteral("buy_address_sheng"), QStringLiteral("上海")},
                        {QStringLiteral("buy_address_shi"), QStringLiteral("上海市")},
                        {QStringLiteral("buy_address_xian"), QStringLiteral("浦东新区")},
                        {QStringLiteral("buy_address"), QStringLiteral("世纪大道%1号").arg(n)},
                        {QStringLiteral("buy_goods"), QStringLiteral("毛衣 1")},
                        {QStringLiteral("buy_ly"), QStringLiteral("留言%1").arg(n)},
                        {QStringLiteral("seller_mem"), QStringLiteral("备注%1").arg(n)},
                        {QStringLiteral("wuliu_code"), QStringLiteral("SF%1").arg(n)},
                        {QStringLiteral("delivery"), QStringLiteral("木棉速递")},
                        {QStringLiteral("kd_sign"), 0}};
        // Values in extra replace the defaults or add columns, such as buy_phone2 or an empty
        // buy_njpm.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row[it.key()] = it.value();
        OrderRows::insert(row);
    }
}

QString TstEditCycle::stored(qint64 id, const QString &column) const
{
    return Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(column), {id}).toString();
}

QString TstEditCycle::cell(int row, const char *name) const
{
    return m_list->display().row(row)->cell(name)->text();
}

void TstEditCycle::labelDoubleClickEditsAndEditorSaves()
{
    // With five orders, row 3 shows order 2.
    insert(5);
    m_list->Order_ReQuery();
    const qint64 id = idOfRow(3);
    QWidget *name = m_list->display().row(3)->cell("Text_buy_name");
    QTest::mouseDClick(name, Qt::LeftButton);

    const OrderEditor::RowButtons &b = editor()->buttons(3);
    // While a row is edited its S button takes E's place: S shown, E hidden, same left edge, with
    // S's tag naming E's handler.
    QVERIFY(!b.S->isHidden());
    QVERIFY(b.E->isHidden());
    QCOMPARE(b.S->tag(), QStringLiteral("Picture_menu_E"));
    QCOMPARE(Twips::left(b.S), Twips::left(b.E));
    QCOMPARE(editor()->editedRowMarker(), QStringLiteral("3"));
    QCOMPARE(editor()->editingId(), QString::number(id));
    // Each editor starts with the text its row label shows.
    for (int k = 0; k < EditFields::Count; ++k)
        QCOMPARE(editor()->editorText(k), cell(3, EditFields::fields()[k].label));
    QWidget *panel = m_list->display().editPanel();
    QVERIFY(!panel->isHidden());
    QCOMPARE(Twips::top(panel), m_list->display().row(3)->top() + ListDisplay::EditPanelOffset);
    // Each editor lies over the label it edits.
    for (int k = 0; k < EditFields::Count; ++k) {
        QWidget *label = m_list->display().row(3)->cell(EditFields::fields()[k].label);
        QCOMPARE(editor()->editor(k)->mapTo(m_window, QPoint(0, 0)), label->mapTo(m_window, QPoint(0, 0)));
    }

    line(3)->setText(QStringLiteral("新名字"));
    // Goods typed with blank lines and bare LF line ends.
    editor()->goodsEditor()->setPlainText(QStringLiteral("毛衣 1\n\n\n\n裤子 2"));
    m_host->answer = MsgBoxAnswer::Yes;
    // A double-click on any editor saves, after the one question.
    QTest::mouseDClick(line(4), Qt::LeftButton);

    QCOMPARE(m_host->messages, QStringList{Confirm});
    QCOMPARE(stored(id, QStringLiteral("buy_name")), QStringLiteral("新名字"));
    // The blank lines are dropped and LF becomes CR LF in what is stored and then shown.
    QCOMPARE(stored(id, QStringLiteral("buy_goods")), QStringLiteral("毛衣 1\r\n裤子 2"));
    QCOMPARE(editor()->editorText(EditFields::Goods), QStringLiteral("毛衣 1\r\n裤子 2"));
    QVERIFY(b.S->isHidden());
    QVERIFY(!b.E->isHidden());
    QVERIFY(panel->isHidden());
    QCOMPARE(editor()->editingId(), QString());
    // The page is drawn again and shows the stored order in its row.
    QCOMPARE(idOfRow(3), id);
    QCOMPARE(cell(3, "Text_buy_name"), QStringLiteral("新名字"));
    QCOMPARE(cell(3, "Text_buy_goods"), QStringLiteral("毛衣 1\r\n裤子 2"));
}

// A two-line message moves the goods down: the edit panel grows by as much.
void TstEditCycle::editPanelHoldsEveryEditor()
{
    insert(1, {{QStringLiteral("buy_ly"), QStringLiteral("请发顺丰\r\n周末不在家")},
               {QStringLiteral("buy_goods"), QStringLiteral("毛衣 1\r\n裤子 2\r\n帽子 3")}});
    m_list->Order_ReQuery();
    QTest::mouseDClick(m_list->display().row(0)->cell("Text_buy_name"), Qt::LeftButton);
    QWidget *panel = m_list->display().editPanel();
    QVERIFY(!panel->isHidden());
    const int shift = m_list->display().row(0)->linesShift();
    QVERIFY(shift > 0);
    // The panel height is the goods editor's height plus 1305 twips plus the row's lines shift.
    // Without a shift the sum is editor + 1305, as goodsEditorFollowsTheLines checks.
    QCOMPARE(Twips::height(panel), Twips::height(editor()->goodsEditor()) + 1305 + shift);
    // The goods editor lies over the moved goods.
    QCOMPARE(editor()->goodsEditor()->mapTo(m_window, QPoint(0, 0)),
             m_list->display().row(0)->cell("Text_buy_goods")->mapTo(m_window, QPoint(0, 0)));
}

void TstEditCycle::saveAsksAndChecks_data()
{
    // field indexes EditFields: 3 is the name, 4 the phone and 13 the address, as
    // addressButtonFillsFromTheClipboard also shows.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("changed");
    // The empty check comes before the question, and an address of blanks only counts as empty.
    const QString empty = QStringLiteral("有些项目为空,请填完整再保存!|48|提示");
    QTest::newRow("empty name") << 3 << "" << int(MsgBoxAnswer::Yes) << empty << false;
    QTest::newRow("address of blanks") << 13 << "   " << int(MsgBoxAnswer::Yes) << empty << false;
    // With No, the question is asked and nothing is stored.
    QTest::newRow("answer No") << 3 << "别的名字" << int(MsgBoxAnswer::No) << Confirm << false;
    // The phone may be stored empty, unlike the name and address.
    QTest::newRow("empty phone is stored empty") << 4 << "" << int(MsgBoxAnswer::Yes) << Confirm << true;
}

void TstEditCycle::saveAsksAndChecks()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    insert(4);
    m_list->Order_ReQuery();
    const qint64 id = idOfRow(2);
    const QString column = QString::fromLatin1(EditFields::fields()[field].column);
    const QString before = stored(id, column);
    editor()->Picture_menu_E_Click(2);
    line(field)->setText(value);
    m_host->answer = answer;
    editor()->Picture_menu_S_Click(2);
    QCOMPARE(m_host->messages, QStringList{message});
    QCOMPARE(stored(id, column), changed ? value : before);
    QCOMPARE(cell(2, EditFields::fields()[field].label), changed ? value : before);
    // Whatever the outcome, the panel closes and the row stays visible.
    QVERIFY(m_list->display().editPanel()->isHidden());
    QVERIFY(!m_list->display().row(2)->isHidden());
}

void TstEditCycle::overLongValueIsNamedAndTheEditStays()
{
    insert(4);
    m_list->Order_ReQuery();
    const qint64 id = idOfRow(3);
    editor()->Picture_menu_E_Click(3);
    line(3)->setText(QStringLiteral("新名字"));
    // 21 characters in field 7, the waybill number, one over its limit of 20.
    line(7)->setText(QString(21, u'7'));
    m_host->answer = MsgBoxAnswer::Yes;
    editor()->Picture_menu_S_Click(3);
    // Named with its limit before the question; nothing stored, nothing logged.
    QCOMPARE(m_host->messages,
             QStringList{QStringLiteral("单号最多只能填20个字，现在是21个字，请修改后再保存!|48|提示")});
    // With four orders, row 3 shows order 1, so the stored values are its originals.
    QCOMPARE(stored(id, QStringLiteral("buy_name")), QStringLiteral("买家1"));
    QCOMPARE(stored(id, QStringLiteral("wuliu_code")), QStringLiteral("SF1"));
    QCOMPARE(cell(3, "Text_buy_name"), QStringLiteral("买家1"));
    // errLines is empty: the refusal writes nothing to the error log.
    QVERIFY(TestFolder::errLines().isEmpty());
    // The edit is open again on the row with what was typed.
    QCOMPARE(editor()->editingId(), QString::number(id));
    QVERIFY(!m_list->display().editPanel()->isHidden());
    QVERIFY(!editor()->buttons(3).S->isHidden());
    QVERIFY(editor()->buttons(3).E->isHidden());
    QCOMPARE(line(3)->text(), QStringLiteral("新名字"));
    QCOMPARE(line(7)->text(), QString(21, u'7'));

    // With the waybill number fixed, the same save stores both the name and the waybill number.
    line(7)->setText(QStringLiteral("SF2"));
    editor()->Picture_menu_S_Click(3);
    QCOMPARE(stored(id, QStringLiteral("buy_name")), QStringLiteral("新名字"));
    QCOMPARE(stored(id, QStringLiteral("wuliu_code")), QStringLiteral("SF2"));
}

// The edit follows the order's id, not the row number, when the list is queried again.
void TstEditCycle::requeryMovesTheEdit()
{
    insert(5);
    m_list->Order_ReQuery();
    const qint64 edited = idOfRow(3);
    editor()->Picture_menu_E_Click(3);
    line(3)->setText(QStringLiteral("改过的"));

    // A newer order arrives and the list is queried again: the edited order is now in row 4.
    insert(1);
    m_list->Order_ReQuery();
    // With six orders, row 3 now shows order 3; its name must stay 买家3.
    const qint64 nowInRow3 = idOfRow(3);
    QCOMPARE(idOfRow(4), edited);
    QVERIFY(!editor()->buttons(4).S->isHidden());
    QVERIFY(editor()->buttons(4).E->isHidden());
    QVERIFY(editor()->buttons(3).S->isHidden());
    QVERIFY(!editor()->buttons(3).E->isHidden());
    QCOMPARE(editor()->editedRowMarker(), QStringLiteral("4"));
    QCOMPARE(Twips::top(m_list->display().editPanel()), m_list->display().row(4)->top() + ListDisplay::EditPanelOffset);

    m_host->answer = MsgBoxAnswer::Yes;
    // The double-click save writes into the edited order in row 4, not into row 3.
    editor()->editorDoubleClicked();
    QCOMPARE(stored(edited, QStringLiteral("buy_name")), QStringLiteral("改过的"));
    QCOMPARE(stored(nowInRow3, QStringLiteral("buy_name")), QStringLiteral("买家3"));
}

void TstEditCycle::requeryDroppingTheOrderEndsTheEdit()
{
    insert(5);
    m_list->Order_ReQuery();
    const qint64 edited = idOfRow(3);
    editor()->Picture_menu_E_Click(3);
    line(3)->setText(QStringLiteral("改过的"));
    // kd_sign = 1 takes the edited order out of the list's filter.
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1 WHERE id = ?"), {edited});
    m_list->Order_ReQuery();

    QCOMPARE(editor()->editingId(), QString());
    QVERIFY(m_list->display().editPanel()->isHidden());
    // Only four orders remain listed, and no row shows the edit buttons.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(editor()->buttons(i).S->isHidden());
        QVERIFY(!editor()->buttons(i).E->isHidden());
    }
    m_host->answer = MsgBoxAnswer::Yes;
    // With no edit open, S asks nothing and stores nothing.
    editor()->Picture_menu_S_Click(3);
    QVERIFY(m_host->messages.isEmpty());
    // Every order keeps its original name: the typed text was dropped with the edit.
    for (qint64 id = 1; id <= 5; ++id)
        QCOMPARE(stored(id, QStringLiteral("buy_name")), QStringLiteral("买家%1").arg(id));
}

void TstEditCycle::secondRowEndsTheFirst()
{
    insert(6);
    m_list->Order_ReQuery();
    // E on row 1, then SB on row 4: the second row ends the first edit and opens its own, with SB
    // hidden in place of S.
    editor()->Picture_menu_E_Click(1);
    editor()->Picture_menu_SB_Click(4);
    QVERIFY(editor()->buttons(1).S->isHidden());
    QVERIFY(!editor()->buttons(1).E->isHidden());
    QVERIFY(!editor()->buttons(4).S->isHidden());
    QVERIFY(editor()->buttons(4).SB->isHidden());
    QCOMPARE(editor()->editingId(), QString::number(idOfRow(4)));
    QCOMPARE(editor()->editedRowMarker(), QStringLiteral("4"));
}

void TstEditCycle::addressButtonFillsFromTheClipboard()
{
    insert(3);
    m_list->Order_ReQuery();
    const qint64 id = idOfRow(1);
    // Typed into the editors before any edit is open; SB keeps these two texts rather than the
    // row's own.
    line(0)->setText(QStringLiteral("上次的留言"));
    line(1)->setText(QStringLiteral("上次的备注"));
    QGuiApplication::clipboard()->setText(
        QStringLiteral("收货信息\n收货地址：王五，13700137000，，北京 朝阳区 某路1号，100020\n"));
    editor()->Picture_menu_SB_Click(1);
    QCOMPARE(editor()->editorText(0), QStringLiteral("上次的留言"));
    QCOMPARE(editor()->editorText(1), QStringLiteral("上次的备注"));
    QCOMPARE(editor()->editorText(3), QStringLiteral("王五"));
    QCOMPARE(editor()->editorText(4), QStringLiteral("13700137000"));
    QCOMPARE(editor()->editorText(5), QString());
    QCOMPARE(editor()->editorText(13), QStringLiteral("北京 朝阳区 某路1号"));
    QCOMPARE(editor()->editorText(6), QStringLiteral("100020"));
    // The province, city, county and destination belonged to the old address.
    for (int k : {8, 9, 10, 11})
        QCOMPARE(editor()->editorText(k), QString());

    m_host->answer = MsgBoxAnswer::Yes;
    editor()->Picture_menu_S_Click(1);
    QCOMPARE(stored(id, QStringLiteral("buy_name")), QStringLiteral("王五"));
    // The message stored is the text kept in editor 0, not the order's own 留言.
    QCOMPARE(stored(id, QStringLiteral("buy_ly")), QStringLiteral("上次的留言"));
    // After the save SB and E show again and S hides.
    QVERIFY(!editor()->buttons(1).SB->isHidden());
    QVERIFY(editor()->buttons(1).S->isHidden());
    QVERIFY(!editor()->buttons(1).E->isHidden());
}

void TstEditCycle::markerKStopsDoubleClicks()
{
    insert(3);
    m_list->Order_ReQuery();
    editor()->Picture_menu_E_Click(0);
    // Marker "K" names no row: double-clicks on the editors or on a row panel then leave the edit
    // as it is.
    editor()->setEditedRowMarker(QStringLiteral("K"));
    editor()->editorDoubleClicked();
    editor()->Picture_edit_DblClick(10);
    QVERIFY(!m_list->display().editPanel()->isHidden());
    editor()->Picture_edit_DblClick(2);
    QCOMPARE(editor()->editingId(), QString::number(idOfRow(0)));
    // "保存" still saves.
    m_host->answer = MsgBoxAnswer::No;
    editor()->Picture_menu_S_Click(0);
    QVERIFY(m_list->display().editPanel()->isHidden());
    QCOMPARE(m_host->messages, QStringList{Confirm});
    // A row panel double-click enters edit mode once the marker names a row again.
    editor()->Picture_menu_E_Click(1);
    // Once E on row 1 has set the marker to a row again, a double-click on row 2's panel moves the
    // edit there.
    editor()->Picture_edit_DblClick(2);
    QCOMPARE(editor()->editingId(), QString::number(idOfRow(2)));
}

void TstEditCycle::goodsEditorFollowsTheLines()
{
    // Order 1 has seven goods lines and order 2 one line; order 2 is in row 0.
    insert(1, {{QStringLiteral("buy_goods"), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng")}});
    insert(1);
    m_list->Order_ReQuery();
    QPlainTextEdit *goods = editor()->goodsEditor();
    QWidget *panel = m_list->display().editPanel();
    editor()->Picture_menu_E_Click(0);
    const int oneLine = Twips::height(goods);
    // A one-line goods editor is its label's height plus 250 twips, and the panel is the editor
    // plus 1305.
    QCOMPARE(oneLine, Twips::height(m_list->display().row(0)->cell("Text_buy_goods")) + 250);
    QCOMPARE(Twips::height(panel), oneLine + 1305);
    editor()->Picture_menu_E_Click(1);
    // Seven lines make the editor taller, and the panel grows with it.
    QVERIFY(Twips::height(goods) > oneLine);
    QCOMPARE(Twips::height(panel), Twips::height(goods) + 1305);
    QCOMPARE(editor()->editorText(EditFields::Goods), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng"));
}

void TstEditCycle::copyConfirmationText()
{
    // Order 1's courier holds only blanks; order 2 has a second phone and no goods, and sits in
    // row 0.
    insert(1, {{QStringLiteral("delivery"), QStringLiteral("  ")}});
    insert(1, {{QStringLiteral("buy_phone2"), QStringLiteral("021-1")}, {QStringLiteral("buy_goods"), QString()}});
    m_list->Order_ReQuery();
    QClipboard *clipboard = QGuiApplication::clipboard();

    // C copies the text that ConfirmationText builds from the row's fields; the expected text is
    // built the same way.
    TestUi::click(editor()->buttons(0).C);
    ConfirmationText t;
    t.buyerId = QStringLiteral("buyer2");
    t.name = QStringLiteral("买家2");
    t.phone1 = QStringLiteral("13800130002");
    t.phone2 = QStringLiteral("021-1");
    t.zipcode = QStringLiteral("200120");
    t.province = QStringLiteral("上海");
    t.city = QStringLiteral("上海市");
    t.county = QStringLiteral("浦东新区");
    t.address = QStringLiteral("世纪大道2号");
    t.courier = QStringLiteral("木棉速递");
    QCOMPARE(clipboard->text(), t.text());
    // With empty goods the heading is still followed directly by the end line.
    QVERIFY(clipboard->text().contains(QStringLiteral("您购买的商品:\r\n〓〓需确认的信息结束〓〓")));

    clipboard->setText(QStringLiteral("留着"));
    // A courier of blanks only is refused with a message, and the clipboard keeps what it held.
    editor()->Picture_menu_C_Click(1);
    QCOMPARE(m_host->messages, QStringList{ConfirmationText::noCourierMessage() + QStringLiteral("|48|Velto打单")});
    QCOMPARE(clipboard->text(), QStringLiteral("留着"));
}

void TstEditCycle::courierPickerOpening()
{
    insert(6);
    m_list->Order_ReQuery();
    // Clicking row 2's courier label opens the host's picker with the row, the order id and the
    // seller key.
    TestUi::click(m_list->display().row(2)->cell("Text_delivery"));
    QCOMPARE(m_host->pickers, QStringList{QStringLiteral("2 %1 淘宝:小店").arg(idOfRow(2))});
    // The open picker's row shows its W strip at -240; opening another row puts row 2 back at 0,
    // and courierPickerClosed does the same for row 5.
    QCOMPARE(editor()->buttons(2).W->stripTop(), -240);
    editor()->Picture_menu_W_Click(5);
    QCOMPARE(editor()->buttons(2).W->stripTop(), 0);
    QCOMPARE(editor()->buttons(5).W->stripTop(), -240);
    editor()->courierPickerClosed(5);
    QCOMPARE(editor()->buttons(5).W->stripTop(), 0);
}

void TstEditCycle::contentsPickerCommits()
{
    insert(2, {{QStringLiteral("buy_njpm"), QString()}});
    m_list->Order_ReQuery();
    // The file is written after the query; the picker reads it when it opens.
    ContentsNameFile::writeLine(QStringLiteral("淘宝:小店"), QStringLiteral("0[NJF]毛衣 裤子 围巾"));
    const qint64 id = idOfRow(1);
    ContentsNamePicker *p = editor()->contentsPicker();
    editor()->Label_buy_njpm_Click(1);
    QVERIFY(!p->isHidden());
    QVERIFY(p->isArmed());
    // The list box shows the file's list, the label names the seller key, and mode 0's option is
    // checked.
    QCOMPARE(p->Text_buy_njpm_bx1[0]->text(), QStringLiteral("毛衣 裤子 围巾"));
    QCOMPARE(p->Label29->text(), QStringLiteral("[淘宝:小店]的备选件名(点击件名选择)"));
    QVERIFY(p->Option_njpm[0]->isChecked());

    // Crossing the band before the panel was entered does not close it.
    p->Picture_njpm_b_MouseMove();
    QVERIFY(!p->isHidden());
    p->Picture_njpm_MouseMove();
    // An x at the width of "毛衣 裤" falls inside 裤子, and x = 1 inside 毛衣, so the names are added in
    // click order.
    p->setPointerX(p->measure(QStringLiteral("毛衣 裤")));
    p->Text_buy_njpm_bx1_Click(0);
    p->setPointerX(1);
    p->Text_buy_njpm_bx1_Click(0);
    QCOMPARE(p->Text_buy_njpm_edit->text(), QStringLiteral("裤子 毛衣"));
    // Leaving over the band after entering closes the picker and stores the picked names into row
    // 1's order.
    p->Picture_njpm_b_MouseMove();
    QVERIFY(p->isHidden());
    QCOMPARE(stored(id, QStringLiteral("buy_njpm")), QStringLiteral("裤子 毛衣"));
    QCOMPARE(cell(1, "Text_buy_njpm"), QStringLiteral("裤子 毛衣"));
    // Row 0's order keeps its empty contents name.
    QCOMPARE(stored(idOfRow(0), QStringLiteral("buy_njpm")), QString());
    // The options were not changed: the file stays as it was.
    QCOMPARE(ContentsNameFile::readLine(QStringLiteral("淘宝:小店")), QStringLiteral("0[NJF]毛衣 裤子 围巾"));
}

void TstEditCycle::contentsPickerAfterPageChange()
{
    insert(3, {{QStringLiteral("buy_njpm"), QString()}});
    m_list->Order_ReQuery();
    ContentsNameFile::writeLine(QStringLiteral("淘宝:小店"), QStringLiteral("0[NJF]毛衣"));
    ContentsNamePicker *p = editor()->contentsPicker();
    editor()->Label_buy_njpm_Click(0);
    p->Picture_njpm_MouseMove();
    p->setPointerX(1);
    // A name is picked for row 0's order, then a newer order takes row 0 before the picker closes.
    p->Text_buy_njpm_bx1_Click(0);
    // Another order comes to row 0 before the picker closes.
    insert(1, {{QStringLiteral("buy_njpm"), QString()}});
    m_list->Order_ReQuery();
    p->Picture_njpm_b_MouseMove();
    QVERIFY(p->isHidden());
    // The close stores nothing into any of the four orders.
    for (qint64 id = 1; id <= 4; ++id)
        QCOMPARE(stored(id, QStringLiteral("buy_njpm")), QString());
}

void TstEditCycle::contentsFileFromTheOptions()
{
    // Row 0 shows 拍拍:铺, the newer order, and row 1 shows 京东:旗舰.
    insert(1, {{QStringLiteral("my_id"), QStringLiteral("京东:旗舰")}, {QStringLiteral("buy_njpm"), QString()}});
    insert(1, {{QStringLiteral("my_id"), QStringLiteral("拍拍:铺")},
               {QStringLiteral("buy_njpm"), QStringLiteral("打印机")}});
    m_list->Order_ReQuery();
    // Another seller's file, read first by the picker.
    ContentsNameFile::writeLine(QStringLiteral("京东:旗舰"), QStringLiteral("0别人的[NJF]手机"));
    ContentsNamePicker *p = editor()->contentsPicker();
    // The picker is opened and closed on 京东:旗舰 without changes.
    editor()->Label_buy_njpm_Click(1);
    p->Picture_njpm_MouseMove();
    p->Picture_njpm_b_MouseMove();

    // 拍拍:铺 has no file: the picker keeps what it showed, and a close writes no file.
    editor()->Label_buy_njpm_Click(0);
    QCOMPARE(p->Text_buy_njpm_bx1[0]->text(), QString());
    p->Option_njpm[1]->setChecked(true);
    // The option is checked and then its handler called, as a click would do both.
    p->Option_njpm_Click(1);
    QVERIFY(!p->Label_njpm_mr->isHidden());
    // Takes the default from the order's contents name, 打印机.
    p->Label_njpm_set_mr_Click();
    QCOMPARE(p->Label_njpm_mr->text(), QStringLiteral("打印机"));
    p->Label_njpm_edit_Click();
    QVERIFY(!p->Picture_njpm_edit->isHidden());
    // Typed with an ideographic space, three blanks and a trailing blank; the file gets the list
    // with single blanks and no trailing blank.
    p->Text_njpm_edit->setText(QStringLiteral("打印机\u3000色带   A4纸 "));
    p->Label_njpm_edit_save_Click();
    // The first save writes the head the options show for this seller.
    QCOMPARE(ContentsNameFile::readLine(QStringLiteral("拍拍:铺")), QStringLiteral("1打印机[NJF]打印机 色带 A4纸"));
    QCOMPARE(Njpm_ForOrder(QStringLiteral("拍拍:铺"), QStringLiteral("x")), QStringLiteral("打印机"));
    QVERIFY(p->Picture_njpm_edit->isHidden());
    QCOMPARE(p->Text_buy_njpm_bx1[0]->text(), QStringLiteral("打印机 色带 A4纸"));

    // Back to filling from the goods: the close keeps the new mode in the file.
    p->Option_njpm[0]->setChecked(true);
    // Mode 0 is chosen again; the close writes "0" with the same default and list.
    p->Option_njpm_Click(0);
    p->Picture_njpm_MouseMove();
    p->Picture_njpm_b_MouseMove();
    QCOMPARE(ContentsNameFile::readLine(QStringLiteral("拍拍:铺")), QStringLiteral("0打印机[NJF]打印机 色带 A4纸"));
    // The other seller's file stays as it was.
    QCOMPARE(ContentsNameFile::readLine(QStringLiteral("京东:旗舰")), QStringLiteral("0别人的[NJF]手机"));
}

void TstEditCycle::contentsFileWithoutModeDigit()
{
    insert(1, {{QStringLiteral("buy_njpm"), QString()}});
    m_list->Order_ReQuery();
    // A head with a letter where the mode digit belongs.
    ContentsNameFile::writeLine(QStringLiteral("淘宝:小店"), QStringLiteral("x坏的[NJF]毛衣 裤子"));
    ContentsNamePicker *p = editor()->contentsPicker();
    editor()->Label_buy_njpm_Click(0);
    QVERIFY(!p->isHidden());
    QCOMPARE(p->Text_buy_njpm_bx1[0]->text(), QStringLiteral("毛衣 裤子"));
    // The list is still shown, and nothing is logged for the bad head.
    QVERIFY(TestFolder::errLines().isEmpty());
    // The close puts a head with a mode digit in its place.
    p->Picture_njpm_MouseMove();
    p->Picture_njpm_b_MouseMove();
    // The close writes head "0", dropping the old head's text, and keeps the list.
    QCOMPARE(ContentsNameFile::readLine(QStringLiteral("淘宝:小店")), QStringLiteral("0[NJF]毛衣 裤子"));
}

QTEST_MAIN(TstEditCycle)
#include "tst_edit_cycle.moc"
