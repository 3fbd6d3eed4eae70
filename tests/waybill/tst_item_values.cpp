// The values of data parts: the token table under the print switches and the sender, the
// contents name with the goods simplification, destination, message and memo, the send date with
// its day offset, and the post-code digits.
#include "WaybillFixture.h"
#include "waybill/ItemValues.h"

#include <QtTest>

namespace {

// Each Case holds one sender, 淘宝:山竹, and a key that matches it. Tests change the order, the
// switches or the key before calling caption.
struct Case
{
    RenderSettings settings = defaultSettings();
    WaybillOrder order = sampleOrder();
    TableSenders senders;
    QString key = QStringLiteral("淘宝:山竹");

    Case() { senders.add(QStringLiteral("淘宝:山竹")); }

    // The caption an item gets from its parts, each "kind|value", after `before`.
    QString caption(const QStringList &parts, const QString &before = {})
    {
        SlotLabel l;
        l.Caption = before;
        for (const QString &p : parts) {
            // Each part is split at its first bar: "C" parts are constants appended by PUT_VALUE,
            // and every other kind goes through putPart.
            const qsizetype bar = p.indexOf(u'|');
            QString k = key;
            // Delivery is given a copy of key, and an empty index becomes -1. key itself goes into
            // ValueSources; emptySellerKeyTakesTheLastSender shows an empty key replaced there.
            const QString index = senders.Delivery(k, 0, QStringLiteral("[.INDEX]"));
            ValueSources s{order, senders, key, settings, index.isEmpty() ? -1 : index.toInt()};
            if (p.left(bar) == u"C")
                ItemValues::PUT_VALUE(l, p.mid(bar + 1));
            else
                ItemValues::putPart(l, p.left(bar), p.mid(bar + 1), s);
        }
        return l.Caption;
    }
};

} // namespace

class TstItemValues : public QObject
{
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void switchesOff_data();
    void switchesOff();
    void unknownSender();
    void emptySellerKeyTakesTheLastSender();
    void goods_data();
    void goods();
    void destination();
    void messageAndMemo_data();
    void messageAndMemo();
    void sendDate_data();
    void sendDate();
    void postDigits_data();
    void postDigits();
    void putValue();
};

// Tokens are table:field and must match exactly: other letter case or a trailing blank gives
// nothing, as do the kinds X and lower-case b. The barcode kinds T and TN read the same tokens as
// B. The expected sender row is the eight sender fields run together in part order.
void TstItemValues::tokens_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("caption");
    QTest::newRow("seller key") << QStringList{"B|ORDER_DATA:my_id"} << "淘宝:山竹";
    QTest::newRow("buyer name") << QStringList{"B|ORDER_DATA:buy_name"} << "王小明";
    QTest::newRow("two phones") << QStringList{"B|ORDER_DATA:buy_phone1", "C|  ", "B|ORDER_DATA:buy_phone2"}
                                << "13800138000  010-66668888";
    QTest::newRow("address parts") << QStringList{"B|ORDER_DATA:buy_address_sheng", "B|ORDER_DATA:buy_address_shi",
                                                  "B|ORDER_DATA:buy_address_xian", "B|ORDER_DATA:buy_address"}
                                   << "北京北京市海淀区中关村大街27号";
    QTest::newRow("goods, never simplified")
        << QStringList{"B|ORDER_DATA:buy_goods"} << "T恤 2 35.00 0 10\r\n袜子 3 5 0 0";
    QTest::newRow("memo") << QStringList{"B|ORDER_DATA:seller_mem"} << "易碎";
    QTest::newRow("sender fields") << QStringList{"B|MY_DATA:my_Co",     "B|MY_DATA:my_fjr",     "B|MY_DATA:my_phone1",
                                                  "B|MY_DATA:my_phone2", "B|MY_DATA:my_zipcode", "B|MY_DATA:my_address",
                                                  "B|MY_DATA:my_jbr",    "B|MY_DATA:my_start"}
                                   << "山竹商行李四021-5555000013900139000200120上海市浦东新区张江路1号王五上海";
    QTest::newRow("sender address parts are never filled")
        << QStringList{"B|MY_DATA:my_address_sheng", "B|MY_DATA:my_address_shi", "B|MY_DATA:my_address_xian"} << "";
    QTest::newRow("my_idh adds nothing") << QStringList{"B|MY_DATA:my_idh"} << "";
    QTest::newRow("line break") << QStringList{"B|MY_DATA:my_fjr", "B|SYS:VbCrlf", "C|经办"} << "李四\r\n经办";
    QTest::newRow("barcode kinds take tokens too")
        << QStringList{"T|ORDER_DATA:buy_phone1", "TN|ORDER_DATA:buy_zipcode"} << "13800138000100080";
    QTest::newRow("other letter case") << QStringList{"B|ORDER_DATA:Buy_ID"} << "";
    QTest::newRow("trailing blank") << QStringList{"B|ORDER_DATA:buy_id "} << "";
    QTest::newRow("unknown kind") << QStringList{"X|ORDER_DATA:buy_id", "b|ORDER_DATA:buy_id"} << "";
}

void TstItemValues::tokens()
{
    QFETCH(QStringList, parts);
    Case c;
    QTEST(c.caption(parts), "caption");
}

// Each row pairs an index into printSwitches with a part it governs. The part must be non-empty
// with the default settings and empty once that switch is off.
void TstItemValues::switchesOff_data()
{
    QTest::addColumn<int>("sw");
    QTest::addColumn<QString>("part");
    QTest::newRow("10 buyer id") << 10 << "B|ORDER_DATA:buy_id";
    QTest::newRow("10 as a barcode") << 10 << "T|ORDER_DATA:buy_id";
    QTest::newRow("11 phone 1") << 11 << "B|ORDER_DATA:buy_phone1";
    QTest::newRow("12 phone 2") << 12 << "B|ORDER_DATA:buy_phone2";
    QTest::newRow("13 post code") << 13 << "B|ORDER_DATA:buy_zipcode";
    QTest::newRow("13 buyer digit") << 13 << "Y|9";
    QTest::newRow("14 contents") << 14 << "B|ORDER_DATA:buy_njpm";
    QTest::newRow("17 memo") << 17 << "B|ORDER_DATA:seller_mem";
    QTest::newRow("18 destination") << 18 << "B|ORDER_DATA:buy_end";
    QTest::newRow("2 company") << 2 << "B|MY_DATA:my_Co";
    QTest::newRow("3 sender") << 3 << "B|MY_DATA:my_fjr";
    QTest::newRow("6 sender digit") << 6 << "Y|3";
    QTest::newRow("0 year") << 0 << "B|SYS:Year";
    QTest::newRow("9 dispatch") << 9 << "B|MY_DATA:my_start";
}

void TstItemValues::switchesOff()
{
    QFETCH(int, sw);
    QFETCH(QString, part);
    Case c;
    QVERIFY(!c.caption({part}).isEmpty());
    c.settings.printSwitches[size_t(sw)] = false;
    QCOMPARE(c.caption({part}), QString());
    // The name has no switch.
    QCOMPARE(c.caption({QStringLiteral("B|ORDER_DATA:buy_name")}), QStringLiteral("王小明"));
}

// With a key that names no sender, the sender fields, the year and sender digit 3 all come out
// empty. The buyer name, the line break and buyer digit 9 (the "0") are still filled.
void TstItemValues::unknownSender()
{
    Case c;
    c.key = QStringLiteral("淘宝:别人");
    QCOMPARE(c.caption({"B|MY_DATA:my_Co", "B|SYS:Year", "Y|3"}), QString());
    QCOMPARE(c.caption({"B|ORDER_DATA:buy_name", "B|SYS:VbCrlf", "Y|9"}), QStringLiteral("王小明\r\n0"));
}

// An empty key takes the last sender added, both for its company and for the key, which caption
// writes back into c.key.
void TstItemValues::emptySellerKeyTakesTheLastSender()
{
    Case c;
    c.senders.add(QStringLiteral("淘宝:最后"), QStringLiteral("末尾商行"));
    c.key.clear();
    QCOMPARE(c.caption({"B|MY_DATA:my_Co"}), QStringLiteral("末尾商行"));
    QCOMPARE(c.key, QStringLiteral("淘宝:最后"));
}

// With the contents name empty and switch 15 on, each goods line "name quantity price ..." becomes
// "name price×quantity". A non-empty contents name wins, and a null one gives nothing. A line that
// does not split cleanly cancels the simplification for the whole text: a space inside a name, a
// double space, or a quantity of 40000, beyond the signed 16-bit range. One trailing CRLF is
// trimmed; with two, the text stays unsimplified with one break left.
void TstItemValues::goods_data()
{
    QTest::addColumn<QVariant>("njpm");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<bool>("simplify");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("caption");
    const QString two = QStringLiteral("T恤 2 35.00 0 10\r\n袜子 3 5 0 0");
    QTest::newRow("simplified") << QVariant(QString("")) << two << true << ""
                                << "T恤 35.00×2\r\n袜子 5×3";
    QTest::newRow("not simplified") << QVariant(QString("")) << two << false << "" << two;
    QTest::newRow("contents name wins") << QVariant(QString("服装")) << two << true << ""
                                        << "服装";
    QTest::newRow("null contents name: nothing") << QVariant() << two << true << ""
                                                 << "";
    QTest::newRow("space inside a name cancels")
        << QVariant(QString("")) << "Blue T恤 2 35 0 10\r\n袜子 3 5 0 0" << true << ""
        << "Blue T恤 2 35 0 10\r\n袜子 3 5 0 0";
    QTest::newRow("two spaces cancel") << QVariant(QString("")) << "T恤  2 35 0 10" << true << ""
                                       << "T恤  2 35 0 10";
    QTest::newRow("quantity past 16 bits cancels") << QVariant(QString("")) << "T恤 40000 35 0 10" << true << ""
                                                   << "T恤 40000 35 0 10";
    QTest::newRow("one break at the end is trimmed") << QVariant(QString("")) << "T恤 2 35 0 10\r\n"
                                                     << true << ""
                                                     << "T恤 35×2";
    QTest::newRow("two breaks at the end cancel") << QVariant(QString("")) << "T恤 2 35 0 10\r\n\r\n"
                                                  << true << ""
                                                  << "T恤 2 35 0 10\r\n";
    QTest::newRow("constant glued to the first name") << QVariant(QString("")) << two << true << "品名："
                                                      << "品名：T恤 35.00×2\r\n袜子 5×3";
}

void TstItemValues::goods()
{
    QFETCH(QVariant, njpm);
    QFETCH(QString, goods);
    QFETCH(bool, simplify);
    QFETCH(QString, before);
    Case c;
    c.order.set(QStringLiteral("buy_njpm"), njpm);
    c.order.set(QStringLiteral("buy_goods"), goods);
    c.settings.printSwitches[15] = simplify;
    QTEST(c.caption({"B|ORDER_DATA:buy_njpm"}, before), "caption");
}

// buy_end is printed as stored until switch 19 or 20 is on. Switch 19 joins province, city and
// county; switch 20 joins city and county. 19 wins when both are on, and a null county empties the
// switch-20 form.
void TstItemValues::destination()
{
    Case c;
    c.order.set(QStringLiteral("buy_end"), QStringLiteral("京"));
    QCOMPARE(c.caption({"B|ORDER_DATA:buy_end"}), QStringLiteral("京"));
    c.settings.printSwitches[19] = true;
    QCOMPARE(c.caption({"B|ORDER_DATA:buy_end"}), QStringLiteral("北京北京市海淀区"));
    c.settings.printSwitches[20] = true; // 19 wins
    QCOMPARE(c.caption({"B|ORDER_DATA:buy_end"}), QStringLiteral("北京北京市海淀区"));
    c.settings.printSwitches[19] = false;
    QCOMPARE(c.caption({"B|ORDER_DATA:buy_end"}), QStringLiteral("北京市海淀区"));
    c.order.set(QStringLiteral("buy_address_xian"), QVariant());
    QCOMPARE(c.caption({"B|ORDER_DATA:buy_end"}), QString());
}

// The message and the memo are joined by a bar. The bar stays when the memo is empty but the memo
// switch is on, and nothing at all is printed when both are empty.
void TstItemValues::messageAndMemo_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("sw16");
    QTest::addColumn<bool>("sw17");
    QTest::addColumn<QString>("caption");
    QTest::newRow("both") << "快点"
                          << "易碎" << true << true << "快点|易碎";
    QTest::newRow("memo empty") << "快点"
                                << "" << true << true << "快点|";
    QTest::newRow("both empty") << ""
                                << "" << true << true << "";
    QTest::newRow("message only") << "快点"
                                  << "易碎" << true << false << "快点";
    QTest::newRow("memo only") << "快点"
                               << "易碎" << false << true << "|易碎";
}

void TstItemValues::messageAndMemo()
{
    QFETCH(QString, message);
    QFETCH(QString, memo);
    Case c;
    c.order.set(QStringLiteral("buy_ly"), message);
    c.order.set(QStringLiteral("seller_mem"), memo);
    QFETCH(bool, sw16);
    QFETCH(bool, sw17);
    c.settings.printSwitches[16] = sw16;
    c.settings.printSwitches[17] = sw17;
    QTEST(c.caption({"B|ORDER_DATA:buy_ly"}), "caption");
}

// The day is today plus the offset after trimming, with halves rounded to even: 2.5 gives 2 days,
// so 01-01 becomes 01-03. An empty or non-numeric offset leaves the day empty while the year and
// month stay today's.
void TstItemValues::sendDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("date");
    QTest::newRow("today") << QDate(2026, 3, 5) << "0"
                           << "2026-03-05";
    // Year and month come from the same date as the day.
    QTest::newRow("into the next month and year") << QDate(2025, 12, 31) << "1"
                                                  << "2026-01-01";
    QTest::newRow("last of January plus one") << QDate(2026, 1, 31) << "1"
                                              << "2026-02-01";
    QTest::newRow("back a day") << QDate(2026, 1, 1) << "-1"
                                << "2025-12-31";
    QTest::newRow("a fraction rounds to even") << QDate(2026, 1, 1) << "2.5"
                                               << "2026-01-03";
    QTest::newRow("blanks around") << QDate(2026, 1, 1) << " 3 "
                                   << "2026-01-04";
    QTest::newRow("empty: no day") << QDate(2026, 1, 31) << ""
                                   << "2026-01-";
    QTest::newRow("not a number: no day") << QDate(2026, 1, 31) << "明天"
                                          << "2026-01-";
}

void TstItemValues::sendDate()
{
    QFETCH(QDate, today);
    QFETCH(QString, offset);
    Case c;
    c.settings.today = today;
    c.settings.dayOffset = offset;
    QTEST(c.caption({"B|SYS:Year", "C|-", "B|SYS:Month", "C|-", "B|SYS:Day"}), "date");
}

// Y|n picks one digit: 1 to 6 from the sender's post code 201203 and 7 to 12 from the buyer's
// 100080. For example, 3 gives the third sender digit, 1, and 9 gives the third buyer digit, 0.
// 3.5 rounds to 4, the sender digit 2. Values outside 1 to 12 or not a number give nothing.
void TstItemValues::postDigits_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("digit");
    QTest::newRow("sender 1") << "1"
                              << "2";
    QTest::newRow("sender 3") << "3"
                              << "1";
    QTest::newRow("sender 6") << "6"
                              << "3";
    QTest::newRow("buyer 7") << "7"
                             << "1";
    QTest::newRow("buyer 9") << "9"
                             << "0";
    QTest::newRow("buyer 12") << "12"
                              << "0";
    QTest::newRow("past the end") << "13"
                                  << "";
    QTest::newRow("0") << "0"
                       << "";
    QTest::newRow("negative") << "-2"
                              << "";
    QTest::newRow("not a number") << "x"
                                  << "";
    QTest::newRow("a half rounds to even") << "3.5"
                                           << "2";
}

void TstItemValues::postDigits()
{
    QFETCH(QString, value);
    Case c;
    // Column 5 of the first sender row holds the sender's post code that digits 1 to 6 read.
    c.senders.table.rows[0][5] = QStringLiteral("201203");
    c.order.set(QStringLiteral("buy_zipcode"), QStringLiteral("100080"));
    QTEST(c.caption({QStringLiteral("Y|") + value}), "digit");
}

void TstItemValues::putValue()
{
    SlotLabel l;
    // PUT_VALUE appends to the caption, and an empty value leaves it unchanged, so a, b and empty
    // give "ab".
    ItemValues::PUT_VALUE(l, QString());
    QCOMPARE(l.Caption, QString());
    ItemValues::PUT_VALUE(l, QStringLiteral("a"));
    ItemValues::PUT_VALUE(l, QStringLiteral("b"));
    ItemValues::PUT_VALUE(l, QString());
    QCOMPARE(l.Caption, QStringLiteral("ab"));
}

QTEST_MAIN(TstItemValues)
#include "tst_item_values.moc"
