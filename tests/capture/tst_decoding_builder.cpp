// The decoding-file builder: the script it writes for sample field texts of a page, run by the
// page-script interpreter over that page, gives back the samples; its markers, separator and
// order; the pages it cannot mark off; and the window around it.
#include "capture/DecodingFileBuilder.h"
#include "capture/DecodingScript.h"
#include "capture/widgets/Form_zd_code.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "support/FakeShell.h"
#include "support/TestFolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using DecodingFileBuilder::Result;
using DecodingFileBuilder::Samples;

namespace {

// Shared page with CRLF line ends; several builder tests and the window tests use it.
const QString ShopPage = QStringLiteral(
    "卖家中心 - 已卖出的宝贝\r\n"
    "订单号：20231201001  下单时间：2023-12-01 10:00\r\n"
    "买家：buyer_wang\r\n"
    "收货人：王小明\r\n"
    "电话：13800138000\r\n"
    "地址：浙江省 杭州市 西湖区 文三路100号\r\n"
    "邮编：310000\r\n"
    "商品：蓝色杯子 x2\r\n"
    "留言：请尽快发货\r\n"
    "总价：58.00元\r\n");

// Keys are field indices. 11 holds the address, and the other samples are strings copied from
// ShopPage; indices left unset stay empty.
Samples shopSamples()
{
    Samples s;
    s[1] = QStringLiteral("20231201001");
    s[2] = QStringLiteral("buyer_wang");
    s[3] = QStringLiteral("王小明");
    s[4] = QStringLiteral("13800138000");
    s[6] = QStringLiteral("310000");
    s[11] = QStringLiteral("浙江省 杭州市 西湖区 文三路100号");
    s[12] = QStringLiteral("蓝色杯子 x2");
    s[13] = QStringLiteral("请尽快发货");
    return s;
}

// The fields of the one record the script gives for the page.
QStringList runScript(const QString &page, const QString &script)
{
    // The script must yield exactly one record marked by a leading {|D|}. Any other output comes
    // back whole as one element, so a failing QCOMPARE prints it.
    const QString records = DecodingScript::Code_Exec(page, script, false);
    if (!records.startsWith(QStringLiteral("{|D|}")) || records.count(QStringLiteral("{|D|}")) != 1)
        return {QStringLiteral("<records: %1>").arg(records)};
    // mid(5) drops the five-character {|D|} mark, and the fields are split on {|B|}.
    return records.mid(5).split(QStringLiteral("{|B|}"));
}

// Builds the record a correct script should give: 15 fields, each sample trimmed, and indices at
// or past DecodingFileBuilder::Fields empty. An empty field 0 becomes the default id text that the
// SET^0 command writes.
QStringList expectedFields(const Samples &s)
{
    QStringList fields;
    for (int k = 0; k < 15; ++k)
        fields << (k < DecodingFileBuilder::Fields ? Vb::Trim(s[k]) : QString());
    if (fields[0].isEmpty())
        fields[0] = QStringLiteral("其他:我的id");
    return fields;
}

} // namespace

// Checks DecodingFileBuilder directly, then the Form_zd_code window through a FakeShell that
// records messages and calls.
class TestDecodingBuilder : public QObject
{
    Q_OBJECT
private slots:
    void scriptGivesTheSamplesBack_data();
    void scriptGivesTheSamplesBack();
    void separator_data();
    void separator();
    void beforeMarkerLength_data();
    void beforeMarkerLength();
    void repeatedMarkerGivesSeveralCuts();
    void fieldsInPageOrder();
    void pagesThatCannotBeMarkedOff_data();
    void pagesThatCannotBeMarkedOff();
    void emptyAddress();

    void windowRefusesAPasteNotInThePage();
    void windowBuildWritesTheFileAndRestartsTheCapture();
    void windowWritesNothingWithoutProgress();
    void windowKeyStaysInItsFolder();
};

void TestDecodingBuilder::scriptGivesTheSamplesBack_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Samples>("samples");

    QTest::newRow("shop page") << ShopPage << shopSamples();

    // Giving field 0 a page string means the default id is not expected.
    Samples withId = shopSamples();
    withId[0] = QStringLiteral("卖家中心");
    withId[1] = QStringLiteral("  20231201001 "); // blanks round a paste are trimmed
    QTest::newRow("my id and trimmed sample") << ShopPage << withId;

    // The phone stands farther from the address than the address stands from the page start.
    const QString far = QStringLiteral("地址：北京路1号；备注：无；………………………………………………………………………………电话：13911112222。");
    Samples farSamples;
    farSamples[11] = QStringLiteral("北京路1号");
    farSamples[4] = QStringLiteral("13911112222");
    QTest::newRow("sample farther than the anchor") << far << farSamples;

    // Every one of the three separators occurs in the page.
    const QString marks = QStringLiteral("code~1`2|3 姓名=李雷; 地址=上海路8号; 尾");
    Samples markSamples;
    markSamples[3] = QStringLiteral("李雷");
    markSamples[11] = QStringLiteral("上海路8号");
    QTest::newRow("all separators in the page") << marks << markSamples;

    // Script marks in the page text stay out of the markers.
    const QString scriptMarks = QStringLiteral("x^y{|}z姓名:韩梅梅;^^地址:广州路9号;{|}完");
    Samples scriptSamples;
    scriptSamples[3] = QStringLiteral("韩梅梅");
    scriptSamples[11] = QStringLiteral("广州路9号");
    QTest::newRow("script marks in the page") << scriptMarks << scriptSamples;

    // Goods over two lines; the address ends the page.
    const QString lines = QStringLiteral("商品:\r\n红笔 x1\r\n蓝笔 x2\r\n地址:深圳路3号");
    Samples lineSamples;
    lineSamples[12] = QStringLiteral("红笔 x1\n蓝笔 x2");
    lineSamples[11] = QStringLiteral("深圳路3号");
    QTest::newRow("goods lines, address at the end") << lines << lineSamples;

    // Two fields with the same text at the same place.
    Samples samePlace = shopSamples();
    // Field 5 gets the same phone text as field 4, and both must come back.
    samePlace[5] = samePlace[4];
    QTest::newRow("two fields, one text") << ShopPage << samePlace;
}

void TestDecodingBuilder::scriptGivesTheSamplesBack()
{
    QFETCH(QString, page);
    QFETCH(Samples, samples);
    const Result r = DecodingFileBuilder::build(page, samples);
    QCOMPARE(r.status, Result::Built);
    // The script must be one line; the window test shows it saved as a single CRLF-terminated
    // line.
    QVERIFY(!r.script.contains(u'\r') && !r.script.contains(u'\n'));
    QStringList expected = expectedFields(samples);
    // The script gives page line breaks as [VBCRLF], so the goods sample "红笔 x1\n蓝笔 x2" is
    // expected as "红笔 x1[VBCRLF]蓝笔 x2".
    for (QString &f : expected)
        f = TextFile::toCrLf(f).replace(QStringLiteral("\r\n"), QStringLiteral("[VBCRLF]"));
    QCOMPARE(runScript(page, r.script), expected);
}

void TestDecodingBuilder::separator_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("separator");
    // separatorFor takes the first of '|', '`' and '~' that is absent from the page, then
    // private-use characters from U+E000 upward.
    QTest::newRow("none of them") << QStringLiteral("abc") << QStringLiteral("|");
    QTest::newRow("only bar absent") << QStringLiteral("a~b`c") << QStringLiteral("|");
    QTest::newRow("bar present") << QStringLiteral("a|b") << QStringLiteral("`");
    QTest::newRow("bar and tick present") << QStringLiteral("a|b`c") << QStringLiteral("~");
    QTest::newRow("all three") << QStringLiteral("~`|") << QString(QChar(0xE000));
    QTest::newRow("all three and the first spare") << (QStringLiteral("~`|") + QChar(0xE000)) << QString(QChar(0xE001));
}

void TestDecodingBuilder::separator()
{
    QFETCH(QString, page);
    QFETCH(QString, separator);
    QCOMPARE(QString(DecodingFileBuilder::separatorFor(page)), separator);
}

void TestDecodingBuilder::beforeMarkerLength_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::newRow("position 5") << 5 << 4;
    QTest::newRow("position 20") << 20 << 19;
    QTest::newRow("position 30") << 30 << 20;
}

void TestDecodingBuilder::beforeMarkerLength()
{
    QFETCH(int, position);
    QFETCH(int, length);
    // position - 1 filler letters put the address sample at that 1-based position.
    QString page;
    for (int i = 1; i < position; ++i)
        page += QChar(u'a' + (i % 26));
    page += QStringLiteral("收货地址在这里。");
    Samples s;
    s[11] = QStringLiteral("收货地址在这里");
    const Result r = DecodingFileBuilder::build(page, s);
    QCOMPARE(r.status, Result::Built);
    // The first command cuts past the text right before the sample. Its marker is at most 20
    // characters: position 5 gives 4, 20 gives 19, and 30 is capped at 20, which is mid(9, 20),
    // just before index 29.
    const QString first = r.script.section(QStringLiteral("{|}"), 0, 0);
    QVERIFY2(first.startsWith(QStringLiteral("MIDHN^Q^=^")), qPrintable(r.script));
    QCOMPARE(first.mid(10), page.mid(position - 1 - length, length));
}

void TestDecodingBuilder::repeatedMarkerGivesSeveralCuts()
{
    // 41 characters precede ADDR, so the 20-character marker is five <td>, which occurs more than
    // once. The expected script cuts on it twice before MIDQN takes field 11 up to </td>.
    const QString page = QStringLiteral("x") + QStringLiteral("<td>").repeated(10) + QStringLiteral("ADDR</td>");
    Samples s;
    s[11] = QStringLiteral("ADDR");
    const Result r = DecodingFileBuilder::build(page, s);
    QCOMPARE(r.status, Result::Built);
    const QString marker = QStringLiteral("<td>").repeated(5);
    // With no field 0 sample, the SET^0 default-id command comes before SETALL.
    QCOMPARE(r.script, QStringLiteral("MIDHN^Q^=^%1{|}MIDHN^Q^=^%1{|}MIDQN^11^=^</td>"
                                      "{|}SET^0^=^其他:我的id^确定用户店铺类型{|}SETALL^赋值")
                           .arg(marker));
    QCOMPARE(runScript(page, r.script).value(11), QStringLiteral("ADDR"));
}

void TestDecodingBuilder::fieldsInPageOrder()
{
    // The buyer's name stands after the address: the address's lines come first.
    const QString page = QStringLiteral("地址：南京路5号。姓名：赵六。");
    Samples s;
    s[0] = QStringLiteral("地址");
    s[3] = QStringLiteral("赵六");
    s[11] = QStringLiteral("南京路5号");
    const Result r = DecodingFileBuilder::build(page, s);
    QCOMPARE(r.status, Result::Built);
    // Only MIDQN commands name a field, in their second '^' part, and they must follow page order
    // 0, 11, 3 rather than index order.
    const QStringList commands = r.script.split(QStringLiteral("{|}"));
    QStringList fields;
    for (const QString &c : commands) {
        if (c.startsWith(QStringLiteral("MIDQN^")))
            fields << c.section(u'^', 1, 1);
    }
    QCOMPARE(fields, (QStringList{QStringLiteral("0"), QStringLiteral("11"), QStringLiteral("3")}));
    // The last cut ends on 。, and the field 0 sample means no SET^0 default.
    QVERIFY(r.script.endsWith(QStringLiteral("。{|}SETALL^赋值")));
    QVERIFY(!r.script.contains(QStringLiteral("SET^0")));
}

void TestDecodingBuilder::pagesThatCannotBeMarkedOff_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("failed");
    // Nothing between the address and the name: the address has no end, the name no start.
    QTest::newRow("name right after the address") << QStringLiteral("地址：北京路1号张三，完") << 3
                                                  << QStringLiteral("张三") << 11;
    // The name stands right at the start and the address right after it.
    QTest::newRow("address right after the name") << QStringLiteral("张三北京路1号，完") << 3 << QStringLiteral("张三")
                                                   << 3;
}

void TestDecodingBuilder::pagesThatCannotBeMarkedOff()
{
    QFETCH(QString, page);
    QFETCH(int, field);
    QFETCH(QString, sample);
    QFETCH(int, failed);
    // Field 11 is always 北京路1号. Each row adds one sample and names the field to be reported as
    // failedField, with no script returned.
    Samples s;
    s[11] = QStringLiteral("北京路1号");
    s[field] = sample;
    const Result r = DecodingFileBuilder::build(page, s);
    QCOMPARE(r.status, Result::NoMarker);
    QCOMPARE(r.failedField, failed);
    QVERIFY(r.script.isEmpty());
}

void TestDecodingBuilder::emptyAddress()
{
    Samples s = shopSamples();
    // An address of only blanks counts as empty once trimmed, giving NoAddress.
    s[11] = QStringLiteral("   ");
    QCOMPARE(DecodingFileBuilder::build(ShopPage, s).status, Result::NoAddress);
}

// ---- the window ---------------------------------------------------------------------------

void TestDecodingBuilder::windowRefusesAPasteNotInThePage()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    FakeShell shell;
    Form_zd_code w(shell, {});
    w.open(QStringLiteral("http))shop)orders"), ShopPage);
    // open shows the page with CRLF turned to LF and makes it read-only.
    QCOMPARE(w.Text_s->toPlainText(), QString(ShopPage).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(w.Text_s->isReadOnly());

    // A paste that is found in the page is trimmed in place without a message.
    w.Text_msg[3]->setPlainText(QStringLiteral("  王小明  "));
    QCOMPARE(w.Text_msg[3]->toPlainText(), QStringLiteral("王小明"));
    QVERIFY(shell.messages.isEmpty());

    // A text not found in the page is cleared, and one message goes to the shell in the
    // text|16|title form that FakeShell records.
    w.Text_msg[4]->setPlainText(QStringLiteral("13900000000"));
    QCOMPARE(w.Text_msg[4]->toPlainText(), QString());
    QCOMPARE(shell.messages, QStringList{QStringLiteral(
                                 "请在左边复制连续的字符串[买家电话1]，粘贴到这里！|16|Velto打单-自助编制解码文件")});
    // A goods text over two lines is found with the page's line breaks.
    w.Text_msg[12]->setPlainText(QStringLiteral("商品：蓝色杯子 x2\n留言"));
    // The page's CRLF lets the LF in the goods paste match, so no second message appears.
    QCOMPARE(shell.messages.size(), 1);
}

void TestDecodingBuilder::windowBuildWritesTheFileAndRestartsTheCapture()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    FakeShell shell;
    int restarts = 0;
    Form_zd_code w(shell, [&] { ++restarts; });
    const QString key = QStringLiteral("http))shop-example-com)orders");
    w.open(key, ShopPage);
    QVERIFY(w.isVisible());

    // Without an address: the message, nothing written.
    w.Command_save->click();
    QCOMPARE(shell.messages, QStringList{QStringLiteral("收货地址不能空！|16|Velto打单")});
    const QString file = ProgramFolder::file(QStringLiteral("data/code/") + key + QStringLiteral(".dat"));
    QVERIFY(!QFile::exists(file));

    const Samples s = shopSamples();
    for (int k = 0; k < DecodingFileBuilder::Fields; ++k)
        w.Text_msg[k]->setPlainText(s[k]);
    // Preset so that the later check proves saving put the page on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    w.Command_save->click();
    // Still only the earlier message, since a successful save adds none.
    QCOMPARE(shell.messages.size(), 1);
    QVERIFY(QFile::exists(file));
    const QString written = TextFile::read(file);
    QVERIFY(written.endsWith(QStringLiteral("{|}SETALL^赋值\r\n")));
    // There is one CRLF, at the end: the script is a single line, and chopped(2) strips that CRLF
    // before running it.
    QCOMPARE(written.count(QStringLiteral("\r\n")), 1);
    QCOMPARE(runScript(ShopPage, written.chopped(2)), expectedFields(s));
    QCOMPARE(QGuiApplication::clipboard()->text(), ShopPage);
    // Success calls the restart callback once, hides the window and leaves show as the shell's
    // last call.
    QCOMPARE(restarts, 1);
    QVERIFY(!w.isVisible());
    QCOMPARE(shell.calls.last(), QStringLiteral("show"));
}

void TestDecodingBuilder::windowWritesNothingWithoutProgress()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    FakeShell shell;
    int restarts = 0;
    Form_zd_code w(shell, [&] { ++restarts; });
    const QString key = QStringLiteral("http))together)page");
    // This is the NoMarker page from pagesThatCannotBeMarkedOff. The window reports field 3 and
    // changes nothing: no file, no restart, still visible.
    w.open(key, QStringLiteral("张三北京路1号，完"));
    w.Text_msg[3]->setPlainText(QStringLiteral("张三"));
    w.Text_msg[11]->setPlainText(QStringLiteral("北京路1号"));
    w.Command_save->click();
    QCOMPARE(shell.messages.size(), 1);
    QVERIFY(shell.messages[0].startsWith(QStringLiteral("无法从网页中确定[买家姓名]的位置，解码文件没有生成！")));
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/code/") + key + QStringLiteral(".dat"))));
    QCOMPARE(restarts, 0);
    QVERIFY(w.isVisible());
}

void TestDecodingBuilder::windowKeyStaysInItsFolder()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    FakeShell shell;
    int restarts = 0;
    Form_zd_code w(shell, [&] { ++restarts; });
    // A key holding .. must not place the file outside data/code. Nothing appears at
    // data/evil.dat, there is no restart, and the error log gains an entry with 52 between bars.
    w.open(QStringLiteral("../evil"), ShopPage);
    const Samples s = shopSamples();
    for (int k = 0; k < DecodingFileBuilder::Fields; ++k)
        w.Text_msg[k]->setPlainText(s[k]);
    w.Command_save->click();
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/evil.dat"))));
    QCOMPARE(restarts, 0);
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|52|")));
}

QTEST_MAIN(TestDecodingBuilder)
#include "tst_decoding_builder.moc"
