// The order record: states and marks, the sort key, goods lines, id lists and length rules.
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "orders/GoodsLine.h"
#include "orders/IdList.h"
#include "orders/OrderName.h"
#include "orders/OrderRecord.h"

#include <QtTest>

using OptD = std::optional<double>;
// The declaration lets std::optional<double> serve as a test column type. An empty optional stands
// for a text that gives no sort key.
Q_DECLARE_METATYPE(OptD)

class TstOrderRecord : public QObject
{
    Q_OBJECT
private slots:
    void numSign_data();
    void numSign();
    void numSignOfCapture();
    void newOrderInDefaultList();
    void widthsMatchTheTable();
    void marks();
    void goodsLine_data();
    void goodsLine();
    void ownAndAbsorbedGoods();
    void idLists();
    void lengthRules();
    void names_data();
    void names();
};

// numSignOf reads the ASCII digits of the text in order as one number and skips every other
// character: "淘宝:123-456 7" gives 1234567, and "No.0012" gives 12. A text with no ASCII digit,
// including an empty one or one of full-width digits, gives no value.
void TstOrderRecord::numSign_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptD>("value");
    QTest::newRow("mark with separators") << "淘宝:123-456 7" << OptD(1234567);
    QTest::newRow("leading zeros") << "No.0012" << OptD(12);
    QTest::newRow("no digit") << "淘宝:abc" << OptD();
    QTest::newRow("empty") << "" << OptD();
    QTest::newRow("full-width digits are not digits") << "１２３" << OptD();
    // Twenty digits go past the exact range of a double, so the expected value is the double
    // nearest to 12345678901234567890.
    QTest::newRow("twenty digits") << "12345678901234567890" << OptD(12345678901234567890.0);
}

void TstOrderRecord::numSign()
{
    QFETCH(QString, text);
    QFETCH(OptD, value);
    QCOMPARE(OrderRecord::numSignOf(text), value);
}

// Field 14 "2026-12-12 10:20" gives the key 202612121020 from its digits. When field 14 has no
// digit, or the list stops at 14 fields, the key comes from the mark in field 1, here 111. A mark
// without digits gives no key.
void TstOrderRecord::numSignOfCapture()
{
    QStringList fields(15);
    fields[1] = QStringLiteral("淘宝:111");
    fields[14] = QStringLiteral("2026-12-12 10:20");
    QCOMPARE(OrderRecord::numSignOfCapture(fields), OptD(202612121020));
    fields[14] = QStringLiteral("备注");
    QCOMPARE(OrderRecord::numSignOfCapture(fields), OptD(111));
    QCOMPARE(OrderRecord::numSignOfCapture(fields.mid(0, 14)), OptD(111));
    fields[1] = QStringLiteral("淘宝:");
    QCOMPARE(OrderRecord::numSignOfCapture(fields), OptD());
    // Very long marks keep their leading digits only and can sort as equal.
    QCOMPARE(OrderRecord::numSignOf(QStringLiteral("12345678901234567890")),
             OrderRecord::numSignOf(QStringLiteral("12345678901234567891")));
}

// The query keeps rows with a non-negative dj_type and the not-printed kd_sign, highest key first.
// The expected marks show three things: a new row starts as not printed with a non-negative
// dj_type, the absorbed order drops out, and the row with a Null NumSign sorts last in descending
// order.
void TstOrderRecord::newOrderInDefaultList()
{
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    QVERIFY(Database::open());
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data"));
    auto add = [&](const char *mark, OptD numSign) {
        rs.AddNew();
        rs.setValue(QStringLiteral("order_sign"), QString::fromUtf8(mark));
        if (numSign)
            rs.setValue(QStringLiteral("NumSign"), *numSign);
        rs.Update();
    };
    add("manual", OptD());
    add("淘宝:5", OptD(5));
    add("淘宝:9", OptD(9));
    add("absorbed", OptD(7));
    // The recordset is still on the row just added, so only the "absorbed" order gets this
    // dj_type.
    rs.setValue(QStringLiteral("dj_type"), int(OrderRecord::DjAbsorbed));
    rs.Update();
    rs.Close();

    rs.Open(QStringLiteral("select * from order_data where dj_type >= 0 and kd_sign = ? order by NumSign desc"),
            {int(OrderRecord::KdNotPrinted)});
    QStringList marks;
    for (; !rs.isEOF(); rs.MoveNext())
        marks << rs.text(QStringLiteral("order_sign"));
    QCOMPARE(marks, QStringList({"淘宝:9", "淘宝:5", "manual"}));
    rs.Close();
    Database::close();
}

// For each column of order_data, width must equal n of a declared varchar(n) type and be 0 for any
// other type; "varchar(20)" gives mid(8, 11 - 9) = "20". The column names must also match
// columns() in the same order, and width ignores case, as "WULIU_CODE" shows.
void TstOrderRecord::widthsMatchTheTable()
{
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    QVERIFY(Database::open());
    QSqlQuery q = Database::query(QStringLiteral("SELECT name, type FROM pragma_table_info('order_data')"));
    QStringList names;
    while (q.next()) {
        const QString type = q.value(1).toString();
        const int declared =
            type.startsWith(QStringLiteral("varchar"), Qt::CaseInsensitive) ? type.mid(8, type.size() - 9).toInt() : 0;
        QCOMPARE(OrderRecord::width(q.value(0).toString()), declared);
        names << q.value(0).toString();
    }
    QCOMPARE(names, OrderRecord::columns());
    QCOMPARE(OrderRecord::width(QStringLiteral("WULIU_CODE")), 20);
    Database::close();
}

// kdMarkColour gives states 2 and 3 the same colour, and fhMarkColour gives a colour of its own
// only to state 0. isTaobaoMark needs the colon, since the same text without it fails.
void TstOrderRecord::marks()
{
    QCOMPARE(OrderRecord::kdMarkColour(0), 0xC000u);
    QCOMPARE(OrderRecord::kdMarkColour(1), 0xC0C0C0u);
    QCOMPARE(OrderRecord::kdMarkColour(2), 0xFFFFFFu);
    QCOMPARE(OrderRecord::kdMarkColour(3), 0xFFFFFFu);
    QCOMPARE(OrderRecord::fhMarkColour(0), 0x80FFu);
    QCOMPARE(OrderRecord::fhMarkColour(1), 0xFFFFFFu);
    QVERIFY(OrderRecord::isTaobaoMark(QStringLiteral("淘宝:123")));
    QVERIFY(!OrderRecord::isTaobaoMark(QStringLiteral("淘宝123")));
}

// Each row gives the name and numbers GoodsLine::parse must find. After the name come up to five
// blank-separated places: quantity, unit price, discount, a fourth place that is not read, and
// freight. A missing place reads as 0, except quantity, which reads as 1.
void TstOrderRecord::goodsLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("freight");
    QTest::newRow("every place") << "连衣裙 2 128.50 0.9 x 10"
                                 << "连衣裙" << 2.0 << 128.5 << 0.9 << 10.0;
    QTest::newRow("the fifth word is not read") << "毛巾 2 10 1 19"
                                                << "毛巾" << 2.0 << 10.0 << 1.0 << 0.0;
    // Two blanks in a row leave an empty place, which is counted but reads as 0.
    QTest::newRow("double blank: an empty place") << "袜子 3 5  x 2"
                                                  << "袜子" << 3.0 << 5.0 << 0.0 << 2.0;
    QTest::newRow("title with blanks") << "北欧风 棉麻收纳筐 大号 2 35.00"
                                       << "北欧风 棉麻收纳筐 大号" << 2.0 << 35.0 << 0.0 << 0.0;
    QTest::newRow("title with blanks, every number") << "儿童 玩具 收纳筐 3 20 5 0 8"
                                                     << "儿童 玩具 收纳筐" << 3.0 << 20.0 << 5.0 << 8.0;
    QTest::newRow("blanks before the numbers") << "北欧风 收纳筐   2 35"
                                               << "北欧风 收纳筐" << 2.0 << 35.0 << 0.0 << 0.0;
    QTest::newRow("title alone: one piece") << "腰带"
                                            << "腰带" << 1.0 << 0.0 << 0.0 << 0.0;
    // A last word that is not a number ends the numbers, so the whole line is the name.
    QTest::newRow("title of words alone") << "玩具收纳筐 x2 北欧风"
                                          << "玩具收纳筐 x2 北欧风" << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("a number inside the title stays there") << "手机壳 适用 15 Pro 1 39"
                                                           << "手机壳 适用 15 Pro" << 1.0 << 39.0 << 0.0 << 0.0;
    // Only the last five numbers are taken, and the earlier "1" stays in the name.
    QTest::newRow("at most five numbers") << "编号 1 2 3 4 5 6"
                                          << "编号 1" << 2.0 << 3.0 << 4.0 << 6.0;
    // A discount above the line's price means the title's own number was read as a quantity.
    QTest::newRow("title ending in a number") << "手机壳 iPhone 15 1 19.9"
                                              << "手机壳 iPhone 15" << 1.0 << 19.9 << 0.0 << 0.0;
    QTest::newRow("title of one word ending in a number") << "手机壳 15 1 19.9"
                                                          << "手机壳 15" << 1.0 << 19.9 << 0.0 << 0.0;
    // The expected values follow from repeating the discount rule: 3 0 1 59 first gives quantity 3
    // and price 0 with a discount of 1 above 0, so 3 goes back to the name. That leaves 0 1 59,
    // and 59 is above 0, so 0 goes too, leaving quantity 1 and price 59.
    QTest::newRow("two numbers of the title") << "扩展坞 USB 3 0 1 59"
                                              << "扩展坞 USB 3 0" << 1.0 << 59.0 << 0.0 << 0.0;
    QTest::newRow("empty quantity with a discount") << "袜子  3 1"
                                                    << "袜子" << 3.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("discount above the unit price, within the line's") << "T恤 Blue 3 50 60"
                                                                      << "T恤 Blue" << 3.0 << 50.0 << 60.0 << 0.0;
    // A discount equal to quantity times price is kept, so only a discount strictly above that
    // price shifts the places.
    QTest::newRow("discount equal to the line's price") << "赠品 杯垫 3 19.9 59.7"
                                                        << "赠品 杯垫" << 3.0 << 19.9 << 59.7 << 0.0;
}

void TstOrderRecord::goodsLine()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(double, freight);
    const GoodsLine g = GoodsLine::parse(line);
    QCOMPARE(g.name, name);
    QCOMPARE(g.quantity(), quantity);
    QCOMPARE(g.unitPrice(), price);
    QCOMPARE(g.discount(), discount);
    QCOMPARE(g.freight(), freight);
}

// Empty lines are dropped and both CRLF and bare LF split lines, giving four lines. ownLines keeps
// the first n lines and absorbedLines the rest, and n of 0 makes every line own. join puts CRLF
// between the lines with none at the end.
void TstOrderRecord::ownAndAbsorbedGoods()
{
    const QString goods = QStringLiteral("甲 1 10 0 0\r\n\r\n乙 2 5 0 0\r\n丙 1 3 0 0\n丁 1 1 0 0\r\n");
    QCOMPARE(GoodsLine::lines(goods).size(), 4);
    QCOMPARE(GoodsLine::ownLines(goods, 2), QStringList({"甲 1 10 0 0", "乙 2 5 0 0"}));
    QCOMPARE(GoodsLine::absorbedLines(goods, 2), QStringList({"丙 1 3 0 0", "丁 1 1 0 0"}));
    QCOMPARE(GoodsLine::ownLines(goods, 0).size(), 4);
    QCOMPARE(GoodsLine::absorbedLines(goods, 0), QStringList());
    QCOMPARE(GoodsLine::join(GoodsLine::ownLines(goods, 2)), QStringLiteral("甲 1 10 0 0\r\n乙 2 5 0 0"));
    QCOMPARE(GoodsLine::lines(QString()), QStringList());
}

// An id list is a string in which each id is preceded by "|". contains matches whole ids only, so
// 12 is not found in "112", "123" or a bare "12". remove drops every copy, and ids skips empty or
// non-numeric pieces.
void TstOrderRecord::idLists()
{
    QString list;
    list = IdList::append(list, 12);
    list = IdList::append(list, 5);
    QCOMPARE(list, QStringLiteral("|12|5"));
    QVERIFY(IdList::contains(list, 12));
    QVERIFY(!IdList::contains(QStringLiteral("|112|5"), 12));
    QVERIFY(!IdList::contains(QStringLiteral("|123"), 12));
    QVERIFY(!IdList::contains(QStringLiteral("12"), 12));
    QCOMPARE(IdList::remove(QStringLiteral("|12|112|12|5"), 12), QStringLiteral("|112|5"));
    QCOMPARE(IdList::ids(QStringLiteral("|3||x|7")), QList<qint64>({3, 7}));
}

// Each limit is 0 for a column it does not cover, and the lookup ignores case. overLengthNote
// starts with CRLF, puts the column name in brackets and ends with the length.
void TstOrderRecord::lengthRules()
{
    QCOMPARE(OrderRecord::captureLimit(QStringLiteral("my_id")), 50);
    QCOMPARE(OrderRecord::captureLimit(QStringLiteral("order_sign")), 50);
    QCOMPARE(OrderRecord::captureLimit(QStringLiteral("BUY_ADDRESS")), 255);
    QCOMPARE(OrderRecord::captureLimit(QStringLiteral("buy_goods")), 0);
    QCOMPARE(OrderRecord::importRefuseLimit(QStringLiteral("wuliu_code")), 20);
    QCOMPARE(OrderRecord::importRefuseLimit(QStringLiteral("buy_name")), 0);
    QCOMPARE(OrderRecord::importCutLimit(QStringLiteral("buy_name")), 100);
    QCOMPARE(OrderRecord::importCutLimit(QStringLiteral("buy_address")), 255);
    QCOMPARE(OrderRecord::overLengthNote(QStringLiteral("buy_address"), 300),
             QStringLiteral("\r\n[buy_address]超长300"));
    // Every limit fits the column it guards.
    for (const QString &c : OrderRecord::columns()) {
        for (int limit :
             {OrderRecord::captureLimit(c), OrderRecord::importRefuseLimit(c), OrderRecord::importCutLimit(c)})
            QVERIFY2(limit == 0 || limit <= OrderRecord::width(c), qPrintable(c));
    }
}

// OrderName::of uses the mark when it has any non-blank text. Otherwise it joins the buyer, phone
// and address with full-width commas and skips the empty ones. When all four are empty, it falls
// back to a label built from the id, 7 here.
void TstOrderRecord::names_data()
{
    QTest::addColumn<QStringList>("fields"); // order mark, buyer, phone, address
    QTest::addColumn<QString>("name");
    QTest::newRow("its mark") << QStringList{"TB1001", "张三", "13800000000", "浙江省杭州市"} << "TB1001";
    QTest::newRow("a mark of blanks is none")
        << QStringList{"  ", "张三", "13800000000", "浙江省杭州市西湖区文三路1号"}
        << "张三，13800000000，浙江省杭州市西湖区文三路1号";
    QTest::newRow("no mark, no phone") << QStringList{"", "丁瑞", "", "广州市天河区"} << "丁瑞，广州市天河区";
    QTest::newRow("nothing the list shows") << QStringList{"", "", "", ""} << "编号7";
}

void TstOrderRecord::names()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, name);
    // The first element is the id 7 that the last row's expected name carries.
    QCOMPARE(OrderName::of({7, fields[0], fields[1], fields[2], fields[3]}), name);
}

QTEST_GUILESS_MAIN(TstOrderRecord)
#include "tst_order_record.moc"
