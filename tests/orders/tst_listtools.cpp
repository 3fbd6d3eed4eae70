/*
 * Widget-level tests for the order list's tools: merging and splitting orders, ticking orders
 * across pages, deleting and purging, the print marks, changing an order's seller key, and the
 * edit guard band. init gives each test a fresh TestFolder and ListUnderTest, which cleanup
 * releases list first. order() inserts rows, column() reads single values back, and the fake host
 * records each message as text followed by a code and a title. Tests drive the list through its
 * slots or simulated clicks, then compare database columns, Select_ids and the ids on the shown
 * page.
 */
#include "common/Recordset.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/ListUnderTest.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// An order with a chosen id; NumSign is the id, so higher ids list first.
void order(qint64 id, const QVariantMap &extra = {})
{
    // Every order shares one seller key. NumSign equals the id, so the descending list shows
    // higher ids first, and buy_goods "g<id>" lets merges be checked by the joined text.
    QVariantMap row{{QStringLiteral("id"), id},
                    {QStringLiteral("my_id"), QStringLiteral("淘宝:店")},
                    {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(id)},
                    {QStringLiteral("NumSign"), double(id)},
                    {QStringLiteral("buy_goods"), QStringLiteral("g%1").arg(id)}};
    // Extra columns replace the defaults of the same name.
    row.insert(extra);
    OrderRows::insert(row);
}

// The column name is formatted into the SQL, so only literal names from these tests are passed;
// the id is bound. A deleted order reads back as a null value.
QVariant column(qint64 id, const char *name)
{
    return Database::scalar(QStringLiteral("select %1 from order_data where id = ?").arg(QLatin1String(name)), {id});
}

// The suffix matches what the fake host records for the notices these tests expect.
QString info(const QString &text)
{
    return text + QStringLiteral("|64|Velto打单");
}

} // namespace

class TestListTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mergeNeedsTwoTickedOrders();
    void mergeShowsThePageOfTheMain();
    void mergeWithMainFilteredOutChangesNothing();
    void failedMergeIsLogged();
    void mergeMarkSplits();
    void mergeMarkOfPlainRowDoesNothing();
    void automaticMerge();

    void tickingAcrossPages();
    void redrawDoesNotTick();
    void deleteChosen();
    void deleteChosenMainTakesItsOrders();
    void deleteOpensThePanel();
    void purge_data();
    void purge();
    void waybillMark();
    void deliveryNoteMark();
    void markWritesTheOrderShownAtTheClick();
    void sellerChange();
    void sellerChangeRefused();
    void sellerPopupOpensAboveTheLowestRow();
    void editGuardBand();

private:
    // The ids the rows of the shown page hold.
    QStringList shownIds() const;

    // m_home owns the test folder, while m_main and m_list point into m_ut and are valid only
    // until cleanup resets it.
    std::unique_ptr<TestFolder> m_home;
    std::unique_ptr<ListUnderTest> m_ut;
    FakeListHost *m_main = nullptr;
    OrderList *m_list = nullptr;
};

void TestListTools::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_ut = std::make_unique<ListUnderTest>();
    m_main = &m_ut->host;
    m_list = m_ut->list;
    m_ut->window.show();
}

void TestListTools::cleanup()
{
    // The list under test is released before the folder it works in.
    m_ut.reset();
    m_home.reset();
}

// Panels past the page's last order are hidden, so only visible rows are reported, by their tag.
QStringList TestListTools::shownIds() const
{
    QStringList ids;
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        if (m_list->display().row(i)->isVisible())
            ids << m_list->display().row(i)->tag();
    }
    return ids;
}

// With nothing ticked, the first message explains how to merge. One ticked order gets the second
// message and keeps its tick, and neither order is absorbed.
void TestListTools::mergeNeedsTwoTickedOrders()
{
    order(1);
    order(2);
    m_list->Order_ReQuery();
    m_list->tools()->Dd_Merge();
    QCOMPARE(
        m_main->messages,
        QStringList{info(QStringLiteral("请先选择合并的订单！\r\n单据的商品信息将被合并到您第一个选中的单据中！"))});
    m_list->state().Select_ids = QStringLiteral("|2");
    m_list->tools()->Dd_Merge();
    QCOMPARE(m_main->messages.last(), info(QStringLiteral("至少选中两个订单，才能合并！")));
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|2"));
    QCOMPARE(column(1, "dj_type").toInt(), 0);
    QCOMPARE(column(2, "dj_type").toInt(), 0);
}

// With 25 orders at ten per page, page 1 is 25..16, page 2 is 15..6 and page 3 is 5..1. After the
// merge, 23 orders remain listed, so page 3 shows 3, 2, 1.
void TestListTools::mergeShowsThePageOfTheMain()
{
    for (int id = 1; id <= 25; ++id)
        order(id);
    m_list->Order_ReQuery();
    // The main (id 3) is on page 3; 24 and 14 (pages 1 and 2) are folded into it.
    m_list->state().Select_ids = QStringLiteral("|3|24|14");
    m_list->tools()->Dd_Merge();
    // The main's goods are joined by CRLF in ticked order, hb_dj_id lists the absorbed ids with
    // leading "|", absorbed orders get dj_type -1, and the ticks are cleared.
    QCOMPARE(m_list->state().Select_ids, QString());
    QCOMPARE(column(3, "buy_goods").toString(), QStringLiteral("g3\r\ng24\r\ng14"));
    QCOMPARE(column(3, "hb_dj_id").toString(), QStringLiteral("|24|14"));
    QCOMPARE(column(24, "dj_type").toInt(), -1);
    QCOMPARE(m_list->state().Page_now, 3);
    QCOMPARE(shownIds(), (QStringList{"3", "2", "1"}));
    QCOMPARE(m_list->display().row(0)->mergeMarkLeft(), -570);
}

// Order 1, the first ticked and so the main, is printed and filtered out of the list. The merge
// then touches no order and keeps the ticks.
void TestListTools::mergeWithMainFilteredOutChangesNothing()
{
    order(1, {{QStringLiteral("kd_sign"), 1}});
    order(2);
    order(3);
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_list->Order_ReQuery();
    m_list->state().Select_ids = QStringLiteral("|1|2|3");
    m_list->tools()->Dd_Merge();
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|1|2|3"));
    for (int id = 1; id <= 3; ++id)
        QCOMPARE(column(id, "dj_type").toInt(), 0);
    QCOMPARE(shownIds(), (QStringList{"3", "2"}));
}

// The trigger aborts any update of order 1. Order 2 is then not absorbed either, the ticks stay,
// and exactly one line is written to the error log.
void TestListTools::failedMergeIsLogged()
{
    order(1);
    order(2);
    m_list->Order_ReQuery();
    Database::execute(QStringLiteral("create temp trigger refuse before update on order_data when new.id = 1 "
                                     "begin select raise(abort, 'refused'); end"));
    m_list->state().Select_ids = QStringLiteral("|1|2");
    m_list->tools()->Dd_Merge();
    QCOMPARE(column(2, "dj_type").toInt(), 0);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|1|2"));
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().section(u'|', 1, 1), QStringLiteral("13"));
}

// Order 3 is printed, yet it is absorbed into 1 because the list had no filter at merge time.
void TestListTools::mergeMarkSplits()
{
    order(1);
    order(2);
    order(3, {{QStringLiteral("kd_sign"), 1}});
    m_list->state().Select_ids = QStringLiteral("|1|2|3");
    m_list->Order_ReQuery();
    m_list->tools()->Dd_Merge();
    QCOMPARE(shownIds(), QStringList{"1"});
    // The list now shows unprinted orders only; the printed absorbed order comes back all the same.
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_list->state().Select_ids = QStringLiteral("|1");
    m_list->Order_ReQuery();
    QCOMPARE(shownIds(), QStringList{"1"});
    // Clicking the merge mark splits the main: every order returns with dj_type 0, cf_sign 1 and
    // an empty hb_dj_id, and the main's goods go back to its own.
    TestUi::click(m_list->display().row(0)->Picture_hb_pic);
    for (int id = 1; id <= 3; ++id) {
        QCOMPARE(column(id, "dj_type").toInt(), 0);
        QCOMPARE(column(id, "cf_sign").toInt(), 1);
        QCOMPARE(column(id, "hb_dj_id").toString(), QString());
    }
    QCOMPARE(column(1, "buy_goods").toString(), QStringLiteral("g1"));
    QCOMPARE(m_list->state().Select_ids, QString());
    // After the split, printed order 3 stays out of the filtered list, leaving 2 and 1.
    QCOMPARE(shownIds(), (QStringList{"2", "1"}));
    QCOMPARE(Twips::left(m_list->display().row(1)->Picture_hb_pic), 90);
}

// A row that absorbed nothing splits nothing: the ticks and cf_sign are unchanged.
void TestListTools::mergeMarkOfPlainRowDoesNothing()
{
    order(1);
    m_list->state().Select_ids = QStringLiteral("|1");
    m_list->Order_ReQuery();
    TestUi::click(m_list->display().row(0)->Picture_hb_pic);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|1"));
    QCOMPARE(column(1, "cf_sign").toInt(), 0);
}

// Orders 1 and 2 share a buyer, so one merge happens and 1 absorbs 2. Here hb_dj_id is "2" without
// a leading "|", unlike the manual merge. The ticks are cleared even though order 3 took no part.
void TestListTools::automaticMerge()
{
    order(1, {{QStringLiteral("buy_id"), QStringLiteral("ann")}});
    order(2, {{QStringLiteral("buy_id"), QStringLiteral("ann")}});
    order(3, {{QStringLiteral("buy_id"), QStringLiteral("bob")}});
    m_list->Order_ReQuery();
    m_list->state().Select_ids = QStringLiteral("|3");
    QCOMPARE(m_list->tools()->Dd_Merge_Auto(QStringLiteral("淘宝:店"), QStringLiteral("nowhere")), 1);
    QCOMPARE(m_list->state().Select_ids, QString());
    QCOMPARE(column(1, "hb_dj_id").toString(), QStringLiteral("2"));
    // The list recordset holds the list query again: the absorbed order is gone from it.
    QCOMPARE(m_list->List_rs().RecordCount(), 2);
    // Nothing to merge: the chosen orders stay.
    m_list->state().Select_ids = QStringLiteral("|3");
    // No merge is found here, so 0 is returned and the ticks are kept.
    QCOMPARE(m_list->tools()->Dd_Merge_Auto(QStringLiteral("淘宝:店"), QString()), 0);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|3"));
}

// With 15 orders, page 1 is 15..6 and page 2 is 5..1, so row 4 of page 2 holds order 1. Ticks
// append to Select_ids in click order across pages. Each page redraw sets its boxes from
// Select_ids.
void TestListTools::tickingAcrossPages()
{
    for (int id = 1; id <= 15; ++id)
        order(id);
    m_list->Order_ReQuery();
    QCheckBox *first = m_list->display().row(0)->Check_select;
    QTest::mouseClick(first, Qt::LeftButton);                                  // 15
    QTest::mouseClick(m_list->display().row(3)->Check_select, Qt::LeftButton); // 12
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|15|12"));
    m_list->Lab_nextpage_Click();
    QVERIFY(!first->isChecked());
    QTest::mouseClick(m_list->display().row(4)->Check_select, Qt::LeftButton); // 1
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|15|12|1"));
    m_list->Lab_prepage_Click();
    QVERIFY(first->isChecked());
    QVERIFY(m_list->display().row(3)->Check_select->isChecked());
    QVERIFY(!m_list->display().row(1)->Check_select->isChecked());
    // Unticking drops exactly that order; 1 is not part of 12 or 15.
    QTest::mouseClick(m_list->display().row(3)->Check_select, Qt::LeftButton);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|15|1"));
    // Ticked pages merge into the order ticked first.
    m_list->tools()->Dd_Merge();
    QCOMPARE(column(15, "hb_dj_id").toString(), QStringLiteral("|1"));
    QCOMPARE(column(15, "buy_goods").toString(), QStringLiteral("g15\r\ng1"));
}

// Requerying ticks the box for order 2 from Select_ids without adding it again, and a redraw by
// showinfo leaves the ids unchanged.
void TestListTools::redrawDoesNotTick()
{
    order(1);
    order(2);
    m_list->state().Select_ids = QStringLiteral("|2");
    m_list->Order_ReQuery();
    QVERIFY(m_list->display().row(0)->Check_select->isChecked());
    QVERIFY(!m_list->display().row(1)->Check_select->isChecked());
    // A press that leaves the box before the release changes nothing.
    QCheckBox *box = m_list->display().row(0)->Check_select;
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-20, -20));
    m_list->showinfo(1);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|2"));
}

// Order 15 is printed and so not listed. Only listed chosen orders are deleted, so 15 stays both
// in the table and in Select_ids. With ticked orders, the delete runs directly and no panel opens.
void TestListTools::deleteChosen()
{
    order(1);
    order(12);
    order(15, {{QStringLiteral("kd_sign"), 1}});
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_list->Order_ReQuery();
    m_list->state().Select_ids = QStringLiteral("|12|15");
    m_list->tools()->Menu_delete();
    QVERIFY(column(12, "id").isNull());
    QCOMPARE(column(1, "id").toInt(), 1);
    // Not in the list: neither deleted nor dropped from the chosen orders.
    QCOMPARE(column(15, "id").toInt(), 15);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|15"));
    QCOMPARE(shownIds(), QStringList{"1"});
    QVERIFY(!m_list->tools()->Picture_delete->isVisible());
}

// After 2 and 1 merge into 3, 21 orders are listed and page 3 shows order 3. Deleting main 3 also
// deletes its absorbed 1 and 2, so five orders go and 18 remain. The 18 orders fill two pages,
// page 2 holding 11..4, and the list moves there.
void TestListTools::deleteChosenMainTakesItsOrders()
{
    for (int id = 1; id <= 23; ++id)
        order(id);
    m_list->state().Select_ids = QStringLiteral("|3|2|1");
    m_list->Order_ReQuery();
    m_list->tools()->Dd_Merge();
    QCOMPARE(m_list->state().Page_now, 3);
    m_list->state().Select_ids = QStringLiteral("|3|23|22");
    m_list->tools()->Menu_delete();
    for (int id : {1, 2, 3, 22, 23})
        QVERIFY(column(id, "id").isNull());
    QCOMPARE(Database::scalar(QStringLiteral("select count(*) from order_data")).toInt(), 18);
    QCOMPARE(m_list->state().Select_ids, QString());
    // Page 3 is gone: the last page shows.
    QCOMPARE(m_list->state().Page_now, 2);
    QCOMPARE(shownIds(), (QStringList{"11", "10", "9", "8", "7", "6", "5", "4"}));
}

// With nothing ticked, the delete opens the panel at its fixed place with 20 days preset. The
// first button closes it without deleting anything. The second pass shows that a moved panel
// reopens in place with the preset text.
void TestListTools::deleteOpensThePanel()
{
    order(1);
    m_list->Order_ReQuery();
    for (int i = 0; i < 2; ++i) {
        m_list->tools()->Menu_delete();
        QWidget *panel = m_list->tools()->Picture_delete;
        QVERIFY(panel->isVisible());
        QCOMPARE(Twips::geometry(panel), (TwipsRect{4800, 1020, 4035, 2415}));
        QCOMPARE(m_list->tools()->Text_tq_time->text(), QStringLiteral("20"));
        Twips::setLeft(panel, 0);
        TestUi::click(m_list->tools()->Command_delete_ts[0]);
        QVERIFY(!panel->isVisible());
    }
    QCOMPARE(column(1, "id").toInt(), 1);
}

// For a typed day count N, every order whose time_get falls on a date N or more days back is
// deleted, whatever its seller, print state or merge state. Orders with no time_get are never
// deleted. With 20 days, orders 3, 4, 6, 7 and 8 go, reported as 5. A reported value of -1 means
// the text was refused.
void TestListTools::purge_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("reported");
    QTest::newRow("20 days") << "20" << QStringList{"1", "2", "5"} << 5;
    QTest::newRow("blanks around") << " 20 " << QStringList{"1", "2", "5"} << 5;
    QTest::newRow("0 days") << "0" << QStringList{"5"} << 7;
    QTest::newRow("few old orders") << "40" << QStringList{"1", "2", "3", "5", "6", "7", "8"} << 1;
    QTest::newRow("letters") << "abc" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << -1;
    QTest::newRow("sql") << "1 or 1=1" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << -1;
    QTest::newRow("empty") << "" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << -1;
    QTest::newRow("negative") << "-1" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << -1;
}

void TestListTools::purge()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, left);
    QFETCH(int, reported);
    const QDate today = QDate::currentDate();
    // The lambda stores times as "yyyy-MM-dd hh:mm:ss", counted back from today.
    auto stored = [&](int daysAgo, const char *time) {
        return QStringLiteral("%1 %2").arg(today.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")),
                                           QLatin1String(time));
    };
    order(1, {{QStringLiteral("time_get"), stored(0, "08:00:00")}});
    order(2, {{QStringLiteral("time_get"), stored(19, "00:00:01")}});
    order(3, {{QStringLiteral("time_get"), stored(20, "23:59:59")}});
    order(4, {{QStringLiteral("time_get"), stored(45, "12:00:00")}});
    order(5, {{QStringLiteral("time_get"), QVariant()}});
    order(6, {{QStringLiteral("time_get"), stored(20, "00:00:00")},
              {QStringLiteral("dj_type"), -1},
              {QStringLiteral("hb_dj_id"), QStringLiteral("1")}});
    order(7, {{QStringLiteral("time_get"), stored(30, "10:00:00")}, {QStringLiteral("kd_sign"), 1}});
    order(8, {{QStringLiteral("time_get"), stored(21, "10:00:00")},
              {QStringLiteral("my_id"), QStringLiteral("淘宝:别人")}});
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_list->Order_ReQuery();
    // Ordering by name keeps the concatenated index SQL comparable before and after the purge.
    const QString indexesSql =
        QStringLiteral("select group_concat(sql, ';') from (select sql from sqlite_master where type = 'index' "
                       "and tbl_name = 'order_data' order by name)");
    const QString indexes = Database::scalar(indexesSql).toString();
    // A page cache smaller than the file: a big purge widens it for its rebuild, then gives the
    // usual size back.
    Database::execute(QStringLiteral("pragma cache_size = 3"));
    // Nothing is ticked here, so this only opens the panel.
    m_list->tools()->Menu_delete();
    // Orders ticked while the panel is open.
    m_list->state().Select_ids = QStringLiteral("|4|1");
    m_list->tools()->Text_tq_time->setText(typed);
    // The second panel button confirms the delete.
    TestUi::click(m_list->tools()->Command_delete_ts[1]);

    QStringList ids;
    QSqlQuery q = Database::query(QStringLiteral("select id from order_data order by id"));
    while (q.next())
        ids << q.value(0).toString();
    QCOMPARE(ids, left);
    if (reported < 0) {
        // Not a day count: said on screen, nothing deleted, the panel and its text kept.
        QCOMPARE(m_main->messages,
                 QStringList{QStringLiteral("天数只能填0或正整数（如20），请改正后再点“确认删除”！|16|Velto打单")});
        QVERIFY(m_list->tools()->Picture_delete->isVisible());
        QCOMPARE(m_list->tools()->Text_tq_time->text(), typed);
        QCOMPARE(m_list->state().Select_ids, QStringLiteral("|4|1"));
    } else {
        QCOMPARE(m_main->messages, QStringList{info(QStringLiteral("本次共删除订单%1条!").arg(reported))});
        // Order 4 is deleted in every accepted case, so only a surviving order 1 keeps its tick.
        QCOMPARE(m_list->state().Select_ids, left.contains(QStringLiteral("1")) ? QStringLiteral("|1") : QString());
        // The list shows the unprinted orders not absorbed (7 is printed, 6 absorbed).
        QCOMPARE(m_list->List_rs().RecordCount(), int(left.size() - left.count("7") - left.count("6")));
    }
    // A purge of many orders makes the indexes again: the same ones, whole.
    QCOMPARE(Database::scalar(indexesSql).toString(), indexes);
    // The database must still pass SQLite's integrity check, and the cache size set above must be
    // in force again.
    QCOMPARE(Database::scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(Database::scalar(QStringLiteral("pragma cache_size")).toInt(), 3);
}

// Under the kd_sign <> 0 filter, row 0 shows order 2 and row 1 shows order 1. Each click on the
// mark flips kd_sign between 1 and 0 and recolours it, green for 0 and grey for 1.
void TestListTools::waybillMark()
{
    order(1, {{QStringLiteral("kd_sign"), 1}});
    order(2, {{QStringLiteral("kd_sign"), 2}});
    m_list->state().List_where.add(QStringLiteral("kd_sign <> 0"));
    m_list->Order_ReQuery();
    QWidget *mark = m_list->display().row(1)->Shape_kd; // order 1
    const auto colour = [](QWidget *w) { return w->palette().color(QPalette::Window); };
    TestUi::click(mark);
    QCOMPARE(column(1, "kd_sign").toInt(), 0);
    QCOMPARE(colour(mark), QColor(0, 0xC0, 0));
    QCOMPARE(Twips::left(mark), 120);
    // Still listed until the next query.
    QCOMPARE(shownIds(), (QStringList{"2", "1"}));
    TestUi::click(mark);
    QCOMPARE(column(1, "kd_sign").toInt(), 1);
    QCOMPARE(colour(mark), QColor(0xC0, 0xC0, 0xC0));
    // Shipped: shakes, changes nothing.
    TestUi::click(m_list->display().row(0)->Shape_kd);
    QCOMPARE(column(2, "kd_sign").toInt(), 2);
}

// The delivery-note mark flips fh_sign the same way, showing orange while it is 0.
void TestListTools::deliveryNoteMark()
{
    order(1, {{QStringLiteral("fh_sign"), 1}});
    m_list->Order_ReQuery();
    QWidget *mark = m_list->display().row(0)->Shape_fh;
    TestUi::click(mark);
    QCOMPARE(column(1, "fh_sign").toInt(), 0);
    QCOMPARE(mark->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0));
    TestUi::click(mark);
    QCOMPARE(column(1, "fh_sign").toInt(), 1);
}

// Only order 20 is printed. The duringWait hook turns to page 2 while the click is pending, yet
// the write still goes to order 20 and order 10 stays unprinted.
void TestListTools::markWritesTheOrderShownAtTheClick()
{
    for (int id = 1; id <= 20; ++id)
        order(id, {{QStringLiteral("kd_sign"), id == 20 ? 1 : 0}});
    m_list->Order_ReQuery();
    // The page turns while the mark shakes: the write still goes to order 20.
    m_main->duringWait = [this] { m_list->Lab_nextpage_Click(); };
    TestUi::click(m_list->display().row(0)->Shape_kd);
    QCOMPARE(column(20, "kd_sign").toInt(), 0);
    QCOMPARE(column(10, "kd_sign").toInt(), 0);
    // Row 0 now shows order 10, whose mark keeps its colour.
    QCOMPARE(m_list->display().row(0)->tag(), QStringLiteral("10"));
    QCOMPARE(m_list->display().row(0)->Shape_kd->palette().color(QPalette::Window), QColor(0, 0xC0, 0));
}

// Twelve orders place 11 on row 1 of page 1 and order 1 on row 1 of page 2. The key chosen after
// the page turn is written to order 11. The cell now on row 1 keeps showing order 1's unchanged
// key, and the list stays on page 2.
void TestListTools::sellerChange()
{
    for (int id = 1; id <= 12; ++id)
        order(id);
    QListWidget *keys = m_list->filterBar()->List_my_id;
    keys->addItems({QStringLiteral("淘宝:店"), QStringLiteral("淘宝:a'b")});
    m_list->Order_ReQuery();
    TestUi::click(m_list->display().row(1)->cell("Text_Me_id")); // order 11
    QWidget *popup = m_list->tools()->sellerPopup();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->objectName(), QStringLiteral("Picture_www(23)"));
    // The page turns before the key is chosen: the order of the click takes it.
    m_list->Lab_nextpage_Click();
    m_main->answer = MsgBoxAnswer::Yes;
    keys->setCurrentRow(1);
    emit keys->itemDoubleClicked(keys->item(1));
    QVERIFY(!popup->isVisible());
    QCOMPARE(m_main->messages, QStringList{QStringLiteral("确定要更改发件人吗?|52|Velto打单-提醒")});
    QCOMPARE(column(11, "my_id").toString(), QStringLiteral("淘宝:a'b"));
    QCOMPARE(column(1, "my_id").toString(), QStringLiteral("淘宝:店"));
    QCOMPARE(m_list->display().row(1)->cell("Text_Me_id")->text(), QStringLiteral("淘宝:店"));
    QCOMPARE(m_list->state().Page_now, 2);
}

// The first key is 60 characters past its prefix, which is longer than the column can hold.
void TestListTools::sellerChangeRefused()
{
    order(1);
    QListWidget *keys = m_list->filterBar()->List_my_id;
    keys->addItems({QStringLiteral("淘宝:") + QString(60, u'长'), QStringLiteral("淘宝:新")});
    m_list->Order_ReQuery();
    QLabel *cell = m_list->display().row(0)->cell("Text_Me_id");
    // No: nothing changes, the popup closes.
    m_list->tools()->Text_Me_id_Click(0);
    m_main->answer = MsgBoxAnswer::No;
    keys->setCurrentRow(1);
    m_list->tools()->List_my_id_DblClick();
    QVERIFY(!m_list->tools()->sellerPopup()->isVisible());
    QCOMPARE(column(1, "my_id").toString(), QStringLiteral("淘宝:店"));
    // A key longer than the column: logged, nothing changes.
    m_list->tools()->Text_Me_id_Click(0);
    m_main->answer = MsgBoxAnswer::Yes;
    keys->setCurrentRow(0);
    m_list->tools()->List_my_id_DblClick();
    QCOMPARE(column(1, "my_id").toString(), QStringLiteral("淘宝:店"));
    QCOMPARE(cell->text(), QStringLiteral("淘宝:店"));
    // The failed write is logged once, with the double-click handler's name in the second field,
    // and the cell text is unchanged.
    QCOMPARE(TestFolder::errLines().size(), 1);
    QCOMPARE(TestFolder::errLines().first().section(u'|', 1, 1), QStringLiteral("List_my_id_DblClick"));
}

// For row 0, the popup opens 255 twips below the top of its seller cell and level with its left
// edge, and its Tag holds the row index.
void TestListTools::sellerPopupOpensAboveTheLowestRow()
{
    for (int id = 1; id <= 10; ++id)
        order(id);
    m_list->Order_ReQuery();
    QWidget *popup = m_list->tools()->sellerPopup();
    OrderRowPanel *top = m_list->display().row(0);
    m_list->tools()->Text_Me_id_Click(0);
    QCOMPARE(Twips::top(popup), top->top() + Twips::top(top->cell("Text_Me_id")) + 255);
    QCOMPARE(Twips::left(popup), top->left() + Twips::left(top->cell("Text_Me_id")));
    QCOMPARE(popup->property("Tag").toString(), QStringLiteral("0"));
    OrderRowPanel *low = m_list->display().row(9);
    // This checks that the lowest row's popup would pass the bottom of the list area if it opened
    // below.
    QVERIFY(low->top() + 255 + Twips::height(popup) > m_list->display().listAreaHeight());
    m_list->tools()->Text_Me_id_Click(9);
    // In that case the popup opens above the cell instead, 60 twips clear of the cell's top.
    QCOMPARE(Twips::top(popup), low->top() + Twips::top(low->cell("Text_Me_id")) - 60 - Twips::height(popup));
}

// Coordinates are in twips. The band lies strictly between 9390 and 11430 across, and a y of 360
// is outside it.
void TestListTools::editGuardBand()
{
    QVERIFY(ListTools::inEditGuardBand(9391, 121));
    QVERIFY(!ListTools::inEditGuardBand(9390, 200));
    QVERIFY(!ListTools::inEditGuardBand(10000, 360));
    QVERIFY(!ListTools::inEditGuardBand(11430, 200));

    order(1);
    order(2);
    m_list->Order_ReQuery();
    OrderEditor *editor = m_list->editor();
    OrderRowPanel *row = m_list->display().row(1);
    // This point, 9000 by 60 twips, lies on the row panel itself with no child widget under it.
    const QPoint empty(Twips::toPx(9000), Twips::toPx(60));
    QVERIFY(!row->childAt(empty));
    // A point of the band where the panel itself shows.
    QPoint band;
    // The loop scans the band at a height of 240 in steps of 30 twips for a point that is on the
    // panel itself, checking the band again after the round trip through pixels.
    for (int x = 9420; x < 11430 && band.isNull(); x += 30) {
        const QPoint p(Twips::toPx(x), Twips::toPx(240));
        if (!row->childAt(p) && ListTools::inEditGuardBand(Twips::fromPx(p.x()), Twips::fromPx(p.y())))
            band = p;
    }
    QVERIFY(!band.isNull());
    // Moving over a cell in the band is the cell's move; over the panel itself it sets the marker.
    const auto moveTo = [](QWidget *w, QPoint p) {
        // sendEvent delivers the move at once, so the marker can be checked right after it.
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    // A move over a cell in the band is handled by the cell, and the marker stays empty.
    moveTo(row->cell("Text_buy_id"), QPoint(2, 2));
    QCOMPARE(editor->editedRowMarker(), QString());
    moveTo(row, band);
    QCOMPARE(editor->editedRowMarker(), QStringLiteral("K"));
    // Now a double-click on the empty part of a row starts no edit.
    QTest::mouseDClick(row, Qt::LeftButton, {}, empty);
    QCOMPARE(editor->editingId(), QString());
    // A row entered by its button clears the guard; then a double-click edits again.
    editor->Picture_menu_E_Click(0);
    QCOMPARE(editor->editedRowMarker(), QStringLiteral("0"));
    QTest::mouseDClick(row, Qt::LeftButton, {}, empty);
    // Row 1 holds order 1, whose id the editor now reports as being edited.
    QCOMPARE(editor->editingId(), QStringLiteral("1"));
}

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TestListTools)
#include "tst_listtools.moc"
