/*
 * Exercises the order list's filter bar and search against eleven fixed orders. FilterRules is
 * checked on its own for the SQL text, bound values and captions it builds, and the same choices
 * are then driven through the widgets to check which order ids the list recordset holds. Each test
 * starts from init, which opens a test folder, builds the list with its boxes filled, shows the
 * window and inserts the rows; cleanup tears these down in reverse. Every expected list runs from
 * the highest id down and leaves out the order whose dj_type is -1. The last test reads SQLite's
 * query plans to check that each filter and search reads one covering index.
 */
#include "common/Recordset.h"
#include "orders/widgets/FilterBar.h"
#include "orders/FilterRules.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/ListUnderTest.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/TwipsGeometry.h"
#include "support/Ceiling.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

// One order as fill writes it; each field maps to one column of the insert below.
struct Row
{
    int id;
    const char *seller;
    // A QVariant so an order can hold a null courier (order 5) as well as an empty one (order 4);
    // the no-courier filter must catch both.
    QVariant courier;
    int kd, fh;
    const char *kdCode;
    const char *mark;
    // A QVariant so order 10 can have a null buyer, which the empty-keyword search must leave out.
    QVariant buyer;
    const char *phone1, *phone2;
    // -1 marks the absorbed order (order 9), which no expected list contains even where it meets
    // every other condition.
    int djType;
};

// Two sellers (one key holds a quote), couriers whose names contain each other, every print
// state, phones in either column, one absorbed order.
const Row rows[] = {
    {1, "淘宝:abc", "圆通", 0, 0, "", "淘宝:1", "ann", "13800000001", "", 0},
    {2, "淘宝:abc", "圆通快递", 1, 1, "K2", "淘宝:2", "bob", "", "", 0},
    {3, "淘宝:abc", "申通", 2, 1, "K3", "淘宝:3", "cy", "", "", 0},
    {4, "淘宝:abc", "", 3, 0, "", "淘宝:4", "dan", "", "", 0},
    {5, "淘宝:abc", QVariant(), 0, 1, "", "淘宝:5", "50%off", "", "", 0},
    {6, "淘宝:a'b", "圆通", 0, 0, "", "淘宝:6", "O'Neil", "", "13800000001", 0},
    {7, "淘宝:a'b", "申通", 1, 0, "", "淘宝:7", "eve", "", "", 0},
    {8, "淘宝:a'b", "圆通", 1, 0, "K8", "拍拍:8", "fay", "", "", 0},
    {9, "淘宝:a'b", "圆通", 0, 0, "", "淘宝:9", "gus", "13800000001", "", -1},
    {10, "淘宝:abc", "圆通", 1, 1, "K10", "淘宝:10", QVariant(), "", "", 0},
    {11, "淘宝:ABC", "申通", 2, 0, "", "淘宝:11", "a_c", "", "", 0},
};

// Inserts every row of rows; the buyer name and address are derived from the id, and only order 3
// gets a city, so only it can match a city search.
void fill()
{
    for (const Row &r : rows) {
        // NumSign repeats the id as a double.
        OrderRows::insert({{QStringLiteral("id"), r.id},
                           {QStringLiteral("NumSign"), double(r.id)},
                           {QStringLiteral("my_id"), QString::fromUtf8(r.seller)},
                           {QStringLiteral("delivery"), r.courier},
                           {QStringLiteral("kd_sign"), r.kd},
                           {QStringLiteral("fh_sign"), r.fh},
                           {QStringLiteral("kd_code"), QString::fromUtf8(r.kdCode)},
                           {QStringLiteral("order_sign"), QString::fromUtf8(r.mark)},
                           {QStringLiteral("buy_id"), r.buyer},
                           {QStringLiteral("buy_phone1"), QString::fromUtf8(r.phone1)},
                           {QStringLiteral("buy_phone2"), QString::fromUtf8(r.phone2)},
                           {QStringLiteral("buy_name"), QStringLiteral("name%1").arg(r.id)},
                           {QStringLiteral("buy_address"), QStringLiteral("路%1号").arg(r.id)},
                           {QStringLiteral("buy_address_shi"), r.id == 3 ? QStringLiteral("杭州市") : QString()},
                           {QStringLiteral("dj_type"), r.djType}});
    }
}

} // namespace

// Each slot runs between init and cleanup, so every test sees a fresh folder, a fresh list and the
// same eleven orders.
class TestFilters : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filterRules_data();
    void filterRules();
    void searchRules_data();
    void searchRules();

    void filterLists_data();
    void filterLists();
    void allResetsTheBoxes();
    void sellerUnprintedAgreesWithTheBoxes_data();
    void sellerUnprintedAgreesWithTheBoxes();
    void sellerKeysReplaceTheBoxes();
    void search_data();
    void search();
    void searchBeforeTheFieldBoxIsFilled();
    void searchWithoutField();
    void searchWithTypedField();
    void viewSwitchRunsTheShowingRow();
    void viewSwitchLeavesTheChosenOrders();
    void filterBoxesOnlyMoveTheFocus();
    void listsReadOneIndexInOrder_data();
    void listsReadOneIndexInOrder();

private:
    // Walks the list recordset from its first row to EOF, so the cursor is left at EOF afterwards.
    QStringList listedIds();

    // Destroyed after m_ut in cleanup, so the list is gone before its folder closes.
    std::unique_ptr<TestFolder> m_home;
    std::unique_ptr<ListUnderTest> m_ut;
    // These three pointers point into m_ut and are only valid until cleanup resets it; init sets
    // them again.
    FakeListHost *m_main = nullptr;
    OrderList *m_list = nullptr;
    FilterBar *m_bar = nullptr;
};

// Fills the seller, courier and state boxes with their choices but leaves the search-field box
// Combo_type empty, which the field-box tests rely on.
void TestFilters::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_ut = std::make_unique<ListUnderTest>();
    m_main = &m_ut->host;
    m_list = m_ut->list;
    m_bar = m_list->filterBar();
    m_bar->Combo_kdgs->addItems({QStringLiteral("所有"), QStringLiteral("圆通"), QStringLiteral("申通")});
    m_bar->Combo_my_id->addItems({QStringLiteral("所有"), QStringLiteral("淘宝:abc"), QStringLiteral("淘宝:a'b")});
    m_bar->Combo_dy_state->addItems({QStringLiteral("所有"), QStringLiteral("快递单未打"), QStringLiteral("快递单已打"),
                                     QStringLiteral("待发货订单"), QStringLiteral("已发货订单"),
                                     QStringLiteral("待短信通知"), QStringLiteral("已短信通知"),
                                     QStringLiteral("发货单未打"), QStringLiteral("发货单已打"),
                                     QStringLiteral("两单均未打"), QStringLiteral("两单均已打")});
    // The window is shown and must become active within the wait ceiling before the rows go in and
    // any click is made.
    m_ut->window.show();
    m_ut->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_ut->window, TestWait::Ceiling));
    fill();
}

// Resets the list under test before the folder, the reverse of the order init built them in.
void TestFilters::cleanup()
{
    m_ut.reset();
    m_home.reset();
}

// Every id of the list recordset, in list order.
QStringList TestFilters::listedIds()
{
    QStringList ids;
    Recordset &rs = m_list->List_rs();
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        ids << rs.text(QStringLiteral("id"));
    return ids;
}

// Rows give the three box texts and the SQL fragment, bound values and caption FilterRules::filter
// must return for them.
void TestFilters::filterRules_data()
{
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("caption");
    // A state alone binds nothing; its condition is fixed text.
    QTest::newRow("state alone") << "所有"
                                 << "所有"
                                 << "快递单未打"
                                 << " and kd_sign = 0" << QVariantList{} << "筛选:所有的快递单未打印的订单";
    QTest::newRow("seller alone") << "淘宝:abc"
                                  << "所有"
                                  << "所有"
                                  << " and my_id = ? collate binary" << QVariantList{"淘宝:abc"}
                                  << "筛选:ID为[淘宝:abc]的订单";
    QTest::newRow("all three") << "淘宝:abc"
                               << "圆通"
                               << "两单均已打"
                               << " and my_id = ? collate binary and vqpo_contains(?, delivery) and kd_sign = 1 "
                                  "and fh_sign = 1"
                               << QVariantList{"淘宝:abc", "圆通"}
                               << "筛选:ID为[淘宝:abc]单据为[圆通]的两单均已打印的订单";
    QTest::newRow("nothing") << "所有"
                             << "所有"
                             << "所有"
                             << "" << QVariantList{} << "筛选:所有订单";
    // Empty boxes count as "所有", as does a state the rules do not know (next row).
    QTest::newRow("empty boxes") << ""
                                 << ""
                                 << "所有"
                                 << "" << QVariantList{} << "筛选:所有订单";
    QTest::newRow("unknown state") << "所有"
                                   << "所有"
                                   << "xyz"
                                   << "" << QVariantList{} << "筛选:所有订单";
    // The quote goes in as a bound value, so the SQL text is the same as for a plain key.
    QTest::newRow("quote in key") << "淘宝:a'b"
                                  << "所有"
                                  << "所有"
                                  << " and my_id = ? collate binary" << QVariantList{"淘宝:a'b"}
                                  << "筛选:ID为[淘宝:a'b]的订单";
    // "未填" matches a null courier and one that is blank after trimming.
    QTest::newRow("no courier") << "所有"
                                << "未填"
                                << "所有"
                                << " and (delivery is null or trim(delivery) = '')" << QVariantList{}
                                << "筛选:单据为[未填]的订单";
    // To ship means a printed waybill with a code and a "淘宝:" order mark; order 8 is printed with
    // a code but marked "拍拍:", so it drops out.
    QTest::newRow("to ship") << "所有"
                             << "所有"
                             << "待发货订单"
                             << " and kd_sign = 1 and kd_code <> '' and order_sign like '%淘宝:%'" << QVariantList{}
                             << "筛选:所有的待发货订单的订单";
}

// Calls the rule builder directly with no widgets, comparing its where clause and caption with the
// row.
void TestFilters::filterRules()
{
    QFETCH(QString, seller);
    QFETCH(QString, courier);
    QFETCH(QString, state);
    const FilterRules::Choice c = FilterRules::filter(seller, courier, state);
    QTEST(c.where.sql(), "sql");
    QTEST(c.where.values(), "values");
    QTEST(c.caption, "caption");
}

// loaded says whether the search-field box was filled; index picks the field, and keyword is the
// text typed.
void TestFilters::searchRules_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    // With the box never filled, index 4 still searches the buyer id: the index is only used once
    // the fields are loaded.
    QTest::newRow("box never filled") << false << 4 << "k'"
                                      << " and vqpo_contains(?, buy_id)"
                                      << "k'";
    QTest::newRow("buyer") << true << 0 << "k'"
                           << " and vqpo_contains(?, buy_id)"
                           << "k'";
    QTest::newRow("goods") << true << 8 << "k'"
                           << " and vqpo_contains(?, buy_goods)"
                           << "k'";
    QTest::newRow("phones") << true << 5 << "k'"
                            << " and vqpo_contains(?, buy_phone1, buy_phone2)"
                            << "k'";
    QTest::newRow("address") << true << 7 << "k'"
                             << " and vqpo_contains(?, buy_address, buy_address_sheng, buy_address_shi, "
                                "buy_address_xian)"
                             << "k'";
    // A % or _ in the keyword switches from vqpo_contains to LIKE and wraps the keyword in %, so
    // "k%" binds "%k%%".
    QTest::newRow("buyer, wildcard") << true << 0 << "k%"
                                     << " and buy_id like ?"
                                     << "%k%%";
    QTest::newRow("phones, wildcard") << true << 5 << "k_"
                                      << " and (buy_phone1 like ? or buy_phone2 like ?)"
                                      << "%k_%";
    QTest::newRow("address, wildcard")
        << true << 7 << "_"
        << " and (buy_address like ? or buy_address_sheng like ? or buy_address_shi like ? or buy_address_xian like ?)"
        << "%_%";
}

void TestFilters::searchRules()
{
    QFETCH(bool, loaded);
    QFETCH(int, index);
    QFETCH(QString, keyword);
    QFETCH(QString, value);
    const std::optional<ListCondition> c = FilterRules::search(loaded, index, keyword);
    QVERIFY(c);
    QTEST(c->sql(), "sql");
    // Every placeholder gets its own copy of the keyword; the phones LIKE form, for example, has
    // two ? and two values of "%k_%".
    QCOMPARE(c->values().size(), c->sql().count(u'?'));
    for (const QVariant &v : c->values())
        QCOMPARE(v.toString(), value);
    // There are nine fields, 0 to 8, so index 9 and index -1 both return no condition.
    QVERIFY(!FilterRules::search(true, 9, QString()));
    QVERIFY(!FilterRules::search(true, -1, QString()));
}

// Each row sets the three boxes and gives the ids the list must show after the filter runs,
// highest id first.
void TestFilters::filterLists_data()
{
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("ids");
    // Waybill unprinted means kd_sign 0: orders 1, 5, 6 and 9, with absorbed order 9 left out.
    QTest::newRow("unprinted waybills") << "所有"
                                        << "所有"
                                        << "快递单未打" << QStringList{"6", "5", "1"};
    QTest::newRow("seller with a quote") << "淘宝:a'b"
                                         << "所有"
                                         << "所有" << QStringList{"8", "7", "6"};
    QTest::newRow("seller exact") << "淘宝:abc"
                                  << "所有"
                                  << "所有" << QStringList{"10", "5", "4", "3", "2", "1"};
    // The courier matches by containment, so "圆通" also takes order 2's "圆通快递".
    QTest::newRow("courier contained in another") << "所有"
                                                  << "圆通"
                                                  << "所有" << QStringList{"10", "8", "6", "2", "1"};
    // Order 4 has an empty courier and order 5 a null one.
    QTest::newRow("no courier") << "所有"
                                << "未填"
                                << "所有" << QStringList{"5", "4"};
    QTest::newRow("to ship") << "所有"
                             << "所有"
                             << "待发货订单" << QStringList{"10", "2"};
    // Shipped and to-tell give the same orders here, 3 and 11, the two with kd_sign 2.
    QTest::newRow("shipped") << "所有"
                             << "所有"
                             << "已发货订单" << QStringList{"11", "3"};
    QTest::newRow("to tell") << "所有"
                             << "所有"
                             << "待短信通知" << QStringList{"11", "3"};
    // Only order 4 has kd_sign 3.
    QTest::newRow("told") << "所有"
                          << "所有"
                          << "已短信通知" << QStringList{"4"};
    QTest::newRow("both printed of one seller") << "淘宝:abc"
                                                << "圆通"
                                                << "两单均已打" << QStringList{"10", "2"};
    QTest::newRow("both unprinted") << "所有"
                                    << "所有"
                                    << "两单均未打" << QStringList{"6", "1"};
    // An empty seller box filters by courier alone; filterLists also checks that the box then
    // shows "所有".
    QTest::newRow("empty seller box") << ""
                                      << "申通"
                                      << "所有" << QStringList{"11", "7", "3"};
}

// Types into the boxes' edit text rather than picking items, so texts absent from the item lists,
// such as "未填" or "", are covered.
void TestFilters::filterLists()
{
    QFETCH(QString, seller);
    QFETCH(QString, courier);
    QFETCH(QString, state);
    m_bar->Combo_my_id->setEditText(seller);
    m_bar->Combo_kdgs->setEditText(courier);
    m_bar->Combo_dy_state->setEditText(state);
    // Set to a later page so the check below shows that running the filter returns to page 1.
    m_list->state().Page_now = 3;
    // The first filter label runs the filter from the boxes.
    TestUi::click(m_bar->Label_shaixuan[0]);
    QTEST(listedIds(), "ids");
    QCOMPARE(m_list->state().Page_now, 1);
    if (seller.isEmpty())
        QCOMPARE(m_bar->Combo_my_id->currentText(), QStringLiteral("所有"));
    QVERIFY(TestFolder::errLines().isEmpty());
}

// The second filter label resets the boxes and the condition; the list then holds the ten orders
// left after dropping the absorbed one.
void TestFilters::allResetsTheBoxes()
{
    m_bar->Combo_my_id->setEditText(QStringLiteral("淘宝:abc"));
    m_bar->Combo_kdgs->setEditText(QStringLiteral("圆通"));
    m_bar->Combo_dy_state->setEditText(QStringLiteral("快递单已打"));
    TestUi::click(m_bar->Label_shaixuan[1]);
    for (QComboBox *box : {m_bar->Combo_my_id, m_bar->Combo_kdgs, m_bar->Combo_dy_state})
        QCOMPARE(box->currentText(), QStringLiteral("所有"));
    QVERIFY(m_list->state().List_where.isEmpty());
    QCOMPARE(m_list->state().List_caption, QStringLiteral("筛选:所有订单"));
    QCOMPARE(listedIds().size(), 10);
}

// The list a capture run leaves (one seller's unprinted waybills) and the filter boxes it sets
// agree: running the filter from the boxes lists the same orders, whatever the boxes held before.
void TestFilters::sellerUnprintedAgreesWithTheBoxes_data()
{
    // Order 9 is an unprinted waybill of "淘宝:a'b" but absorbed, so only order 6 is left for that
    // key.
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("plain key") << "淘宝:abc" << QStringList{"5", "1"};
    QTest::newRow("quote in key, absorbed order left out") << "淘宝:a'b" << QStringList{"6"};
}

// The courier and state boxes are first set to choices that disagree with the seller-unprinted
// list, so the later filter run only matches if showSellerUnprinted rewrote them.
void TestFilters::sellerUnprintedAgreesWithTheBoxes()
{
    QFETCH(QString, seller);
    QFETCH(QStringList, ids);
    m_bar->Combo_kdgs->setEditText(QStringLiteral("圆通"));
    m_bar->Combo_dy_state->setEditText(QStringLiteral("快递单已打"));
    // Sets the seller-unprinted condition and caption; the list is only re-read by
    // reopenListQuery.
    m_list->showSellerUnprinted(seller);
    m_list->reopenListQuery();
    QCOMPARE(listedIds(), ids);
    QCOMPARE(m_list->state().List_caption, QStringLiteral("ID为[") + seller + QStringLiteral("]的未打快递单的数据"));
    // Running the filter from the boxes as they now stand must give the same ids.
    TestUi::click(m_bar->Label_shaixuan[0]);
    QCOMPARE(listedIds(), ids);
    QVERIFY(TestFolder::errLines().isEmpty());
}

// The seller keys offered to the filter replace the ones before: "所有" first and showing, the
// hidden seller list holding the keys alone.
void TestFilters::sellerKeysReplaceTheBoxes()
{
    // A seller is typed first to check that each load puts "所有" back as the current text.
    m_bar->Combo_my_id->setEditText(QStringLiteral("淘宝:abc"));
    // The loads go from two keys, one wider than the others, to one key, to none, so the boxes
    // must shrink as well as grow.
    const QList<QStringList> loads{{QStringLiteral("淘宝:abc"), QStringLiteral("淘宝:a key wider than any other key")},
                                   {QStringLiteral("拍拍:x")},
                                   {}};
    for (const QStringList &keys : loads) {
        m_list->setSellerKeys(keys);
        QStringList boxed, listed;
        for (int i = 0; i < m_bar->Combo_my_id->count(); ++i)
            boxed << m_bar->Combo_my_id->itemText(i);
        for (int i = 0; i < m_bar->List_my_id->count(); ++i)
            listed << m_bar->List_my_id->item(i)->text();
        QCOMPARE(boxed, QStringList{QStringLiteral("所有")} + keys);
        QCOMPARE(m_bar->Combo_my_id->currentText(), QStringLiteral("所有"));
        QCOMPARE(listed, keys);
    }
}

// field is the search-field text as Combo_type lists it; key is typed into the keyword box.
void TestFilters::search_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("ids");
    // Order 1 has the number in its first phone column and order 6 in its second; the spaces
    // around the key do not stop the match.
    QTest::newRow("phone in either column, never absorbed") << "买家电话"
                                                            << " 13800000001 " << QStringList{"6", "1"};
    QTest::newRow("quote in keyword") << "买家ID"
                                      << "O'Neil" << QStringList{"6"};
    QTest::newRow("letters in either case") << "买家ID"
                                            << "o'NEIL" << QStringList{"6"};
    // "0%f" matches "50%off": 0, any run of characters, then f.
    QTest::newRow("percent is a wildcard") << "买家ID"
                                           << "0%f" << QStringList{"5"};
    QTest::newRow("underscore is a wildcard") << "买家ID"
                                              << "a_c" << QStringList{"11"};
    // An empty keyword lists every buyer that is not null, so order 10 and absorbed order 9 drop
    // out.
    QTest::newRow("empty keyword leaves out Null") << "买家ID"
                                                   << "" << QStringList{"11", "8", "7", "6", "5", "4", "3", "2", "1"};
    QTest::newRow("address looks in the city") << "买家地址"
                                               << "杭州" << QStringList{"3"};
    QTest::newRow("seller key") << "我的ID"
                                << "a'b" << QStringList{"8", "7", "6"};
    QTest::newRow("courier") << "物流公司"
                             << "快递" << QStringList{"2"};
    QTest::newRow("order mark") << "订单标志"
                                << "拍拍" << QStringList{"8"};
}

// Focusing the field box is what fills it, so searchFieldsLoaded must be true by the next line.
void TestFilters::search()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    m_bar->Combo_type->setFocus();
    QVERIFY(m_list->tools()->searchFieldsLoaded());
    QCOMPARE(m_bar->Combo_type->count(), 9);
    m_bar->Combo_type->setCurrentIndex(m_bar->Combo_type->findText(field));
    m_bar->Text_key->setText(key);
    TestUi::click(m_bar->Lab_sousuo);
    QTEST(listedIds(), "ids");
    // The caption keeps the key as typed, spaces included.
    QCOMPARE(m_list->state().List_caption, QStringLiteral("[%1]含[%2]").arg(field, key));
    QVERIFY(TestFolder::errLines().isEmpty());
}

// Combo_type was never filled, so the typed "买家电话" is not used as a field: the search falls back
// to the buyer id, and "ann" finds order 1 by its buyer, not its phone.
void TestFilters::searchBeforeTheFieldBoxIsFilled()
{
    m_bar->Combo_type->setEditText(QStringLiteral("买家电话"));
    m_bar->Text_key->setText(QStringLiteral("ann"));
    m_list->tools()->Lab_sousuo_Click();
    QCOMPARE(listedIds(), QStringList{"1"});
    QCOMPARE(m_list->state().List_caption, QStringLiteral("[买家电话]含[ann]"));
}

// With no field chosen the search stops at a message box and touches neither the caption nor the
// list.
void TestFilters::searchWithoutField()
{
    m_list->state().List_caption = QStringLiteral("before");
    // Added without a requery, so the list still holds its ten orders from init.
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_bar->Combo_type->setEditText(QString());
    m_list->tools()->Lab_sousuo_Click();
    // The host records each message as text, style and title joined by "|".
    QCOMPARE(m_main->messages, QStringList{QStringLiteral("条件不能为空，请选择！|48|Velto打单")});
    QCOMPARE(listedIds().size(), 10);
    QCOMPARE(m_list->state().List_caption, QStringLiteral("before"));
}

// With the fields loaded, a typed field that is not among them is logged as an error from
// Lab_sousuo_Click.
void TestFilters::searchWithTypedField()
{
    m_list->tools()->fillSearchFields();
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    // Narrows the list to kd_sign 0, giving orders 6, 5 and 1, so the unchanged list can be seen
    // afterwards.
    m_list->Order_ReQuery();
    m_bar->Combo_type->setEditText(QStringLiteral("颜色"));
    m_bar->Text_key->setText(QStringLiteral("红"));
    m_list->tools()->Lab_sousuo_Click();
    // No column for that text: logged, the list stays as it was.
    QCOMPARE(TestFolder::errLines().size(), 1);
    // The second "|"-separated section of the logged line names the method that failed.
    QCOMPARE(TestFolder::errLines().first().section(u'|', 1, 1), QStringLiteral("Lab_sousuo_Click"));
    // The condition is cleared and the caption updated, but the list is not re-read and keeps 6,
    // 5, 1.
    QVERIFY(m_list->state().List_where.isEmpty());
    QCOMPARE(m_list->state().List_caption, QStringLiteral("[颜色]含[红]"));
    QCOMPARE(listedIds(), (QStringList{"6", "5", "1"}));
}

// Chosen orders fill the print views; the data view lists what its row says again.
void TestFilters::viewSwitchLeavesTheChosenOrders()
{
    // View 0 is the data view, 1 the waybill view and 2 the delivery-note view.
    m_bar->Combo_dy_state->setEditText(QStringLiteral("所有"));
    m_list->Label_mode_Click(0);
    const QStringList all = listedIds();
    QVERIFY(all.size() > 2);
    // Chosen ids are kept as one string with "|" before each id.
    m_list->state().Select_ids = QStringLiteral("|") + all.at(0) + QStringLiteral("|") + all.at(1);
    m_list->Label_mode_Click(1);
    // The waybill view lists only the two chosen orders, in list order.
    QCOMPARE(listedIds(), all.mid(0, 2));
    QCOMPARE(m_list->state().List_caption, QStringLiteral("您选择订单的快递单"));
    m_list->Label_mode_Click(2);
    QCOMPARE(m_list->state().List_caption, QStringLiteral("您选择订单的发货单"));
    m_list->Label_mode_Click(0);
    QCOMPARE(listedIds(), all);
    // Nothing chosen: the delivery-note view lists the notes not printed, under their caption.
    m_list->state().Select_ids.clear();
    m_list->Label_mode_Click(2);
    QCOMPARE(m_bar->Combo_dy_state->currentText(), QStringLiteral("发货单未打"));
    QVERIFY2(m_list->state().List_caption.contains(QStringLiteral("发货单未打印")),
             qPrintable(m_list->state().List_caption));
}

// View 0 re-runs whichever row is showing: the filter row first, then the search row once
// Picture_select is moved to the top.
void TestFilters::viewSwitchRunsTheShowingRow()
{
    m_bar->Combo_dy_state->setEditText(QStringLiteral("已短信通知"));
    m_list->Label_mode_Click(0);
    QCOMPARE(listedIds(), QStringList{"4"});
    Twips::setTop(m_bar->Picture_select, 0); // the search row
    m_bar->Text_key->setText(QStringLiteral("eve"));
    // The search field box is unfilled, so "eve" is looked up as a buyer id and finds order 7.
    m_list->Label_mode_Click(0);
    QCOMPARE(listedIds(), QStringList{"7"});
}

// Choosing a state from the box neither re-reads the list nor changes the condition; it only sends
// the focus to Picture_select.
void TestFilters::filterBoxesOnlyMoveTheFocus()
{
    m_list->Order_ReQuery();
    const QStringList before = listedIds();
    m_bar->Combo_dy_state->setFocus();
    emit m_bar->Combo_dy_state->activated(3);
    QCOMPARE(listedIds(), before);
    QCOMPARE(QApplication::focusWidget(), m_bar->Picture_select);
    // Typing into the courier box changes nothing.
    m_bar->Combo_kdgs->setEditText(QStringLiteral("所有"));
    // A typed character does not reach the courier box's text.
    QTest::keyClicks(m_bar->Combo_kdgs->lineEdit(), QStringLiteral("x"));
    QCOMPARE(m_bar->Combo_kdgs->currentText(), QStringLiteral("所有"));
}

// One row per filter and one per search field; -1 in field means the row is a filter.
void TestFilters::listsReadOneIndexInOrder_data()
{
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("field"); // -1: the filter
    QTest::newRow("unprinted") << "所有"
                               << "所有"
                               << "快递单未打" << -1;
    QTest::newRow("everything") << "所有"
                                << "所有"
                                << "所有" << -1;
    QTest::newRow("seller, unprinted") << "淘宝:abc"
                                       << "所有"
                                       << "快递单未打" << -1;
    QTest::newRow("courier, to ship") << "淘宝:abc"
                                      << "圆通"
                                      << "待发货订单" << -1;
    QTest::newRow("no courier, notes") << "所有"
                                       << "未填"
                                       << "发货单未打" << -1;
    // Each search field gets a row named after it, with the three box columns left empty.
    for (int i = 0; i < FilterRules::searchFields().size(); ++i)
        QTest::newRow(qPrintable(FilterRules::searchFields().at(i))) << ""
                                                                     << ""
                                                                     << "" << i;
}

// A filter or search over 100,000 orders stays fast only when it reads one index in list order:
// no sort, no rows read one by one.
void TestFilters::listsReadOneIndexInOrder()
{
    QFETCH(QString, seller);
    QFETCH(QString, courier);
    QFETCH(QString, state);
    QFETCH(int, field);
    // Search rows use loaded fields and the keyword "k", which has no wildcard.
    ListCondition c = field < 0 ? FilterRules::filter(seller, courier, state).where
                                : *FilterRules::search(true, field, QStringLiteral("k"));
    for (int printView = 0; printView < 2; ++printView) {
        // The list recordset reads the keys of the list query.
        const QString keys =
            c.listQuery().replace(QStringLiteral("select * from"), QStringLiteral("select rowid from"));
        // In SQLite's explain query plan output, column 3 is the detail text of each step.
        QSqlQuery q = Database::query(QStringLiteral("explain query plan ") + keys, c.values());
        QStringList plan;
        while (q.next())
            plan << q.value(3).toString();
        // A single step means the index alone gives the rows in list order, with no separate sort.
        QCOMPARE(plan.size(), 1);
        QVERIFY2(plan.first().contains(QStringLiteral("USING COVERING INDEX")), qPrintable(plan.first()));
        // When the condition is not one its index serves, the plan must not name order_data_list.
        if (!c.servedByIndex())
            QVERIFY2(!plan.first().contains(QStringLiteral("order_data_list")), qPrintable(plan.first()));
        c.add(QStringLiteral("kd_sign = 0")); // as the waybill view narrows a search
    }
}

QTEST_MAIN(TestFilters)
#include "tst_filters.moc"
