// The template grammar: records at "{D}", fields at "{F}", parts at "+", kind and value at "|",
// the box of field 7 and the wrap of field 8.
#include "waybill/ItemPart.h"
#include "waybill/MobanItem.h"
#include "waybill/MobanTemplate.h"

#include <QtTest>

using Parts = QList<ItemPart>;
// Lets QList<ItemPart> and std::optional<int> serve as QFETCH column types in the data functions
// below.
Q_DECLARE_METATYPE(Parts)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
// Parses a value that has no "|", giving a part without a kind, so expected lists can hold such
// parts.
ItemPart kindless(const QString &value)
{
    return ItemPart::parse(value);
}
} // namespace

class TstTemplateModel : public QObject
{
    Q_OBJECT
private slots:
    void records_data();
    void records();
    void fields_data();
    void fields();
    void state_data();
    void state();
    void parts_data();
    void parts();
    void kindCarriesOver();
    void box_data();
    void box();
    void wrap_data();
    void wrap();
    void editorWritesNineFields();
    void boxText_data();
    void boxText();
};

// Splitting at "{D}" keeps empty pieces, is case-sensitive, and gives no pieces at all for empty
// text. text() must rebuild the input exactly in every row.
void TstTemplateModel::records_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("empty head") << "{D}R1{D}R2" << QStringList{"", "R1", "R2"};
    QTest::newRow("no separator: one head") << "R0" << QStringList{"R0"};
    // Unlike QString::split(), which gives one empty string for empty input, an empty template has
    // zero pieces.
    QTest::newRow("empty text: no pieces") << "" << QStringList{};
    QTest::newRow("empty pieces kept") << "A{D}{D}B{D}" << QStringList{"A", "", "B", ""};
    QTest::newRow("case-sensitive") << "a{d}b{D }c" << QStringList{"a{d}b{D }c"};
    QTest::newRow("separator pieces only") << "{D}{D}" << QStringList{"", "", ""};
}

void TstTemplateModel::records()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    const MobanTemplate t(text);
    QCOMPARE(t.pieces(), pieces);
    QCOMPARE(t.count(), pieces.size());
    QCOMPARE(t.text(), text);
}

// The same rules hold at "{F}": any number of fields is accepted as read, and empty fields keep
// their places.
void TstTemplateModel::fields_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("nine") << "Y{F}Y{F}B|MY_DATA:my_fjr{F}寄件人{F}楷体_GB2312{F}12{F}0{F}LT^1^2^3^4{F}N^"
                          << QStringList{"Y",  "Y", "B|MY_DATA:my_fjr", "寄件人", "楷体_GB2312",
                                         "12", "0", "LT^1^2^3^4",       "N^"};
    QTest::newRow("two") << "Y{F}N" << QStringList{"Y", "N"};
    QTest::newRow("empty fields kept") << "Y{F}{F}{F}" << QStringList{"Y", "", "", ""};
    QTest::newRow("eleven") << "1{F}2{F}3{F}4{F}5{F}6{F}7{F}8{F}9{F}10{F}11"
                            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    QTest::newRow("empty record") << "" << QStringList{};
    QTest::newRow("lower-case separator is text") << "Y{f}N" << QStringList{"Y{f}N"};
}

void TstTemplateModel::fields()
{
    QFETCH(QString, record);
    QFETCH(QStringList, fields);
    const MobanItem item(record);
    QCOMPARE(item.fields(), fields);
    QCOMPARE(item.record(), record);
    // Indexes past the last field must give an empty string, as QStringList::value() does. With
    // the "eleven" row this reaches index 11.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(item.field(i), fields.value(i));
}

// Only an exact upper-case "Y" turns a flag on. Lower case, a leading blank, "N", "C" and empty
// all read as off.
void TstTemplateModel::state_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("y") << "y" << false;
    QTest::newRow("N") << "N" << false;
    QTest::newRow("C") << "C" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank before") << " Y" << false;
}

void TstTemplateModel::state()
{
    QFETCH(QString, state);
    QFETCH(bool, shown);
    // The value is put in field 0 for isShown(), and in field 1 on the next line for isBold().
    // Both fields follow the same rule.
    QCOMPARE(MobanItem(state + "{F}Y{F}C|x").isShown(), shown);
    QCOMPARE(MobanItem("Y{F}" + state).isBold(), shown);
}

// Content splits at "+" into parts. The first "|" of a part separates kind from value, and later
// bars belong to the value. A part with no bar has no kind, while "|v" has an empty kind that
// still counts as a kind.
void TstTemplateModel::parts_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<Parts>("parts");
    QTest::newRow("constant then token") << "C|寄件人：+B|MY_DATA:my_fjr"
                                         << Parts{{"C", "寄件人："}, {"B", "MY_DATA:my_fjr"}};
    QTest::newRow("bar inside a value") << "C|a|b||" << Parts{{"C", "a|b||"}};
    QTest::newRow("empty part kept") << "C|x++B|y" << Parts{{"C", "x"}, kindless(""), {"B", "y"}};
    QTest::newRow("no bar: no kind") << "abc" << Parts{kindless("abc")};
    QTest::newRow("empty kind") << "|v" << Parts{{"", "v"}};
    QTest::newRow("frame without value") << "F|" << Parts{{"F", ""}};
    QTest::newRow("empty content: no parts") << "" << Parts{};
    QTest::newRow("every kind") << "C|c+B|b+T|t+TN|tn+Y|3+F|+L|+LS|"
                                << Parts{{"C", "c"}, {"B", "b"}, {"T", "t"}, {"TN", "tn"},
                                         {"Y", "3"}, {"F", ""},  {"L", ""},  {"LS", ""}};
}

void TstTemplateModel::parts()
{
    QFETCH(QString, content);
    QFETCH(Parts, parts);
    // The content goes in as the third field. joinContent() must rebuild it exactly, including
    // empty parts and extra bars.
    const Parts got = MobanItem("Y{F}N{F}" + content).parts();
    QCOMPARE(got, parts);
    QCOMPARE(ItemPart::joinContent(got), content);
    QVERIFY(!kindless("abc").hasKind());
    QVERIFY(ItemPart::parse("|v").hasKind());
}

// The carried kind lives outside both loops, so the second content starts with the kind left by
// the first. "orphan" has nothing before it and gets "", while "z" gets "C" from "C|a".
void TstTemplateModel::kindCarriesOver()
{
    // A part without "|" keeps the kind of the part processed before it, across items too.
    QString carried;
    QStringList kinds;
    for (const QString &content : {QStringLiteral("orphan+B|MY_DATA:my_fjr+x+C|a+y"), QStringLiteral("z+T|t+w")}) {
        for (const ItemPart &p : ItemPart::parseContent(content))
            kinds << p.effectiveKind(carried) + ":" + p.value();
    }
    QCOMPARE(kinds, (QStringList{":orphan", "B:MY_DATA:my_fjr", "B:x", "C:a", "C:y", "C:z", "T:t", "T:w"}));
}

// The box field splits at "^": the anchor is kept as written, then four numbers follow. Numbers
// are rounded half to even (10.5→10, 11.5→12, -0.5→0, 2.51→3), and non-numbers or empty slots give
// no value. Without a caret there is no box, though the anchor still holds the whole field.
void TstTemplateModel::box_data()
{
    QTest::addColumn<QString>("field7");
    QTest::addColumn<bool>("hasBox");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<std::optional<int>>("left");
    QTest::addColumn<std::optional<int>>("top");
    QTest::addColumn<std::optional<int>>("width");
    QTest::addColumn<std::optional<int>>("height");
    const std::optional<int> none;
    QTest::newRow("full") << "LT^1200^800^1500^270" << true << "LT" << std::optional(1200) << std::optional(800)
                          << std::optional(1500) << std::optional(270);
    QTest::newRow("halves to even") << "CC^10.5^11.5^-0.5^2.51" << true << "CC" << std::optional(10)
                                    << std::optional(12) << std::optional(0) << std::optional(3);
    QTest::newRow("left only") << "LT^100" << true << "LT" << std::optional(100) << none << none << none;
    QTest::newRow("not a number") << "RB^x^200^^300" << true << "RB" << none << std::optional(200) << none
                                  << std::optional(300);
    QTest::newRow("lower-case anchor kept as written")
        << "lt^1^2^3^4" << true << "lt" << std::optional(1) << std::optional(2) << std::optional(3) << std::optional(4);
    QTest::newRow("empty anchor") << "^1^2^3^4" << true << "" << std::optional(1) << std::optional(2)
                                  << std::optional(3) << std::optional(4);
    // Numbers from a file near the int range are clamped, so that a right edge or a centre
    // computed from them cannot overflow.
    QTest::newRow("near the int range") << "RT^2147483647^-2147483648^2147483647^-2147483000" << true << "RT"
                                        << std::optional(MobanItem::MaxTwips) << std::optional(-MobanItem::MaxTwips)
                                        << std::optional(MobanItem::MaxTwips) << std::optional(-MobanItem::MaxTwips);
    // Both values come back unchanged, so MaxTwips is at least 1000000.
    QTest::newRow("just inside the range") << "LT^-1000000^999999^0^1" << true << "LT" << std::optional(-1000000)
                                           << std::optional(999999) << std::optional(0) << std::optional(1);
    QTest::newRow("empty field") << "" << false << "" << none << none << none << none;
    QTest::newRow("no caret") << "LT 100 200" << false << "LT 100 200" << none << none << none << none;
}

void TstTemplateModel::box()
{
    QFETCH(QString, field7);
    QFETCH(bool, hasBox);
    QFETCH(QString, anchor);
    QFETCH(std::optional<int>, left);
    QFETCH(std::optional<int>, top);
    QFETCH(std::optional<int>, width);
    QFETCH(std::optional<int>, height);
    // A default item grows to hold the box field when it is set.
    MobanItem item;
    item.setField(MobanItem::Box, field7);
    QCOMPARE(item.hasBox(), hasBox);
    const MobanItem::ItemBox b = item.box();
    QCOMPARE(b.anchor, anchor);
    QCOMPARE(b.left, left);
    QCOMPARE(b.top, top);
    QCOMPARE(b.width, width);
    QCOMPARE(b.height, height);
}

// The mode comes from the text before "^": "L" gives Width and "M" gives Count. "N" gives None
// only when nothing follows the caret, and any other letter, lower case included, gives Other.
// Text without a caret is None.
void TstTemplateModel::wrap_data()
{
    using Mode = MobanItem::WrapMode;
    QTest::addColumn<QString>("field8");
    QTest::addColumn<int>("mode");
    QTest::addColumn<std::optional<int>>("count");
    QTest::newRow("no wrap") << "N^" << int(Mode::None) << std::optional<int>();
    QTest::newRow("empty") << "" << int(Mode::None) << std::optional<int>();
    QTest::newRow("no caret") << "L" << int(Mode::None) << std::optional<int>();
    QTest::newRow("by width") << "L^1800" << int(Mode::Width) << std::optional(1800);
    // A fractional width of 1234.5 reads as 1234.
    QTest::newRow("by width, single text") << "L^1234.5" << int(Mode::Width) << std::optional(1234);
    QTest::newRow("by count") << "M^12" << int(Mode::Count) << std::optional(12);
    QTest::newRow("count missing") << "M^" << int(Mode::Count) << std::optional<int>();
    QTest::newRow("N with a count is another mode") << "N^5" << int(Mode::Other) << std::optional(5);
    QTest::newRow("lower-case mode") << "l^100" << int(Mode::Other) << std::optional(100);
}

void TstTemplateModel::wrap()
{
    QFETCH(QString, field8);
    QFETCH(int, mode);
    QFETCH(std::optional<int>, count);
    MobanItem item;
    item.setField(MobanItem::Wrap, field8);
    const MobanItem::ItemWrap w = item.wrap();
    QCOMPARE(int(w.mode), mode);
    QCOMPARE(w.count, count);
}

// A record written back always has nine fields: the extra fields of a longer record are dropped,
// and a shorter one is padded with empty fields up to the wrap field.
void TstTemplateModel::editorWritesNineFields()
{
    MobanItem longer("Y{F}N{F}C|x{F}n{F}f{F}9{F}0{F}LT^1^2^3^4{F}N^{F}extra{F}more");
    longer.setField(MobanItem::Size, "10.5");
    QCOMPARE(longer.record(), QStringLiteral("Y{F}N{F}C|x{F}n{F}f{F}10.5{F}0{F}LT^1^2^3^4{F}N^"));

    MobanItem shorter("Y{F}Y");
    // wrapByCount("8") writes "M^8" into field 8, which forces the seven empty fields before it.
    shorter.setField(MobanItem::Wrap, MobanItem::wrapByCount("8"));
    QCOMPARE(shorter.record(), QStringLiteral("Y{F}Y{F}{F}{F}{F}{F}{F}{F}M^8"));
    QCOMPARE(shorter.fieldCount(), 9);
}

// The left position is written with no ".0" for whole numbers, a minus sign when negative, and
// only the decimals the value needs.
void TstTemplateModel::boxText_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1200.0f << "LT^1200^800^1500^270";
    QTest::newRow("half") << 1234.5f << "LT^1234.5^800^1500^270";
    QTest::newRow("negative") << -60.0f << "LT^-60^800^1500^270";
    // 1234.567 is not exact as a float, yet it must print as "1234.567", so the formatting rounds
    // to a short decimal form.
    QTest::newRow("seven digits") << 1234.567f << "LT^1234.567^800^1500^270";
}

void TstTemplateModel::boxText()
{
    QFETCH(float, left);
    QFETCH(QString, text);
    QCOMPARE(MobanItem::boxText("LT", left, 800, 1500, 270), text);
}

QTEST_GUILESS_MAIN(TstTemplateModel)
#include "tst_template_model.moc"
