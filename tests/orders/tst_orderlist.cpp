/*
 * Drives OrderList against a test database folder and a FakeMain host, checking paging, row
 * contents, view switches, waybill previews, data-file pages, scrolling and failed queries. Each
 * test gets a fresh TestFolder, window, host and list from init, and cleanup tears them down, so
 * orders inserted in one test never reach the next. Tests seed order_data through insert or direct
 * SQL, then call Order_ReQuery, Label_mode_Click, showinfo or the page arrows. They then read the
 * row panels, the Lblinfo status text, the list state and what the host recorded. The host keeps a
 * pointer back to the list so that KDFA_All can re-query and redraw from inside the list's own
 * work.
 */
#include "common/DbBinding.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "orders/widgets/FilterBar.h"
#include "orders/ListPage.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/Ceiling.h"
#include "support/FakeShell.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/WaybillOrder.h"

#include <QComboBox>
#include <QtTest>

namespace {

// The main window as the list sees it: the view strip and the neighbours, recording what the
// list asks of them.
class FakeMain : public FakeShell, public OrderListHost
{
public:
    // Set by init right after the list is built; KDFA_All dereferences it, so the list must exist
    // before that call can happen.
    OrderList *list = nullptr;
    // Holds the last look the list asked for; tests that end in a normal redraw require it to be
    // false.
    bool menuDisabled = false;

    // Each override that matters appends a readable entry to calls, so tests check host requests
    // with calls.contains.
    void showEmptyFilterHint() override { calls << QStringLiteral("hint"); }
    void setPrintMenuDisabledLook(bool d) override { menuDisabled = d; }
    void showinfo_fh(int page) override { calls << QStringLiteral("showinfo_fh %1").arg(page); }
    void hideDeliveryNotePages() override {}
    // Stands in for the host filling in missing couriers. Every order with a null or blank
    // delivery gets 圆通, then the list reopens its query and redraws its current page, so a row
    // that lacked a courier shows one afterwards.
    void KDFA_All() override
    {
        calls << QStringLiteral("KDFA_All");
        Database::execute(
            QStringLiteral("update order_data set delivery = ? where delivery is null or trim(delivery) = ''"),
            {QStringLiteral("圆通")});
        list->reopenListQuery();
        list->showinfo(list->state().Page_now);
    }
    // Records courier, seller, slot and order id instead of rendering, and always reports
    // Finished. For example, the second row of a two-order list records slot 1 with order id 2.
    WaybillRenderer::Result WriteDj(const QString &c, const QString &s, int slot, const WaybillOrder &order) override
    {
        calls << QStringLiteral("WriteDj %1 %2 %3 %4").arg(c, s).arg(slot).arg(order.id());
        return WaybillRenderer::Result::Finished;
    }
    void templateMissing(const QString &name) override { calls << QStringLiteral("missing ") + name; }
    void Zdy_Load(const QString &, int index) override { calls << QStringLiteral("zdy %1").arg(index); }
};

// What a page-turn message box reads as the fake shell records it.
QString info(const QString &text)
{
    // Appends the suffix the fake shell adds to each recorded message box, so expected messages
    // compare as whole strings.
    return text + QStringLiteral("|64|Velto打单");
}

} // namespace

class TestOrderList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagesOf25();
    void twentyOrdersFillPageTwo();
    void listOrderAndAbsorbedOrders();
    void valuesShowAsStored();
    void chosenOrdersAreTicked();
    void emptyListAndHint_data();
    void emptyListAndHint();
    void waybillViewNarrowsByFilter();
    void deliveryNoteViewWithChosenOrders();
    void searchRowPrintTermOnce();
    void waybillRowsRenderPreviews();
    void rowsWithoutCourierGoBackToData();
    void switchLeavesDataFile();
    void filePages();
    void scrolling();
    void failedQueryKeepsTheList();
    void longListCountsFollowItsFirstPage_data();
    void longListCountsFollowItsFirstPage();

private:
    void insert(int count, const QVariantMap &extra = {});
    int visibleRows() const;
    QString status() const;

    // Created afresh in each init and reset last in cleanup, so one test's database and files
    // never leak into another.
    std::unique_ptr<TestFolder> m_home;
    QWidget *m_window = nullptr;
    FakeMain *m_host = nullptr;
    OrderList *m_list = nullptr;
};

void TestOrderList::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_window = new QWidget;
    m_window->resize(1200, 900);
    m_host = new FakeMain;
    // The one FakeMain serves as both constructor arguments: the shell and the OrderListHost.
    m_list = new OrderList(*m_host, *m_host, m_window);
    m_host->list = m_list;
    // The frame gets a 600-pixel-high list area with the scroll bar at its right edge; the
    // scrolling test derives the bar range from these sizes.
    const ListDisplay::Frame &frame = m_list->display().frame();
    frame.Picture_main->setGeometry(4, 68, 1192, 600);
    frame.VScroll->setGeometry(1170, 0, 20, 598);
    frame.Lblinfo->move(4, 680);
    // The default filter and caption match a fresh list that shows unprinted waybills only, so
    // tests wanting every order clear List_where first.
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    for (int i = 0; i < ListDisplay::Rows; ++i)
        m_list->display().row(i)->setWidthTwips(Twips::fromPx(1192) - 585);
    m_list->state().List_caption = QStringLiteral("筛选:所有的快递单未打印的订单");
    m_window->show();
}

void TestOrderList::cleanup()
{
    // The list is deleted before the host because it was built on references to it.
    delete m_list;
    delete m_host;
    delete m_window;
    m_home.reset();
}

// Orders with NumSign count down from `count`, so the first inserted lists first.
void TestOrderList::insert(int count, const QVariantMap &extra)
{
    // Every row gets seller 淘宝:店, an order_sign of 淘宝:n and one line of goods. Entries in extra
    // replace these defaults, because QMap::insert of a whole map overwrites keys both maps share.
    for (int n = 0; n < count; ++n) {
        QVariantMap row{{QStringLiteral("my_id"), QStringLiteral("淘宝:店")},
                        {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(n)},
                        {QStringLiteral("NumSign"), double(count - n)},
                        {QStringLiteral("buy_goods"), QStringLiteral("T恤 1 59 0 10")}};
        row.insert(extra);
        OrderRows::insert(row);
    }
}

// Counts the panels shown, not the orders; a page shorter than ten rows leaves the rest hidden.
int TestOrderList::visibleRows() const
{
    int n = 0;
    for (int i = 0; i < ListDisplay::Rows; ++i)
        n += m_list->display().row(i)->isVisible() ? 1 : 0;
    return n;
}

QString TestOrderList::status() const
{
    // Reads the text of the Lblinfo label, which shows the caption, then the total, the page count
    // and the current page.
    return m_window->findChild<QLabel *>(QStringLiteral("Lblinfo"))->text();
}

void TestOrderList::pagesOf25()
{
    // 25 orders at ten rows a page make three pages of 10, 10 and 5 rows. On the third page
    // Last_row is 4, the index of the last filled row, and rows 5 to 9 keep no tag.
    insert(25);
    m_list->Order_ReQuery();
    QCOMPARE(visibleRows(), 10);
    QCOMPARE(status(), QStringLiteral("筛选:所有的快递单未打印的订单  总计25条 共3页 第1页"));
    auto *next = m_window->findChild<QLabel *>(QStringLiteral("Lab_nextpage"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(m_list->state().Page_now, 2);
    QCOMPARE(visibleRows(), 10);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(visibleRows(), 5);
    QVERIFY(status().endsWith(QStringLiteral("总计25条 共3页 第3页")));
    QCOMPARE(m_list->state().Last_row, 4);
    for (int i = 5; i < ListDisplay::Rows; ++i)
        QCOMPARE(m_list->display().row(i)->tag(), QString());
    QVERIFY(m_host->messages.isEmpty());
    // A click past the last page leaves Page_now at 3 and raises exactly one message box; the
    // previous-page arrow does the same at page 1.
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(m_host->messages, QStringList{info(QStringLiteral("已经是最后一页了！"))});
    QCOMPARE(m_list->state().Page_now, 3);
    m_list->Lab_prepage_Click();
    m_list->Lab_prepage_Click();
    QCOMPARE(m_list->state().Page_now, 1);
    m_list->Lab_prepage_Click();
    QCOMPARE(m_host->messages.last(), info(QStringLiteral("已经是第一页了！")));
    QCOMPARE(m_list->state().Page_now, 1);
}

void TestOrderList::twentyOrdersFillPageTwo()
{
    // 20 orders divide exactly into two full pages, so page two shows ten rows, not zero.
    insert(20);
    m_list->Order_ReQuery();
    m_list->Lab_nextpage_Click();
    QCOMPARE(visibleRows(), 10);
    QVERIFY(status().endsWith(QStringLiteral("总计20条 共2页 第2页")));
}

void TestOrderList::listOrderAndAbsorbedOrders()
{
    // The list sorts by NumSign descending: high (50), then low (5), then manual. Manual has a
    // null NumSign, which SQLite sorts after all numbers in a descending order. Absorbed has the
    // highest NumSign, but its dj_type of -1 must keep it out of the list.
    insert(1, {{QStringLiteral("order_sign"), QStringLiteral("manual")}, {QStringLiteral("NumSign"), QVariant()}});
    insert(1, {{QStringLiteral("order_sign"), QStringLiteral("low")}, {QStringLiteral("NumSign"), 5.0}});
    insert(1, {{QStringLiteral("order_sign"), QStringLiteral("absorbed")},
               {QStringLiteral("NumSign"), 99.0},
               {QStringLiteral("dj_type"), -1}});
    insert(1, {{QStringLiteral("order_sign"), QStringLiteral("high")}, {QStringLiteral("NumSign"), 50.0}});
    m_list->Order_ReQuery();
    QStringList shown;
    for (int i = 0; i < visibleRows(); ++i)
        shown << m_list->display().row(i)->cell("Text_order_sign")->text();
    QCOMPARE(shown, (QStringList{QStringLiteral("high"), QStringLiteral("low"), QStringLiteral("manual")}));
}

void TestOrderList::valuesShowAsStored()
{
    // Quotes, percent, underscore and markup must reach the cells unchanged, neither escaped nor
    // rendered as rich text. The filter binds the same string as a parameter.
    const QString odd = QStringLiteral("O'Neil \"引号\" 100%_ <i>x</i>");
    insert(1, {{QStringLiteral("buy_name"), odd},
               {QStringLiteral("buy_address"), odd},
               {QStringLiteral("my_id"), odd},
               {QStringLiteral("buy_goods"), QStringLiteral("连衣裙 1 128 0 10\r\n腰带 '2' 15 0 0")}});
    m_list->state().List_where.clear();
    m_list->state().List_where.add(QStringLiteral("my_id = ?"), {odd});
    m_list->Order_ReQuery();
    QCOMPARE(visibleRows(), 1);
    OrderRowPanel *row = m_list->display().row(0);
    QCOMPARE(row->cell("Text_buy_name")->text(), odd);
    QCOMPARE(row->cell("Text_buy_address")->text(), odd);
    QCOMPARE(row->cell("Text_Me_id")->text(), odd);
    // The goods cell keeps both lines and their CRLF break as stored.
    QCOMPARE(row->cell("Text_buy_goods")->text(), QStringLiteral("连衣裙 1 128 0 10\r\n腰带 '2' 15 0 0"));
}

void TestOrderList::chosenOrdersAreTicked()
{
    insert(12);
    // Select_ids puts a bar before each id. With 12 orders, id 1 lists first and id 12 (NumSign 1)
    // is the 11th order, so it sits in row 1 of page two, where it must still be ticked.
    m_list->state().Select_ids = QStringLiteral("|12");
    m_list->Order_ReQuery();
    for (int i = 0; i < 10; ++i) {
        OrderRowPanel *row = m_list->display().row(i);
        QCOMPARE(row->Check_select->isChecked(), row->tag() == QLatin1String("12"));
    }
    QCOMPARE(m_list->display().row(0)->tag(), QStringLiteral("1"));
    m_list->Lab_nextpage_Click();
    QCOMPARE(m_list->display().row(1)->tag(), QStringLiteral("12"));
    QVERIFY(m_list->display().row(1)->Check_select->isChecked());
}

void TestOrderList::emptyListAndHint_data()
{
    // The columns are the value of host flag 6, the seller box text, and whether the empty-list
    // hint is expected. The hint is expected only for flag 1 or 2 with a specific seller; flag 3,
    // or seller 所有, gives none.
    QTest::addColumn<QString>("flag6");
    QTest::addColumn<QString>("seller");
    QTest::addColumn<bool>("hint");
    QTest::newRow("flag 1, seller chosen") << "1"
                                           << "淘宝:无单" << true;
    QTest::newRow("flag 2, seller chosen") << "2"
                                           << "淘宝:无单" << true;
    QTest::newRow("flag 3") << "3"
                            << "淘宝:无单" << false;
    QTest::newRow("flag 1, all boxes 所有") << "1"
                                            << "所有" << false;
}

void TestOrderList::emptyListAndHint()
{
    QFETCH(QString, flag6);
    QFETCH(QString, seller);
    insert(3);
    m_list->Order_ReQuery();
    QCOMPARE(visibleRows(), 3);
    // The flag and the filter boxes are set before the re-query that finds no orders, since the
    // hint decision is checked after it.
    m_host->flags[6] = flag6;
    FilterBar *bar = m_list->filterBar();
    bar->Combo_my_id->setEditText(seller);
    bar->Combo_kdgs->setEditText(QStringLiteral("所有"));
    bar->Combo_dy_state->setEditText(QStringLiteral("所有"));
    m_list->state().List_where.clear();
    m_list->state().List_where.add(QStringLiteral("my_id = ?"), {QStringLiteral("淘宝:无单")});
    m_list->state().List_caption = QStringLiteral("筛选:ID为[淘宝:无单]的订单");
    m_list->Order_ReQuery();
    // An empty result hides every row, clears the tags and sets Last_row to -1. The status reports
    // 0 pages while still naming page 1, and both arrows answer with their boundary messages.
    QCOMPARE(visibleRows(), 0);
    QCOMPARE(status(), QStringLiteral("筛选:ID为[淘宝:无单]的订单  总计0条 共0页 第1页"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(m_list->display().row(i)->tag(), QString());
    QCOMPARE(m_list->state().Last_row, -1);
    QTEST(m_host->calls.contains(QStringLiteral("hint")), "hint");
    m_list->Lab_nextpage_Click();
    QCOMPARE(m_host->messages.last(), info(QStringLiteral("已经是最后一页了！")));
    m_list->Lab_prepage_Click();
    QCOMPARE(m_host->messages.last(), info(QStringLiteral("已经是第一页了！")));
}

void TestOrderList::waybillViewNarrowsByFilter()
{
    // Three unprinted and two printed waybills; with List_where cleared, all five count.
    insert(3, {{QStringLiteral("delivery"), QStringLiteral("圆通")}});
    insert(2, {{QStringLiteral("delivery"), QStringLiteral("圆通")}, {QStringLiteral("kd_sign"), 1}});
    m_list->state().List_where.clear();
    m_list->Order_ReQuery();
    QCOMPARE(m_list->state().File_count, 5);
    m_list->Lab_nextpage_Click(); // single page: stays
    // Mode 1 must set the host view to -405 and put 快递单未打 in the print-state box, which narrows
    // the list back to the three kd_sign = 0 orders. It must also restore the default caption,
    // return to page 1 and hide row 0's item menu picture.
    m_list->Label_mode_Click(1);
    QCOMPARE(m_host->view, -405);
    QCOMPARE(m_list->filterBar()->Combo_dy_state->currentText(), QStringLiteral("快递单未打"));
    QCOMPARE(m_list->state().File_count, 3);
    QCOMPARE(m_list->state().List_caption, QStringLiteral("筛选:所有的快递单未打印的订单"));
    QCOMPARE(m_list->state().Page_now, 1);
    QVERIFY(!m_list->display().row(0)->Picture_item_menu_p->isVisibleTo(m_list->display().row(0)));
}

void TestOrderList::deliveryNoteViewWithChosenOrders()
{
    // Order 12 gets fh_sign 1. Even so, the view of chosen orders must list both chosen ids in id
    // order and leave Select_ids as it was.
    insert(16);
    Database::execute(QStringLiteral("update order_data set fh_sign = 1 where id = 12"));
    m_list->state().Select_ids = QStringLiteral("|12|15");
    m_list->Label_mode_Click(2);
    QCOMPARE(m_host->view, -810);
    QCOMPARE(m_list->state().List_caption, QStringLiteral("您选择订单的发货单"));
    QVERIFY(m_host->calls.contains(QStringLiteral("showinfo_fh 1")));
    QCOMPARE(m_list->List_rs().RecordCount(), 2);
    QStringList ids;
    for (m_list->List_rs().MoveFirst(); !m_list->List_rs().isEOF(); m_list->List_rs().MoveNext())
        ids << m_list->List_rs().text(QStringLiteral("id"));
    QCOMPARE(ids, (QStringList{QStringLiteral("12"), QStringLiteral("15")}));
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|12|15"));
}

void TestOrderList::searchRowPrintTermOnce()
{
    insert(2);
    // A top of 0 makes the search row count as shown, so its term stays in the filter across mode
    // switches.
    Twips::setTop(m_list->filterBar()->Picture_select, 0); // the search row shows
    m_list->state().List_where.clear();
    m_list->state().List_where.addContains(QStringLiteral("buy_id"), QString());
    m_list->state().List_caption = QStringLiteral("[买家ID]含[]");
    // Clicking twice shows the switch is idempotent. kd_sign = 0 and the caption suffix each
    // appear once, after the contains clause, even though the search term is empty.
    m_list->Label_mode_Click(1);
    m_list->Label_mode_Click(1);
    QCOMPARE(m_list->state().List_where.sql(), QStringLiteral(" and vqpo_contains(?, buy_id) and kd_sign = 0"));
    QCOMPARE(m_list->state().List_caption, QStringLiteral("[买家ID]含[]的快递单未打印的订单"));
}

void TestOrderList::waybillRowsRenderPreviews()
{
    // A plain white picture saved under the courier's .vqm name serves as its form, and its
    // 120-pixel height becomes the row height.
    QImage form(300, 120, QImage::Format_RGB32);
    form.fill(Qt::white);
    QVERIFY(form.save(m_home->file(QStringLiteral("data/delivery/圆通.vqm")), "PNG"));
    insert(2, {{QStringLiteral("delivery"), QStringLiteral("圆通")}});
    // The view is set before the query so that the rows render as waybill previews instead of data
    // cells.
    m_host->view = -405;
    const QString filtered = m_list->filterBar()->Combo_kdgs->currentText();
    m_list->Order_ReQuery();
    OrderRowPanel *row = m_list->display().row(1);
    QCOMPARE(row->slot().Tag, QStringLiteral("圆通"));
    QVERIFY(row->Print_Picture->isVisible());
    QCOMPARE(row->heightTwips(), Twips::fromPx(120));
    QVERIFY(!row->cell("Text_buy_name")->isVisible());
    // The courier box shows the filter, not the courier of the first row.
    QCOMPARE(m_list->filterBar()->Combo_kdgs->currentText(), filtered);
    // There is one WriteDj per row, carrying the slot index and order id: slot 0 renders order 1,
    // and slot 1 renders order 2.
    QVERIFY(m_host->calls.contains(QStringLiteral("WriteDj 圆通 淘宝:店 0 1")));
    QVERIFY(m_host->calls.contains(QStringLiteral("WriteDj 圆通 淘宝:店 1 2")));
    QVERIFY(m_host->calls.contains(QStringLiteral("zdy 19")));
    QVERIFY(!m_host->menuDisabled);
}

void TestOrderList::rowsWithoutCourierGoBackToData()
{
    // Two orders have a courier and one has only blanks, which count as no courier, so the waybill
    // view cannot render that row.
    insert(2, {{QStringLiteral("delivery"), QStringLiteral("圆通")}});
    insert(1, {{QStringLiteral("delivery"), QStringLiteral("  ")}});
    m_host->view = -405;
    m_list->Order_ReQuery();
    // The list drops back to view 0 and asks the host to fill in couriers. FakeMain's KDFA_All
    // writes 圆通 into the blank row and redraws, so all three rows show. Row 2 holds one of the two
    // NumSign 1 orders, and either one now shows 圆通.
    QCOMPARE(m_host->view, 0);
    QVERIFY(m_host->calls.contains(QStringLiteral("KDFA_All")));
    QVERIFY(!m_host->menuDisabled); // normal look after the final redraw
    QCOMPARE(visibleRows(), 3);
    QCOMPARE(m_list->display().row(2)->cell("Text_delivery")->text(), QStringLiteral("圆通"));
}

void TestOrderList::switchLeavesDataFile()
{
    insert(3);
    ListState &s = m_list->state();
    // The test starts from a data-file view on page 2, scrolled two steps down.
    s.Open_mode = QStringLiteral("KDFILE");
    s.Page_now = 2;
    m_window->findChild<QLineEdit *>(QStringLiteral("Text_scroll"))->setText(QStringLiteral("-2"));
    // Mode 0 must leave the file. Open_mode empties, the page and scroll step reset, the orders
    // are re-queried, and the shell records no progress.
    m_list->Label_mode_Click(0);
    QCOMPARE(s.Open_mode, QString());
    QCOMPARE(s.Page_now, 1);
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("Text_scroll"))->text(), QStringLiteral("0"));
    QCOMPARE(m_list->state().File_count, 3);
    QVERIFY(m_host->calls.contains(QStringLiteral("no progress")));
}

void TestOrderList::filePages()
{
    ListState &s = m_list->state();
    // Builds a data file in memory, where each record names a form picture and carries one item.
    // 21 records at ten a page make three pages.
    s.Open_mode = QStringLiteral("KDFILE");
    s.List_caption = QStringLiteral("/home/u/单据.vqk");
    for (int n = 0; n < 21; ++n)
        s.File_records << QStringLiteral("圆通[Item]宋体{|}9{|}0{|}100{|}100{|}记录%1").arg(n);
    s.File_count = 21;
    s.Page_count = 3;
    s.Page_now = 1;
    // Print labels run 41 to a slot, so slot k begins at printLabel(41 * k). Page 3 holds only
    // record 20, in slot 0, and slot 1 (label 41) stays empty.
    m_list->showinfo(1);
    QCOMPARE(m_list->display().printLabel(0)->Caption, QStringLiteral("记录0"));
    QCOMPARE(status(), QStringLiteral("/home/u/单据.vqk  总计21条 共3页 第1页"));
    m_list->Lab_nextpage_Click();
    m_list->Lab_nextpage_Click();
    QCOMPARE(s.Page_now, 3);
    QCOMPARE(m_list->display().printLabel(0)->Caption, QStringLiteral("记录20"));
    QCOMPARE(m_list->display().printLabel(41)->Caption, QString());
    QCOMPARE(visibleRows(), 1);
    m_list->Lab_nextpage_Click();
    QCOMPARE(m_host->messages.last(), info(QStringLiteral("已经是最后一页了！")));
    // Page 2 of a 13-record file: records 10 to 12 in slots 0 to 2.
    s.File_records = s.File_records.mid(0, 13);
    // Labels 82 and 123 are the first labels of slots 2 and 3.
    s.File_count = 13;
    s.Page_count = 2;
    s.Page_now = 2;
    m_list->showinfo(2);
    QCOMPARE(m_list->display().printLabel(0)->Caption, QStringLiteral("记录10"));
    QCOMPARE(m_list->display().printLabel(82)->Caption, QStringLiteral("记录12"));
    QCOMPARE(m_list->display().printLabel(123)->Caption, QString());
}

void TestOrderList::scrolling()
{
    // Five goods lines make each row tall enough that ten rows overflow the 600-pixel area, which
    // gives the bar a range.
    const QString fiveLines = QStringLiteral("a 1 1 0 0\r\nb 1 1 0 0\r\nc 1 1 0 0\r\nd 1 1 0 0\r\ne 1 1 0 0");
    insert(12, {{QStringLiteral("buy_goods"), fiveLines}});
    m_list->Order_ReQuery();
    auto *v = m_window->findChild<QScrollBar *>(QStringLiteral("VScroll"));
    auto *step = m_window->findChild<QLineEdit *>(QStringLiteral("Text_scroll"));
    // The bar counts in tenths of twips. Its minimum is the area height and its maximum is the
    // bottom of row 9, each divided by 10 and rounded.
    const int min = static_cast<int>(std::nearbyint(Twips::fromPx(600) / 10.0));
    QCOMPARE(v->minimum(), min);
    OrderRowPanel *last = m_list->display().row(9);
    QCOMPARE(v->maximum(), static_cast<int>(std::nearbyint((last->top() + last->heightTwips()) / 10.0)));
    QList<int> laidOut;
    for (int i = 0; i < 10; ++i)
        laidOut << m_list->display().row(i)->top();
    // 10 units is less than one 150-unit step, yet the list snaps to a whole step. The step box
    // reads -1, the value becomes min + 150, and every row moves 1500 twips up.
    v->setValue(min + 10); // less than one step
    QCOMPARE(step->text(), QStringLiteral("-1"));
    QCOMPARE(v->value(), min + 150);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(m_list->display().row(i)->top(), laidOut.at(i) - 1500);
    // Returning to the minimum puts every row back at its laid-out top.
    v->setValue(min);
    QCOMPARE(step->text(), QStringLiteral("0"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(m_list->display().row(i)->top(), laidOut.at(i));
    // Paging while scrolled shows the new page from the top.
    v->setValue(min + 300);
    // 300 units make two steps. A page turn then resets the step to 0, the bar to its minimum and
    // row 0 to its 150-twip top.
    QCOMPARE(step->text(), QStringLiteral("-2"));
    m_list->Lab_nextpage_Click();
    QCOMPARE(step->text(), QStringLiteral("0"));
    QCOMPARE(v->value(), min);
    QCOMPARE(m_list->display().row(0)->top(), 150);
    // Two short rows fit: the bar cannot move.
    QCOMPARE(v->maximum(), v->minimum());
    // A step box that holds no number moves nothing and is logged.
    step->blockSignals(true);
    // Signals are blocked so the text lands without moving anything. The next bar move finds no
    // number, leaves row 0 at 150, and writes an entry containing |161| to the error log.
    step->setText(QStringLiteral("scroll"));
    step->blockSignals(false);
    // The maximum is raised by hand because two short rows leave no range to move in.
    v->setMaximum(min + 1000);
    v->setValue(min + 500);
    QCOMPARE(m_list->display().row(0)->top(), 150);
    QVERIFY(TestFolder::errLog().contains(QLatin1String("|161|")));
}

void TestOrderList::failedQueryKeepsTheList()
{
    insert(4);
    m_list->Order_ReQuery();
    QCOMPARE(visibleRows(), 4);
    // An unknown column makes the query fail. The previous four rows must stay on screen, and the
    // failure must reach the error log.
    m_list->state().List_where.add(QStringLiteral("no_such_column = ?"), {1});
    m_list->Order_ReQuery();
    QCOMPARE(visibleRows(), 4);
    QCOMPARE(m_list->display().row(0)->cell("Text_order_sign")->text(), QStringLiteral("淘宝:0"));
    QVERIFY(TestFolder::errLog().contains(QLatin1String("|60|")));
}

void TestOrderList::longListCountsFollowItsFirstPage_data()
{
    QTest::addColumn<bool>("turnAtOnce");
    QTest::newRow("counts filled in by themselves") << false;
    QTest::newRow("next page clicked at once") << true;
}

// A list of many orders shows its first page before all its ids are read; the count, the pages
// and the arrows then answer as for any list.
void TestOrderList::longListCountsFollowItsFirstPage()
{
    QFETCH(bool, turnAtOnce);
    // Enough orders that their ids take a while: the first page shows before they are all read.
    Database::execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
        "INSERT INTO order_data(my_id, order_sign, NumSign, kd_sign) SELECT '淘宝:店', '淘宝:' || i, i, i % 9 = 0 FROM n"));
    QList<qint64> ids;
    QSqlQuery q = Database::query(QStringLiteral(
        "select id from order_data where dj_type >= 0 and kd_sign = 0 order by NumSign desc"));
    while (q.next())
        ids << q.value(0).toLongLong();
    // Ceiling division by ten rows a page.
    const int pages = int((ids.size() + 9) / 10);
    const QString counts = QStringLiteral("  总计%1条 共%2页 第").arg(ids.size()).arg(pages);
    // The counter must rise by exactly one during the re-query, while the first page already shows
    // the first ten ids.
    const int apart = DbBinding::keysetsReadApart();
    m_list->Order_ReQuery();
    QCOMPARE(DbBinding::keysetsReadApart() - apart, 1);
    QCOMPARE(visibleRows(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(m_list->display().row(i)->tag(), QString::number(ids[i]));
    // One case turns the page before the counts arrive, and page two must still show ids 10 to 19
    // with full counts. The other case waits up to TestWait::Ceiling for the counts to appear on
    // page 1.
    if (turnAtOnce) {
        QTest::mouseClick(m_window->findChild<QLabel *>(QStringLiteral("Lab_nextpage")), Qt::LeftButton);
        QCOMPARE(m_list->state().Page_now, 2);
        QCOMPARE(m_list->display().row(0)->tag(), QString::number(ids[10]));
        QCOMPARE(status(), m_list->state().List_caption + counts + QStringLiteral("2页"));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(status(), m_list->state().List_caption + counts + QStringLiteral("1页"),
                                  TestWait::Ceiling);
    }
    QCOMPARE(m_list->state().File_count, ids.size());
    QCOMPARE(m_list->state().Page_count, pages);
    // The last page through the arrow, as far as it goes.
    m_list->state().Page_now = pages - 1;
    QTest::mouseClick(m_window->findChild<QLabel *>(QStringLiteral("Lab_nextpage")), Qt::LeftButton);
    QCOMPARE(visibleRows(), ListPage::rowsOnPage(int(ids.size()), pages));
    QCOMPARE(m_list->display().row(0)->tag(), QString::number(ids[(pages - 1) * 10]));
    QVERIFY(m_host->messages.isEmpty());
    QTest::mouseClick(m_window->findChild<QLabel *>(QStringLiteral("Lab_nextpage")), Qt::LeftButton);
    QCOMPARE(m_host->messages, QStringList{info(QStringLiteral("已经是最后一页了！"))});
}

QTEST_MAIN(TestOrderList)
#include "tst_orderlist.moc"
