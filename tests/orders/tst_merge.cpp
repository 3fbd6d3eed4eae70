/*
 * Tests the merging and splitting of orders in the order_data table, each test on a fresh database
 * held by a TestFolder. The helpers insert rows with chosen ids and read back one order as
 * "dj_type|hb_dj_id|cf_sign|buy_goods", so every expectation is a single string. A main's dj_type
 * holds the count of its own goods lines, and its hb_dj_id holds "|" followed by the ids it
 * absorbed, newest first, so "2||3|2|0|…" reads as dj_type 2, hb_dj_id "|3|2", cf_sign 0. An
 * absorbed order has dj_type -1 and its main's id in hb_dj_id, and a split leaves every order of
 * the group with dj_type 0 and cf_sign 1. The pure line helpers are tested first, then merge,
 * untakable, split, the edit row and buyer grouping.
 */
#include "common/Recordset.h"
#include "common/VbError.h"
#include "orders/EditFields.h"
#include "orders/OrderMerge.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// Goods lines are separated by CR LF; the tests write them with "/" and convert through lines().
const QString CrLf = QStringLiteral("\r\n");

// An order with a chosen id; NumSign defaults to the id, so higher ids list first.
void order(qint64 id, const QString &goods, const QVariantMap &extra = {})
{
    // The fields below are only defaults: any key also present in extra replaces them, since
    // QVariantMap::insert of a map overwrites equal keys.
    QVariantMap row{{QStringLiteral("id"), id},
                    {QStringLiteral("my_id"), QStringLiteral("淘宝:店")},
                    {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(id)},
                    {QStringLiteral("NumSign"), double(id)},
                    {QStringLiteral("buy_goods"), goods}};
    row.insert(extra);
    OrderRows::insert(row);
}

// "dj_type|hb_dj_id|cf_sign|buy_goods" of an order, CR LF shown as "/".
QString state(qint64 id)
{
    // hb_dj_id may itself contain "|", so a result is split by position only from the known ends;
    // section(u'|', 3) gives the goods only when hb_dj_id is empty.
    QSqlQuery q = Database::query(
        QStringLiteral("select dj_type, hb_dj_id, cf_sign, buy_goods from order_data where id = ?"), {id});
    // A row that no longer exists reads as "<gone>" rather than failing, so a test can compare it
    // like any other state.
    if (!q.next())
        return QStringLiteral("<gone>");
    return QStringLiteral("%1|%2|%3|%4")
        .arg(q.value(0).toInt())
        .arg(q.value(1).toString())
        .arg(q.value(2).toInt())
        .arg(q.value(3).toString().replace(CrLf, QStringLiteral("/")));
}

// Turns every "/" into CR LF; a lone LF already in the text is left alone, which goodsLines relies
// on.
QString lines(const QString &slashed)
{
    return QString(slashed).replace(u'/', CrLf);
}

// The list filter the merges run under: only unprinted orders (kd_sign = 0) count as listed, so a
// printed order is taken as not shown by the list.
ListCondition unprinted()
{
    ListCondition c;
    c.add(QStringLiteral("kd_sign = 0"));
    return c;
}

} // namespace

// Each slot runs between init() and cleanup(), so no test sees rows another test inserted.
class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goodsLines_data();
    void goodsLines();
    void joinGoods_data();
    void joinGoods();

    void mergeKeepsListOrderOfGoods();
    void mainMergedAgainPutsNewIdsFirst();
    void absorbedMainCarriesItsOrders();
    void mainWithoutGoodsLinesIsNoMain();
    void idsAreWholeElements();
    void mainNotListedChangesNothing();
    void tickedOrderNotListedStaysAlone();
    void untakableOrdersAreNamedWithTheirReason_data();
    void untakableOrdersAreNamedWithTheirReason();
    void splitRestoresAcrossTheTable();
    void splitOfPlainOrderDoesNothing();
    void importedOrdersKeepTheirGoods();
    void editedGoodsOfAMerge_data();
    void editedGoodsOfAMerge();
    void failureHalfwayChangesNothing();

    void buyerGroups();
    void buyerGroupsNeedKeyOrAddress();

private:
    // Owns the per-test database folder; resetting it in cleanup() drops everything the test
    // wrote.
    std::unique_ptr<TestFolder> m_home;
};

// A folder that fails to open stops the test here, before any query runs against it.
void TestMerge::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
}

void TestMerge::cleanup()
{
    m_home.reset();
}

// goodsLines splits on CR LF; firstLines joins the first k of those lines with CR LF again rather
// than cutting the original text.
void TestMerge::goodsLines_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("first");
    QTest::newRow("two lines") << "a/b" << 1 << QStringList{"a", "b"} << "a";
    // Empty pieces are not lines: "/a///b/" gives a and b, and its first two lines rejoin as "a/b"
    // without the leading or doubled breaks.
    QTest::newRow("empty pieces dropped") << "/a///b/" << 2 << QStringList{"a", "b"} << "a/b";
    // A line holding only a space is still a line, so with k = 2 the first lines are "a" and " ".
    QTest::newRow("blanks count") << "a/ /b" << 2 << QStringList{"a", " ", "b"} << "a/ ";
    QTest::newRow("fewer than k") << "a" << 3 << QStringList{"a"} << "a";
    QTest::newRow("empty") << "" << 1 << QStringList{} << "";
    // Only CR LF separates lines, so "a\nb" stays one line.
    QTest::newRow("lone LF stays in its line") << "a\nb/c" << 1 << QStringList{"a\nb", "c"} << "a\nb";
}

void TestMerge::goodsLines()
{
    QFETCH(QString, goods);
    QFETCH(int, k);
    QFETCH(QStringList, lines);
    QFETCH(QString, first);
    QCOMPARE(OrderMerge::goodsLines(::lines(goods)), lines);
    QCOMPARE(OrderMerge::firstLines(::lines(goods), k), ::lines(first));
}

// In every row the expected result is the main's goods followed directly by the collected text,
// which already starts with its own line break.
void TestMerge::joinGoods_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("collected");
    QTest::addColumn<QString>("joined");
    QTest::newRow("plain") << "a1/a2"
                           << "/c1/b1"
                           << "a1/a2/c1/b1";
    QTest::newRow("main ends in a line break") << "a1/"
                                               << "/b1"
                                               << "a1//b1";
    // An empty main adds nothing, so the collected text keeps its leading break.
    QTest::newRow("empty main") << ""
                                << "/b1"
                                << "/b1";
    QTest::newRow("empty absorbed goods") << "a"
                                          << "//b"
                                          << "a//b";
}

void TestMerge::joinGoods()
{
    QFETCH(QString, main);
    QFETCH(QString, collected);
    QFETCH(QString, joined);
    // One pass, no overlap: three line breaks in a row become two.
    QCOMPARE(OrderMerge::joinGoods(lines(main), lines(collected)), lines(joined));
}

// With NumSign equal to the id, the list shows 3 before 2, and the goods are appended in that
// order whatever order the ids were passed in.
void TestMerge::mergeKeepsListOrderOfGoods()
{
    // A is ticked first, then B, then C; the list shows C, B, A.
    order(1, lines("a1/a2"));
    order(2, QStringLiteral("b1"));
    order(3, QStringLiteral("c1"));
    // r.orders lists the absorbed ids in list order, the same order hb_dj_id records them.
    const OrderMerge::Result r = OrderMerge::merge(1, {2, 3}, unprinted());
    QVERIFY(r.done);
    QCOMPARE(r.orders, (QList<qint64>{3, 2}));
    // dj_type 2 is the count of the main's own lines a1 and a2, and hb_dj_id is "|3|2".
    QCOMPARE(state(1), QStringLiteral("2||2|3|0|a1/a2/c1/b1"));
    QCOMPARE(state(2), QStringLiteral("-1|1|0|b1"));
    QCOMPARE(state(3), QStringLiteral("-1|1|0|c1"));
}

// Order 5 is already a main holding 6; merging 7 into it extends the same group instead of nesting
// a new one.
void TestMerge::mainMergedAgainPutsNewIdsFirst()
{
    order(5, lines("m/x"), {{QStringLiteral("dj_type"), 1}, {QStringLiteral("hb_dj_id"), QStringLiteral("|6")}});
    order(6, QStringLiteral("x"), {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("5")}});
    order(7, QStringLiteral("y"));
    QVERIFY(OrderMerge::merge(5, {7}, unprinted()).done);
    // dj_type stays 1 (only "m" is the main's own), the new id 7 goes before 6, and y is appended
    // after the goods already collected.
    QCOMPARE(state(5), QStringLiteral("1||7|6|0|m/x/y"));
    QCOMPARE(state(7), QStringLiteral("-1|5|0|y"));
    QCOMPARE(state(6), QStringLiteral("-1|5|0|x"));
}

// Merging a main into another order moves its whole group: the main takes the absorbed main's id
// and the ids it held, and the split then restores all three.
void TestMerge::absorbedMainCarriesItsOrders()
{
    order(20, lines("m/z"), {{QStringLiteral("dj_type"), 1}, {QStringLiteral("hb_dj_id"), QStringLiteral("|21")}});
    order(21, QStringLiteral("z"),
          {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("20")}});
    order(10, QStringLiteral("n"));
    QVERIFY(OrderMerge::merge(10, {20}, unprinted()).done);
    // hb_dj_id becomes "|20|21": the absorbed main first, then the order it held.
    QCOMPARE(state(10), QStringLiteral("1||20|21|0|n/m/z"));
    // Order 20 keeps only its own first line "m", its dj_type count; "z" stays with 21, which
    // still points at 20 until the split.
    QCOMPARE(state(20), QStringLiteral("-1|10|0|m"));
    QCOMPARE(state(21), QStringLiteral("-1|20|0|z"));

    // The split reports the restored orders in the main's recorded order reversed: 21 before 20.
    const OrderMerge::Result r = OrderMerge::split(10);
    QVERIFY(r.done);
    QCOMPARE(r.orders, (QList<qint64>{21, 20}));
    QCOMPARE(state(10), QStringLiteral("0||1|n"));
    QCOMPARE(state(20), QStringLiteral("0||1|m"));
    QCOMPARE(state(21), QStringLiteral("0||1|z"));
}

// An empty main has no own lines, so dj_type is 0 and the merge leaves a group that split cannot
// recognise as a main.
void TestMerge::mainWithoutGoodsLinesIsNoMain()
{
    order(1, QString());
    order(2, QStringLiteral("b"));
    QVERIFY(OrderMerge::merge(1, {2}, unprinted()).done);
    // The empty main plus the collected "/b" gives "/b", as joinGoods_data showed.
    QCOMPARE(state(1), QStringLiteral("0||2|0|/b"));
    // With dj_type 0 the split finds no main, and order 2 stays absorbed into 1.
    QVERIFY(!OrderMerge::split(1).done);
    QCOMPARE(state(2), QStringLiteral("-1|1|0|b"));
}

// Ids are matched as whole elements of hb_dj_id: 12 must not match 1 or 112, and 1 must not match
// 12.
void TestMerge::idsAreWholeElements()
{
    order(1, QStringLiteral("one"));
    order(12, QStringLiteral("twelve"));
    order(13, QStringLiteral("thirteen"));
    order(112, QStringLiteral("other"),
          {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("9")}});
    QVERIFY(OrderMerge::merge(12, {13}, unprinted()).done);
    // Merging into 12 leaves 1 untouched although "1" is a prefix of "12".
    QCOMPARE(state(1), QStringLiteral("0||0|one"));
    QVERIFY(OrderMerge::split(12).done);
    QCOMPARE(state(1), QStringLiteral("0||0|one"));
    QCOMPARE(state(13), QStringLiteral("0||1|thirteen"));
    QCOMPARE(state(112), QStringLiteral("-1|9|0|other"));

    // 13 was already split (cf_sign 1) and is merged again, this time into 1; 12 must stay as the
    // first split left it.
    QVERIFY(OrderMerge::merge(1, {13}, unprinted()).done);
    QCOMPARE(state(12), QStringLiteral("0||1|twelve"));
    QVERIFY(OrderMerge::split(1).done);
    QCOMPARE(state(12), QStringLiteral("0||1|twelve"));
}

// A main that the filter no longer lists makes the whole merge refuse: nothing is absorbed, not
// even the listed orders.
void TestMerge::mainNotListedChangesNothing()
{
    order(1, QStringLiteral("a"), {{QStringLiteral("kd_sign"), 1}});
    order(2, QStringLiteral("b"));
    order(3, QStringLiteral("c"));
    const OrderMerge::Result r = OrderMerge::merge(1, {2, 3}, unprinted());
    QVERIFY(!r.done);
    QCOMPARE(state(1), QStringLiteral("0||0|a"));
    QCOMPARE(state(2), QStringLiteral("0||0|b"));
    QCOMPARE(state(3), QStringLiteral("0||0|c"));
}

// A ticked order outside the filter is skipped while the rest merge; the result is done as long as
// something was absorbed.
void TestMerge::tickedOrderNotListedStaysAlone()
{
    order(1, QStringLiteral("a"));
    order(2, QStringLiteral("b"), {{QStringLiteral("kd_sign"), 1}});
    order(3, QStringLiteral("c"));
    QVERIFY(OrderMerge::merge(1, {2, 3}, unprinted()).done);
    // Only what was absorbed is named in the main's list.
    QCOMPARE(state(1), QStringLiteral("1||3|0|a/c"));
    QCOMPARE(state(2), QStringLiteral("0||0|b"));
    // Nothing the list shows to absorb: nothing changes.
    QVERIFY(!OrderMerge::merge(1, {2}, unprinted()).done);
    QCOMPARE(state(1), QStringLiteral("1||3|0|a/c"));
}

// Each row gives the ticked ids, the expected id:reason list, and one line the message must
// contain.
void TestMerge::untakableOrdersAreNamedWithTheirReason_data()
{
    QTest::addColumn<QList<qint64>>("ticked");
    QTest::addColumn<QString>("found"); // id:reason of each, in ticking order
    QTest::addColumn<QString>("says");  // a line of the box ("" none)
    // 1, 2 unprinted and listed; 3 printed (not listed under the filter); 4 absorbed into 1; 9 gone.
    QTest::newRow("all listed") << QList<qint64>{1, 2} << QString() << QString();
    QTest::newRow("the main no longer listed") << QList<qint64>{3, 1} << QStringLiteral("3:listed")
                                               << QStringLiteral("[淘宝:3]已不符合当前列表的筛选或查找条件");
    QTest::newRow("absorbed meanwhile") << QList<qint64>{1, 4} << QStringLiteral("4:absorbed")
                                        << QStringLiteral("[淘宝:4]已被合并到其他订单中");
    // A deleted id ticked twice is reported once, and, having no row to describe it, it is named
    // by its id.
    QTest::newRow("deleted meanwhile, ticked twice") << QList<qint64>{1, 9, 9} << QStringLiteral("9:deleted")
                                                      << QStringLiteral("[编号9]已被删除");
    // Reasons are listed in ticking order: 4 before 3; order 2 is listed and takes no entry.
    QTest::newRow("several") << QList<qint64>{2, 4, 3} << QStringLiteral("4:absorbed 3:listed")
                             << QStringLiteral("[淘宝:3]已不符合当前列表的筛选或查找条件");
    // 5 printed, without a mark: named by what the list shows of its buyer.
    QTest::newRow("without 订单号")
        << QList<qint64>{1, 5} << QStringLiteral("5:listed")
        << QStringLiteral("[林小满，13900000005，浙江省杭州市文三路5号]已不符合当前列表的筛选或查找条件");
}

// The ticked orders a merge of the list cannot take are named, each with why, in ticking order.
void TestMerge::untakableOrdersAreNamedWithTheirReason()
{
    QFETCH(QList<qint64>, ticked);
    QFETCH(QString, found);
    QFETCH(QString, says);
    order(1, QStringLiteral("a"));
    order(2, QStringLiteral("b"));
    order(3, QStringLiteral("c"), {{QStringLiteral("kd_sign"), 1}});
    order(4, QStringLiteral("d"), {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("1")}});
    // An empty order_sign leaves no mark to name the order by, so the message falls back to buyer
    // name, phone and the address parts.
    order(5, QStringLiteral("e"),
          {{QStringLiteral("order_sign"), QString()},
           {QStringLiteral("kd_sign"), 1},
           {QStringLiteral("buy_name"), QStringLiteral("林小满")},
           {QStringLiteral("buy_phone1"), QStringLiteral("13900000005")},
           {QStringLiteral("buy_address_sheng"), QStringLiteral("浙江省")},
           {QStringLiteral("buy_address_shi"), QStringLiteral("杭州市")},
           {QStringLiteral("buy_address"), QStringLiteral("文三路5号")}});
    const QList<OrderMerge::Untakable> refused = OrderMerge::untakable(ticked, unprinted());
    QStringList named;
    for (const OrderMerge::Untakable &u : refused) {
        // Maps each reason to the short word used in the expected column; anything other than
        // Deleted or Absorbed counts as not listed.
        const char *why = u.why == OrderMerge::Untakable::Why::Deleted    ? "deleted"
                          : u.why == OrderMerge::Untakable::Why::Absorbed ? "absorbed"
                                                                           : "listed";
        named << QString::number(u.id) + u':' + QString::fromLatin1(why);
    }
    QCOMPARE(named.join(u' '), found);
    if (says.isEmpty())
        return;
    // The message has a fixed first line, one line per refused order, and a fixed last line; each
    // is separated by CR LF.
    const QString box = OrderMerge::untakableMessage(refused);
    QVERIFY2(box.startsWith(QStringLiteral("下列选中的订单不能合并：\r\n")), qPrintable(box));
    QVERIFY2(box.split(QStringLiteral("\r\n")).contains(says), qPrintable(box));
    QVERIFY2(box.endsWith(QStringLiteral("\r\n请重新筛选，或取消这些订单的选择后再合并！")), qPrintable(box));
}

// The split is not limited by the list: it restores an absorbed order even though the unprinted
// filter no longer shows it.
void TestMerge::splitRestoresAcrossTheTable()
{
    order(1, QStringLiteral("a"));
    order(2, QStringLiteral("b"));
    // An empty ListCondition puts no filter on the merge, so both orders are taken.
    QVERIFY(OrderMerge::merge(1, {2}, {}).done);
    // The absorbed order is printed, the main is not: the unprinted list still shows the main.
    Database::execute(QStringLiteral("update order_data set kd_sign = 1 where id = 2"));
    QVERIFY(OrderMerge::split(1).done);
    QCOMPARE(state(2), QStringLiteral("0||1|b"));
}

// split refuses a plain order, an absorbed order and an id with no row, and changes none of them.
void TestMerge::splitOfPlainOrderDoesNothing()
{
    order(1, QStringLiteral("a"));
    order(2, QStringLiteral("b"), {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("1")}});
    QVERIFY(!OrderMerge::split(1).done);
    QVERIFY(!OrderMerge::split(2).done);
    QVERIFY(!OrderMerge::split(99).done);
    QCOMPARE(state(1), QStringLiteral("0||0|a"));
    QCOMPARE(state(2), QStringLiteral("-1|1|0|b"));
}

// An order the import merged sheet rows into (dj_type raised, its row reference in hb_dj_id,
// here of a sheet named "2") folds in no order; goods an import added to a main of the list are
// the main's own. After each split every goods line is in exactly one order.
void TestMerge::importedOrdersKeepTheirGoods()
{
    // A reference that does not start with "|" is taken as an import's row reference, not a list
    // of absorbed ids.
    const QString ref = QStringLiteral("/d/o.xlsx|F|2|S|A/B|L|/2/3/4");
    order(2, QStringLiteral("x"), {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("7")}});
    order(10, lines("a/b/c"), {{QStringLiteral("dj_type"), 2}, {QStringLiteral("hb_dj_id"), ref}});
    QVERIFY(OrderMerge::split(10).done);
    // Splitting the import's order only sets cf_sign: dj_type drops to 0 while the reference and
    // all three goods lines stay, and order 2, which points at 7, is not touched.
    QCOMPARE(state(10), QStringLiteral("0|%1|1|a/b/c").arg(ref));
    QCOMPARE(state(2), QStringLiteral("-1|7|0|x"));

    // Absorbed by a merge of the list, it keeps its goods and carries no reference along.
    order(11, lines("p/q"), {{QStringLiteral("dj_type"), 1}, {QStringLiteral("hb_dj_id"), ref}});
    order(20, QStringLiteral("n"));
    QVERIFY(OrderMerge::merge(20, {11}, unprinted()).done);
    // Though its dj_type is 1, order 11 is absorbed with both lines p and q, since that count does
    // not describe a merge of the list; its reference is not carried into 20's hb_dj_id.
    QCOMPARE(state(20), QStringLiteral("1||11|0|n/p/q"));
    QCOMPARE(state(11), QStringLiteral("-1|20|0|p/q"));
    QVERIFY(OrderMerge::split(20).done);
    QCOMPARE(state(20), QStringLiteral("0||1|n"));
    QCOMPARE(state(11), QStringLiteral("0||1|p/q"));
    // As the main of a merge of the list, its reference goes and its goods are its own.
    order(12, lines("r/s"), {{QStringLiteral("dj_type"), 1}, {QStringLiteral("hb_dj_id"), ref}});
    order(13, QStringLiteral("u"));
    QVERIFY(OrderMerge::merge(12, {13}, unprinted()).done);
    // The reference is replaced by "|13", and dj_type becomes 2 because r and s are now counted as
    // the main's own lines.
    QCOMPARE(state(12), QStringLiteral("2||13|0|r/s/u"));

    // A main of the list the import added a line to ("t") keeps that line.
    order(30, lines("m/k/t"), {{QStringLiteral("dj_type"), 1}, {QStringLiteral("hb_dj_id"), QStringLiteral("|31")}});
    order(31, QStringLiteral("k"), {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("30")}});
    QVERIFY(OrderMerge::split(30).done);
    QCOMPARE(state(30), QStringLiteral("0||1|m/t"));
    QCOMPARE(state(31), QStringLiteral("0||1|k"));
    QCOMPARE(state(2), QStringLiteral("-1|7|0|x"));
}

// The columns: c is order 11's goods, edited is the main's goods after the edit, own is the
// expected dj_type, and main, b and cAfter are each order's goods after the split.
void TestMerge::editedGoodsOfAMerge_data()
{
    // Main 20 ("a1/a2", ticked first) merged with 12 ("b1/b2") and 11 (c1 or as given): its goods
    // "a1/a2/b1/b2/c1". The goods as edited in the list's edit row, then the main's count of own
    // lines, and each order's goods after the split.
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<int>("own");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("cAfter");
    QTest::newRow("nothing changed") << "c1"
                                     << "a1/a2/b1/b2/c1" << 2 << "a1/a2"
                                     << "b1/b2"
                                     << "c1";
    QTest::newRow("a folded line edited") << "c1"
                                          << "a1/a2/b1/b2 x3/c1" << 2 << "a1/a2"
                                          << "b1/b2 x3"
                                          << "c1";
    QTest::newRow("lines of two folded orders edited") << "c1"
                                                       << "a1/a2/b1 x5/b2/c1 x5" << 2 << "a1/a2"
                                                       << "b1 x5/b2"
                                                       << "c1 x5";
    QTest::newRow("a folded line removed") << "c1"
                                           << "a1/a2/b1/c1" << 2 << "a1/a2"
                                           << "b1"
                                           << "c1";
    QTest::newRow("a line added at the end") << "c1"
                                             << "a1/a2/b1/b2/c1/d" << 2 << "a1/a2/d"
                                             << "b1/b2"
                                             << "c1";
    QTest::newRow("a line added among the main's own") << "c1"
                                                       << "a1/new/a2/b1/b2/c1" << 3 << "a1/new/a2"
                                                       << "b1/b2"
                                                       << "c1";
    QTest::newRow("a line of the main's own edited") << "c1"
                                                     << "a1 x2/a2/b1/b2/c1" << 2 << "a1 x2/a2"
                                                     << "b1/b2"
                                                     << "c1";
    QTest::newRow("a line of the main's own removed") << "c1"
                                                      << "a2/b1/b2/c1" << 1 << "a2"
                                                      << "b1/b2"
                                                      << "c1";
    QTest::newRow("every line of the main's own removed") << "c1"
                                                          << "b1/b2/c1" << 1 << "b1"
                                                          << "b2"
                                                          << "c1";
    QTest::newRow("folded lines alike, the second edited") << "b1"
                                                           << "a1/a2/b1/b2/b1 x2" << 2 << "a1/a2"
                                                           << "b1/b2"
                                                           << "b1 x2";
}

// The goods of a main of a merge of the list edited in the edit row: each line the edit changed
// goes to its order, so that after the split every goods line is in exactly one order.
void TestMerge::editedGoodsOfAMerge()
{
    QFETCH(QString, c);
    QFETCH(QString, edited);
    QFETCH(int, own);
    order(20, lines("a1/a2"));
    order(12, lines("b1/b2"));
    order(11, lines(c));
    QVERIFY(OrderMerge::merge(20, {12, 11}, unprinted()).done);
    QCOMPARE(state(20), QStringLiteral("2||12|11|0|a1/a2/b1/b2/") + c);
    // The goods are changed through the edit row's load and store, not written to the table
    // directly, so EditFields::store recounts the main's own lines.
    EditFields::Values v = EditFields::load(20);
    v[EditFields::Goods] = lines(edited);
    EditFields::store(20, v);
    // The stored dj_type becomes own; the ids in hb_dj_id and the goods text as edited are kept.
    QCOMPARE(state(20), QStringLiteral("%1||12|11|0|%2").arg(own).arg(edited));
    QVERIFY(OrderMerge::split(20).done);
    QVERIFY(state(20).startsWith(QStringLiteral("0||1|")));
    QTEST(state(20).section(u'|', 3), "main");
    QTEST(state(12).section(u'|', 3), "b");
    QTEST(state(11).section(u'|', 3), "cAfter");
    // Each line of the goods as edited is in exactly one order.
    QStringList all = (state(20).section(u'|', 3) + u'/' + state(12).section(u'|', 3) + u'/' + state(11).section(u'|', 3))
                          .split(u'/', Qt::SkipEmptyParts);
    // Sorting both lists compares them as multisets, so the check holds however the lines were
    // dealt out among the three orders.
    QStringList wanted = edited.split(u'/');
    all.sort();
    wanted.sort();
    QCOMPARE(all, wanted);
}

// A database error partway through must roll back every write already made, for both merge and
// split.
void TestMerge::failureHalfwayChangesNothing()
{
    order(1, lines("a1/a2"), {{QStringLiteral("dj_type"), 1}, {QStringLiteral("hb_dj_id"), QStringLiteral("|4")}});
    order(2, QStringLiteral("b"));
    order(3, QStringLiteral("c"));
    order(4, QStringLiteral("a2"),
          {{QStringLiteral("dj_type"), -1}, {QStringLiteral("hb_dj_id"), QStringLiteral("1")}});
    // The main's write fails after the absorbed orders were written.
    Database::execute(QStringLiteral("create temp trigger refuse before update on order_data when new.id = 1 "
                                     "begin select raise(abort, 'refused'); end"));
    // The trigger turns the write to order 1 into an error, which reaches the caller as a VbError.
    QVERIFY_THROWS_EXCEPTION(VbError, OrderMerge::merge(1, {2, 3}, unprinted()));
    // Orders 2 and 3 were already written as absorbed before the failure; they read as untouched,
    // so those writes were undone.
    QCOMPARE(state(2), QStringLiteral("0||0|b"));
    QCOMPARE(state(3), QStringLiteral("0||0|c"));
    // The split's restore fails after the main was written.
    Database::execute(QStringLiteral("drop trigger refuse"));
    Database::execute(QStringLiteral("create temp trigger refuse before update on order_data when new.id = 4 "
                                     "begin select raise(abort, 'refused'); end"));
    QVERIFY_THROWS_EXCEPTION(VbError, OrderMerge::split(1));
    // The main's write succeeded before the restore of 4 failed; the main still reads as it was
    // before the split.
    QCOMPARE(state(1), QStringLiteral("1||4|0|a1/a2"));
    QCOMPARE(state(4), QStringLiteral("-1|1|0|a2"));
}

// Each add() gives its order the buyer and the key "淘宝:Shop", and goods "g" plus the id so each
// order's goods show where they went.
void TestMerge::buyerGroups()
{
    auto add = [](qint64 id, const char *buyer, const QVariantMap &extra = {}) {
        QVariantMap m{{QStringLiteral("buy_id"), QString::fromUtf8(buyer)},
                      {QStringLiteral("my_id"), QStringLiteral("淘宝:Shop")}};
        m.insert(extra);
        order(id, QStringLiteral("g%1").arg(id), m);
    };
    const QVariantMap other{{QStringLiteral("my_id"), QStringLiteral("淘宝:别人")}};
    add(1, "ann");
    add(2, "bob");
    add(3, "ann");
    add(4, "xann"); // holds "ann" but is another buyer
    add(5, "");
    add(6, "");
    add(7, "bob", {{QStringLiteral("kd_sign"), 1}}); // printed
    add(8, "bob", {{QStringLiteral("cf_sign"), 1}}); // split before
    add(9, "Ann");                                   // another buyer by letter case
    add(10, "bob", other);
    add(11, "bob",
        {{QStringLiteral("my_id"), QStringLiteral("淘宝:别人")},
         {QStringLiteral("buy_address"), QStringLiteral("世纪大道1号")}});
    add(12, "ann", {{QStringLiteral("my_id"), QStringLiteral("淘宝:shop")}}); // another key by letter case

    // Two groups are merged: bob (11 shares the address, 2 shares the key) and ann (3 and 1).
    // Grouping matches buyer and key exactly, letter case included, and skips printed orders,
    // already split orders and those without a buyer.
    QCOMPARE(OrderMerge::mergeBuyerGroups(QStringLiteral("淘宝:Shop"), QStringLiteral("世纪大道1号")), 2);
    // bob: 11 (the same address), 2; ann: 3, 1. Each merged into its newest order.
    QCOMPARE(state(11), QStringLiteral("1||2|0|g11/g2"));
    QCOMPARE(state(2), QStringLiteral("-1|11|0|g2"));
    QCOMPARE(state(3), QStringLiteral("1||1|0|g3/g1"));
    QCOMPARE(state(1), QStringLiteral("-1|3|0|g1"));
    // None of these joined a group: "0||" at the start means dj_type 0 and an empty hb_dj_id.
    for (qint64 id : {4, 5, 6, 7, 8, 9, 10, 12})
        QCOMPARE(state(id).left(3), QStringLiteral("0||"));
}

// With both the key and the address empty no order qualifies, even though both orders share a
// buyer.
void TestMerge::buyerGroupsNeedKeyOrAddress()
{
    order(1, QStringLiteral("a"),
          {{QStringLiteral("buy_id"), QStringLiteral("ann")}, {QStringLiteral("my_id"), QString()}});
    order(2, QStringLiteral("b"),
          {{QStringLiteral("buy_id"), QStringLiteral("ann")}, {QStringLiteral("my_id"), QString()}});
    // Zero groups are merged, and order 2 is not absorbed.
    QCOMPARE(OrderMerge::mergeBuyerGroups(QString(), QString()), 0);
    QCOMPARE(state(2), QStringLiteral("0||0|b"));
    // An order with an address of its own is merged by the address alone.
    Database::execute(QStringLiteral("update order_data set buy_address = 'x'"));
    // Once both orders have address "x", one group is formed and 1 is merged into 2, the newer
    // order.
    QCOMPARE(OrderMerge::mergeBuyerGroups(QString(), QStringLiteral("x")), 1);
    QCOMPARE(state(2), QStringLiteral("1||1|0|b/a"));
}

// Runs the tests without a GUI application, since they only touch the database.
QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
