// The import on the real main window: a workbook made by the office imported through the
// window's own import into its database, then the order list and the hand entry used as a
// seller uses them; the rows of a sheet that come back (repeats, near matches the seller is asked
// about, new rows) through the main menu, the import window and the message boxes, with the
// X server's own pointer and keys under a window manager.
#include "OwnOffice.h"
#include "ShortSheets.h"
#include "WorkbookMaker.h"
#include "app/MainMenu.h"
#include "app/PrintWindow.h"
#include "printing/OffsetsFile.h"
#include "printing/SentJobs.h"
#include "printing/widgets/PrintRun.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "import/widgets/ExcelImport.h"
#include "orders/EditFields.h"
#include "orders/ListCondition.h"
#include "orders/OrderDeletion.h"
#include "orders/OrderMerge.h"
#include "support/RealInput.h"
#include "support/SmallDisk.h"
#include "support/Tools.h"
#include "common/Recordset.h"
#include "import/CalcOffice.h"
#include "import/widgets/Form_Excel.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "app/ProgressLine.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderRowPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "services/widgets/NoticeLine.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/MainWindowFixture.h"
#include "support/TestUi.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <variant>
#include <csignal>

using ShortSheets::shortBook;
using ShortSheets::tableDump;

namespace {

QString column(qint64 id, const char *name)
{
    return Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(QLatin1String(name)), {id})
        .toString();
}

qint64 idOf(const QString &name)
{
    return Database::scalar(QStringLiteral("SELECT min(id) FROM order_data WHERE buy_name = ?"), {name}).toLongLong();
}



// A click of the X server's pointer on a control (at a point of it, its middle unless said), once
// it lies there on the screen and takes clicks (RealInput::clickOn): on a loaded machine a window
// just started may not stand at its place yet, a window that shows for a moment may cover it, or
// the control may still be disabled, and the click would be lost. False, saying why, when it
// never is.
bool clickWhereItIs(QWidget *w, QPoint local = {})
{
    QString why;
    if (!RealInput::clickOn(w, local, TestWait::Ceiling, &why)) {
        qWarning("%s", qPrintable(why));
        return false;
    }
    return true;
}

// Where the order numbers of a short sheet are mapped: not at all, 订单号 as 序号, 订单号 as
// 买家公司或订单编号, or 订单号 as 序号 and 编号 as 买家公司或订单编号.
enum Numbers { NoNumbers = 0, AsSign = 1, AsBuyer = 3, BothNumbers = -1 };

// Message boxes as they come up, answered by the X server's pointer on the button `answer`
// names, or by its key ("Return", "Escape") once the box has the keyboard. What they said is
// kept.
class Boxes : public QObject
{
public:
    // The button or key for a box's text: QMessageBox::Yes, No, Ok ..., or a key name.
    using Answer = std::function<std::variant<QMessageBox::StandardButton, QString>(const QString &text)>;
    explicit Boxes(Answer answer)
        : m_answer(std::move(answer))
    {
        setMsgBoxHandler({});
        connect(&m_look, &QTimer::timeout, this, &Boxes::look);
        m_look.start(50);
    }

    QStringList said;
    QStringList problems;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        if (!box->windowHandle() || !box->windowHandle()->isExposed() || QApplication::activeWindow() != box)
            return; // not in front with the keyboard yet
        box->setProperty("answered", true);
        said << box->text();
        const auto answer = m_answer(box->text());
        if (const auto *key = std::get_if<QString>(&answer)) {
            if (!RealInput::key(*key))
                problems << box->text() + QStringLiteral(": the key did not go");
            return;
        }
        QAbstractButton *button = box->button(std::get<QMessageBox::StandardButton>(answer));
        QString why = QStringLiteral("no button to click");
        if (!button || !RealInput::clickOn(button, {}, TestWait::Ceiling, &why))
            problems << box->text() + QStringLiteral(": ") + why;
    }

    Answer m_answer;
    QTimer m_look;
};

} // namespace

class TestImportWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void splitOfAnImportedParcel();
    void mergeOfTheListBetweenTwoImports();
    void foldedLineEditedInTheEditRow();
    void totalsCountHandEnteredOrders();
    void rowsThatComeBack_data();
    void rowsThatComeBack();
    void printRunBooksWhileTheSellerIsAsked();

private:
    // Imports a short sheet (shortBook) through the main menu's import entry and the import
    // window, its numbers mapped as `numbers` says, the sender 淘宝:小店 and the template 圆通, and
    // waits for the run's end; a question about rows that resemble stored orders is answered
    // `answer` ("yes", "no", "Return", "Escape"; "" : none may come). Rows empty: the file as it
    // is. The result line, or "" when the run did not end.
    // `whileAsked` runs while the question is open, before it is answered.
    // The boxes shown go to `said`.
    QString importSheet(const QString &name, const QStringList &rows, int numbers, const QString &answer,
                        const std::function<void()> &whileAsked = {}, QStringList *said = nullptr);
    // The list row that shows the order (-1: none), and the list's merge of the orders, ticked
    // in this order, by the menu's button.
    int rowOf(qint64 id) const;
    void mergeInTheList(const QList<qint64> &ids);
    // Imports the rows (收货人, 手机, 收货地址, 商品) of a workbook made for the test, mapped as a
    // seller maps them, and waits for the run to end.
    void importRows(const QVector<QVariantList> &rows);

    QTemporaryDir m_dir;
    QTemporaryDir m_profile;
    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<Form_Main> m_f;
    std::unique_ptr<SmallDisk> m_disk;
};

void TestImportWindow::initTestCase()
{
    // The print test's CUPS settings of its own (before any call of the print service).
    TestQueues::isolateUserSettings();
    QVERIFY(m_dir.isValid() && m_profile.isValid());
    CalcOffice::setProfileFolder(m_profile.path());
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
}

void TestImportWindow::cleanupTestCase()
{
    CalcOffice::instance().shutdown();
}

void TestImportWindow::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    // A row that fills the disk has its program folder on a small disk of its own.
    if (QByteArray(QTest::currentDataTag()).contains("disk fills")) {
        if (!ownMounts())
            QSKIP(noOwnMounts());
        m_disk = std::make_unique<SmallDisk>();
        QVERIFY(m_disk->mount(m_fx->path()));
        QVERIFY(ProgramFolder::ensureFolders());
        QVERIFY(AreaTable::installDefault());
    }
    m_fx->seed([] {
        MainWindowFixture::addCouriers({QStringLiteral("圆通")});
        MainWindowFixture::addSender(QStringLiteral("淘宝:小店"));
    });
    m_f = m_fx->start();
    m_f->show();
}

void TestImportWindow::cleanup()
{
    // The small disk comes off (lazily: the window's files may still be open) before its folder goes.
    m_disk.reset();
    m_f.reset();
    m_fx.reset();
}

void TestImportWindow::importRows(const QVector<QVariantList> &rows)
{
    const QString book = m_dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentTestFunction()));
    QVector<QVariantList> sheet{{QStringLiteral("收货人"), QStringLiteral("手机"), QStringLiteral("收货地址"),
                                 QStringLiteral("商品")}};
    sheet += rows;
    QString why;
    QVERIFY2(WorkbookMaker::make(book, {{QStringLiteral("订单"), sheet}}, {}, &why), qPrintable(why));
    ExcelImport *import = m_f->excelImport();
    import->openWorkbook(book);
    Form_Excel *w = import->form();
    QVERIFY(w && w->isVisible());
    // A sheet of these titles imported before finds its map again.
    if (w->Combo_Excel_label[4]->text().isEmpty()) {
        w->Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
        for (const auto &[row, item] : {std::pair{4, "A-收货人"}, {5, "B-手机"}, {8, "C-收货地址"}, {9, "D-商品"}}) {
            w->Combo_Excel[row]->setEditText(QString::fromUtf8(item));
            w->Combo_Excel_Click(row, QString::fromUtf8(item));
        }
        w->Combo_Excel[13]->setEditText(QStringLiteral("圆通"));
        w->Combo_Excel_Click(13, QStringLiteral("圆通"));
    }
    QCOMPARE(w->Combo_Excel_label[4]->text(), QStringLiteral("A-收货人"));
    QSignalSpy done(import, &ExcelImport::importDone);
    TestUi::click(w->Command_tq_execl);
    QVERIFY(done.wait(TestWait::Ceiling * 3));
    // Only the question about rows that resemble stored orders may come (a test answers it).
    QVERIFY2(m_fx->shown.filter(QStringLiteral("与已存的订单相似")).size() == m_fx->shown.size(),
             qPrintable(m_fx->shown.join(u'\n')));
    QVERIFY(m_f->isVisible());
}

// Three rows of one buyer become one parcel with the red merge mark; a click on the mark keeps
// every goods line in the order.
void TestImportWindow::splitOfAnImportedParcel()
{
    const QString street = QStringLiteral("浙江省杭州市西湖区文三路1号");
    importRows({{QStringLiteral("张三"), 13900000001.0, street, QStringLiteral("杯子 1 15")},
                {QStringLiteral("张三"), 13900000001.0, street, QStringLiteral("碗 2 20")},
                {QStringLiteral("张三"), 13900000001.0, street, QStringLiteral("托盘 1 35")}});
    const qint64 zhang = idOf(QStringLiteral("张三"));
    const QString goods = column(zhang, "buy_goods");
    for (const char *line : {"杯子 1 15", "碗 2 20", "托盘 1 35"})
        QVERIFY2(goods.contains(QString::fromUtf8(line)), qPrintable(goods));

    OrderRowPanel *row = m_f->orders()->display().row(0);
    QCOMPARE(row->tag(), QString::number(zhang));
    QCOMPARE(Twips::left(row->Picture_hb_pic), -570); // the mark shows
    TestUi::clickAtPlace(row->Picture_hb_pic);
    QTRY_COMPARE_WITH_TIMEOUT(column(zhang, "dj_type"), QStringLiteral("0"), TestWait::Ceiling);
    QCOMPARE(column(zhang, "buy_goods"), goods);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 1);
}

int TestImportWindow::rowOf(qint64 id) const
{
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        const OrderRowPanel *row = m_f->orders()->display().row(i);
        if (row->isVisible() && row->tag() == QString::number(id))
            return i;
    }
    return -1;
}

void TestImportWindow::mergeInTheList(const QList<qint64> &ids)
{
    for (qint64 id : ids) {
        const int row = rowOf(id);
        QVERIFY2(row >= 0, qPrintable(QString::number(id)));
        TestUi::clickAtPlace(m_f->orders()->display().row(row)->Check_select);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_f->orders()->state().Select_ids,
                              QStringLiteral("|%1|%2").arg(ids.value(0)).arg(ids.value(1)), TestWait::Ceiling);
    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[3]);
    QTRY_COMPARE_WITH_TIMEOUT(column(ids.value(1), "dj_type"), QStringLiteral("-1"), TestWait::Ceiling);
}

// Two buyers at one address, without number columns, merged in the list; the sheet imported
// again, grown by a row of the main's buyer, with goods joined by "；": the two rows are known
// (the merge rewrote where they came from in the orders), the new row, taken at the seller's
// word, puts its goods on a line of their own, and the split gives each order its own goods.
void TestImportWindow::mergeOfTheListBetweenTwoImports()
{
    const QString street = QStringLiteral("浙江省杭州市西湖区文三路8号");
    const QVariantList yi{QStringLiteral("冯一"), 13900000011.0, street, QStringLiteral("货N1 1 10")};
    const QVariantList er{QStringLiteral("冯二"), 13900000012.0, street, QStringLiteral("货N2 1 20")};
    importRows({yi, er});
    const qint64 fengYi = idOf(QStringLiteral("冯一"));
    const qint64 fengEr = idOf(QStringLiteral("冯二"));
    mergeInTheList({fengYi, fengEr});
    QCOMPARE(column(fengYi, "buy_goods"), QStringLiteral("货N1 1 10\r\n货N2 1 20"));
    QCOMPARE(column(fengYi, "hb_dj_id"), QStringLiteral("|%1").arg(fengEr));

    PrintItemPanel *join = m_f->printItems();
    join->Option_jgf[1]->setChecked(true);
    join->Text_jgf[1]->setText(QStringLiteral("；"));
    // The new row of 冯一 resembles the merged order: the seller takes it.
    m_fx->answerWith = [](const ShownMessage &m) {
        return m.prompt.contains(QStringLiteral("与已存的订单相似")) ? int(MsgBoxAnswer::Yes) : int(MsgBoxAnswer::OK);
    };
    importRows({yi, er, {QStringLiteral("冯一"), 13900000011.0, street, QStringLiteral("货N3 1 30")}});
    QCOMPARE(m_f->progressLine()->Label_prosess_msg->text(),
             QStringLiteral("提示:Excedl中共有订单3个，实提订单0个，合并订单1个，重复订单2个，"
                            "相似订单1个（已并入订单：第4行）。  "));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
    QCOMPARE(column(fengYi, "buy_goods"), QStringLiteral("货N1 1 10\r\n货N2 1 20\r\n货N3 1 30"));

    const int row = rowOf(fengYi);
    QVERIFY(row >= 0);
    TestUi::clickAtPlace(m_f->orders()->display().row(row)->Picture_hb_pic);
    QTRY_COMPARE_WITH_TIMEOUT(column(fengYi, "dj_type"), QStringLiteral("0"), TestWait::Ceiling);
    QCOMPARE(column(fengYi, "buy_goods"), QStringLiteral("货N1 1 10\r\n货N3 1 30"));
    QCOMPARE(column(fengEr, "buy_goods"), QStringLiteral("货N2 1 20"));
    QCOMPARE(column(fengEr, "dj_type"), QStringLiteral("0"));
}

// Two orders merged in the list; the folded order's line corrected in the edit row, then the
// merge split by a click on its mark: the correction is the folded order's, and its old line
// is nowhere.
void TestImportWindow::foldedLineEditedInTheEditRow()
{
    const QVector<QVariantList> rows{
        {QStringLiteral("张三"), 13900000001.0, QStringLiteral("浙江省杭州市西湖区文三路1号"), QStringLiteral("T恤")},
        {QStringLiteral("李四"), 13900000002.0, QStringLiteral("广东省广州市天河区体育西路1号"), QStringLiteral("帽子 x2")}};
    importRows(rows);
    const qint64 zhang = idOf(QStringLiteral("张三"));
    const qint64 li = idOf(QStringLiteral("李四"));
    mergeInTheList({zhang, li});
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤\r\n帽子 x2"));

    int row = rowOf(zhang);
    QVERIFY(row >= 0);
    OrderEditor *editor = m_f->orders()->editor();
    TestUi::clickAtPlace(editor->buttons(row).E);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->buttons(row).S->isHidden(), TestWait::Ceiling);
    QPlainTextEdit *goods = editor->goodsEditor();
    TestUi::clickAtPlace(goods);
    QTest::keyClick(goods, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(goods, Qt::Key_Backspace);
    QTest::keyClicks(goods, QStringLiteral("3"));
    QCOMPARE(goods->toPlainText(), QStringLiteral("T恤\n帽子 x3"));
    m_fx->answer = MsgBoxAnswer::Yes;
    TestUi::clickAtPlace(editor->buttons(row).S);
    QTRY_COMPARE_WITH_TIMEOUT(column(zhang, "buy_goods"), QStringLiteral("T恤\r\n帽子 x3"), TestWait::Ceiling);
    QCOMPARE(m_fx->shown.size(), 1); // 确定要更改记录吗?

    row = rowOf(zhang);
    QVERIFY(row >= 0);
    TestUi::clickAtPlace(m_f->orders()->display().row(row)->Picture_hb_pic);
    QTRY_COMPARE_WITH_TIMEOUT(column(zhang, "dj_type"), QStringLiteral("0"), TestWait::Ceiling);
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤"));
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("帽子 x3"));

    // The sheet again: its rows are known as they were imported, whatever the list did since.
    m_fx->shown.clear();
    m_fx->messages.clear();
    importRows(rows);
    QCOMPARE(m_f->progressLine()->Label_prosess_msg->text(),
             QStringLiteral("提示:Excedl中共有订单2个，实提订单0个，合并订单0个，重复订单2个。  "));
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤"));
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("帽子 x3"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
}

// The totals an import leaves in the notice line count an order entered by hand afterwards.
void TestImportWindow::totalsCountHandEnteredOrders()
{
    importRows({{QStringLiteral("张三"), 13900000001.0, QStringLiteral("浙江省杭州市西湖区文三路1号"),
                 QStringLiteral("杯子 1 15")}});
    NoticeLine *line = m_f->services()->panes().Label_tongzhi;
    QCOMPARE(line->text(), QStringLiteral("总计订单：1  已打印：0  未打印：1    "));

    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[0]);
    Form_sglr *form = m_f->manualEntry()->form();
    QTRY_VERIFY_WITH_TIMEOUT(form && form->isVisible(), TestWait::Ceiling);
    form->Text_Me_id_NEW->setText(QStringLiteral("淘宝:小店"));
    form->Text_buy_name_NEW->setText(QStringLiteral("李四"));
    form->Text_buy_address_NEW->setText(QStringLiteral("广东省广州市天河区体育西路1号"));
    form->Combo_kdgs->setEditText(QStringLiteral("圆通"));
    TestUi::clickAtPlace(form->Command_save_close);
    QTRY_VERIFY_WITH_TIMEOUT(m_f->isVisible(), TestWait::Ceiling);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
    QCOMPARE(line->text(), QStringLiteral("总计订单：2  已打印：0  未打印：2    "));
}

QString TestImportWindow::importSheet(const QString &name, const QStringList &rows, int numbers, const QString &answer,
                                      const std::function<void()> &whileAsked, QStringList *said)
{
    // The boxes of the window are real while the sheet is imported, recorded again afterwards.
    const auto record = qScopeGuard([this] { m_fx->recordMessages(); });
    const QString book = m_dir.filePath(name);
    if (!rows.isEmpty()) {
        QFile::remove(book);
        QString why;
        if (!WorkbookMaker::make(book, shortBook(rows), {}, &why)) {
            qWarning("%s", qPrintable(why));
            return {};
        }
    }
    const QString question = QStringLiteral("与已存的订单相似");
    Boxes boxes([&](const QString &text) -> std::variant<QMessageBox::StandardButton, QString> {
        if (text.startsWith(QStringLiteral("Excel导入打印功")))
            return QMessageBox::No; // the sibling product is declined
        if (text.contains(question)) {
            if (whileAsked)
                whileAsked();
            if (answer == u"yes")
                return QMessageBox::Yes;
            if (answer == u"no")
                return QMessageBox::No;
            return answer.isEmpty() ? QStringLiteral("Escape") : answer;
        }
        return QMessageBox::Ok;
    });
    ExcelImport *import = m_f->excelImport();
    import->chooseFile = [book](QWidget *) { return book; };
    // 导入Excel订单: the third row of the chooser beside the first menu place.
    MainMenu *menu = m_f->mainMenu();
    if (!clickWhereItIs(menu->Picture_select_lr[0]))
        return {};
    StripButton *chooser = menu->Picture_select_lr[1];
    if (!QTest::qWaitFor([&] { return chooser->isVisible(); }, TestWait::Ceiling)) {
        qWarning("the chooser did not open");
        return {};
    }
    const QPoint row3(Twips::toPx(1000), Twips::toPx(3 * 375 - 130));
    if (!RealInput::moveTo(chooser->mapToGlobal(row3)) ||
        !QTest::qWaitFor([&] { return chooser->tag() == u"3"; }, TestWait::Ceiling)) {
        qWarning("the chooser's third row is not under the pointer (%s)", qPrintable(chooser->tag()));
        return {};
    }
    if (!clickWhereItIs(chooser, row3))
        return {};
    if (!QTest::qWaitFor([&] { return import->form() && import->form()->isVisible() && !import->isBusy(); },
                         TestWait::Ceiling * 3)) {
        qWarning("no import window: %s", qPrintable(boxes.said.join(u'|')));
        return {};
    }
    // The map, as the seller makes it (a map restored for the sheet's titles is cleared first).
    Form_Excel *w = import->form();
    for (int i = 0; i < ColumnMap::Rows; ++i) {
        if (!w->Combo_Excel_label[i]->text().isEmpty() && i != ColumnMap::TemplateRow)
            w->Command_excel_xm_cz_Click(i);
    }
    QList<QPair<int, QString>> map{{4, QStringLiteral("B-收货人")}, {5, QStringLiteral("C-手机")},
                                   {8, QStringLiteral("D-收货地址")}, {9, QStringLiteral("E-商品")}};
    if (numbers == BothNumbers)
        map << QPair<int, QString>{1, QStringLiteral("A-订单号")} << QPair<int, QString>{3, QStringLiteral("F-编号")};
    else if (numbers != NoNumbers)
        map << QPair<int, QString>{numbers, QStringLiteral("A-订单号")};
    w->Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    map << QPair<int, QString>{ColumnMap::TemplateRow, QStringLiteral("圆通")};
    for (const auto &[row, item] : map) {
        if (w->Combo_Excel[row]->findText(item) < 0) {
            qWarning("no %s to map", qPrintable(item));
            return {};
        }
        w->Combo_Excel[row]->setEditText(item);
        w->Combo_Excel_Click(row, item);
    }
    QSignalSpy done(import, &ExcelImport::importDone);
    if (!clickWhereItIs(w->Command_tq_execl))
        return {};
    // The run ends with its result, or with a box that says why it stored nothing.
    const auto other = [&] {
        for (const QString &t : std::as_const(boxes.said)) {
            if (!t.startsWith(QStringLiteral("Excel导入打印功")) && !t.contains(question))
                return true;
        }
        return false;
    };
    if (!QTest::qWaitFor([&] { return !done.isEmpty() || (other() && !import->isBusy()); }, TestWait::Ceiling * 3)) {
        // What stood where the run should have gone on, for the reader of a failure.
        const QWidget *under = QApplication::widgetAt(QCursor::pos());
        qWarning("the run did not end: %s\n  import window %s, 提取 %s, busy %d, run timer %d, active %s, "
                 "modal %s, focus %s, under the pointer %s",
                 qPrintable(boxes.said.join(u'|')), import->form() && import->form()->isVisible() ? "shown" : "hidden",
                 import->form() && import->form()->Command_tq_execl->isEnabled() ? "enabled" : "disabled",
                 int(import->isBusy()), import->Timer_excel_tq->Interval(),
                 qPrintable(TestUi::nameOf(QApplication::activeWindow())),
                 qPrintable(TestUi::nameOf(QApplication::activeModalWidget())),
                 qPrintable(TestUi::nameOf(QApplication::focusWidget())), qPrintable(TestUi::nameOf(under)));
        return {};
    }
    const QStringList questions = boxes.said.filter(question);
    if (said)
        *said = boxes.said;
    if (!boxes.problems.isEmpty() || questions.size() != (answer.isEmpty() ? 0 : 1)) {
        qWarning("boxes: %s %s", qPrintable(boxes.said.join(u'|')), qPrintable(boxes.problems.join(u'|')));
        return {};
    }
    return done.isEmpty() ? QString() : m_f->progressLine()->Label_prosess_msg->text();
}

void TestImportWindow::rowsThatComeBack_data()
{
    // The first import (base.xlsx, its numbers mapped as map1; none when `first` is empty), what
    // the seller does then, and the second import (base.xlsx again or day2.xlsx, mapped as map2):
    // the answer to its question ("" : no question), its result line after the row count, and
    // whether the orders stored before are as they were (else: orders added, or rows merged in).
    QTest::addColumn<int>("map1");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QString>("between");
    QTest::addColumn<int>("map2");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<bool>("unchanged");
    const QStringList base{"华丰公司|李四|13900000002|广东省广州市天河区体育西路1号|托盘 1 35",
                           "SG2|张三|13900000001|浙江省杭州市西湖区文三路1号|耳机 1 99"};
    const QString li = base[0];
    const QString zhang = base[1];
    const QString zhangPhone = "SG2|张三|13900000009|浙江省杭州市西湖区文三路1号|耳机 1 99";
    const QString zhangStreet = "SG2|张三|13900000001|浙江省杭州市西湖区文三路9号|耳机 1 99";
    const QString same = "base.xlsx";
    const QString other = "day2.xlsx";
    const auto repeats = [](int n) { return QStringLiteral("实提订单0个，合并订单0个，重复订单%1个").arg(n); };
    // Rows left out at the seller's word (after `repeated` repeats).
    const auto leftOut = [](int repeated, const QString &rows) {
        return QStringLiteral("实提订单0个，合并订单0个%1，相似订单%2个（未导入：第%3行）")
            .arg(repeated > 0 ? QStringLiteral("，重复订单%1个").arg(repeated) : QString())
            .arg(rows.count(u'、') + 1)
            .arg(rows);
    };

    // What the fifth pass mends.
    const QStringList day1{"1|甲一|13900000101|浙江省杭州市西湖区文三路101号|杯子",
                           "2|乙二|13900000102|浙江省杭州市西湖区文三路102号|碗",
                           "3|丙三|13900000103|浙江省杭州市西湖区文三路103号|盘"};
    const QStringList day2{"1|丁四|13900000104|广东省广州市天河区体育西路4号|伞",
                           "2|戊五|13900000105|广东省广州市天河区体育西路5号|帽",
                           "3|己六|13900000106|广东省广州市天河区体育西路6号|鞋"};
    for (const char *a : {"no", "Return", "Escape"})
        QTest::addRow("a workbook refilled, its serials again, other buyers: %s", a)
            << int(AsSign) << day1 << "" << int(AsSign) << same << day2 << QString::fromLatin1(a) << leftOut(0, "2、3、4")
            << true;
    QTest::newRow("a workbook refilled, its serials again, other buyers: yes")
        << int(AsSign) << day1 << "" << int(AsSign) << same << day2 << "yes"
        << "实提订单3个，合并订单0个，相似订单3个（已作为新订单导入）" << false;
    QTest::newRow("imported without its 序号, printed, again with it")
        << int(NoNumbers) << day1 << "print" << int(AsSign) << same << day1 << "" << repeats(3) << true;
    QTest::newRow("an order typed by hand, then a sheet holding it under its 序号")
        << int(NoNumbers) << QStringList{} << "typed" << int(AsSign) << other
        << QStringList{"3001|丁瑞||广东省广州市天河区体育西路3号|红色伞"} << "" << repeats(1) << true;
    QTest::newRow("an order captured, then a sheet holding it under its 序号")
        << int(NoNumbers) << QStringList{} << "captured" << int(AsSign) << other
        << QStringList{"淘宝:880001|欧阳青青|13800000001|北京市朝阳区望京街道1号|青瓷茶杯 2"} << "" << repeats(1)
        << true;
    // An order's own goods lines, read again under its number with goods rows: repeats, whatever
    // made the order; a line it lacks is asked, and said where it goes.
    const QString dingLe = "3003|丁乐|13500003003|广东省广州市天河区体育西路7号|红色伞";
    const QString dingXin = "3004|丁新|13500003014|广东省广州市天河区体育西路11号|绿色伞";
    QTest::newRow("a typed order of two lines under its 序号, its second line a goods row")
        << int(NoNumbers) << QStringList{} << "typed two lines" << int(AsSign) << other
        << QStringList{dingLe, "||||雨衣"} << "" << repeats(2) << true;
    for (const char *a : {"no", "yes"})
        QTest::addRow("the same beside a real near match: %s", a)
            << int(NoNumbers) << QStringList{} << "typed two lines, stored 3004" << int(AsSign) << other
            << QStringList{dingLe, "||||雨衣", dingXin} << QString::fromLatin1(a)
            << (a == QByteArray("no") ? leftOut(2, "4")
                                      : QStringLiteral("实提订单1个，合并订单0个，重复订单2个，相似订单1个（已作为新订单导入）"))
            << (a == QByteArray("no"));
    QTest::newRow("a typed order of two lines, a goods row it lacks: no")
        << int(NoNumbers) << QStringList{} << "typed two lines" << int(AsSign) << other
        << QStringList{dingLe, "||||雨伞"} << "no" << leftOut(1, "3") << true;
    QTest::newRow("a typed order of two lines, a goods row it lacks: yes, into it")
        << int(NoNumbers) << QStringList{} << "typed two lines" << int(AsSign) << other
        << QStringList{dingLe, "||||雨伞"} << "yes" << "实提订单0个，合并订单1个，重复订单1个，相似订单1个（已并入订单：第3行）"
        << false;
    QTest::newRow("a captured order of two lines under its 序号, its second line a goods row")
        << int(NoNumbers) << QStringList{} << "captured two lines" << int(AsSign) << other
        << QStringList{"淘宝:880001|欧阳青青|13800000001|北京市朝阳区望京街道1号|青瓷茶杯 2", "||||茶托 2"} << ""
        << repeats(2) << true;
    QTest::newRow("an order captured, a sheet of it with the goods corrected: yes, printed")
        << int(NoNumbers) << QStringList{} << "captured, print" << int(AsSign) << other
        << QStringList{"淘宝:880001|欧阳青青|13800000001|北京市朝阳区望京街道1号|青瓷茶杯 3"} << "yes"
        << "实提订单1个，合并订单0个，相似订单1个（已作为新订单导入）" << false;
    for (const char *b : {"", "print"}) {
        QTest::addRow("a new file, one row of an imported order, its phone corrected %s", b)
            << int(AsSign) << base << QString::fromLatin1(b) << int(AsSign) << other << QStringList{zhangPhone} << "no"
            << leftOut(0, "2") << true;
        QTest::addRow("a new file, one row of an imported order, its street corrected %s", b)
            << int(AsSign) << base << QString::fromLatin1(b) << int(AsSign) << other << QStringList{zhangStreet} << "no"
            << leftOut(0, "2") << true;
    }
    QTest::newRow("a new file, one row of an imported order, its phone corrected: yes, merged")
        << int(AsSign) << base << "" << int(AsSign) << other << QStringList{zhangPhone} << "yes"
        << "实提订单0个，合并订单1个，相似订单1个（已并入订单：第2行）" << false;
    QTest::newRow("a new file, one row of a printed order, its phone corrected: yes, a new order")
        << int(AsSign) << base << "print" << int(AsSign) << other << QStringList{zhangPhone} << "yes"
        << "实提订单1个，合并订单0个，相似订单1个（已作为新订单导入）" << false;
    QTest::newRow("the same 序号, its name and phone both changed, in a new file")
        << int(AsSign) << QStringList{li, "1002|王五|13900000005|浙江省杭州市西湖区文三路5号|灯 1 20"} << ""
        << int(AsSign) << other << QStringList{"1002|王小五|13900000015|浙江省杭州市西湖区文三路5号|灯 1 20"} << "no"
        << leftOut(0, "2") << true;
    QTest::newRow("a row, then the row with its second number filled in, in another file")
        << int(BothNumbers) << QStringList{"A1|周六|13900000006|浙江省杭州市西湖区文三路6号|T恤|"} << "" << int(BothNumbers)
        << other << QStringList{"A1|周六|13900000006|浙江省杭州市西湖区文三路6号|T恤|X9"} << "" << repeats(1) << true;
    QTest::newRow("a name with a blank, then without it, under the same 序号")
        << int(AsSign) << QStringList{"1001|王 五|13900000005|浙江省杭州市西湖区文三路5号|灯 1 20"} << "" << int(AsSign)
        << same << QStringList{"1001|王五|13900000005|浙江省杭州市西湖区文三路5号|灯 1 20"} << "" << repeats(1) << true;
    QTest::newRow("a name with a blank, then without it and another phone, no numbers")
        << int(NoNumbers) << QStringList{"|王 五|13900000005|浙江省杭州市西湖区文三路5号|灯 1 20"} << "" << int(NoNumbers)
        << other << QStringList{"|王五|13900000015|浙江省杭州市西湖区文三路5号|灯 1 20"} << "no" << leftOut(0, "2")
        << true;

    // What else meets the question: the office ends, or the disk fills, while the seller is asked.
    QTest::newRow("the office killed while the seller is asked: yes, the orders stored")
        << int(AsSign) << day1 << "" << int(AsSign) << same << day2 << "yes, office killed"
        << "实提订单3个，合并订单0个，相似订单3个（已作为新订单导入）" << false;
    QTest::newRow("the disk fills while the seller is asked: yes, nothing stored")
        << int(AsSign) << day1 << "" << int(AsSign) << same << day2 << "yes, disk full" << "" << true;

    // The cases of the earlier passes.
    for (int numbers : {int(AsSign), int(AsBuyer)}) {
        const QByteArray field = numbers == AsSign ? "序号" : "买家公司或订单编号";
        QTest::addRow("the same sheet under another name, %s", field.data())
            << numbers << base << "" << numbers << other << base << "" << repeats(2) << true;
        QTest::addRow("the same company and goods to another address, %s", field.data())
            << numbers << base << "" << numbers << other
            << QStringList{"华丰公司|李四|13900000002|广东省广州市天河区体育西路9号|托盘 1 35"} << "no" << leftOut(0, "2")
            << true;
    }
    QTest::newRow("goods a part of a stored order's goods")
        << int(AsSign) << base << "" << int(AsSign) << other
        << QStringList{"SG2|张三|13900000001|浙江省杭州市西湖区文三路1号|耳机"} << "no" << leftOut(0, "2") << true;
    QTest::newRow("a row without goods, its other cells as stored")
        << int(AsSign) << base << "" << int(AsSign) << other << QStringList{"SG2|张三|13900000001|浙江省杭州市西湖区文三路1号|"}
        << "" << repeats(1) << true;
    QTest::newRow("a row without goods, another phone")
        << int(AsSign) << base << "" << int(AsSign) << other << QStringList{"SG2|张三|13900000009|浙江省杭州市西湖区文三路1号|"}
        << "no" << leftOut(0, "2") << true;
    QTest::newRow("a new order number, the buyer's account again")
        << int(BothNumbers) << QStringList{"1001|周六|13900000006|浙江省杭州市西湖区文三路1号|T恤|buyer_nick"} << "print"
        << int(BothNumbers) << other << QStringList{"2002|周六|13900000006|浙江省杭州市西湖区文三路1号|T恤|buyer_nick"} << ""
        << "实提订单1个，合并订单0个" << false;
    QTest::newRow("a daily serial again, a new order number: yes")
        << int(BothNumbers) << QStringList{"1|周六|13900000006|浙江省杭州市西湖区文三路1号|T恤|T1001"} << "print"
        << int(BothNumbers) << other << QStringList{"1|周六|13900000006|浙江省杭州市西湖区文三路1号|T恤|T2002"} << "yes"
        << "实提订单1个，合并订单0个，相似订单1个（已作为新订单导入）" << false;
    QTest::newRow("both numbers again, the goods corrected")
        << int(BothNumbers) << QStringList{"1|周六|13900000006|浙江省杭州市西湖区文三路1号|T恤|T1001"} << ""
        << int(BothNumbers) << other << QStringList{"1|周六|13900000006|浙江省杭州市西湖区文三路1号|T恤 2|T1001"} << "no"
        << leftOut(0, "2") << true;

    // Rows without order numbers, known by their cells wherever they stand.
    const QStringList four{"|冯一|13900000011|浙江省杭州市西湖区文三路11号|货1 1 10",
                           "|冯二|13900000012|浙江省杭州市西湖区文三路12号|货2 1 20",
                           "|冯三|13900000013|浙江省杭州市西湖区文三路13号|货3 1 30",
                           "|冯四|13900000014|浙江省杭州市西湖区文三路14号|货4 1 40"};
    const QString fengWu = "|冯五|13900000015|浙江省杭州市西湖区文三路15号|货5 1 50";
    const QString fengYiAgain = "|冯一|13900000011|浙江省杭州市西湖区文三路11号|货6 1 60";
    const int none = NoNumbers;
    QTest::newRow("no numbers: a row added at the top")
        << none << four << "" << none << same << (QStringList{fengWu} + four) << ""
        << "实提订单1个，合并订单0个，重复订单4个" << false;
    QTest::newRow("no numbers: the buyer of the first row again at the top, printed orders: yes")
        << none << four << "print" << none << same << (QStringList{fengYiAgain} + four) << "yes"
        << "实提订单1个，合并订单0个，重复订单4个，相似订单1个（已作为新订单导入）" << false;
    QTest::newRow("no numbers: the buyer of the first row again at the top: yes, merged")
        << none << four << "" << none << same << (QStringList{fengYiAgain} + four) << "yes"
        << "实提订单0个，合并订单1个，重复订单4个，相似订单1个（已并入订单：第2行）" << false;
    QTest::newRow("no numbers: a row deleted")
        << none << four << "" << none << same << QStringList{four[0], four[2], four[3]} << "" << repeats(3) << true;
    QTest::newRow("no numbers: the rows in another order")
        << none << four << "print" << none << same << QStringList{four[3], four[1], four[0], four[2]} << ""
        << repeats(4) << true;
    QTest::newRow("no numbers: the same rows in another file")
        << none << four << "print" << none << other << four << "" << repeats(4) << true;
    QTest::newRow("no numbers: a row corrected at its place")
        << none << four << "" << none << same
        << QStringList{four[0], "|冯二|13900000022|浙江省杭州市西湖区文三路12号|货2 1 20", four[2], four[3]} << "no"
        << leftOut(3, "3") << true;
    QTest::newRow("no numbers: two equal rows, a third one added, in another file")
        << none << QStringList{four[0], four[0]} << "" << none << other << QStringList{four[0], four[0], four[0]} << "no"
        << leftOut(2, "4") << true;
    QTest::newRow("a newest-first export grown by a day, one row corrected")
        << int(AsSign) << QStringList{zhang, li} << "" << int(AsSign) << same
        << QStringList{"SG9|褚七|13900000007|江苏省南京市玄武区北京东路7号|杯子 1 15", zhangPhone, li} << "no"
        << "实提订单1个，合并订单0个，重复订单1个，相似订单1个（未导入：第3行）" << false;

    // What the seller did to the orders since.
    QTest::newRow("an edited order, the same sheet again")
        << int(AsSign) << base << "edit" << int(AsSign) << same << base << "" << repeats(2) << true;
    QTest::newRow("an edited order, the sheet grown by a new row")
        << int(AsSign) << base << "edit" << int(AsSign) << same
        << (base + QStringList{"SG3|王五|13900000003|广东省广州市天河区体育西路1号|杯子 1 15",
                               "SG4|张三|13900000001|浙江省杭州市西湖区文三路1号|碗 1 20"})
        << "" << "实提订单2个，合并订单0个，重复订单2个" << false;
    QTest::newRow("an edited order, a copy of the sheet")
        << int(AsBuyer) << base << "edit" << int(AsBuyer) << other << base << "" << repeats(2) << true;
    const QStringList feng{"|冯一|13900000011|浙江省杭州市西湖区文三路8号|货N1 1 10",
                           "|冯二|13900000012|浙江省杭州市西湖区文三路8号|货N2 1 20"};
    QTest::newRow("a merge of the list, no number columns")
        << none << feng << "merge" << none << same << feng << "" << repeats(2) << true;
    QTest::newRow("a merge of the list and its split, no number columns")
        << none << feng << "merge split" << none << same << feng << "" << repeats(2) << true;
    QTest::newRow("a merge of the list, the sheet grown by a row of the main's receiver: no")
        << none << feng << "merge" << none << same << (feng + QStringList{"|冯一|13900000011|浙江省杭州市西湖区文三路8号|货N3 1 30"})
        << "no" << leftOut(2, "4") << true;
    QTest::newRow("a split of a parcel, one of its rows corrected: yes")
        << int(AsSign) << QStringList{zhang, "SG5|张三|13900000001|浙江省杭州市西湖区文三路1号|耳塞 1 9"} << "split"
        << int(AsSign) << same << QStringList{zhang, "SG5|张三|13900000001|浙江省杭州市西湖区文三路1号|耳塞 2 9"}
        << "yes" << "实提订单0个，合并订单1个，重复订单1个，相似订单1个（已并入订单：第3行）" << false;
    QTest::newRow("a deleted order")
        << int(AsSign) << base << "delete" << int(AsSign) << same << base << ""
        << "实提订单0个，合并订单0个，重复订单1个，已删除订单1个（未导入）" << true;
    QTest::newRow("a deleted order, no number columns, in another file")
        << none << base << "delete" << none << other << QStringList{zhang, li} << ""
        << "实提订单0个，合并订单0个，重复订单1个，已删除订单1个（未导入）" << true;
    QTest::newRow("a corrected phone, no numbers")
        << none << base << "" << none << same << QStringList{li, zhangPhone} << "no" << leftOut(1, "3") << true;
    QTest::newRow("a corrected phone on a row merged into an order")
        << int(AsSign) << (base + QStringList{"SG5|张三|13900000001|浙江省杭州市西湖区文三路1号|耳塞 1 9"}) << ""
        << int(AsSign) << same << (base + QStringList{"SG5|张三|13900000005|浙江省杭州市西湖区文三路1号|耳塞 1 9"}) << "no"
        << leftOut(2, "4") << true;
    QTest::newRow("a corrected goods line and a goods row below it")
        << int(AsSign) << (base + QStringList{"||||袜子 2 5"}) << "" << int(AsSign) << same
        << QStringList{li, "SG2|张三|13900000001|浙江省杭州市西湖区文三路1号|耳机 2 99", "||||袜子 2 5"} << "no"
        << leftOut(1, "3、4") << true;
    QTest::newRow("a goods row added under a stored order: no")
        << int(AsSign) << base << "" << int(AsSign) << same << (base + QStringList{"||||袜子 2 5"}) << "no"
        << leftOut(2, "4") << true;
    QTest::newRow("a goods row added under a stored order: yes, into that order")
        << int(AsSign) << base << "" << int(AsSign) << same << (base + QStringList{"||||袜子 2 5"}) << "yes"
        << "实提订单0个，合并订单1个，重复订单2个，相似订单1个（已并入订单：第4行）" << false;
    QTest::newRow("a goods row added under a printed order: yes, it goes into no order")
        << int(AsSign) << base << "print" << int(AsSign) << same << (base + QStringList{"||||袜子 2 5"}) << "yes"
        << "实提订单0个，合并订单0个，重复订单2个，相似订单1个（未能导入：第4行），丢失订单1个" << true;

    // Orders an earlier version stored: their sheet-row reference only.
    QTest::newRow("an earlier version's reference")
        << none << base << "earlier version" << none << same << base << "" << repeats(2) << true;
    QTest::newRow("an earlier version's reference, then a merge of the list")
        << none << feng << "earlier version, merge" << none << same << feng << "" << repeats(2) << true;
    QTest::newRow("an earlier version's reference, split otherwise then")
        << none << QStringList{li, "|王五|13900000003|中山市场东街1号|灯 1 20"} << "earlier version, earlier split"
        << none << same << QStringList{li, "|王五|13900000003|中山市场东街1号|灯 1 20"} << "" << repeats(2) << true;
    QTest::newRow("an earlier version's order, a corrected phone")
        << none << base << "earlier version" << none << same << QStringList{li, zhangPhone} << "no" << leftOut(1, "3")
        << true;
    QTest::newRow("an earlier version's table, the same sheet under another name")
        << int(AsSign) << base << "table of the last version" << int(AsSign) << other << base << "" << repeats(2)
        << true;
}

// A row that comes back is skipped when it is known as a repeat, stored when it is new, and left
// to the seller when it only resembles a stored order: both answers, through the window, the
// office and the database, with the order table compared before and after every step.
void TestImportWindow::rowsThatComeBack()
{
    QFETCH(int, map1);
    QFETCH(QStringList, first);
    QFETCH(QString, between);
    QFETCH(int, map2);
    QFETCH(QString, file);
    QFETCH(QStringList, rows);
    QFETCH(QString, answer);
    QFETCH(QString, counts);
    QFETCH(bool, unchanged);
    VQPO_NEED_TOOLS("xdotool");
    if (!first.isEmpty()) {
        const QString result = importSheet(QStringLiteral("base.xlsx"), first, map1, QString());
        QVERIFY2(result.startsWith(QStringLiteral("提示:Excedl中共有订单%1个，实提订单").arg(first.size())),
                 qPrintable(result));
    }
    const qint64 zhang = idOf(QStringLiteral("张三"));
    const qint64 li = idOf(QStringLiteral("李四"));
    const qint64 fengYi = idOf(QStringLiteral("冯一"));
    const qint64 fengEr = idOf(QStringLiteral("冯二"));
    // The window again on its database as `change` leaves it (with the window closed).
    const auto restart = [&](const std::function<void()> &change) {
        m_f.reset();
        m_fx->seed(change);
        m_f = m_fx->start();
        m_f->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_f.get(), TestWait::Ceiling));
    };
    for (const QString &step : between.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step == u"print") {
            QVERIFY(Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1, kd_print = 1")) > 0);
        } else if (step == u"edit") {
            // The street, the phone, the goods and a remark corrected in the list's edit row.
            EditFields::Values v = EditFields::load(zhang);
            v[1] = QStringLiteral("周末送");
            v[4] = QStringLiteral("13911112222");
            v[13] = QStringLiteral("文三路1号3幢");
            v[EditFields::Goods] = QStringLiteral("耳机 2 99");
            EditFields::store(zhang, v);
        } else if (step == u"merge") {
            QVERIFY(OrderMerge::merge(fengYi, {fengEr}, ListCondition()).done);
        } else if (step == u"merge split") {
            QVERIFY(OrderMerge::merge(fengYi, {fengEr}, ListCondition()).done);
            QVERIFY(OrderMerge::split(fengYi).done);
        } else if (step == u"split") {
            QVERIFY(OrderMerge::split(zhang).done);
        } else if (step == u"delete") {
            Recordset list;
            list.Open(QStringLiteral("select * from order_data where dj_type >= 0 order by NumSign desc"));
            QCOMPARE(OrderDeletion::deleteChosen(list, {zhang}), QList<qint64>{zhang});
        } else if (step == u"earlier split") {
            // How the split of the day took 中山市场东街1号 apart.
            Database::execute(QStringLiteral("UPDATE order_data SET buy_address_sheng = '广东省', buy_address_shi = "
                                             "'中山市', buy_address = '场东街1号' WHERE buy_name = '王五'"));
        } else if (step == u"earlier version") {
            // The file of an earlier version: no table of imported rows, the start makes it.
            restart([] { Database::execute(QStringLiteral("DROP TABLE import_rows")); });
            QVERIFY(Database::scalar(QStringLiteral("SELECT count(*) FROM import_rows WHERE cells_known = 0")).toInt() > 0);
        } else if (step == u"table of the last version") {
            // Its rows were found by their numbers and places, not by their cells.
            restart([] {
                Database::execute(QStringLiteral("DROP INDEX import_rows_cells"));
                Database::execute(QStringLiteral("ALTER TABLE import_rows DROP COLUMN cells_key"));
                Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_place ON import_rows(file, sheet, row)"));
            });
            QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM import_rows WHERE cells_key IS NULL")).toInt(), 0);
        } else if (step == u"typed") {
            // 手工录入, saved and closed.
            TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[0]);
            Form_sglr *form = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((form = m_f->manualEntry()->form()) && form->isVisible(), TestWait::Ceiling);
            form->Text_Me_id_NEW->setText(QStringLiteral("淘宝:小店"));
            form->Text_order_sign_NEW->setText(QStringLiteral("3001"));
            form->Text_buy_name_NEW->setText(QStringLiteral("丁瑞"));
            form->Text_buy_address_NEW->setText(QStringLiteral("广东省广州市天河区体育西路3号"));
            form->setGoodsText(QStringLiteral("红色伞"));
            form->Combo_kdgs->setEditText(QStringLiteral("圆通"));
            QVERIFY(clickWhereItIs(form->Command_save_close));
            QTRY_VERIFY_WITH_TIMEOUT(m_f->isVisible() && !form->isVisible(), TestWait::Ceiling);
            QCOMPARE(Database::scalar(QStringLiteral("SELECT buy_goods FROM order_data WHERE order_sign = '3001'")).toString(),
                     QStringLiteral("红色伞"));
        } else if (step == u"typed two lines") {
            // 手工录入 of an order of two goods lines, saved and closed.
            TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[0]);
            Form_sglr *form = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((form = m_f->manualEntry()->form()) && form->isVisible(), TestWait::Ceiling);
            form->Text_Me_id_NEW->setText(QStringLiteral("淘宝:小店"));
            form->Text_order_sign_NEW->setText(QStringLiteral("3003"));
            form->Text_buy_name_NEW->setText(QStringLiteral("丁乐"));
            form->Text_buy_phone1_NEW->setText(QStringLiteral("13500003003"));
            form->Text_buy_address_NEW->setText(QStringLiteral("广东省广州市天河区体育西路7号"));
            form->setGoodsText(QStringLiteral("红色伞\r\n雨衣"));
            form->Combo_kdgs->setEditText(QStringLiteral("圆通"));
            QVERIFY(clickWhereItIs(form->Command_save_close));
            QTRY_VERIFY_WITH_TIMEOUT(m_f->isVisible() && !form->isVisible(), TestWait::Ceiling);
            QCOMPARE(Database::scalar(QStringLiteral("SELECT buy_goods FROM order_data WHERE order_sign = '3003'")).toString(),
                     QStringLiteral("红色伞\r\n雨衣"));
        } else if (step == u"stored 3004") {
            restart([] {
                Database::execute(QStringLiteral(
                    "INSERT INTO order_data (my_id, order_sign, buy_name, buy_phone1, buy_address_sheng, "
                    "buy_address_shi, buy_address_xian, buy_address, buy_goods, delivery) VALUES ('淘宝:小店', '3004', "
                    "'丁欢', '13500003004', '广东省', '广州市', '天河区', '体育西路9号', '伞', '圆通')"));
            });
        } else if (step == u"captured two lines") {
            restart([] {
                Database::execute(QStringLiteral(
                    "INSERT INTO order_data (my_id, order_sign, NumSign, buy_name, buy_phone1, buy_address_sheng, "
                    "buy_address_shi, buy_address_xian, buy_address, buy_goods, delivery) VALUES ('淘宝:qingmu_demo', "
                    "'淘宝:880001', 880001, '欧阳青青', '13800000001', '北京市', '北京市', '朝阳区', '望京街道1号', "
                    "'青瓷茶杯 2' || char(13, 10) || '茶托 2', '圆通')"));
            });
        } else if (step == u"captured") {
            // As a capture stores it: split, under the page's seller.
            restart([] {
                Database::execute(QStringLiteral(
                    "INSERT INTO order_data (my_id, order_sign, NumSign, buy_name, buy_phone1, buy_address_sheng, "
                    "buy_address_shi, buy_address_xian, buy_address, buy_goods, delivery) VALUES ('淘宝:qingmu_demo', "
                    "'淘宝:880001', 880001, '欧阳青青', '13800000001', '北京市', '北京市', '朝阳区', '望京街道1号', "
                    "'青瓷茶杯 2', '圆通')"));
            });
        } else {
            QFAIL(qPrintable(step));
        }
    }
    const QStringList before = tableDump();

    // While the seller is asked: the office killed, or the disk filled.
    std::function<void()> whileAsked;
    int killed = 0;
    if (answer.endsWith(QStringLiteral(", office killed"))) {
        whileAsked = [&] {
            killed = OwnOffice::kill();
            QVERIFY(QTest::qWaitFor([] { return OwnOffice::processes().isEmpty(); }, TestWait::Ceiling));
        };
    } else if (answer.endsWith(QStringLiteral(", disk full"))) {
        whileAsked = [&] { m_disk->fill(); };
    }
    QStringList said;
    const QString result = importSheet(file, rows, map2, answer.section(u',', 0, 0), whileAsked, &said);
    if (answer.endsWith(QStringLiteral(", office killed"))) {
        // The rows were read before: the orders are stored, the workbook is not marked.
        QVERIFY(killed > 0);
        QVERIFY2(!said.filter(QStringLiteral("但LibreOffice意外结束，Excel文件没能标记")).isEmpty(), qPrintable(said.join(u'|')));
    } else if (answer.endsWith(QStringLiteral(", disk full"))) {
        QVERIFY2(!said.filter(QStringLiteral("保存订单时出错，没有提取任何订单！")).filter(QStringLiteral("磁盘已满")).isEmpty(),
                 qPrintable(said.join(u'|')));
        QCOMPARE(result, QString());
        QCOMPARE(tableDump(), before);
        return;
    }
    QCOMPARE(result, QStringLiteral("提示:Excedl中共有订单%1个，").arg(rows.size()) + counts + QStringLiteral("。  "));
    // What the question says 是 does with a row.
    static const QHash<QString, QString> asked{
        {QStringLiteral("the same beside a real near match: no"),
         QStringLiteral("第4行 丁新：像订单[3004]，未打印；点“是”将作为新订单导入")},
        {QStringLiteral("a typed order of two lines, a goods row it lacks: yes, into it"),
         QStringLiteral("第3行 丁乐（商品行）：像订单[3003]，未打印；点“是”将并入这个订单")},
        {QStringLiteral("a new file, one row of an imported order, its phone corrected: yes, merged"),
         QStringLiteral("第2行 张三：像订单[SG2]，未打印；点“是”将并入这个订单（它已有商品“耳机 1 99”，多半是改正，应点“否”）")},
        {QStringLiteral("a new file, one row of a printed order, its phone corrected: yes, a new order"),
         QStringLiteral("第2行 张三：像订单[SG2]，已打印；点“是”将作为新订单导入")},
        {QStringLiteral("a goods row added under a printed order: yes, it goes into no order"),
         QStringLiteral("第4行 张三（商品行）：像订单[SG2]，已打印；点“是”将不能导入（这个订单已打印，不能再加商品）")},
    };
    if (const QString line = asked.value(QString::fromUtf8(QTest::currentDataTag())); !line.isEmpty())
        QVERIFY2(said.join(u'|').contains(line), qPrintable(said.join(u'|')));
    const QStringList after = tableDump();
    if (unchanged) {
        QCOMPARE(after, before);
    } else if (counts.contains(QStringLiteral("合并订单0个"))) {
        QCOMPARE(after.mid(0, before.size()), before);
        QVERIFY(after.size() > before.size());
    }
    // Nothing stored before lost a goods line, and a line is never doubled.
    if (zhang > 0 && !between.contains(QStringLiteral("delete"))) {
        const QString goods = column(zhang, "buy_goods");
        QVERIFY2(goods.startsWith(between == u"edit" ? QStringLiteral("耳机 2 99") : QStringLiteral("耳机 1 99")),
                 qPrintable(goods));
        QCOMPARE(goods.count(QStringLiteral("耳机 ")), 1 + int(counts.contains(QStringLiteral("合并订单1个")) &&
                                                                rows.contains(QStringLiteral("SG2|张三|13900000009|浙江省杭州市西湖区文三路1号|耳机 1 99"))));
    }
    if (li > 0)
        QCOMPARE(column(li, "buy_goods").count(QStringLiteral("托盘")), 1);
}

// A waybill run prints the order of 买家1 on a queue that holds its job. A sheet row of 买家1
// under a new number, imported meanwhile, is new and does not go into that order, whose
// document is on its way to the printer. A second row of 买家1 without a number resembles it:
// while the seller is asked, the job prints and the run books the order; taken, the row goes
// into the order of the first row, not into the printed one. Each order is printed and booked
// once, and no goods line is lost or doubled.
void TestImportWindow::printRunBooksWhileTheSellerIsAsked()
{
    VQPO_NEED_TOOLS("xdotool");
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    // A queue of this test's own, stopped: its job waits.
    const QString queue = QStringLiteral("VqpoKeep-") + TestQueues::programTag();
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"),
                                                       QStringLiteral("-v"), QStringLiteral("file:/dev/null")}));
    const auto removal = qScopeGuard([queue] { TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); });
    QVERIFY(TestQueues::stop(queue));
    m_f.reset();
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/Print_kd_default.dat")), queue));
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    PrintWindowCase::installSample(QStringLiteral("101"), QStringLiteral("木棉速递"));
    m_fx->seed([] {
        MainWindowFixture::addCouriers({QStringLiteral("木棉速递")});
        Database::execute(QStringLiteral(
            "INSERT INTO order_data (my_id, order_sign, NumSign, buy_name, buy_phone1, buy_address_sheng, "
            "buy_address_shi, buy_address_xian, buy_address, buy_goods, delivery) VALUES ('淘宝:小店', '淘宝:1', 1, "
            "'买家1', '13800000001', '浙江省', '杭州市', '西湖区', '文三路1号', '杯子', '木棉速递')"));
    });
    m_f = m_fx->start();
    m_f->SoftSet_flags[5] = QStringLiteral("1");
    QVERIFY(QTest::qWaitForWindowExposed(m_f.get(), TestWait::Ceiling));
    const qint64 printed = idOf(QStringLiteral("买家1"));
    PrintRun *run = m_f->printRun();
    QSignalSpy ended(run, &PrintRun::runEnded);
    QVERIFY(clickWhereItIs(m_f->mainMenu()->Picture_menu[2]));
    QTRY_COMPARE_WITH_TIMEOUT(run->sentJobs().size(), 1, TestWait::Ceiling);
    const int job = run->sentJobs().at(0);
    QCOMPARE(SentJobs::read().value(0).orderId, printed);

    // A new number: a new order, kept apart from the order on its way to the printer.
    QStringList before = tableDump();
    QCOMPARE(importSheet(QStringLiteral("sent.xlsx"), {"N2|买家1|13800000001|浙江省杭州市西湖区文三路1号|碗"}, AsSign,
                         QString()),
             QStringLiteral("提示:Excedl中共有订单1个，实提订单1个，合并订单0个。  "));
    QStringList after = tableDump();
    QCOMPARE(after.mid(0, before.size()), before);
    QCOMPARE(after.size(), before.size() + 1);
    const qint64 second = Database::scalar(QStringLiteral("SELECT id FROM order_data WHERE order_sign = 'N2'")).toLongLong();
    QVERIFY(second > printed);
    QVERIFY(run->isRunning());

    // No number, the phone of both: asked; the job prints and is booked while the box is open.
    before = tableDump();
    bool bookedWhileAsked = false;
    const QString result = importSheet(
        QStringLiteral("asked.xlsx"), {"|买家1|13800000001|浙江省杭州市西湖区文三路1号|盘"}, NoNumbers, QStringLiteral("yes"),
        [&] {
            QVERIFY(TestQueues::start(queue));
            QCOMPARE(TestQueues::waitForEnd(job), Cups::JobState::Completed);
            bookedWhileAsked = QTest::qWaitFor([&] { return !ended.isEmpty(); }, TestWait::Ceiling);
        });
    QVERIFY(bookedWhileAsked);
    QCOMPARE(result, QStringLiteral("提示:Excedl中共有订单1个，实提订单0个，合并订单1个，相似订单1个（已并入订单：第2行）。  "));
    QCOMPARE(column(printed, "kd_sign"), QStringLiteral("1"));
    QCOMPARE(column(printed, "kd_print"), QStringLiteral("1"));
    QCOMPARE(column(printed, "buy_goods"), QStringLiteral("杯子"));
    const QString goods = column(second, "buy_goods");
    QVERIFY2(goods == u"碗\r\n盘" || goods == u"碗；盘", qPrintable(goods));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
    QVERIFY(SentJobs::read().isEmpty());
    QCOMPARE(TestQueues::jobsSince(job - 1).size(), 1);
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    TestImportWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_import_window.moc"
