// The storing half of the import against a real database: new orders, merges of one receiver,
// continuation rows, repeats of stored orders, address splits, cut fields, and rows that fail.
#include "capture/AreaTable.h"
#include "common/Recordset.h"
#include "import/ImportReport.h"
#include "import/OrderImporter.h"
#include "support/TestFolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using Outcome = OrderImporter::Outcome;
using Record = OrderImporter::Record;
// Registering both types lets QTest::addColumn and QFETCH carry outcomes, singly and as lists, in
// the data tables below.
Q_DECLARE_METATYPE(OrderImporter::Outcome)
Q_DECLARE_METATYPE(QList<OrderImporter::Outcome>)

namespace {

// Every run's options give the importer this prefix, and the row reference stored in hb_dj_id is
// the prefix followed by "/" and each sheet row number the order took. Rows 2, 4 and 5 give Prefix
// + "/2/4/5".
const QString Prefix = QStringLiteral("/data/订单.xlsx|F|Sheet1|S|Q/R|L|");

// Builds a Record from code/value pairs. A later pair with the same code overwrites an earlier
// one, and codes that are not named stay absent.
Record rec(std::initializer_list<std::pair<int, QString>> fields)
{
    Record r;
    for (const auto &[code, value] : fields)
        r[code] = value;
    return r;
}

// A row with its address in parts (stored as it is, so that a later row can match it).
Record inParts(const QString &sign, const QString &name, const QString &street, const QString &goods)
{
    // The phone is the same for every call, so two calls with the same name and street describe
    // one receiver. The codes map to columns as the tests read them back: 1 order_sign, 2 buy_id,
    // 3 buy_name, 4 buy_phone1, 8–10 the three address parts, 11 buy_address, 12 buy_goods and 14
    // delivery.
    return rec({{1, sign},
                {2, QStringLiteral("买家") + sign},
                {3, name},
                {4, QStringLiteral("13800000000")},
                {8, QStringLiteral("浙江省")},
                {9, QStringLiteral("杭州市")},
                {10, QStringLiteral("西湖区")},
                {11, street},
                {12, goods},
                {14, QStringLiteral("圆通")}});
}

// The column name is spliced into the SQL text, so only fixed column names are passed. The id is
// bound. A NULL or missing row reads as an empty string.
QString column(qint64 id, const QString &name)
{
    return Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(name), {id}).toString();
}

// Counts every order in the table, including orders inserted directly by a test, not only those
// the importer stored.
qint64 count()
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toLongLong();
}

// Relies on ids growing with each insert, so right after a store this is the order just written.
// On an empty table max(id) is NULL and reads as 0.
qint64 lastId()
{
    return Database::scalar(QStringLiteral("SELECT max(id) FROM order_data")).toLongLong();
}

// Every column of every order with an id up to `upTo`, one line per order.
QStringList rowsUpTo(qint64 upTo)
{
    // Used as a before/after snapshot. Any column that changes in any of these orders makes the
    // joined lines differ.
    QStringList out;
    QSqlQuery q = Database::query(QStringLiteral("SELECT * FROM order_data WHERE id <= ? ORDER BY id"), {upTo});
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << q.value(c).toString();
        out << values.join(u'|');
    }
    return out;
}

} // namespace

// Each test function, and each data row, gets a fresh TestFolder through init(), so it starts from
// an empty order_data table.
class TestOrderImporter : public QObject
{
    Q_OBJECT
private slots:
    // Opens a new TestFolder, which the queries below use as their database, and reloads the
    // shipped area table that splits one-column addresses into province, city and county.
    void init();
    // Dropping the folder discards the database of the finished test, so orders never leak into
    // the next test.
    void cleanup();
    void newMergedAndContinued();
    void continuationNeedsAnOrderOfThisRun();
    void splitWhenNoParts();
    void cutsAndQuotes();
    void repeats_data();
    void repeats();
    void whatTakingDoes_data();
    void whatTakingDoes();
    void mergeOnlyAdds_data();
    void mergeOnlyAdds();
    void oneReceiverOneParcel();
    void courierFromPlan();
    void messagesAndGoods_data();
    void messagesAndGoods();
    void noMergeWhenUnticked();
    void failingRowLeavesNothing();
    void abandonedRunStoresNothing();
    void questionListsTenRowsThenHowManyMore();

private:
    // The shared settings are: a fixed sender, "；" between goods lines, the Prefix row reference
    // and the member area table. The importer keeps a pointer to m_areas, so it must not outlive
    // this object.
    OrderImporter::Options options() const;
    // A first import of these rows ("printed" among them: its orders are printed after it).
    void importFirst(QStringList first);
    // Held through a pointer so that init() and cleanup() can create and drop it for each test.
    std::unique_ptr<TestFolder> m_home;
    AreaTable m_areas;
};

// Runs before every test function and before each data row, so the area table is always freshly
// loaded.
void TestOrderImporter::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_areas.loadText(AreaTable::shippedText());
}

void TestOrderImporter::cleanup()
{
    m_home.reset();
}

OrderImporter::Options TestOrderImporter::options() const
{
    // Tests copy this default and then change single fields, such as courier, mergeSameReceiver or
    // areas.
    OrderImporter::Options o;
    o.sender = QStringLiteral("淘宝:小店");
    o.goodsJoin = QStringLiteral("；");
    o.rowRefPrefix = Prefix;
    o.areas = &m_areas;
    return o;
}

void TestOrderImporter::newMergedAndContinued()
{
    // begin() opens the run before the first store, and commit() ends it. The assertions on the
    // database come after commit.
    OrderImporter im(options());
    im.begin();
    QCOMPARE(im.store(2, inParts("A2", QStringLiteral("张三"), QStringLiteral("文三路1号"), QStringLiteral("T恤"))),
             Outcome::New);
    // The order is already readable inside the run, because the store and this query go through
    // the same database.
    const qint64 first = lastId();
    QCOMPARE(im.store(3, inParts("A3", QStringLiteral("李四"), QStringLiteral("文二路2号"), QStringLiteral("帽子"))),
             Outcome::New);
    const qint64 second = lastId();
    // Same receiver as row 2: merged into that order.
    QCOMPARE(im.store(4, inParts("A4", QStringLiteral("张三"), QStringLiteral("文三路1号"), QStringLiteral("裤子"))),
             Outcome::Merged);
    // No address but goods (and an order number of its own, below merged cells): continues the
    // order the row above went to (row 4's target), not the order stored last.
    QCOMPARE(im.store(5, rec({{1, QStringLiteral("A4b")}, {12, QStringLiteral("袜子")}, {13, QStringLiteral("快发")}})),
             Outcome::Continued);
    // Nothing of an address or goods: skipped, not counted.
    QCOMPARE(im.store(6, rec({{3, QStringLiteral("王五")}})), Outcome::Skipped);
    // The counters are read after commit. stored() counts new orders only, and merged() counts
    // both the merge of row 4 and the continuation of row 5, giving 2.
    im.commit();
    QCOMPARE(im.stored(), 2);
    QCOMPARE(im.merged(), 2);
    QCOMPARE(im.lost(), 0);
    // Row 6 was skipped and rows 4 and 5 went into the first order, so only two orders exist.
    QCOMPARE(count(), 2);

    // Marks join with "/" in row order, including row 5's own number. buy_id joins only the rows
    // that had one, because row 5 has no buyer field.
    QCOMPARE(column(first, "order_sign"), QStringLiteral("A2/A4/A4b"));
    QCOMPARE(column(first, "buy_id"), QStringLiteral("买家A2/买家A4"));
    QCOMPARE(column(first, "buy_goods"), QStringLiteral("T恤；裤子；袜子"));
    QCOMPARE(column(first, "buy_ly"), QStringLiteral("快发"));
    // The test expects 2 for an order that took one merged row and one continued row, and 0 for
    // the order that took none.
    QCOMPARE(column(first, "dj_type"), QStringLiteral("2"));
    // A continuation row is listed in its order's row reference.
    QCOMPARE(column(first, "hb_dj_id"), Prefix + QStringLiteral("/2/4/5"));
    QCOMPARE(column(first, "my_id"), QStringLiteral("淘宝:小店"));
    QCOMPARE(column(first, "delivery"), QStringLiteral("圆通"));
    // buy_end is the three address parts joined by single spaces.
    QCOMPARE(column(first, "buy_end"), QStringLiteral("浙江省 杭州市 西湖区"));
    QCOMPARE(column(first, "buy_njpm"), QString());
    QCOMPARE(column(first, "kd_sign"), QStringLiteral("0"));

    QCOMPARE(column(second, "buy_goods"), QStringLiteral("帽子"));
    QCOMPARE(column(second, "buy_ly"), QString());
    QCOMPARE(column(second, "dj_type"), QStringLiteral("0"));
    QCOMPARE(column(second, "order_sign"), QStringLiteral("A3"));
    QCOMPARE(column(second, "hb_dj_id"), Prefix + QStringLiteral("/3"));
}

// The order stored before the run is the last order, yet a goods-only row must not continue it.
void TestOrderImporter::continuationNeedsAnOrderOfThisRun()
{
    TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("buy_name"), QStringLiteral("别的来源")},
                                                         {QStringLiteral("buy_goods"), QStringLiteral("原有商品")}});
    const qint64 other = lastId();
    OrderImporter im(options());
    im.begin();
    // No order of this run exists yet, so the goods row has nowhere to go: it is counted as lost
    // and stores nothing.
    QCOMPARE(im.store(2, rec({{12, QStringLiteral("袜子")}})), Outcome::Lost);
    QCOMPARE(im.store(3, inParts("A3", QStringLiteral("李四"), QStringLiteral("文二路2号"), QStringLiteral("帽子"))),
             Outcome::New);
    // Now row 3's order exists, so this goods row continues it.
    QCOMPARE(im.store(4, rec({{12, QStringLiteral("袜子")}})), Outcome::Continued);
    im.commit();
    QCOMPARE(im.lost(), 1);
    // The earlier order keeps its goods and its dj_type of 0.
    QCOMPARE(column(other, "buy_goods"), QStringLiteral("原有商品"));
    QCOMPARE(column(other, "dj_type"), QStringLiteral("0"));
    QCOMPARE(column(lastId(), "buy_goods"), QStringLiteral("帽子；袜子"));
}

void TestOrderImporter::splitWhenNoParts()
{
    OrderImporter im(options());
    im.begin();
    // No address parts are given, only a whole address in code 11, so the area table is used to
    // split it.
    const Record whole = rec({{3, QStringLiteral("张三")}, {11, QStringLiteral("浙江省 杭州市西湖区文三路100号")}});
    QCOMPARE(im.store(2, whole), Outcome::New);
    const qint64 id = lastId();
    // "浙江省 杭州市西湖区文三路100号" becomes 浙江省 / 杭州市 / 西湖区, leaving 文三路100号 as the street. The blank is
    // gone.
    QCOMPARE(column(id, "buy_address_sheng"), QStringLiteral("浙江省"));
    QCOMPARE(column(id, "buy_address_shi"), QStringLiteral("杭州市"));
    QCOMPARE(column(id, "buy_address_xian"), QStringLiteral("西湖区"));
    QCOMPARE(column(id, "buy_address"), QStringLiteral("文三路100号"));
    QCOMPARE(column(id, "buy_end"), QStringLiteral("浙江省 杭州市 西湖区"));
    // The same receiver again matches the order as stored, split.
    Record again = whole;
    again[12] = QStringLiteral("袜子");
    // The same name and whole address are compared against the split, stored form and still find
    // the order.
    QCOMPARE(im.store(3, again), Outcome::Merged);
    // The unchanged last id shows that no new order was written.
    QCOMPARE(lastId(), id);
    QCOMPARE(column(id, "buy_goods"), QStringLiteral("袜子"));
    QCOMPARE(column(id, "buy_address"), QStringLiteral("文三路100号"));
    // An address the table does not know keeps empty parts and loses its blanks.
    QCOMPARE(im.store(4, rec({{11, QStringLiteral("Some Street 5")}, {15, QStringLiteral("本地")}})), Outcome::New);
    // Code 15 supplies buy_end directly, and the unknown address keeps its text minus the blanks.
    QCOMPARE(column(lastId(), "buy_address"), QStringLiteral("SomeStreet5"));
    QCOMPARE(column(lastId(), "buy_address_sheng"), QString());
    QCOMPARE(column(lastId(), "buy_end"), QStringLiteral("本地"));
    // Without an area table the address only loses its blanks.
    OrderImporter::Options o = options();
    o.areas = nullptr;
    OrderImporter bare(o);
    // im is committed before bare begins, so the two runs do not overlap.
    im.commit();
    bare.begin();
    QCOMPARE(bare.store(5, rec({{11, QStringLiteral("浙江省 杭州市")}})), Outcome::New);
    bare.commit();
    QCOMPARE(column(lastId(), "buy_address"), QStringLiteral("浙江省杭州市"));
    // With no area table the parts stay empty, and buy_end becomes their join: two spaces between
    // three empty strings.
    QCOMPARE(column(lastId(), "buy_end"), QStringLiteral("  "));
}

void TestOrderImporter::cutsAndQuotes()
{
    OrderImporter im(options());
    im.begin();
    // These values exceed their columns. The expected cuts are 100 for order_sign, 100 for
    // buy_name, 100 for buy_phone1, 20 for wuliu_code and 255 for buy_address.
    const QString longSign = QString(150, u'1');
    const QString longAddress = QString(300, u'路');
    QCOMPARE(im.store(2, rec({{1, longSign},
                              {3, QStringLiteral("O'Neil") + QString(120, u'x')},
                              {4, QString(101, u'8')},
                              {7, QStringLiteral("YT1234567890123456789012345")},
                              {8, QStringLiteral("省'")},
                              {11, longAddress},
                              {12, QStringLiteral("  书  ")}})),
             Outcome::New);
    im.commit();
    const qint64 id = lastId();
    QCOMPARE(column(id, "order_sign"), QString(100, u'1'));
    // The ASCII apostrophe is stored as ‘, and the name is cut to 100 characters: 6 for O‘Neil and
    // 94 x.
    QCOMPARE(column(id, "buy_name"), QStringLiteral("O‘Neil") + QString(94, u'x'));
    QCOMPARE(column(id, "buy_phone1").size(), 100);
    // Cut to the first 20 characters: YT followed by 18 digits.
    QCOMPARE(column(id, "wuliu_code"), QStringLiteral("YT123456789012345678"));
    QCOMPARE(column(id, "buy_address_sheng"), QStringLiteral("省‘"));
    QCOMPARE(column(id, "buy_address"), QString(255, u'路'));
    // Goods lose their leading and trailing blanks.
    QCOMPARE(column(id, "buy_goods"), QStringLiteral("书"));
}

void TestOrderImporter::repeats_data()
{
    // Orders stored before, each in 浙江省 杭州市 西湖区: "seller|mark|buyer field|name|phone|street|
    // goods|dj_type|row reference" (a reference: imported by an earlier version). Rows imported by
    // a first run, then the rows judged, from row 2: "序号|buyer field|name|phone|street|goods"; a
    // row without a street is a goods row ("printed" after the first rows: their orders are then
    // printed). Near matches are taken or left out; new rows of a stored
    // receiver merge into its order.
    QTest::addColumn<QStringList>("stored");
    // Orders inserted before any run, in the format storeOrders() reads.
    QTest::addColumn<QStringList>("first");
    // Rows imported by a first run through importFirst(). "printed" in this list marks the run's
    // orders as printed afterwards.
    QTest::addColumn<QStringList>("rows");
    // The rows judged by the second run, numbered from row 2.
    QTest::addColumn<bool>("take");
    // Whether the seller answers yes to the near matches.
    QTest::addColumn<QList<Outcome>>("outcomes");
    using L = QList<Outcome>;
    // Repeat rows store nothing. Near rows are left out unless taken.
    const auto R = Outcome::Repeat;
    const auto N = Outcome::Near;
    // An order stored with a row reference from another file, as an earlier version wrote it; the
    // reference's own "|" pieces follow the dj_type field.
    const QString zhang = QStringLiteral("淘宝:小店|A1||张三|138|文三路1号|T恤|0|/old/昨天.xlsx|F|Sheet1|S|Q/R|L|/7");
    // A typed order has an empty row reference. Its mark, 3001, is what a sheet's 序号 would match.
    const QString typed = QStringLiteral("淘宝:小店|3001||丁瑞|139|文一路3号|红色伞|0|");
    // One full row: 序号 A1, no buyer field, 张三, phone 138, 文三路1号, goods T恤.
    const QStringList zhangRows{"A1||张三|138|文三路1号|T恤"};

    // Known by the cells it was imported with, or with a cell more or fewer.
    QTest::newRow("the same row, another place") << QStringList{} << QStringList{"B1||李四|137|文二路2号|书", zhangRows[0]}
                                                 << zhangRows << false << L{R};
    // The first run read no 序号 and this run reads A1; the row is still known as the same row.
    QTest::newRow("the same row with its 序号 read this time")
        << QStringList{} << QStringList{"||张三|138|文三路1号|T恤"} << zhangRows << false << L{R};
    // One side lacks the phone and the other has a buyer field and no goods, yet one differing
    // cell on each side still counts as the same row.
    QTest::newRow("a cell more, a cell fewer") << QStringList{} << QStringList{"A1||张三||文三路1号|T恤"}
                                               << QStringList{"A1|X9|张三|138|文三路1号|"} << false << L{R};
    // Each imported row accounts for one repeat, so the third equal row is only near.
    QTest::newRow("two equal rows imported, three now")
        << QStringList{} << QStringList{"||冯一|131|文三路11号|货1", "||冯一|131|文三路11号|货1"}
        << QStringList{"||冯一|131|文三路11号|货1", "||冯一|131|文三路11号|货1", "||冯一|131|文三路11号|货1"} << false
        << L{R, R, N};
    // Known by its 序号 when the order holds the row: typed, captured or imported by an earlier version.
    QTest::newRow("a typed order, its mark as 序号") << QStringList{typed} << QStringList{}
                                                     << QStringList{"3001||丁瑞|139|文一路3号|红色伞"} << false << L{R};
    // A blank inside the name does not keep the row from matching the typed order.
    QTest::newRow("a typed order, its mark as 序号, the name typed with a blank")
        << QStringList{typed} << QStringList{} << QStringList{"3001||丁 瑞|139|文一路3号|红色伞"} << false << L{R};
    // The mark A1/A2 was joined by a merge. Row A2 matches one part of it, and its goods are one
    // line of the order's goods.
    QTest::newRow("a mark a merge joined") << QStringList{"淘宝:小店|A1/A2||张三|138|文三路1号|T恤；袜子 2|1|"}
                                           << QStringList{} << QStringList{"A2||张三|138|文三路1号|袜子 2"} << false
                                           << L{R};
    // Matched by the cells the earlier version's reference points at, since neither side has a
    // number to compare.
    QTest::newRow("an earlier version's order, no number")
        << QStringList{zhang} << QStringList{} << QStringList{"||张三|138|文三路1号|T恤"} << false << L{R};
    // The order's mark and goods hold A1, A9 and both goods lines, so the first three rows are
    // repeats. A5 is a new order, and the goods row under it continues A5's order, not the stored
    // one.
    QTest::newRow("an earlier version's order, goods rows under it")
        << QStringList{"淘宝:小店|A1/A9||张三|138|文三路1号|T恤；袜子；帽子|0|" + Prefix + "/2"} << QStringList{}
        << QStringList{"A1||张三|138|文三路1号|T恤", "|||||袜子", "A9|||||帽子", "A5||李四|137|文二路2号|书", "|||||笔"}
        << false << L{R, R, R, Outcome::New, Outcome::Continued};
    // Resembles a stored order: the seller decides.
    QTest::newRow("the 序号 of a stored order, another buyer (a serial again)")
        << QStringList{"淘宝:小店|1||李四|137|文三路1号|帽子|0|"} << QStringList{} << QStringList{"1||张三|138|文三路1号|T恤"}
        << false << L{N};
    // Taken, the row becomes an order of its own, because the stored order with its serial belongs
    // to another receiver.
    QTest::newRow("the same, taken") << QStringList{"淘宝:小店|1||李四|137|文三路1号|帽子|0|"} << QStringList{}
                                     << QStringList{"1||张三|138|文三路1号|T恤"} << true << L{Outcome::New};
    // Same number and receiver but different goods: near, not a repeat.
    QTest::newRow("a typed order, its 序号, the goods corrected")
        << QStringList{typed} << QStringList{} << QStringList{"3001||丁瑞|139|文一路3号|蓝色伞"} << false << L{N};
    // Only the phone differs from the imported row, and that is enough to make it near rather than
    // a repeat.
    QTest::newRow("an imported row, its phone corrected") << QStringList{} << zhangRows
                                                          << QStringList{"A1||张三|139|文三路1号|T恤"} << false << L{N};
    // Taking it merges it into the stored order of the same name and address.
    QTest::newRow("the same, taken: merged into the order of its receiver")
        << QStringList{} << zhangRows << QStringList{"A1||张三|139|文三路1号|T恤"} << true << L{Outcome::Merged};
    // Goods that are only a prefix of a stored goods line are not a repeat.
    QTest::newRow("goods a part of the stored goods") << QStringList{"淘宝:小店|A1||张三|138|文三路1号|耳机 1 99|0|"}
                                                      << QStringList{} << QStringList{"A1||张三|138|文三路1号|耳机"}
                                                      << false << L{N};
    // Without a 序号, the shared buyer field and phone make it resemble the order, but the other
    // goods keep it from being a repeat.
    QTest::newRow("no 序号, a stored order's phone") << QStringList{"淘宝:小店||xiaoyu88|张三|138|文三路1号|T恤|0|"}
                                                     << QStringList{} << QStringList{"|xiaoyu88|张三|138|文三路1号|帽子"}
                                                     << false << L{N};
    // The same name, blank aside, at the same address with another phone also resembles the order.
    QTest::newRow("no 序号, the name at the same address, another phone")
        << QStringList{"淘宝:小店|||张 三|138|文三路1号|T恤|0|"} << QStringList{}
        << QStringList{"||张三|136|文三路1号|帽子"} << false << L{N};
    // The goods row under a repeat has goods that the order lacks, so it is asked about as near.
    QTest::newRow("a goods row added under a repeat") << QStringList{} << zhangRows
                                                      << QStringList{zhangRows[0], "|||||围巾"} << false << L{R, N};
    // Taken, it continues the order that the repeat row belongs to.
    QTest::newRow("the same, taken: into that order")
        << QStringList{} << zhangRows << QStringList{zhangRows[0], "|||||围巾"} << true << L{R, Outcome::Continued};
    // A printed order cannot take more goods, so the taken goods row is lost.
    QTest::newRow("the same, taken, the order printed: it takes nothing")
        << QStringList{} << QStringList{zhangRows[0], "printed"} << QStringList{zhangRows[0], "|||||围巾"} << true
        << L{R, Outcome::Lost};
    // New.
    QTest::newRow("a new 序号 is new, whatever else the row shares")
        << QStringList{typed} << QStringList{} << QStringList{"3002||丁瑞|139|文一路3号|红色伞"} << false
        << L{Outcome::Merged};
    // A12 merely contains A1 as text. The row is not a repeat and merges into the same receiver's
    // order.
    QTest::newRow("a mark that only holds a stored one") << QStringList{"淘宝:小店|A12||张三|138|文三路1号|T恤|0|"}
                                                         << QStringList{} << zhangRows << false << L{Outcome::Merged};
    // A mark repeated inside one run does not make the second row a repeat; it merges as the same
    // receiver.
    QTest::newRow("rows of one sheet sharing a mark still merge")
        << QStringList{} << QStringList{} << QStringList{"B1||张三|138|文三路1号|T恤", "B1||张三|138|文三路1号|袜子"}
        << false << L{Outcome::New, Outcome::Merged};
}

namespace {

// Orders stored before: "seller|mark|buyer field|name|phone|street|goods|dj_type|row reference",
// in 浙江省 杭州市 西湖区 (goods lines joined by "⏎").
void storeOrders(const QStringList &stored)
{
    // Each line becomes one order in 浙江省 杭州市 西湖区. Only seller, mark, buyer field, name, phone,
    // street, goods, dj_type and row reference come from the line.
    for (const QString &s : stored) {
        // A row reference contains "|" itself, so every field from index 8 on is joined back into
        // one value.
        const QStringList v = s.split(u'|');
        // Goods lines are written with "\r\n" between them, the form in which the tests expect
        // stored goods.
        TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("my_id"), v[0]},
                                                             {QStringLiteral("order_sign"), v[1]},
                                                             {QStringLiteral("buy_id"), v[2]},
                                                             {QStringLiteral("buy_name"), v[3]},
                                                             {QStringLiteral("buy_phone1"), v[4]},
                                                             {QStringLiteral("buy_address_sheng"), "浙江省"},
                                                             {QStringLiteral("buy_address_shi"), "杭州市"},
                                                             {QStringLiteral("buy_address_xian"), "西湖区"},
                                                             {QStringLiteral("buy_address"), v[5]},
                                                             {QStringLiteral("buy_goods"),
                                                              QString(v[6]).replace(u'⏎', QStringLiteral("\r\n"))},
                                                             {QStringLiteral("dj_type"), v[7].toInt()},
                                                             {QStringLiteral("hb_dj_id"), v.mid(8).join(u'|')}});
    }
}

// Sheet rows "序号|buyer field|name|phone|street|goods"; a row without a street is a goods row.
QVector<Record> records(const QStringList &lines)
{
    // Each line becomes the Record a sheet row would give, with the fields in the order the data
    // tables use.
    QVector<Record> out;
    for (const QString &line : lines) {
        const QStringList r = line.split(u'|');
        // A row without a street holds only its goods under code 12. A full row gets the fixed
        // phone, the three address parts and the courier from inParts().
        Record f = r[4].isEmpty() ? rec({{12, r[5]}}) : inParts(r[0], r[2], r[4], r[5]);
        // The 序号 and buyer field are set even when empty, so "||张三|..." clears the sign and buyer
        // field that inParts() made up.
        f[1] = r[0];
        f[2] = r[1];
        // Only full rows take a phone. An empty phone cell clears the fixed one, which is how a
        // row "with a cell fewer" is built.
        if (!r[4].isEmpty())
            f[4] = r[3];
        out << f;
    }
    return out;
}

} // namespace

// Takes the list by value so that removing "printed" leaves the caller's list intact.
void TestOrderImporter::importFirst(QStringList first)
{
    // Stored by an earlier version: no table of imported rows; the run makes it.
    Database::execute(QStringLiteral("DROP TABLE import_rows"));
    // "printed" is a marker, not a row, so it is removed before the rows are parsed.
    const bool printed = first.removeAll(QStringLiteral("printed")) > 0;
    if (!first.isEmpty()) {
        OrderImporter im(options());
        const QVector<Record> f = records(first);
        // Rows are classified before the run begins, and their numbering starts at sheet row 2, as
        // in the second run.
        im.classify(2, f);
        im.begin();
        for (qsizetype i = 0; i < f.size(); ++i)
            QVERIFY(im.store(int(i) + 2, f[i]) != Outcome::Lost);
        im.commit();
        // Marks every order as printed, including orders inserted by storeOrders() before the
        // first run.
        if (printed)
            Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1"));
    }
}

void TestOrderImporter::repeats()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, first);
    QFETCH(QStringList, rows);
    QFETCH(bool, take);
    QFETCH(QList<Outcome>, outcomes);
    storeOrders(stored);
    // Read before importFirst() runs. That helper works on its own copy, so this list still holds
    // the marker.
    const bool printed = first.contains(QStringLiteral("printed"));
    importFirst(first);
    if (QTest::currentTestFailed())
        return;
    // 0 when the table is empty, so the snapshot below is empty too.
    const qint64 before = count() == 0 ? 0 : lastId();
    const QStringList storedRows = rowsUpTo(before);

    OrderImporter im(options());
    const QVector<Record> f = records(rows);
    // classify() judges every row against the stored orders before anything is stored, which fills
    // nearMatches().
    im.classify(2, f);
    // Only when the rows are not taken must every near match end as a Near outcome. When they are
    // taken, the near rows become New, Merged, Continued or Lost.
    if (!take)
        QCOMPARE(im.nearMatches().size(), outcomes.count(Outcome::Near));
    // Each names whether the order it resembles is printed (here all are, or none).
    for (const OrderImporter::NearMatch &m : im.nearMatches())
        QCOMPARE(m.printed, printed);
    // Must come before begin() and the stores, because the stores decide by this answer.
    im.takeNearMatches(take);
    im.begin();
    QList<Outcome> got;
    for (qsizetype i = 0; i < f.size(); ++i)
        got << im.store(int(i) + 2, f[i]);
    im.commit();
    QCOMPARE(got, outcomes);
    QCOMPARE(im.repeats(), int(outcomes.count(Outcome::Repeat)));
    QCOMPARE(im.nearRowsLeftOut().size(), outcomes.count(Outcome::Near));
    // Every near match is either taken or left out, never both and never neither.
    QCOMPARE(im.nearTaken() + im.nearRowsLeftOut().size(), im.nearMatches().size());
    // Orders stored before the run are as they were, unless a new row merged into one.
    if (!outcomes.contains(Outcome::Merged) && !outcomes.contains(Outcome::Continued))
        QCOMPARE(rowsUpTo(before), storedRows);
}

void TestOrderImporter::whatTakingDoes_data()
{
    // As repeats(): the orders stored, the rows a first run imported, the rows judged now. The
    // question's lines for the near rows, then, taken, the result line's end and the goods of
    // the order of id `order` after it.
    QTest::addColumn<QStringList>("stored");
    // The arguments mean the same as in repeats_data().
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("rows");
    // The question's lines for the near rows, without its header.
    QTest::addColumn<QStringList>("asked");
    // The end of the result line that follows "合并订单N个".
    QTest::addColumn<QString>("said");
    // The order id whose goods are checked: 1 is the first order stored, and 2 is the second.
    QTest::addColumn<qint64>("order");
    QTest::addColumn<QString>("goods");
    // A typed order whose goods hold two lines, written with ⏎ here and stored with "\r\n".
    const QString typed = QStringLiteral("淘宝:小店|3003||丁乐|139|体育西路7号|红色伞⏎雨衣|0|");
    const QString other = QStringLiteral("淘宝:小店|3004||丁欢|139|体育西路9号|伞|0|");
    // A row imported by the first run. With "printed" after it in the list, its order is printed.
    const QString wang = QStringLiteral("||壬一|13900002301|文三路231号|耳机");

    // The two lines of 3003 are repeats. 丁新 at another street resembles 3004 and, taken, becomes a
    // new order, so order 1's goods are unchanged.
    QTest::newRow("a typed order's two lines, read again under its number, beside a real near match")
        << QStringList{typed, other} << QStringList{}
        << QStringList{"3003||丁乐|139|体育西路7号|红色伞", "|||||雨衣", "3004||丁新|13500003014|体育西路11号|绿色伞"}
        << QStringList{"第4行 丁新：像订单[3004]，未打印；点“是”将作为新订单导入"}
        << QStringLiteral("，重复订单2个，相似订单1个（已作为新订单导入）。  ") << qint64(1)
        << QStringLiteral("红色伞\r\n雨衣");
    // 雨伞 is not among the order's lines, so it is asked as a goods row. Taken, it is added with
    // "；" after the existing lines.
    QTest::newRow("a line the order lacks is still asked, and said where it goes")
        << QStringList{typed} << QStringList{} << QStringList{"3003||丁乐|139|体育西路7号|红色伞", "|||||雨伞"}
        << QStringList{"第3行 丁乐（商品行）：像订单[3003]，未打印；点“是”将并入这个订单"}
        << QStringLiteral("，重复订单1个，相似订单1个（已并入订单：第3行）。  ") << qint64(1)
        << QStringLiteral("红色伞\r\n雨衣；雨伞");
    // The order holds 雨衣 once, so only the sheet's second 雨衣 is near.
    QTest::newRow("a line twice in the sheet, once in the order")
        << QStringList{typed} << QStringList{} << QStringList{"3003||丁乐|139|体育西路7号|红色伞", "|||||雨衣", "|||||雨衣"}
        << QStringList{"第4行 丁乐（商品行）：像订单[3003]，未打印；点“是”将并入这个订单"}
        << QStringLiteral("，重复订单2个，相似订单1个（已并入订单：第4行）。  ") << qint64(1)
        << QStringLiteral("红色伞\r\n雨衣；雨衣");
    // Taken, the row merges, and its goods are added again. The question warns that the order
    // already has these goods.
    QTest::newRow("a corrected phone of an unprinted order: merged into it, and said so")
        << QStringList{} << QStringList{wang} << QStringList{"||壬一|13900002391|文三路231号|耳机"}
        << QStringList{"第2行 壬一：像订单[壬一，13900002301，浙江省杭州市西湖区文三路231号]，未打印；点“是”将并入这个订单"
                       "（它已有商品“耳机”，多半是改正，应点“否”）"}
        << QStringLiteral("，相似订单1个（已并入订单：第2行）。  ") << qint64(1) << QStringLiteral("耳机；耳机");
    // Full-width digits that otherwise equal the stored phone are still judged near, not a repeat,
    // and the warning is the same.
    QTest::newRow("the phone in full-width digits")
        << QStringList{} << QStringList{"||壬二|13900002302|文三路232号|茶具"}
        << QStringList{"||壬二|１３９００００２３０２|文三路232号|茶具"}
        << QStringList{"第2行 壬二：像订单[壬二，13900002302，浙江省杭州市西湖区文三路232号]，未打印；点“是”将并入这个订单"
                       "（它已有商品“茶具”，多半是改正，应点“否”）"}
        << QStringLiteral("，相似订单1个（已并入订单：第2行）。  ") << qint64(1) << QStringLiteral("茶具；茶具");
    // Taking a row that resembles a printed order stores a new order, which leaves order 1's goods
    // as they were.
    QTest::newRow("a corrected phone of a printed order: a new order")
        << QStringList{} << QStringList{wang, "printed"} << QStringList{"||壬一|13900002391|文三路231号|耳机"}
        << QStringList{"第2行 壬一：像订单[壬一，13900002301，浙江省杭州市西湖区文三路231号]，已打印；点“是”将作为新订单导入"}
        << QStringLiteral("，相似订单1个（已作为新订单导入）。  ") << qint64(1) << QStringLiteral("耳机");
    // Both the row and the goods row under it are asked about, and both merge into the unprinted
    // order in sheet order.
    QTest::newRow("a buyer's next order joins the unprinted parcel; a goods row with it")
        << QStringList{} << QStringList{wang} << QStringList{"||壬一|13900002399|文三路231号|手机壳", "|||||充电线"}
        << QStringList{"第2行 壬一：像订单[壬一，13900002301，浙江省杭州市西湖区文三路231号]，未打印；点“是”将并入这个订单",
                       "第3行 壬一（商品行）：像订单[壬一，13900002301，浙江省杭州市西湖区文三路231号]，未打印；点“是”将并入这个订单"}
        << QStringLiteral("，相似订单2个（已并入订单：第2、3行）。  ") << qint64(1)
        << QStringLiteral("耳机；手机壳；充电线");
    // The stored order 7 has another receiver. Row 3, without a number, joins the new order that
    // row 2 makes, whose id is 2.
    QTest::newRow("two near rows of one new receiver: the second joins the first's new order")
        << QStringList{"淘宝:小店|7||李四|138|文二路2号|书|0|"} << QStringList{}
        << QStringList{"7||张三|138|文三路1号|T恤", "||张三|138|文三路1号|袜子"}
        << QStringList{"第2行 张三：像订单[7]，未打印；点“是”将作为新订单导入",
                       "第3行 张三：像订单[7]，未打印；点“是”将并入第2行的新订单"}
        << QStringLiteral("，相似订单2个（已作为新订单导入：第2行；已并入订单：第3行）。  ") << qint64(2)
        << QStringLiteral("T恤；袜子");
    // The result line counts the taken goods row as lost, and order 1 keeps its goods.
    QTest::newRow("a goods row new to a printed order goes nowhere, and is said so")
        << QStringList{} << QStringList{"A1||张三|138|文三路1号|T恤", "printed"}
        << QStringList{"A1||张三|138|文三路1号|T恤", "|||||围巾"}
        << QStringList{"第3行 张三（商品行）：像订单[A1]，已打印；点“是”将不能导入（这个订单已打印，不能再加商品）"}
        << QStringLiteral("，重复订单1个，相似订单1个（未能导入：第3行），丢失订单1个。  ") << qint64(1) << QStringLiteral("T恤");
}

void TestOrderImporter::whatTakingDoes()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, first);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, asked);
    QFETCH(QString, said);
    QFETCH(qint64, order);
    QFETCH(QString, goods);
    storeOrders(stored);
    importFirst(first);
    if (QTest::currentTestFailed())
        return;
    // Goods before either run, which the refusing run must leave unchanged.
    const QString before = column(order, QStringLiteral("buy_goods"));

    // Asked, then answered 否: the question's lines, and nothing stored.
    {
        OrderImporter im(options());
        const QVector<Record> f = records(rows);
        im.classify(2, f);
        const QStringList lines = ImportReport::nearQuestion(im.nearMatches()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(1, asked.size()), asked);
        im.begin();
        // Outcomes are not checked here. Only what ends up stored is checked.
        for (qsizetype i = 0; i < f.size(); ++i)
            im.store(int(i) + 2, f[i]);
        im.commit();
        QCOMPARE(im.nearRowsLeftOut().size(), asked.size());
        // Refusing left every near row out, so the order's goods are untouched.
        QCOMPARE(column(order, QStringLiteral("buy_goods")), before);
    }
    // Answered 是: done as said, and the result line says what was done.
    OrderImporter im(options());
    const QVector<Record> f = records(rows);
    // A fresh importer classifies again, because the refusing run stored nothing that changes the
    // judgement.
    im.classify(2, f);
    im.takeNearMatches(true);
    im.begin();
    for (qsizetype i = 0; i < f.size(); ++i)
        im.store(int(i) + 2, f[i]);
    im.commit();
    // The result line is built from the row count as text and the importer's counters after
    // commit.
    const QString line = ImportReport::resultLine(QString::number(f.size()), im);
    // The merged count in the line is read from the importer, so only the clause after it is fixed
    // by the data.
    QVERIFY2(line.endsWith(QStringLiteral("合并订单%1个").arg(im.merged()) + said), qPrintable(line));
    QCOMPARE(column(order, QStringLiteral("buy_goods")), goods);
}

using Columns = QVariantMap;

void TestOrderImporter::mergeOnlyAdds_data()
{
    // A stored order typed in by hand, then a sheet row of the same receiver: what the stored
    // order holds afterwards.
    QTest::addColumn<Columns>("stored"); // changes to the stored order
    // Keys are field codes as text, turned into ints in mergeOnlyAdds().
    QTest::addColumn<Columns>("row");    // the row's fields by code
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<Columns>("expected"); // the stored order afterwards (when merged)
    // An empty map: for the stored order it means no changes, and for the expected values it means
    // nothing to check.
    const Columns noChange;
    // The row's other phone does not replace the stored one. Its goods are added with "；", and
    // dj_type becomes 1 after one merge.
    QTest::newRow("empty cells clear nothing, other values replace nothing")
        << noChange << Columns{{"4", "13700000000"}, {"12", "靠垫"}} << Outcome::Merged
        << Columns{{"buy_phone1", "13912345678"},
                   {"wuliu_code", "YT1234567890123"},
                   {"order_sign", "SG20241214002"},
                   {"buy_id", "xiaoyu"},
                   {"my_id", "淘宝:手工"},
                   {"delivery", "青禾快运"},
                   {"buy_end", "杭州"},
                   {"buy_njpm", "玩具"},
                   {"buy_goods", "玩具熊 1；靠垫"},
                   {"buy_ly", "周末送"},
                   {"dj_type", "1"}};
    // The stored fields are emptied first, so the row's values fill them. order_sign and buy_id
    // join with "/".
    QTest::newRow("empty stored fields are filled, marks joined")
        << Columns{{"buy_phone2", ""}, {"buy_zipcode", ""}, {"wuliu_code", ""}, {"buy_ly", ""}}
        << Columns{{"1", "TB9"}, {"2", "lin"}, {"5", "0571-8888"}, {"6", "310000"}, {"7", "ZT99"}, {"13", "加急"}}
        << Outcome::Merged
        << Columns{{"buy_phone2", "0571-8888"},         {"buy_zipcode", "310000"},    {"wuliu_code", "ZT99"},
                   {"order_sign", "SG20241214002/TB9"}, {"buy_id", "xiaoyu/lin"},     {"buy_ly", "加急"},
                   {"buy_goods", "玩具熊 1"},           {"buy_phone1", "13912345678"}};
    // A message already stored is not appended a second time.
    QTest::newRow("a stored message is not repeated")
        << noChange << Columns{{"13", "周末送"}} << Outcome::Merged << Columns{{"buy_ly", "周末送"}};
    // An order whose waybill has been printed takes no more rows, so the row becomes an order of
    // its own, and the stored order stays unchanged.
    QTest::newRow("waybill printed: an order of its own")
        << Columns{{"kd_sign", 1}} << Columns{{"12", "靠垫"}} << Outcome::New << noChange;
    QTest::newRow("shipped: an order of its own")
        << Columns{{"kd_sign", 2}} << Columns{{"12", "靠垫"}} << Outcome::New << noChange;
    QTest::newRow("delivery note printed: an order of its own")
        << Columns{{"fh_sign", 1}} << Columns{{"12", "靠垫"}} << Outcome::New << noChange;
    // dj_type -1 with a reference to another order also makes the row an order of its own.
    QTest::newRow("absorbed by a merge of the list: an order of its own")
        << Columns{{"dj_type", -1}, {"hb_dj_id", "7"}} << Columns{{"12", "靠垫"}} << Outcome::New << noChange;
}

void TestOrderImporter::mergeOnlyAdds()
{
    QFETCH(Columns, stored);
    QFETCH(Columns, row);
    QFETCH(Outcome, outcome);
    QFETCH(Columns, expected);
    // An order typed by hand, with no row reference, which is why a merge writes the reference.
    QVariantMap hand{{"my_id", "淘宝:手工"},        {"order_sign", "SG20241214002"},
                     {"buy_id", "xiaoyu"},          {"buy_name", "林小雨"},
                     {"buy_phone1", "13912345678"}, {"buy_phone2", "0571-1111"},
                     {"buy_zipcode", "310012"},     {"buy_address_sheng", "浙江省"},
                     {"buy_address_shi", "杭州市"}, {"buy_address_xian", "西湖区"},
                     {"buy_address", "文三路90号"}, {"buy_end", "杭州"},
                     {"buy_goods", "玩具熊 1"},     {"buy_njpm", "玩具"},
                     {"buy_ly", "周末送"},          {"wuliu_code", "YT1234567890123"},
                     {"delivery", "青禾快运"}};
    // Each data row's changes override the typed values before the insert.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        hand.insert(it.key(), it.value());
    TestFolder::insertRow(QStringLiteral("order_data"), hand);
    const qint64 id = lastId();
    // Snapshot used when the row must not touch the stored order.
    const QStringList before = rowsUpTo(id);

    // Only the name and the address parts, so the row matches the typed receiver, which has no
    // number.
    Record f = rec({{3, QStringLiteral("林小雨")},
                    {8, QStringLiteral("浙江省")},
                    {9, QStringLiteral("杭州市")},
                    {10, QStringLiteral("西湖区")},
                    {11, QStringLiteral("文三路90号")}});
    // Keys are field codes as text.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        f[it.key().toInt()] = it.value().toString();
    // The receiver's row without a number resembles the typed order: taken at the seller's word.
    OrderImporter im(options());
    im.takeNearMatches(true);
    im.begin();
    QCOMPARE(im.store(2, f), outcome);
    im.commit();
    // An order of its own leaves the typed order exactly as it was and adds one order holding only
    // the row's goods.
    if (outcome == Outcome::New) {
        QCOMPARE(rowsUpTo(id), before);
        QCOMPARE(count(), 2);
        QCOMPARE(column(lastId(), "buy_goods"), QStringLiteral("靠垫"));
        return;
    }
    // A merge adds no order.
    QCOMPARE(count(), 1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(column(id, it.key()), it.value().toString());
    // The address and name stay as stored; the row is listed in the reference the order lacked.
    QCOMPARE(column(id, "buy_address"), QStringLiteral("文三路90号"));
    QCOMPARE(column(id, "hb_dj_id"), Prefix + QStringLiteral("/2"));
}

void TestOrderImporter::oneReceiverOneParcel()
{
    // Ten buyers of five rows each, the address in one column as most exports have it.
    OrderImporter im(options());
    im.begin();
    for (int r = 0; r < 50; ++r) {
        // Five consecutive rows share a buyer and an address, so the first row of each five is new
        // and the other four merge.
        const int buyer = r / 5;
        const Record f = rec({{1, QStringLiteral("NO%1").arg(r)},
                              {3, QStringLiteral("买家%1").arg(buyer)},
                              {11, QStringLiteral("江苏省南京市玄武区北京东路%1号").arg(buyer)},
                              {12, QStringLiteral("商品%1").arg(r)}});
        QCOMPARE(im.store(r + 2, f), r % 5 == 0 ? Outcome::New : Outcome::Merged);
    }
    im.commit();
    // 50 rows: 10 new orders, each taking 4 merges, which makes 40.
    QCOMPARE(im.stored(), 10);
    QCOMPARE(im.merged(), 40);
    QCOMPARE(count(), 10);
    // The smallest id is buyer 0's order, made from rows 2 to 6.
    const qint64 first = Database::scalar(QStringLiteral("SELECT min(id) FROM order_data")).toLongLong();
    QCOMPARE(column(first, "order_sign"), QStringLiteral("NO0/NO1/NO2/NO3/NO4"));
    QCOMPARE(column(first, "buy_goods"), QStringLiteral("商品0；商品1；商品2；商品3；商品4"));
    QCOMPARE(column(first, "buy_address_xian"), QStringLiteral("玄武区"));
    QCOMPARE(column(first, "hb_dj_id"), Prefix + QStringLiteral("/2/3/4/5/6"));
}

void TestOrderImporter::courierFromPlan()
{
    // A stored order without a courier, which a merge should fill from the plan.
    TestFolder::insertRow(QStringLiteral("order_data"),
                          {{QStringLiteral("buy_name"), QStringLiteral("老客")},
                           {QStringLiteral("buy_address_sheng"), QStringLiteral("广东省")},
                           {QStringLiteral("buy_address_shi"), QStringLiteral("广州市")},
                           {QStringLiteral("buy_address_xian"), QStringLiteral("天河区")},
                           {QStringLiteral("buy_address"), QStringLiteral("体育西路1号")}});
    const qint64 noCourier = lastId();
    QStringList asked;
    OrderImporter::Options o = options();
    // Records every call and answers by the address: 青禾快运 for 广东 and 木棉速递 for anything else. Only
    // two calls are expected.
    o.courier = [&](const QString &message, const QString &address) {
        asked << message + u'@' + address;
        return address.startsWith(QStringLiteral("广东")) ? QStringLiteral("青禾快运") : QStringLiteral("木棉速递");
    };
    OrderImporter im(o);
    im.takeNearMatches(true); // 老客's row resembles the stored order
    im.begin();
    // No template: the plan chooses from the message and the address as split.
    QCOMPARE(im.store(2, rec({{3, QStringLiteral("张三")},
                              {11, QStringLiteral("广东省深圳市南山区科技园1号")},
                              {13, QStringLiteral("发顺丰")}})),
             Outcome::New);
    // Row 2's message and whole address are passed, and the courier that comes back is stored.
    QCOMPARE(column(lastId(), "delivery"), QStringLiteral("青禾快运"));
    // A template of the map is every order's courier.
    QCOMPARE(im.store(3, rec({{3, QStringLiteral("李四")}, {11, QStringLiteral("北京市东城区1号")}, {14, "圆通"}})),
             Outcome::New);
    // With code 14 set, the plan is not asked.
    QCOMPARE(column(lastId(), "delivery"), QStringLiteral("圆通"));
    // A stored order without a courier gets one; one with a courier keeps it.
    QCOMPARE(im.store(4, rec({{3, QStringLiteral("老客")}, {11, QStringLiteral("广东省广州市天河区体育西路1号")}})),
             Outcome::Merged);
    // The plan is asked with an empty message and the stored parts joined, and its answer goes to
    // the stored order.
    QCOMPARE(column(noCourier, "delivery"), QStringLiteral("青禾快运"));
    // Row 2's order already has a courier, so this merge does not ask the plan.
    QCOMPARE(im.store(5, rec({{3, QStringLiteral("张三")}, {11, QStringLiteral("广东省深圳市南山区科技园1号")}})),
             Outcome::Merged);
    im.commit();
    // Exactly the two calls, in the order of rows 2 and 4.
    QCOMPARE(asked, (QStringList{QStringLiteral("发顺丰@广东省深圳市南山区科技园1号"),
                                 QStringLiteral("@广东省广州市天河区体育西路1号")}));
}

void TestOrderImporter::messagesAndGoods_data()
{
    // Columns: old and new message, whether goods go on a new line, the goods joiner, then the
    // expected buy_ly and buy_goods.
    QTest::addColumn<QString>("oldMessage");
    QTest::addColumn<QString>("newMessage");
    QTest::addColumn<bool>("newLine");
    QTest::addColumn<QString>("join");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("goods");
    // A new message already contained in the old one is not added.
    QTest::newRow("contained") << "加急，周末送"
                               << "周末送" << false << "；"
                               << "加急，周末送"
                               << "a；b";
    QTest::newRow("empty new message") << "加急"
                                       << "" << false << "；"
                                       << "加急"
                                       << "a；b";
    // Messages join with a space. goodsOnNewLine puts the second goods on a new line instead of
    // using the joiner.
    QTest::newRow("joined") << "加急"
                            << "包好" << true << "；"
                            << "加急 包好"
                            << "a\r\nb";
    // An empty joiner also gives a line break.
    QTest::newRow("no joiner: a line break") << "加急"
                                             << "" << false << ""
                                             << "加急"
                                             << "a\r\nb";
}

void TestOrderImporter::messagesAndGoods()
{
    QFETCH(QString, oldMessage);
    QFETCH(QString, newMessage);
    QFETCH(bool, newLine);
    QFETCH(QString, join);
    QFETCH(QString, message);
    QFETCH(QString, goods);
    OrderImporter::Options o = options();
    o.goodsOnNewLine = newLine;
    o.goodsJoin = join;
    OrderImporter im(o);
    im.begin();
    // The same name and street in both rows, so the second row merges.
    Record first = inParts("1", QStringLiteral("赵六"), QStringLiteral("路"), QStringLiteral("a"));
    first[13] = oldMessage;
    Record again = inParts("2", QStringLiteral("赵六"), QStringLiteral("路"), QStringLiteral("b"));
    again[13] = newMessage;
    QCOMPARE(im.store(2, first), Outcome::New);
    QCOMPARE(im.store(3, again), Outcome::Merged);
    im.commit();
    QCOMPARE(column(lastId(), "buy_ly"), message);
    QCOMPARE(column(lastId(), "buy_goods"), goods);
}

void TestOrderImporter::noMergeWhenUnticked()
{
    OrderImporter::Options o = options();
    // With merging off, the same receiver's second row becomes a second order.
    o.mergeSameReceiver = false;
    OrderImporter im(o);
    im.begin();
    QCOMPARE(im.store(2, inParts("1", QStringLiteral("张三"), QStringLiteral("路"), QStringLiteral("a"))),
             Outcome::New);
    QCOMPARE(im.store(3, inParts("2", QStringLiteral("张三"), QStringLiteral("路"), QStringLiteral("b"))),
             Outcome::New);
    im.commit();
    QCOMPARE(count(), 2);
}

void TestOrderImporter::failingRowLeavesNothing()
{
    OrderImporter im(options());
    im.begin();
    Record first = inParts("1", QStringLiteral("张三"), QStringLiteral("路"), QStringLiteral("a"));
    // The first order is stored without a courier, so a merge would have to write row 3's courier.
    first[14].clear();
    QCOMPARE(im.store(2, first), Outcome::New);
    // A courier longer than its column fails its write: the merge target stays as it was.
    Record tooLong = inParts("2", QStringLiteral("张三"), QStringLiteral("路"), QStringLiteral("b"));
    // Sixty characters, longer than the delivery column, so the write fails.
    tooLong[14] = QString(60, u'x');
    // The failed merge is lost as a whole: row 3's goods and mark do not reach the order either.
    QCOMPARE(im.store(3, tooLong), Outcome::Lost);
    // A different name makes it a new order, whose write fails the same way.
    Record fresh = tooLong;
    fresh[3] = QStringLiteral("新人");
    QCOMPARE(im.store(4, fresh), Outcome::Lost);
    im.commit();
    // Failed rows count neither as stored nor as merged.
    QCOMPARE(im.stored(), 1);
    QCOMPARE(im.merged(), 0);
    QCOMPARE(im.lost(), 2);
    QCOMPARE(count(), 1);
    QCOMPARE(column(lastId(), "buy_goods"), QStringLiteral("a"));
    QCOMPARE(column(lastId(), "order_sign"), QStringLiteral("1"));
}

void TestOrderImporter::abandonedRunStoresNothing()
{
    {
        OrderImporter im(options());
        im.begin();
        QCOMPARE(im.store(2, inParts("1", QStringLiteral("张三"), QStringLiteral("路"), QStringLiteral("a"))),
                 Outcome::New);
        // rollback() discards the new order.
        im.rollback();
    }
    QCOMPARE(count(), 0);
    {
        OrderImporter im(options());
        im.begin();
        im.store(2, inParts("1", QStringLiteral("张三"), QStringLiteral("路"), QStringLiteral("a")));
        // Destroyed without commit.
    }
    // Destroying a run without commit also leaves no order.
    QCOMPARE(count(), 0);
}

// The question names the first ten rows with their buyers and orders (the mark, else what the
// list shows), whether each order is printed, then how many more; the rows left out are named the
// same way in the result line.
void TestOrderImporter::questionListsTenRowsThenHowManyMore()
{
    // An order with a mark, named in the question by that mark.
    TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("order_sign"), QStringLiteral("1001")},
                                                         {QStringLiteral("buy_name"), QStringLiteral("李四")}});
    const qint64 marked = lastId();
    // A printed order without a mark, named by name, phone and the non-empty address parts.
    TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("buy_name"), QStringLiteral("丁瑞")},
                                                         {QStringLiteral("buy_phone1"), QStringLiteral("13900000001")},
                                                         {QStringLiteral("buy_address_sheng"), QStringLiteral("广东省")},
                                                         {QStringLiteral("buy_address"), QStringLiteral("体育西路3号")},
                                                         {QStringLiteral("kd_sign"), 1}});
    const qint64 unmarked = lastId();
    QList<OrderImporter::NearMatch> rows;
    // Twelve rows, numbered 2 to 13. Odd rows point at the printed, unmarked order, and row 3 is a
    // goods row.
    for (int r = 2; r <= 13; ++r)
    {
        OrderImporter::NearMatch m;
        m.row = r;
        m.buyer = QStringLiteral("买家%1").arg(r);
        m.order = r % 2 ? unmarked : marked;
        m.printed = r % 2 == 1;
        m.goodsRow = r == 3;
        rows << m;
    }
    const QStringList lines = ImportReport::nearQuestion(rows).split(QStringLiteral("\r\n"));
    // The header counts all 12 rows.
    QCOMPARE(lines.value(0), QStringLiteral("下列12行与已存的订单相似，可能是同一个订单，也可能是买家的新订单："));
    QCOMPARE(lines.value(1), QStringLiteral("第2行 买家2：像订单[1001]，未打印；点“是”将作为新订单导入"));
    QCOMPARE(lines.value(2), QStringLiteral("第3行 买家3（商品行）：像订单[丁瑞，13900000001，广东省体育西路3号]，已打印；"
                                            "点“是”将作为新订单导入"));
    QCOMPARE(lines.value(10), QStringLiteral("第11行 买家11：像订单[丁瑞，13900000001，广东省体育西路3号]，已打印；"
                                             "点“是”将作为新订单导入"));
    // The two rows beyond ten, rows 12 and 13, are only counted.
    QCOMPARE(lines.value(11), QStringLiteral("……还有2行"));
    // After an empty line come the question and what yes and no do.
    QCOMPARE(lines.mid(12), (QStringList{QString(), QStringLiteral("导入这些行吗？"),
                                         QStringLiteral("点“是”按上面所说导入；点“否”不导入这些行（其他行照常导入）。")}));
    // Row numbers join with "、".
    QCOMPARE(ImportReport::rowsText({3, 5}), QStringLiteral("第3、5行"));
    // Eleven rows: the first ten are named, then 等.
    QCOMPARE(ImportReport::rowsText({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), QStringLiteral("第2、3、4、5、6、7、8、9、10、11行等"));
}

// The tests run without a GUI.
QTEST_GUILESS_MAIN(TestOrderImporter)
#include "tst_orderimporter.moc"
