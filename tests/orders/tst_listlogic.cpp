/*
 * Unit tests for the order list's logic that needs no widgets: paging arithmetic and status text,
 * scroll range and step snapping, bound SQL conditions and chosen-id lists, narrowing of list
 * state for the print views, and parsing of waybill records. Most cases are data-driven, with each
 * _data slot declaring columns and rows that its paired slot reads through QFETCH or QTEST. Only
 * conditionRunsOnSqlite opens a database. It installs TextMatch, then opens an in-memory SQLite
 * connection named "cond" and removes it itself, so the rendered vqpo_contains terms run as real
 * SQL.
 */
#include "common/TextMatch.h"
#include "orders/ListCondition.h"
#include "orders/ListPage.h"
#include "orders/ListState.h"
#include "orders/WaybillRecord.h"
#include "waybill/MobanItem.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// Each private slot is one test case; QtTest runs them in declaration order and calls a slot's
// _data companion first to build the rows it iterates over.
class TestListLogic : public QObject
{
    Q_OBJECT

private slots:
    void rowsOnPage_data();
    void rowsOnPage();
    void pageCount_data();
    void pageCount();
    void statusText();
    void scrollRange_data();
    void scrollRange();
    void scrollSteps_data();
    void scrollSteps();
    void pageButtons();

    void conditionRendersBoundTerms();
    void chosenOrders_data();
    void chosenOrders();
    void idListMembership_data();
    void idListMembership();
    void conditionRunsOnSqlite();

    void printNarrowing_data();
    void printNarrowing();
    void narrowingTwiceAddsOnce();

    void waybillRecord();
};

// Pages hold ten rows, and the last page holds the remainder: 25 rows give 5 on page 3, while 20
// rows give a full 10 on page 2 rather than 0. An empty list gives 0 rows even on page 1.
void TestListLogic::rowsOnPage_data()
{
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<int>("pageNow");
    QTest::addColumn<int>("rows");
    QTest::newRow("25 rows, page 1") << 25 << 1 << 10;
    QTest::newRow("25 rows, page 2") << 25 << 2 << 10;
    QTest::newRow("25 rows, page 3") << 25 << 3 << 5;
    QTest::newRow("20 rows, page 2") << 20 << 2 << 10;
    QTest::newRow("10 rows, page 1") << 10 << 1 << 10;
    QTest::newRow("11 rows, page 2") << 11 << 2 << 1;
    QTest::newRow("3 rows") << 3 << 1 << 3;
    QTest::newRow("empty list") << 0 << 1 << 0;
}

void TestListLogic::rowsOnPage()
{
    QFETCH(int, fileCount);
    QFETCH(int, pageNow);
    QFETCH(int, rows);
    QCOMPARE(ListPage::rowsOnPage(fileCount, pageNow), rows);
}

// The page count is a ceiling division by ten: 15 and 20 both give 2 and 21 gives 3, while 0 rows
// give 0 pages, not 1.
void TestListLogic::pageCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("10") << 10 << 1;
    QTest::newRow("15") << 15 << 2;
    QTest::newRow("20") << 20 << 2;
    QTest::newRow("21") << 21 << 3;
}

void TestListLogic::pageCount()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QCOMPARE(ListPage::pageCount(rows), pages);
}

// The caption is followed by two spaces, then total, page count and current page; an empty caption
// still keeps the leading two spaces.
void TestListLogic::statusText()
{
    QCOMPARE(ListPage::statusText(QStringLiteral("筛选:所有的快递单未打印的订单"), 25, 3, 3),
             QStringLiteral("筛选:所有的快递单未打印的订单  总计25条 共3页 第3页"));
    QCOMPARE(ListPage::statusText(QString(), 0, 0, 1), QStringLiteral("  总计0条 共0页 第1页"));
}

// The min column is a tenth of the area height with halves rounded to even, so 9005 gives 900.5 →
// 900 and 9015 gives 901.5 → 902. Max never drops below min: rows whose bottom fits the area, or
// no row at all (lastRow -1), give max equal to min.
void TestListLogic::scrollRange_data()
{
    QTest::addColumn<int>("areaHeight");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // The last row's bottom is 15000 + 2000 = 17000, well below the 9000 area, so the range opens
    // up to 1700.
    QTest::newRow("rows taller than the area") << 9000 << 9 << 15000 << 2000 << 900 << 1700;
    QTest::newRow("rows fit: max = min") << 9000 << 2 << 3000 << 2000 << 900 << 900;
    QTest::newRow("no row") << 9000 << -1 << 15000 << 2000 << 900 << 900;
    QTest::newRow("half rounds to even, down") << 9005 << -1 << 0 << 0 << 900 << 900;
    // The row's bottom is 10000 + 25 = 10025, and the expected max of 1002 comes from the half
    // that rounds to even.
    QTest::newRow("half rounds to even, up") << 9015 << 0 << 10000 << 25 << 902 << 1002;
}

void TestListLogic::scrollRange()
{
    QFETCH(int, areaHeight);
    QFETCH(int, lastRow);
    QFETCH(int, top);
    QFETCH(int, height);
    const ListPage::ScrollRange r = ListPage::scrollRange(areaHeight, lastRow, top, height);
    QTEST(r.min, "min");
    QTEST(r.max, "max");
}

// Steps are 150 units below min and count negative going down, and any part of a step counts as a
// whole one. For example, 1051 is 151 past 900, which gives step -2, and it snaps back to 900 +
// 2×150 = 1200.
void TestListLogic::scrollSteps_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("snapped");
    // min 900, max 2000
    QTest::newRow("top") << 900 << 0 << 900;
    QTest::newRow("less than a step down is a whole step") << 910 << -1 << 1050;
    QTest::newRow("exactly one step") << 1050 << -1 << 1050;
    QTest::newRow("just past one step") << 1051 << -2 << 1200;
    // 2000 is 1100 past min, or 7.33 steps, which rounds to -8; 900 + 8×150 = 2100 is then held at
    // the max of 2000.
    QTest::newRow("bottom stays within max") << 2000 << -8 << 2000;
}

void TestListLogic::scrollSteps()
{
    QFETCH(int, value);
    QFETCH(int, step);
    QFETCH(int, snapped);
    // scrollStepOf needs only the min, while scrollValueOf takes the whole {min, max} range so
    // that it can clamp.
    QCOMPARE(ListPage::scrollStepOf(900, value), step);
    QCOMPARE(ListPage::scrollValueOf({900, 2000}, step), snapped);
    // The snapped value gives the same step again, so the second change moves nothing.
    QCOMPARE(ListPage::scrollStepOf(900, snapped), step);
}

// Both page functions return 0 where the caller is to show the matching message instead of turning
// the page.
void TestListLogic::pageButtons()
{
    QCOMPARE(ListPage::nextPage(3, 3), 0); // last page: message
    QCOMPARE(ListPage::nextPage(1, 3), 2);
    QCOMPARE(ListPage::nextPage(0, 3), 1);  // the print run starts from 0
    QCOMPARE(ListPage::nextPage(1, 0), 0);  // empty list
    QCOMPARE(ListPage::previousPage(1), 0); // first page: message
    QCOMPARE(ListPage::previousPage(3), 2);
    QCOMPARE(ListPage::lastPageMessage(), QStringLiteral("已经是最后一页了！"));
    QCOMPARE(ListPage::firstPageMessage(), QStringLiteral("已经是第一页了！"));
}

// An empty condition renders as an empty string, and listQuery then holds only the base filter on
// dj_type and the NumSign ordering. Each added term is prefixed with " and ", and its values are
// appended to values() in term order.
void TestListLogic::conditionRendersBoundTerms()
{
    ListCondition c;
    QCOMPARE(c.sql(), QString());
    QCOMPARE(c.listQuery(), QStringLiteral("select * from order_data where dj_type >= 0 order by NumSign desc"));
    // The quote in the value travels as a bound value and never reaches the SQL text; add returns
    // the condition, so calls chain.
    c.add(QStringLiteral("my_id = ?"), {QStringLiteral("淘宝:a'b")})
        .addContains(QStringLiteral("delivery"), QStringLiteral("圆通"))
        .add(QStringLiteral("kd_sign = 0"));
    QCOMPARE(c.sql(), QStringLiteral(" and my_id = ? and vqpo_contains(?, delivery) and kd_sign = 0"));
    QCOMPARE(c.values(), (QVariantList{QStringLiteral("淘宝:a'b"), QStringLiteral("圆通")}));
    // Wildcards in the text: LIKE, one pattern per column.
    ListCondition wild;
    // A "_" in the search text switches the term to LIKE. Each column gets its own bound pattern
    // wrapped in "%", and the columns are joined by "or" inside parentheses.
    wild.addContainsAny({QStringLiteral("buy_phone1"), QStringLiteral("buy_phone2")}, QStringLiteral("138_0"));
    QCOMPARE(wild.sql(), QStringLiteral(" and (buy_phone1 like ? or buy_phone2 like ?)"));
    QCOMPARE(wild.values(), (QVariantList{QStringLiteral("%138_0%"), QStringLiteral("%138_0%")}));
    // mentions looks at the rendered terms only, so a later narrowing can tell whether a term is
    // already present.
    QVERIFY(c.mentions(QStringLiteral("kd_sign = 0")));
    QVERIFY(!c.mentions(QStringLiteral("fh_sign = 0")));
    // A value that looks like a term is not a term.
    ListCondition search;
    search.addContains(QStringLiteral("buy_id"), QStringLiteral("kd_sign = 0"));
    QVERIFY(!search.mentions(QStringLiteral("kd_sign = 0")));
}

// The id list is a string of "|"-prefixed entries. Ids are bound as 64-bit integers, and entries
// that are not whole numbers are dropped. When no entry survives, the condition becomes " and 0 =
// 1", so it matches no row instead of every row.
void TestListLogic::chosenOrders_data()
{
    QTest::addColumn<QString>("selectIds");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("two orders") << "|12|15"
                                << " and id in (?, ?)" << QVariantList{12LL, 15LL};
    QTest::newRow("one order") << "|7"
                               << " and id in (?)" << QVariantList{7LL};
    // The text "1 or 1=1" and the empty entry after the trailing "|" are both dropped; only 7 is
    // bound.
    QTest::newRow("non-numbers left out") << "|7|x|1 or 1=1|"
                                          << " and id in (?)" << QVariantList{7LL};
    QTest::newRow("nothing usable selects nothing") << "|abc"
                                                    << " and 0 = 1" << QVariantList{};
}

void TestListLogic::chosenOrders()
{
    QFETCH(QString, selectIds);
    const ListCondition c = ListCondition::chosenOrders(selectIds);
    QTEST(c.sql(), "sql");
    QTEST(c.values(), "values");
}

// Membership matches whole entries only: "1" is not found inside "|12", "5" is not found inside
// "|15", and an empty id or an empty list is never a member.
void TestListLogic::idListMembership_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("member");
    QTest::newRow("1 is not in |12|15") << "|12|15"
                                        << "1" << false;
    QTest::newRow("12") << "|12|15"
                        << "12" << true;
    QTest::newRow("last entry") << "|12|15"
                                << "15" << true;
    QTest::newRow("5 is not in |15") << "|15"
                                     << "5" << false;
    QTest::newRow("empty tag") << "|12"
                               << "" << false;
    QTest::newRow("empty list") << ""
                                << "12" << false;
}

void TestListLogic::idListMembership()
{
    QFETCH(QString, ids);
    QFETCH(QString, id);
    QTEST(isChosen(ids, id), "member");
}

// The rendered condition is real SQL: values with quotes, "%" and Chinese text are matched as
// stored, and the chosen-orders condition lists exactly the chosen ids.
void TestListLogic::conditionRunsOnSqlite()
{
    {
        TextMatch::install(); // as Database::open does for the program's connection
        // The connection is named so that it is kept apart from the default one, and it is removed
        // only after the enclosing block has destroyed db and q.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cond"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("create table order_data (id integer primary key, my_id text, "
                                      "delivery text, kd_sign integer, dj_type integer, NumSign real)")));
        // Order 16 has dj_type -1, so listQuery's dj_type >= 0 hides it; the rest list by NumSign
        // descending as 1, 12, 15.
        const QList<QVariantList> rows = {
            {1, QStringLiteral("淘宝:o'neil"), QStringLiteral("圆通"), 0, 0, 3.0},
            {12, QStringLiteral("淘宝:100%"), QStringLiteral("中通"), 1, 0, 2.0},
            {15, QStringLiteral("拍拍:x"), QStringLiteral("圆通快递"), 0, 0, 1.0},
            {16, QStringLiteral("拍拍:x"), QStringLiteral("圆通"), 0, -1, 4.0},
        };
        for (const QVariantList &r : rows) {
            q.prepare(QStringLiteral("insert into order_data values (?, ?, ?, ?, ?, ?)"));
            for (const QVariant &v : r)
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
        // The lambda binds values in the order the condition gives them. A failed exec yields
        // {-1}, so any comparison then fails visibly instead of looking like an empty result.
        auto ids = [&](const ListCondition &c) {
            QSqlQuery s(db);
            s.prepare(c.listQuery());
            for (const QVariant &v : c.values())
                s.addBindValue(v);
            if (!s.exec())
                return QList<int>{-1};
            QList<int> out;
            while (s.next())
                out << s.value(0).toInt();
            return out;
        };
        ListCondition c;
        QCOMPARE(ids(c), (QList<int>{1, 12, 15}));
        c.add(QStringLiteral("my_id = ?"), {QStringLiteral("淘宝:o'neil")});
        QCOMPARE(ids(c), QList<int>{1});
        c.clear();
        // The "%" is matched as a literal character, so only order 12 matches.
        c.add(QStringLiteral("my_id = ?"), {QStringLiteral("淘宝:100%")});
        QCOMPARE(ids(c), QList<int>{12});
        c.clear();
        // The contains term also matches 15's "圆通快递", and kd_sign = 0 removes 12; 16 stays hidden
        // by dj_type.
        c.addContains(QStringLiteral("delivery"), QStringLiteral("圆通")).add(QStringLiteral("kd_sign = 0"));
        QCOMPARE(ids(c), (QList<int>{1, 15}));
        QCOMPARE(ids(ListCondition::chosenOrders(QStringLiteral("|12|15"))), (QList<int>{12, 15}));
        // Choosing 16 does not bypass the dj_type filter of listQuery, so the result is empty.
        QCOMPARE(ids(ListCondition::chosenOrders(QStringLiteral("|16"))), QList<int>{});
        QCOMPARE(ids(ListCondition::chosenOrders(QStringLiteral("|x"))), QList<int>{});
        // Far more chosen orders than SQLite nests "or" terms deep.
        QString many;
        // None of these 3000 ids exist; only the 12 and 15 at the end match, and they come back in
        // NumSign order, not in the order they were chosen.
        for (int id = 1000; id < 4000; ++id)
            many += QStringLiteral("|%1").arg(id);
        QCOMPARE(ids(ListCondition::chosenOrders(many + QStringLiteral("|15|12"))), (QList<int>{12, 15}));
    }
    // This runs after the block, once every handle to the connection has gone out of scope.
    QSqlDatabase::removeDatabase(QStringLiteral("cond"));
}

// The view column is cast to ListView, with 1 for waybills, 2 for delivery notes and 0 for the
// data view. On the filter row, the state is left as it is and the caller is told to run the
// filter with the given text. On the search row, the unprinted term and a caption suffix are added
// instead. Chosen orders replace the whole condition with their ids in every print view, while the
// data view leaves everything unchanged.
void TestListLogic::printNarrowing_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("filterRow");
    QTest::addColumn<QString>("selectIds");
    QTest::addColumn<bool>("runFilter");
    QTest::addColumn<QString>("stateText");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("caption");
    const QString found = QStringLiteral("[买家ID]含[abc]");
    QTest::newRow("waybills, filter row") << 1 << true << "" << true << "快递单未打"
                                          << " and vqpo_contains(?, buy_id)" << found;
    QTest::newRow("notes, filter row") << 2 << true << "" << true << "发货单未打"
                                       << " and vqpo_contains(?, buy_id)" << found;
    QTest::newRow("waybills, search row")
        << 1 << false << "" << false << ""
        << " and vqpo_contains(?, buy_id) and kd_sign = 0" << found + "的快递单未打印的订单";
    QTest::newRow("notes, search row") << 2 << false << "" << false << ""
                                       << " and vqpo_contains(?, buy_id) and fh_sign = 0"
                                       << found + "的发货单未打印的订单";
    QTest::newRow("notes, chosen orders") << 2 << true << "|12|15" << false << ""
                                          << " and id in (?, ?)"
                                          << "您选择订单的发货单";
    QTest::newRow("waybills, chosen order, search row") << 1 << false << "|7" << false << ""
                                                        << " and id in (?)"
                                                        << "您选择订单的快递单";
    QTest::newRow("data view leaves the list") << 0 << false << "|7" << false << ""
                                               << " and vqpo_contains(?, buy_id)" << found;
}

void TestListLogic::printNarrowing()
{
    QFETCH(int, view);
    QFETCH(bool, filterRow);
    QFETCH(QString, selectIds);
    // Each case starts from a state holding one contains term and its caption; narrowForPrintView
    // edits that state in place and returns what the caller should do.
    ListState s;
    s.List_where.addContains(QStringLiteral("buy_id"), QStringLiteral("abc"));
    s.List_caption = QStringLiteral("[买家ID]含[abc]");
    s.Select_ids = selectIds;
    const PrintNarrowing n = narrowForPrintView(static_cast<ListView>(view), filterRow, s);
    QTEST(n.runFilter, "runFilter");
    QTEST(n.stateText, "stateText");
    QTEST(s.List_where.sql(), "sql");
    QTEST(s.List_caption, "caption");
    QCOMPARE(s.Select_ids, selectIds); // read, never changed
}

// The second call finds kd_sign = 0 already mentioned, so neither the term nor the caption suffix
// is added twice.
void TestListLogic::narrowingTwiceAddsOnce()
{
    ListState s;
    s.List_caption = QStringLiteral("[买家ID]含[]");
    narrowForPrintView(ListView::Waybill, false, s);
    narrowForPrintView(ListView::Waybill, false, s);
    QCOMPARE(s.List_where.sql(), QStringLiteral(" and kd_sign = 0"));
    QCOMPARE(s.List_caption, QStringLiteral("[买家ID]含[]的快递单未打印的订单"));
    // A filter state that already holds the term ("两单均未打") gets nothing more.
    ListState both;
    both.List_where.add(QStringLiteral("kd_sign = 0 and fh_sign = 0"));
    narrowForPrintView(ListView::DeliveryNote, false, both);
    // The compound term stays the only term, so the delivery-note narrowing adds no separate
    // fh_sign term.
    QCOMPARE(both.List_where.terms().size(), 1);
    QCOMPARE(viewOfTop(-405), ListView::Waybill);
    QCOMPARE(viewOfTop(-810), ListView::DeliveryNote);
    // viewOfTop maps the two top values above to the print views, and 0 maps to the data view.
    QCOMPARE(viewOfTop(0), ListView::Data);
}

// A record is the template name followed by "[Item]"-separated items. Each item's fields, split by
// "{|}", are font name, size, alignment, left, top and text. Fields that do not parse as numbers
// stay empty optionals, and an item with too few fields has empty text.
void TestListLogic::waybillRecord()
{
    const WaybillRecord r = WaybillRecord::parse(
        QStringLiteral("圆通[Item]宋体{|}10{|}0{|}100{|}200{|}张三{|}extra[Item]黑体{|}x{|}2{|}{|}50{|}100%'\"[Item]"));
    QCOMPARE(r.templateName, QStringLiteral("圆通"));
    QCOMPARE(r.items.size(), 3);
    QCOMPARE(r.items[0].fontName, QStringLiteral("宋体"));
    QCOMPARE(r.items[0].fontSize, std::optional<double>(10));
    QCOMPARE(r.items[0].alignment, std::optional<int>(0));
    QCOMPARE(r.items[0].left, std::optional<int>(100));
    QCOMPARE(r.items[0].top, std::optional<int>(200));
    QCOMPARE(r.items[0].text, QStringLiteral("张三"));
    // Fields that are not numbers leave those properties alone.
    QVERIFY(!r.items[1].fontSize);
    QVERIFY(!r.items[1].left);
    QCOMPARE(r.items[1].top, std::optional<int>(50));
    QCOMPARE(r.items[1].text, QStringLiteral("100%'\""));
    QCOMPARE(r.items[2].text, QString());
    // Parsing an empty string yields an empty template name.
    QCOMPARE(WaybillRecord::parse(QString()).templateName, QString());
    // Places near the int range are kept where the program can place them.
    const WaybillRecord far =
        WaybillRecord::parse(QStringLiteral("圆通[Item]宋体{|}10{|}0{|}2147483647{|}-2147483648{|}x"));
    // The left and top values at the int extremes are clamped to plus and minus
    // MobanItem::MaxTwips.
    QCOMPARE(far.items[0].left, std::optional<int>(MobanItem::MaxTwips));
    QCOMPARE(far.items[0].top, std::optional<int>(-MobanItem::MaxTwips));
}

// QTEST_GUILESS_MAIN runs under a QCoreApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestListLogic)
#include "tst_listlogic.moc"
