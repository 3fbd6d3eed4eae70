// The delivery-note view on the real main window: pages of notes, sub-pages, the paper, the
// format editor and the print's view of a note (a PDF of one note).
#include "NotePdf.h"

#include "app/Form_Main.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "delivery_note/DefaultFaHuoSet.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/FaHuoSet.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "delivery_note/NoteLayout.h"
#include "delivery_note/widgets/NotePages.h"
#include "delivery_note/NotePainter.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

const QString Seller = QStringLiteral("淘宝:小店");

// An entry of a drop-down list chosen with the arrow keys, as the user may: each step on the
// way shows its entry, as it does for the user.
void choose(QComboBox *box, const QString &text)
{
    const int target = box->findText(text);
    QVERIFY(target >= 0);
    QSignalSpy activated(box, &QComboBox::activated);
    for (int i = 0; i <= box->count() && box->currentIndex() != target; ++i)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentText(), text);
    QVERIFY(!activated.isEmpty());
    QCOMPARE(activated.last().value(0).toInt(), target);
}

// A click on a check box's mark.
void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

QString formatWith(int position, int field, const QString &value, QString format = {})
{
    QStringList records = FaHuoSet::records(format);
    QStringList f = FaHuoSet::fields(records[position]);
    f[field] = value;
    records[position] = FaHuoSet::joinFields(f);
    return FaHuoSet::joinRecords(records);
}

void addSender(const QString &key, const QString &format)
{
    TestFolder::insertRow(
        QStringLiteral("my_data"),
        {{QStringLiteral("my_idh"), key}, {QStringLiteral("my_Co"), key}, {QStringLiteral("FaHuoSet"), format}});
}

// Order n (newest first in the list: NumSign n).
void addOrder(int n, const QString &seller, const QString &goods, const QVariant &name = QString())
{
    TestFolder::insertRow(
        QStringLiteral("order_data"),
        {{QStringLiteral("my_id"), seller},
         {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(1000 + n)},
         {QStringLiteral("NumSign"), n},
         {QStringLiteral("buy_name"), name.isNull() ? QVariant(QStringLiteral("买家%1").arg(n)) : name},
         {QStringLiteral("buy_address"), QStringLiteral("幸福路%1号").arg(n)},
         {QStringLiteral("delivery"), QStringLiteral("中通快递")},
         {QStringLiteral("buy_goods"), goods},
         {QStringLiteral("kd_sign"), 0},
         {QStringLiteral("fh_sign"), 0},
         {QStringLiteral("dj_type"), 0}});
}

int visibleSheets(Form_Main &f)
{
    int n = 0;
    for (int i = 0; i < 10; ++i)
        n +=
            f.notePages()->Picture_fahuo[i]->isVisibleTo(&f) && TestUi::element(&f, "Picture_edit", i)->isVisibleTo(&f);
    return n;
}

// The pointer moving over a control (the platform may not move a real pointer in tests).
void hover(QWidget *w, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

QString stored(const QString &key)
{
    return TestFolder::stored(key, QStringLiteral("FaHuoSet"));
}

} // namespace

class TestNoteView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagesOfNotes();
    void subPagesOnA5();
    void wideSheetScrollsSideways();
    void noteToPdf();
    void goodsAsSellersWriteThem_data();
    void goodsAsSellersWriteThem();
    void formatEditorSave();
    void formatEditorRefusals();
    void layoutIsNotNested();
    void stopLeavesNoStaleSlots();
    void emptyList();
    void paper();

private:
    // A window in the delivery-note view over the orders the setup wrote.
    std::unique_ptr<Form_Main> start(const std::function<void()> &setup);

    std::unique_ptr<MainWindowFixture> m_fx;
};

void TestNoteView::init()
{
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitleStylePrompt, MainWindowFixture::Areas::Missing);
}

void TestNoteView::cleanup()
{
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestNoteView::start(const std::function<void()> &setup)
{
    m_fx->seed(setup);
    auto f = m_fx->start();
    f->notes()->setToday(QDate(2026, 3, 5));
    f->switchView(2);
    return f;
}

void TestNoteView::pagesOfNotes()
{
    auto f = start([] {
        addSender(Seller, QString());
        for (int n = 1; n <= 25; ++n)
            addOrder(n, Seller, QStringLiteral("T恤 1 10 0"));
    });
    QCOMPARE(f->currentView(), 2);
    DeliveryNotes &notes = *f->notes();
    QCOMPARE(visibleSheets(*f), 10);
    QCOMPARE(notes.slot(0).orderSign, QStringLiteral("淘宝:1025"));
    QVERIFY(notes.slot(9).finished);
    QVERIFY(f->orders()->display().frame().Lblinfo->text().endsWith(QStringLiteral("  总计25条 共3页 第1页")));
    QVERIFY(f->orders()->display().frame().Picture_fh_turnpage->isVisibleTo(f.get()));
    QVERIFY(!f->orders()->display().frame().Picture_turnpage->isVisibleTo(f.get()));
    // The sheet is the paper: A4 at 1/15 pixel per twip, Tag the sender.
    QCOMPARE(Twips::width(f->notePages()->Picture_fahuo[0]), 11904);
    QCOMPARE(f->notePages()->Picture_fahuo[0]->property("Tag").toString(), Seller);
    QCOMPARE(TestUi::element(f.get(), "Picture_edit", 1)->y(),
             Twips::toPx(150 + 16840 + 150)); // stacked 150 twips apart

    ClickLabel *next = f->notePages()->Label_fh_next;
    TestUi::click(next);
    QCOMPARE(f->orders()->state().Page_now, 2);
    QCOMPARE(visibleSheets(*f), 10);
    QCOMPARE(notes.slot(0).orderSign, QStringLiteral("淘宝:1015"));
    TestUi::click(next);
    QCOMPARE(visibleSheets(*f), 5);
    QCOMPARE(notes.slot(4).orderSign, QStringLiteral("淘宝:1001"));
    // The slots past the page's last order hold nothing that could show or print.
    for (int i = 5; i < 10; ++i) {
        QVERIFY(!notes.slot(i).finished);
        QVERIFY(notes.slot(i).orderId.isEmpty());
    }
    QVERIFY(f->orders()->display().frame().Lblinfo->text().endsWith(QStringLiteral("总计25条 共3页 第3页")));
    QCOMPARE(f->orders()->state().Last_row, 4);
    TestUi::click(next);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("Velto打单|64|已经是最后一页了！")});
    TestUi::click(f->notePages()->Label_fh_pre);
    QCOMPARE(f->orders()->state().Page_now, 2);
    QCOMPARE(visibleSheets(*f), 10);
}

void TestNoteView::subPagesOnA5()
{
    QStringList goods;
    for (int k = 1; k <= 40; ++k)
        goods << QStringLiteral("商品%1 1 %1 0").arg(k);
    auto f = start([&] {
        addSender(Seller, QString());
        addOrder(1, Seller, goods.join(QStringLiteral("\r\n")));
        addOrder(2, Seller, QStringLiteral("短 1 1"));
    });
    DeliveryNotes &notes = *f->notes();
    QVERIFY(f->FHPAPER(QStringLiteral("A5|148|210|8390|11905|0|0|1")));
    // The view was laid out again on the new paper.
    QCOMPARE(notes.slot(0).sheetWidth, 8390);
    QCOMPARE(Twips::height(f->notePages()->Picture_fahuo[0]), 11905);
    const NoteSlot &s = notes.slot(1); // the older order with 40 lines
    QCOMPARE(s.orderSign, QStringLiteral("淘宝:1001"));
    int n = 0, m = 0;
    QVERIFY(s.subPages(&n, &m));
    QCOMPARE(n, 1);
    QVERIFY(m >= 3);
    NotePage *page = f->notePages()->Picture_fahuo[1];
    SubPageButton *button = page->Picture_fahuo_dan_page;
    QCOMPARE(page->Label_fahuo_dan_page->text(), QStringLiteral("1/%1").arg(m));

    const int sellerFirst = Vb::Split(s.pageInfo, "|").value(4).toInt();
    auto sellerFollowsTable = [&] {
        // The seller block stands half a row under the bottom of the right border.
        float bottom = 0;
        for (const NoteRule &r : s.rules) {
            if (r.Visible)
                bottom = std::max({bottom, r.Y1, r.Y2});
        }
        const float top = s.labels[sellerFirst].top;
        return top > bottom && top - bottom < 300;
    };
    QVERIFY(sellerFollowsTable());

    const QPoint right(Twips::toPx(700), button->height() / 2);
    const QPoint left(Twips::toPx(200), button->height() / 2);
    hover(button, right);
    QCOMPARE(button->hoverText(), QStringLiteral("下一页"));
    QStringList firstRows;
    for (int step = 2; step <= m; ++step) {
        QTest::mouseClick(button, Qt::LeftButton, {}, right);
        QCOMPARE(s.pageCaption, QStringLiteral("%1/%2").arg(step).arg(m));
        QCOMPARE(page->Label_fahuo_dan_page->text(), s.pageCaption);
        QVERIFY(sellerFollowsTable());
    }
    // The last sub-page holds the last goods line.
    bool last = false;
    for (const NoteLabel &l : s.labels)
        last = last || (l.visible && l.caption == QStringLiteral("商品40"));
    QVERIFY(last);
    QTest::mouseClick(button, Qt::LeftButton, {}, right);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|16|已经是最后一页了！"));
    QCOMPARE(s.pageCaption, QStringLiteral("%1/%1").arg(m));
    hover(button, left);
    QCOMPARE(button->hoverText(), QStringLiteral("上一页"));
    for (int step = m - 1; step >= 1; --step)
        QTest::mouseClick(button, Qt::LeftButton, {}, left);
    QCOMPARE(s.pageCaption, QStringLiteral("1/%1").arg(m));
    QTest::mouseClick(button, Qt::LeftButton, {}, left);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|16|已经是第一页了！"));
    // A note without a second sub-page turns to neither side.
    QCOMPARE(notes.slot(0).pageCaption, QStringLiteral("1/1"));
}

void TestNoteView::wideSheetScrollsSideways()
{
    auto f = start([] {
        addSender(Seller, QString());
        addOrder(1, Seller, QStringLiteral("T恤 1 10 0"));
        addOrder(2, Seller, QStringLiteral("T恤 1 10 0"));
    });
    QVERIFY(f->FHPAPER(QStringLiteral("A4|297|210|16840|11905|0|0|1")));
    QScrollBar *bar = f->notePages()->HScroll_fahuo;
    const int block = f->orders()->display().row(0)->widthTwips();
    QVERIFY(block < 16840);
    QVERIFY(bar->isVisibleTo(f.get()));
    QCOMPARE(bar->minimum(), block);
    QCOMPARE(bar->maximum(), 16840);
    QCOMPARE(bar->value(), int(std::nearbyint((block + 16840) / 180.0)) * 90);
    NotePage *page = f->notePages()->Picture_fahuo[1];
    QCOMPARE(Twips::left(page), bar->minimum() - bar->value());
    QCOMPARE(Twips::left(page->Picture_fahuo_dan_page), 360 - Twips::left(page));
    bar->setValue(bar->maximum());
    for (int i = 0; i < 2; ++i) {
        NotePage *p = f->notePages()->Picture_fahuo[i];
        QCOMPARE(Twips::left(p), block - 16840);
        QCOMPARE(Twips::left(p->Picture_fahuo_dan_page), 360 - (block - 16840));
    }
    // A line under the pointer tells its label's index.
    NotePage *second = f->notePages()->Picture_fahuo[1];
    const NoteLabel &title = f->notes()->slot(1).labels[0];
    hover(second, QPoint(Twips::toPx(title.left + title.width / 2), Twips::toPx(title.top + title.height / 2)));
    QCOMPARE(second->toolTip(), QStringLiteral("200"));
    // Back on A4 portrait the bar goes.
    QVERIFY(f->FHPAPER(QStringLiteral("A4|210|297|11904|16840|0|0|1")));
    QVERIFY(!bar->isVisibleTo(f.get()));
}

// The note as the print draws it: a 1440-dpi PDF read back with pdftotext.
void TestNoteView::noteToPdf()
{
    VQPO_NEED_TOOLS("pdftotext");
    auto f = start([] {
        addSender(Seller, QString());
        addOrder(1, Seller, QStringLiteral("T恤 2 19.9 0\r\n杯子 1 20 0.1 x 10"));
    });
    const NoteSlot &s = f->notes()->slot(0);
    QVERIFY(s.finished);
    const QString out = NotePdf::bboxText(s);
    auto word = [&](const QString &text) { return NotePdf::word(out, text); };
    // The title centred on the content width (1190 + 9520 / 2 = 5950 twips).
    const NotePdf::Box title = word(QStringLiteral("某某某店铺发货单"));
    QVERIFY2(title.xMin > 0, qPrintable(out));
    QVERIFY2(std::abs((title.xMin + title.xMax) / 2 - 5950) < 40, qPrintable(QString::number(title.xMin)));
    QVERIFY(std::abs(title.yMin - 1684) < 120);
    // The amount in capitals.
    QVERIFY2(out.contains(QStringLiteral("陆拾玖元柒角整")), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("￥69.70元")));
    // Goods rows at the table's geometry: the line total of row 1 half a row right of its
    // column's left edge, centred on a one-line name block under the lower header rule.
    const QStringList info = Vb::Split(s.pageInfo, "|");
    const double lower = info.at(7).toDouble();
    const double totalLeft = info.at(18).toDouble();
    const NotePdf::Box total = word(QStringLiteral("39.8"));
    QVERIFY2(total.xMin > 0, qPrintable(out));
    const NoteLabel *label = nullptr;
    for (const NoteLabel &l : s.labels) {
        if (l.visible && l.caption == QStringLiteral("39.8"))
            label = &l;
    }
    QVERIFY(label);
    const double h = std::nearbyint(label->height);
    QCOMPARE(double(label->left), totalLeft + h / 2);
    QCOMPARE(double(label->top), std::nearbyint(lower + h - h / 2));
    QVERIFY2(std::abs(total.xMin - label->left) < 40, qPrintable(QString::number(total.xMin)));
    QVERIFY(total.yMin >= label->top - 20 && total.yMax <= label->top + label->height + 20);
}

void TestNoteView::goodsAsSellersWriteThem_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QStringList>("titles"); // the name column's lines, as drawn
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("capitals");
    QTest::newRow("title with blanks, then numbers")
        << "北欧风 棉麻收纳筐 大号 2 35.00" << QStringList{"北欧风 棉麻收纳筐 大号"}
        << "数量：2  优惠：0元  总价：70元  运费：0元"
        << "￥70.00元   人民币（大写）：柒拾元整";
    QTest::newRow("titles alone, as a sheet gives them")
        << "玩具收纳筐 x2\r\n北欧风 棉麻 靠垫" << QStringList{"玩具收纳筐 x2", "北欧风 棉麻 靠垫"}
        << "数量：2  优惠：0元  总价：0元  运费：0元"
        << "￥0.00元";
    QTest::newRow("as a capture writes them") << "T恤 2 19.9 0\r\n杯子 1 20 0.1 x 10" << QStringList{"T恤", "杯子"}
                                              << "数量：3  优惠：0.1元  总价：59.7元  运费：10元"
                                              << "陆拾玖元柒角整";
}

void TestNoteView::goodsAsSellersWriteThem()
{
    QFETCH(QString, goods);
    QFETCH(QStringList, titles);
    QFETCH(QString, totals);
    QFETCH(QString, capitals);
    auto f = start([&] {
        addSender(Seller, QString());
        addOrder(1, Seller, goods);
    });
    const NoteSlot &s = f->notes()->slot(0);
    QVERIFY(s.finished);
    QStringList drawn;
    for (const NoteLabel &l : s.labels) {
        if (l.visible && titles.contains(l.caption))
            drawn << l.caption;
    }
    QCOMPARE(drawn, titles);
    QCOMPARE(s.data[2], totals);
    QVERIFY2(s.data[4].contains(capitals), qPrintable(s.data[4]));
    QVERIFY(m_fx->shown.isEmpty());
}

void TestNoteView::formatEditorSave()
{
    auto f = start([] {
        addSender(Seller, QString());
        addOrder(1, Seller, QStringLiteral("T恤 1 10 0"));
    });
    DeliveryNotes &notes = *f->notes();
    notes.openFormatEditor(Seller);
    Form_fh_set *e = notes.formatEditor();
    QVERIFY(e->isVisible());
    QVERIFY(!f->isVisible());
    QCOMPARE(e->Label_fahuo_m->text(), QStringLiteral("【淘宝:小店】发货单样单编辑"));
    QCOMPARE(e->Text_Check_title_item->text(), QStringLiteral("某某某店铺发货单"));
    QCOMPARE(e->Text_Check_mjjy->toPlainText(), QStringLiteral("欢迎您下次光临本店!"));
    // The default saved at once stops at the title.
    TestUi::click(e->Command_save);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|48|请修改您的发货单标题！"));
    QCOMPARE(QApplication::focusWidget() == e->Text_Check_title_item || !e->isActiveWindow(), true);

    e->Text_Check_title_item->setText(QStringLiteral("我的小店发货单"));
    e->Text_Check_bottom_item[0]->setText(QStringLiteral("卖家:王五"));
    e->Text_Check_bottom_item[1]->setText(QStringLiteral("ID:wangwu"));
    e->Text_Check_bottom_item[2]->setText(QStringLiteral("电话:13900000000"));
    e->Text_Check_mjjy->setPlainText(QStringLiteral("谢谢惠顾\n欢迎再来"));
    // Title in 黑体 bold: choose it from the sample, then from the lists.
    TestUi::click(e->Check_title_item);
    QCOMPARE(e->Combo_item->currentText(), QStringLiteral("标题"));
    choose(TestUi::child<QComboBox>(e, QStringLiteral("Combo_fh_fontsize")), QStringLiteral("20"));
    tick(TestUi::child<QCheckBox>(e, QStringLiteral("Check_FontBold")));
    QVERIFY(e->Check_FontBold->isChecked());
    // 商品内容 stays printed: its box cannot be cleared.
    choose(TestUi::child<QComboBox>(e, QStringLiteral("Combo_item")), QStringLiteral("商品内容"));
    tick(TestUi::child<QCheckBox>(e, QStringLiteral("Check_Print")));
    QVERIFY(e->Check_Print->isChecked());
    TestUi::click(e->Command_save);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|48|保存成功！"));
    QVERIFY(!e->isVisible());
    QVERIFY(f->isVisible());

    const QStringList records = FaHuoSet::records(stored(Seller));
    QCOMPARE(records.size(), 21);
    QCOMPARE(
        records.at(0),
        QStringLiteral("标题[FAHUO]我的小店发货单[FAHUO]1[FAHUO]宋体[FAHUO]20[FAHUO]居中[FAHUO]1[FAHUO]0[FAHUO]0"));
    QCOMPARE(FaHuoSet::fields(records.at(14)).value(1), QStringLiteral("谢谢惠顾\r\n欢迎再来"));
    QCOMPARE(FaHuoSet::fields(records.at(16)).value(2), QStringLiteral("1"));
    // The view shows the new format at once, and the sender table has it.
    QCOMPARE(notes.slot(0).labels[0].caption, QStringLiteral("我的小店发货单"));
    QCOMPARE(notes.slot(0).labels[0].font.size, 20.0);
    QVERIFY(notes.slot(0).labels[0].font.bold);
    QString key = Seller;
    QCOMPARE(f->Delivery(key, 14, QString()), stored(Seller));
}

void TestNoteView::formatEditorRefusals()
{
    const QString other = QStringLiteral("淘宝:无标题");
    auto f = start([&] {
        addSender(Seller, QString());
        addSender(other, formatWith(0, 2, QStringLiteral("0")));
        addOrder(1, Seller, QStringLiteral("T恤 1 10 0"));
    });
    DeliveryNotes &notes = *f->notes();
    const QString before = stored(Seller);

    // A separator typed into a text is refused; nothing is stored.
    notes.openFormatEditor(Seller);
    Form_fh_set *e = notes.formatEditor();
    e->Text_Check_title_item->setText(QStringLiteral("好店[FA]发货单"));
    for (int k = 0; k < 3; ++k)
        e->Text_Check_bottom_item[k]->setText(QStringLiteral("改过%1").arg(k));
    TestUi::click(e->Command_save);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|48|文字中不能有“[FA]”或“[FAHUO]”，请修改！"));
    QVERIFY(e->isVisible());
    QCOMPARE(stored(Seller), before);
    e->Text_Check_title_item->setText(QStringLiteral("好店"));
    e->Text_Check_mjjy->setPlainText(QStringLiteral("[FAHUO]"));
    TestUi::click(e->Command_save);
    QVERIFY(m_fx->shown.last().endsWith(QStringLiteral("请修改！")));
    QCOMPARE(stored(Seller), before);
    e->close();
    QVERIFY(f->isVisible());

    // A key without a sender row: said so, nothing stored anywhere.
    notes.openFormatEditor(QStringLiteral("淘宝:无此人"));
    e = notes.formatEditor();
    e->Text_Check_title_item->setText(QStringLiteral("好店"));
    for (int k = 0; k < 3; ++k)
        e->Text_Check_bottom_item[k]->setText(QStringLiteral("改过%1").arg(k));
    TestUi::click(e->Command_save);
    QVERIFY2(m_fx->shown.last().contains(QStringLiteral("没有发件人【淘宝:无此人】的资料")), qPrintable(m_fx->shown.last()));
    QCOMPARE(Database::scalar(QStringLiteral("select count(*) from my_data")).toInt(), 2);
    QCOMPARE(stored(Seller), before);

    // The window reused for another sender takes that sender's print markers: the title of
    // `other` is not printed, so its placeholder does not stop the save...
    e->Text_Check_title_item->clear();
    notes.openFormatEditor(other);
    e = notes.formatEditor();
    QVERIFY(!e->model().printed(0));
    for (int k = 0; k < 3; ++k)
        e->Text_Check_bottom_item[k]->setText(QStringLiteral("改过%1").arg(k));
    TestUi::click(e->Command_save);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|48|保存成功！"));
    // ... and the same window opened on the first sender (title printed) stops at it again.
    notes.openFormatEditor(Seller);
    e = notes.formatEditor();
    QVERIFY(e->model().printed(0));
    for (int k = 0; k < 3; ++k)
        e->Text_Check_bottom_item[k]->setText(QStringLiteral("改过%1").arg(k));
    TestUi::click(e->Command_save);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|48|请修改您的发货单标题！"));

    // A stored format of 12 records is filled from the default when opened.
    QStringList short12 = FaHuoSet::records({}).mid(0, 12);
    Database::execute(QStringLiteral("update my_data set FaHuoSet = ? where my_idh = ?"),
                      {FaHuoSet::joinRecords(short12), other});
    f->sellers()->Fjr_List_Load();
    notes.openFormatEditor(other);
    e = notes.formatEditor();
    QCOMPARE(e->Text_Check_mjjy->toPlainText(), QStringLiteral("欢迎您下次光临本店!"));
    QCOMPARE(e->model().record(20), FaHuoSet::records({}).at(20));
}

// A page click during the layout's short wait is laid out after it, not inside it: every note
// then belongs to the page the status line names.
void TestNoteView::layoutIsNotNested()
{
    auto f = start([] {
        addSender(Seller, QString());
        for (int n = 1; n <= 25; ++n)
            addOrder(n, Seller, QStringLiteral("T恤 1 10 0"));
    });
    DeliveryNotes &notes = *f->notes();
    bool clicked = false;
    QTimer::singleShot(0, f.get(), [&] {
        QVERIFY(notes.layingOut());
        TestUi::click(TestUi::child(f.get(), QStringLiteral("Label_fh_next")));
        clicked = true;
    });
    notes.showinfo_fh(f->orders()->state().Page_now);
    QVERIFY(clicked);
    QCOMPARE(f->orders()->state().Page_now, 2);
    QVERIFY(f->orders()->display().frame().Lblinfo->text().endsWith(QStringLiteral("第2页")));
    for (int i = 0; i < 10; ++i) {
        QVERIFY(notes.slot(i).finished);
        QCOMPARE(notes.slot(i).orderSign, QStringLiteral("淘宝:%1").arg(1015 - i));
    }
}

// A note that runs out of labels stops the page: the notes laid out before stay whole, the
// others hold nothing of an earlier page, and nothing shows.
void TestNoteView::stopLeavesNoStaleSlots()
{
    const QString talker = QStringLiteral("淘宝:话多");
    auto f = start([&] {
        addSender(Seller, QString());
        addSender(talker, formatWith(14, 1, QStringLiteral("谢谢光临").repeated(3000)));
        for (int n = 1; n <= 10; ++n)
            addOrder(n, Seller, QStringLiteral("T恤 1 10 0"));
    });
    DeliveryNotes &notes = *f->notes();
    QVERIFY(notes.slot(9).finished);
    // The third order now belongs to the talkative sender.
    Database::execute(QStringLiteral("update order_data set my_id = ? where NumSign = 8"), {talker});
    m_fx->shown.clear();
    notes.showinfo_fh(1);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("Velto打单|16|3-") + NoteLayout::PaperTooSmall});
    QVERIFY(notes.slot(0).finished && notes.slot(1).finished);
    for (int i = 2; i < 10; ++i) {
        QVERIFY(!notes.slot(i).finished);
        for (const NoteLabel &l : notes.slot(i).labels)
            QVERIFY(!l.visible);
    }
    for (int i = 3; i < 10; ++i)
        QVERIFY(notes.slot(i).orderId.isEmpty());
    QCOMPARE(visibleSheets(*f), 0);
}

void TestNoteView::emptyList()
{
    auto f = start([] { addSender(Seller, QString()); });
    for (int i = 0; i < 10; ++i)
        QVERIFY(!f->notes()->slot(i).finished);
    QVERIFY(m_fx->shown.isEmpty());
    QCOMPARE(visibleSheets(*f), 0);
    QVERIFY(f->orders()->display().frame().Lblinfo->text().contains(QStringLiteral("总计0条")));
}

void TestNoteView::paper()
{
    // A paper file of five fields: the start-up takes the default.
    TextFile::write(ProgramFolder::file(QStringLiteral("data/set/Print_set_fh_Default.dat")),
                    QStringLiteral("A5|148|210|8390|11905"));
    auto f = start([] {});
    QCOMPARE(f->notes()->Paper_fields(), Vb::Split(QStringLiteral("A4|210|297|11904|16840|0|0|1"), "|"));
    // A string that is not a paper keeps the paper.
    QVERIFY(!f->FHPAPER(QStringLiteral("00|0|0|0|0|0|0|1")));
    QCOMPARE(f->notes()->paper().widthTwips, 11904);
    QVERIFY(f->FHPAPER(QStringLiteral("00|241.3|140|13680|7937|||2")));
    QCOMPARE(f->notes()->paper().copies, 2);
    QCOMPARE(f->notes()->Paper_fields().size(), 8);
}

QTEST_MAIN(TestNoteView)
#include "tst_note_view.moc"
