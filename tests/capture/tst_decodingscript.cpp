/*
 * Tests DecodingScript::Code_Exec, which runs a script of "{|}"-separated commands over a page and
 * returns records, each "{|D|}" followed by 15 fields joined with "{|B|}". The run rows compare
 * the output with records built by the record helper. The scriptErrors rows expect a VbError for
 * malformed scripts. The limits rows expect a ScriptLimitError carrying ScriptBudget::LimitError
 * for runaway scripts. The last two tests decode a fixture order list page and check how
 * decodePage reports a limit failure.
 */
#include "capture/DecodingScript.h"
#include "capture/ScriptBudget.h"
#include "common/TextFile.h"
#include "common/VbError.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// Joins decoding commands with their "{|}" separator, so a list of commands becomes one script.
QString commands(const QStringList &list)
{
    return list.join(QStringLiteral("{|}"));
}

// A record of 15 fields from the fields given by number.
QString record(const QMap<int, QString> &fields)
{
    QStringList f;
    // QMap::value gives an empty QString for a missing key, so record({}) is "{|D|}" followed by
    // 15 empty fields and 14 "{|B|}" separators.
    for (int k = 0; k < 15; ++k)
        f << fields.value(k);
    return QStringLiteral("{|D|}") + f.join(QStringLiteral("{|B|}"));
}

// VQPO_TEST_DIR is pasted next to a string literal, so it must itself expand to a string literal
// naming the test directory.
QString fixture(const QString &name)
{
    return QStringLiteral(VQPO_TEST_DIR "/fixtures/") + name;
}

} // namespace

class TstDecodingScript : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void run_data();
    void run();
    void scriptErrors_data();
    void scriptErrors();
    void limits_data();
    void limits();
    void orderListPage_data();
    void orderListPage();
    void decodePageLogsAndGivesNothing();

private:
    // init replaces this before every test function; the assignment destroys the previous folder,
    // so no test sees another's files.
    std::unique_ptr<TestFolder> m_dir;
};

void TstDecodingScript::init()
{
    m_dir = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
}

void TstDecodingScript::run_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // With no SETALL no record is written, so the output stays empty.
    QTest::newRow("empty script") << "page"
                                  << ""
                                  << "";
    // SETALL writes a record even when every register and the page are empty.
    QTest::newRow("one SETALL over an empty page") << ""
                                                   << "SETALL^" << record({});
    // The marker "买家：" is not in the page, so O keeps the whole page and field 3 receives it.
    QTest::newRow("MIDHN into O without the marker")
        << "收货人：张三"
        << "MIDHN^O^=^买家：{|}SET^3^=^O{|}SETALL^" << record({{3, "收货人：张三"}});
    // The destination may also be a register number, not only O.
    QTest::newRow("MIDHN into a register without the marker")
        << "收货人：张三"
        << "MIDHN^3^=^买家：{|}SETALL^" << record({{3, "收货人：张三"}});
    // MID keeps the text between the two markers: "x<b>z</b>" gives "z". When the start marker is
    // missing, the next row expects the whole "xyz".
    QTest::newRow("MID") << "x<b>z</b>"
                         << "MID^1^=^<b>^</b>{|}SETALL^" << record({{1, "z"}});
    QTest::newRow("MID without the start marker") << "xyz"
                                                  << "MID^1^=^<b>^</b>{|}SETALL^" << record({{1, "xyz"}});
    // MIDHY keeps the text from the marker on, marker included: "a:b" gives ":b". MIDQN and MIDQY
    // keep the text before the first marker, without and with it.
    QTest::newRow("MIDHY") << "a:b"
                           << "MIDHY^2^=^:{|}SETALL^" << record({{2, ":b"}});
    QTest::newRow("MIDQN MIDQY") << "a:b"
                                 << "MIDQN^2^=^:{|}MIDQY^3^=^:{|}SETALL^" << record({{2, "a"}, {3, "a:"}});
    // The R forms search for the last marker: "a:b:c" gives "a:b" and "a:b:".
    QTest::newRow("MIDQNR MIDQYR") << "a:b:c"
                                   << "MIDQNR^2^=^:{|}MIDQYR^3^=^:{|}SETALL^" << record({{2, "a:b"}, {3, "a:b:"}});
    QTest::newRow("last-occurrence search of nothing keeps O")
        << "abc"
        << "MIDQNR^2^=^{|}MIDQYR^3^=^{|}SETALL^" << record({{2, "abc"}, {3, "abc"}});
    // Counts on "abcdef" with 2: MIDQSL keeps the first 2 ("ab"), MIDHSL the last 2 ("ef"), MIDQSQ
    // drops the first 2 ("cdef") and MIDHSQ the last 2 ("abcd"). A negative count to MIDHSL gives
    // an empty field rather than an error.
    QTest::newRow("counted cuts")
        << "abcdef"
        << "MIDQSL^2^=^2{|}MIDHSL^3^=^2{|}MIDQSQ^4^=^2{|}MIDHSQ^5^=^2{|}MIDHSL^6^=^-3{|}SETALL^"
        << record({{2, "ab"}, {3, "ef"}, {4, "cdef"}, {5, "abcd"}, {6, ""}});
    // [VBCRLF] in a search text stands for CR LF, so REPLACE turns "a\r\nb" into "a-b".
    QTest::newRow("REPLACE and line breaks") << "a\r\nb"
                                             << "REPLACE^2^=^[VBCRLF]^-{|}REPLACE1310<^O^=^[VBCRLF]{|}"
                                                "REPLACE1310>^3^=^+{|}SETALL^"
                                             << record({{2, "a-b"}, {3, "a+b"}});
    // On "aXbYc", CUT removes X through Y ("ac"), CUTR keeps Y ("aYc") and CUTL keeps X ("aXc").
    QTest::newRow("CUT CUTR CUTL") << "aXbYc"
                                   << "CUT^2^=^X^Y{|}CUTR^3^=^X^Y{|}CUTL^4^=^X^Y{|}SETALL^"
                                   << record({{2, "ac"}, {3, "aYc"}, {4, "aXc"}});
    QTest::newRow("CUT without the end marker") << "aXbc"
                                                << "CUT^2^=^X^YY{|}SETALL^" << record({{2, "ac"}});
    // A source naming a register copies it: register 12 holds "g", so 5 gets "g" too.
    QTest::newRow("SET copies a register") << "p"
                                           << "SET^12^=^g{|}SET^5^=^12{|}SETALL^" << record({{5, "g"}, {12, "g"}});
    // Sources that are not register numbers are stored as literal text, so "123", "1.50" and "Q"
    // land unchanged.
    QTest::newRow("SET literals") << "p"
                                  << "SET^5^=^123{|}SET^6^=^1.50{|}SET^7^=^Q{|}SETALL^"
                                  << record({{5, "123"}, {6, "1.50"}, {7, "Q"}});
    // S reads the page, and the record shows its CR LF as [VBCRLF].
    QTest::newRow("SET page text") << "page\r\ntext"
                                   << "SET^5^=^S{|}SETALL^" << record({{5, "page[VBCRLF]text"}});
    // "+," appends with a comma between, "*" appends after CR LF, and a bare "+" appends directly.
    QTest::newRow("store + with separator") << "p"
                                            << "SET^4^=^a{|}SET^4^+,^b{|}SETALL^" << record({{4, "a,b"}});
    QTest::newRow("store *") << "p"
                             << "SET^4^=^a{|}SET^4^*^b{|}SETALL^" << record({{4, "a\r\nb"}});
    QTest::newRow("store +") << "p"
                             << "SET^4^=^a{|}SET^4^+^b{|}SETALL^" << record({{4, "ab"}});
    // Storing into Q changes what both S and O read afterwards.
    QTest::newRow("store Q") << "p"
                             << "SET^Q^=^q{|}SET^4^=^S{|}SET^5^=^O{|}SETALL^" << record({{4, "q"}, {5, "q"}});
    // Blanks around a number are allowed and a fraction is dropped: " 2 " and "2.4" act as 2,
    // keeping "ab".
    QTest::newRow("number with blanks and a fraction") << "abcdef"
                                                       << "MIDQSL^ 2 ^=^2.4{|}SETALL^" << record({{2, "ab"}});
    // Written fields are trimmed, and field 1 loses every blank: " 1 23 45 " becomes "12345".
    QTest::newRow("fields trimmed, order number without blanks")
        << "p"
        << "SET^0^=^  a b  {|}SET^1^=^ 1 23 45 {|}SET^14^=^ x y {|}SETALL^"
        << record({{0, "a b"}, {1, "12345"}, {14, "x y"}});
    // IF goes on when its test holds and otherwise jumps to command p1; here 2 is SETALL, so a
    // failed test skips the SET at 1.
    QTest::newRow("IF contains goes on") << "收货地址：x"
                                         << "IF^2^<!^收货地址{|}SET^1^=^yes{|}SETALL^" << record({{1, "yes"}});
    QTest::newRow("IF not contained jumps") << "x"
                                            << "IF^2^<!^收货地址{|}SET^1^=^yes{|}SETALL^" << record({});
    // LOOP jumps when the test holds, so the SET is skipped.
    QTest::newRow("LOOP does the opposite") << "收货地址：x"
                                            << "LOOP^2^<!^收货地址{|}SET^1^=^yes{|}SETALL^" << record({});
    // On "abc", L>=3 holds and SET 1 runs. L<3 fails and jumps to command 4, SETALL, skipping SET
    // 2.
    QTest::newRow("IF length tests") << "abc"
                                     << "IF^2^L>=^3{|}SET^1^=^yes{|}IF^4^L<^3{|}SET^2^=^no{|}SETALL^"
                                     << record({{1, "yes"}});
    // ">!" tests whether p3 contains O: "xaby" contains "ab".
    QTest::newRow("IF equal and p3 contains O")
        << "ab"
        << "IF^2^=^ab{|}SET^1^=^eq{|}IF^4^>!^xaby{|}SET^2^=^in{|}SETALL^" << record({{1, "eq"}, {2, "in"}});
    // With a length operator LOOP does not test; field 3 "x" becomes "x=".
    QTest::newRow("LOOP with a length test is a store") << "ab"
                                                        << "SET^3^=^x{|}LOOP^3^L=^2{|}SETALL^" << record({{3, "x="}});
    QTest::newRow("unlisted command empties a register") << "ab"
                                                         << "SET^3^=^x{|}NOTHING^3^={|}SETALL^" << record({});
    // SETNULL^3^3 clears only register 3, and SETNULL^9^2 leaves register 4 untouched.
    QTest::newRow("SETNULL") << "ab"
                             << "SET^3^=^x{|}SET^4^=^y{|}SETNULL^3^3{|}SETNULL^9^2{|}SETALL^" << record({{4, "y"}});
    // Each pass cuts O after the next "#", takes its first character and writes a record. When no
    // "#" is left, IF jumps to the NOP at 5 and the run ends after three records.
    QTest::newRow("JUMP and a loop over orders")
        << "#1#2#3"
        << "IF^5^<!^#{|}MIDHN^O^=^#{|}MIDQSL^1^=^1{|}SETALL^{|}JUMP^0{|}NOP^0^+"
        << record({{1, "1"}}) + record({{1, "2"}}) + record({{1, "3"}});
    // SETALL does not clear registers, so field 3 is still "kept" in the second record.
    QTest::newRow("registers kept between orders") << "p"
                                                   << "SET^3^=^kept{|}SETALL^{|}SET^1^=^two{|}SETALL^"
                                                   << record({{3, "kept"}}) + record({{1, "two"}, {3, "kept"}});
    // REPLACECF drops a repeated head: "北京市北京市朝阳区" becomes "北京市朝阳区". The next rows expect "上海上海浦东"
    // to stay as it is, and "京" to count as a region end.
    QTest::newRow("REPLACECF repeated city")
        << "北京市北京市朝阳区"
        << "REPLACECF^O^=^2{|}SET^11^=^O{|}SETALL^" << record({{11, "北京市朝阳区"}});
    QTest::newRow("REPLACECF head without region end")
        << "上海上海浦东"
        << "REPLACECF^O^=^2{|}SET^11^=^O{|}SETALL^" << record({{11, "上海上海浦东"}});
    QTest::newRow("REPLACECF 京 ends a region")
        << "北京北京朝阳"
        << "REPLACECF^O^=^2{|}SET^11^=^O{|}SETALL^" << record({{11, "北京朝阳"}});
    // Text after SETALL's "^" is a goods script with "~" fields and "[|]" lines, run on field 12.
    // E takes the last line "b", and the goods line joins O and E with a blank. The three blanks
    // are O's two trailing blanks plus the joining one.
    QTest::newRow("SETALL runs the goods script on field 12")
        << "p"
        << "SET^12^=^a\r\nb{|}SETALL^SETTO~1~=~O[|]GOODSFORMAT~E[|]SETTO~2~=~E[|]SETBTOGOODS~1/2"
        << record({{12, "a[VBCRLF]b   b"}});
}

void TstDecodingScript::run()
{
    QFETCH(QString, page);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    // The true flag is passed so that SETALL's goods script runs.
    QCOMPARE(DecodingScript::Code_Exec(page, script, true), expected);
}

void TstDecodingScript::scriptErrors_data()
{
    QTest::addColumn<QString>("script");

    // A leading, trailing or doubled separator leaves an empty command, and each such script must
    // throw.
    QTest::newRow("begins with a separator") << "{|}SETALL^";
    QTest::newRow("ends with a separator") << "SETALL^{|}";
    QTest::newRow("two separators") << "SET^1^=^a{|}{|}SETALL^";
    // MID reads four fields but the command gives three.
    QTest::newRow("fewer fields than read") << "MID^1^=^x";
    QTest::newRow("store without operator") << "SET^1";
    QTest::newRow("MID end before start") << "MID^1^=^<b>^</b>";
    QTest::newRow("CUT without start marker") << "CUT^1^=^zz^b";
    QTest::newRow("CUTR without end marker") << "CUTR^1^=^x^zz";
    QTest::newRow("number not a number") << "JUMP^x";
    // Numbers must fit a signed 16-bit value; 40000 exceeds 32767.
    QTest::newRow("number beyond 16 bits") << "MIDQSL^1^=^40000";
    // Registers run from 0 to 14, as a destination or as a SET source.
    QTest::newRow("register 15") << "SET^15^=^a";
    QTest::newRow("SET of register 15") << "SET^1^=^15";
    QTest::newRow("destination not a register") << "SET^X^=^a";
    QTest::newRow("REPLACECF of Q") << "REPLACECF^Q^=^2";
    // The script has only commands 0 and 1, so 5 is out of range.
    QTest::newRow("jump past the end") << "JUMP^5{|}SETALL^";
    QTest::newRow("jump below 0") << "JUMP^-1";
    QTest::newRow("start below 1") << "MIDQSQ^1^=^-5";
    QTest::newRow("negative length") << "MIDQSL^1^=^-1";
    QTest::newRow("length test not a number") << "IF^0^L=^x";
    // 32768 commands is one more than the largest count allowed.
    QTest::newRow("more than 32767 commands") << commands(QStringList(32768, QStringLiteral("NOP^0^+")));
}

void TstDecodingScript::scriptErrors()
{
    QFETCH(QString, script);
    // This page holds "</b>" before "<b>", which the "MID end before start" row needs; the "zz"
    // markers of the CUT rows are absent from it.
    QVERIFY_THROWS_EXCEPTION(VbError, DecodingScript::Code_Exec(QStringLiteral("x</b>y<b>z</b>"), script, true));
}

// Every row either never ends or grows without bound, so only the script budget can stop it.
void TstDecodingScript::limits_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("script");

    QTest::newRow("jump to itself") << "p"
                                    << "JUMP^0";
    QTest::newRow("LOOP true on itself") << "p"
                                         << "LOOP^0^<!^p";
    QTest::newRow("cycle of two") << "p"
                                  << "SET^1^=^a{|}JUMP^0";
    // Register 1 is appended to itself on each pass: 8, 16, 32 characters and so on.
    QTest::newRow("register doubling") << "p"
                                       << "SET^1^=^abcdefgh{|}SET^1^+^1{|}JUMP^1";
    // Each "a" becomes 16 of them on every pass, so O grows sixteenfold per pass.
    QTest::newRow("REPLACE blowing up") << "aaaaaaaa"
                                        << "REPLACE^O^=^a^aaaaaaaaaaaaaaaa{|}JUMP^0";
    // Inside a decoding run, an endless goods script must raise the limit error instead of ending
    // by itself.
    QTest::newRow("endless goods script") << "p"
                                          << "SETALL^JUMP~0";
    QTest::newRow("goods loop through the loop top") << "p"
                                                     << "SETALL^SETTO~1~+~x[|]SETTO~2~+~y[|]JUMP~0";
    // 1 << 20 is 1048576 characters; the search repeats over this page on every pass of the loop.
    QTest::newRow("searching a long page forever") << QString(1 << 20, u'x') << "LOOP^0^<*^y";
    // The page is one character over the budget's text limit, so the run fails even though the
    // script is harmless.
    QTest::newRow("page beyond the text limit") << QString(ScriptBudget::limits().text + 1, u'x') << "SETALL^";
}

void TstDecodingScript::limits()
{
    QFETCH(QString, page);
    QFETCH(QString, script);
    // Only ScriptLimitError is caught; any other exception escapes and fails the test, and a
    // normal return fails it through QFAIL.
    try {
        DecodingScript::Code_Exec(page, script, true);
        QFAIL("the run ended normally");
    } catch (const ScriptLimitError &e) {
        QCOMPARE(e.number(), ScriptBudget::LimitError);
    }
}

// With print false, the goods script does not run and field 12 holds the goods text as cut, with
// each CR LF shown as [VBCRLF].
void TstDecodingScript::orderListPage_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("goods1");
    QTest::addColumn<QString>("goods2");

    QTest::newRow("goods formatted") << true << "纯棉T恤/男/短袖/白色/XL 59 2"
                                     << "蓝牙耳机/无线/入耳式 129.5 1\r\n保护套/硅胶 9.9 3";
    QTest::newRow("goods as cut") << false
                                  << "纯棉T恤 男 短袖 白色 XL[VBCRLF]颜色分类：白色;尺码：XL[VBCRLF]¥59.00  2[VBCRLF]"
                                  << "蓝牙耳机 无线 入耳式[VBCRLF]颜色分类：黑色[VBCRLF]¥129.50  1[VBCRLF]保护套  硅胶"
                                     "[VBCRLF]¥9.90  3[VBCRLF]";
}

void TstDecodingScript::orderListPage()
{
    QFETCH(bool, print);
    QFETCH(QString, goods1);
    QFETCH(QString, goods2);
    // The decoding file is read as the capture run reads it: its lines joined without separator.
    const QString script = TextFile::readLines(fixture(QStringLiteral("order_list.dat"))).join(QString());
    // The page's line ends are turned into CR LF, the form the other tests give the page.
    const QString page = TextFile::toCrLf(TextFile::read(fixture(QStringLiteral("order_list.txt"))));
    const QString records = DecodingScript::Code_Exec(page, script, print);
    const QString seller = QStringLiteral("淘宝:好店铺");
    // Two orders are expected. Fields 5 and 7 to 10 are empty in both, field 13 is only in the
    // first and field 14 only in the second.
    QCOMPARE(records, record({{0, seller},
                              {1, "123456789012"},
                              {2, "小明爱购物"},
                              {3, "张三"},
                              {4, "13800138000"},
                              {6, "310012"},
                              {11, "浙江省 杭州市 西湖区 文三路 100号 1单元"},
                              {12, goods1},
                              {13, "请发顺丰"}}) +
                          record({{0, seller},
                                  {1, "123456789013"},
                                  {2, "lisi_2008"},
                                  {3, "李四"},
                                  {4, "021-5555 1234"},
                                  {6, "200120"},
                                  {11, "上海 上海市 浦东新区 张江路 88弄 6号 302室"},
                                  {12, goods2},
                                  {14, "已核对地址 编号7"}}));
}

void TstDecodingScript::decodePageLogsAndGivesNothing()
{
    // ok starts true, so the check below shows that decodePage cleared it.
    bool ok = true;
    QCOMPARE(
        DecodingScript::decodePage(QStringLiteral("p"), QStringLiteral("JUMP^0"), true, QStringLiteral("A19"), &ok),
        QString());
    QVERIFY(!ok);
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    // Sections 1 to 2 of the log line must be the code passed in and the limit error number, as in
    // "A19|" followed by the number.
    QCOMPARE(log.at(0).section(u'|', 1, 2), QStringLiteral("A19|%1").arg(ScriptBudget::LimitError));

    // A good script makes decodePage return the records and set ok back to true.
    QCOMPARE(DecodingScript::decodePage(QStringLiteral("p"), QStringLiteral("SET^1^=^a{|}SETALL^"), true,
                                        QStringLiteral("A19"), &ok),
             record({{1, "a"}}));
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TstDecodingScript)
#include "tst_decodingscript.moc"
