/*
 * Tests GoodsScript::Code_Run, which runs a goods script of "[|]"-separated lines with "~" fields
 * over a goods text and returns goods lines joined by CR LF. With the flag false the input comes
 * back unchanged. When a line fails, or no goods line is made, the result is the input plus one
 * blank. The rows cover value commands on O, stores, tests and jumps, goods-line commands and
 * location commands. Three further tests check the loop repeat limit, GOODSJUMP's count and the
 * end of a bare endless jump.
 */
#include "capture/GoodsScript.h"
#include "support/TestFolder.h"

#include <QtTest>

// Scripts below are written one line per list element and joined with "[|]".
static QString script(const QStringList &lines)
{
    return lines.join(QStringLiteral("[|]"));
}

class TstGoodsScript : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void untickedReturnsInput();
    void run_data();
    void run();
    void repeatLimitEndsTwoLineCycle();
    void goodsJumpLimit();
    void endlessJumpCycleEnds();

private:
    // Recreated by init before each test function, so every test has its own folder.
    std::unique_ptr<TestFolder> m_dir;
};

void TstGoodsScript::init()
{
    m_dir = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
}

void TstGoodsScript::untickedReturnsInput()
{
    const QString goods = QStringLiteral("红色 T恤\r\n¥59.00 2\r\n");
    // The script would build the line "x", but the false flag makes the input come back as given.
    QCOMPARE(GoodsScript::Code_Run(goods, QStringLiteral("SETTO~1~=~x[|]SETBTOGOODS~1"), false), goods);
}

void TstGoodsScript::run_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    const QString abc = QStringLiteral("aXbYc");
    // Wraps one command that writes register 1 with a goods line made of register 1 alone.
    auto out1 = [](const QString &cmd) { return script({cmd, QStringLiteral("SETBTOGOODS~1")}); };

    // Fallback: the input and one blank.
    QTest::newRow("empty script") << "a\r\nb"
                                  << ""
                                  << "a\r\nb ";
    QTest::newRow("no goods line") << abc << "SETTO~1~=~x"
                                   << "aXbYc ";
    // A trailing separator gives an empty line that fails, and the failure discards the goods line
    // already made.
    QTest::newRow("final separator fails after goods lines") << abc << "SETTO~1~=~x[|]SETBTOGOODS~1[|]"
                                                             << "aXbYc ";
    QTest::newRow("empty line in the middle") << abc << "SETTO~1~=~x[|]SETBTOGOODS~1[|][|]SETBNULL"
                                              << "aXbYc ";

    // Value commands on O (which ends in two blanks; a goods line is trimmed).
    QTest::newRow("MID") << abc << out1("MID~1~=~X~Y") << "b";
    // A missing start marker counts as position 0, so the text up to Y, "aXb", is kept.
    QTest::newRow("MID without start marker uses 0") << abc << out1("MID~1~=~Q~Y") << "aXb";
    QTest::newRow("MIDHN") << abc << out1("MIDHN~1~=~X") << "bYc";
    QTest::newRow("MIDHY") << abc << out1("MIDHY~1~=~X") << "XbYc";
    // Unlike MIDQN just below, MIDHY fails when the marker is missing instead of keeping O.
    QTest::newRow("MIDHY without marker fails") << abc << out1("MIDHY~1~=~Q") << "aXbYc ";
    QTest::newRow("MIDQN") << abc << out1("MIDQN~1~=~Y") << "aXb";
    QTest::newRow("MIDQN without marker") << abc << out1("MIDQN~1~=~Q") << "aXbYc";
    QTest::newRow("MIDQNR") << "a-b-c" << out1("MIDQNR~1~=~-") << "a-b";
    QTest::newRow("MIDQYR") << "a-b-c" << out1("MIDQYR~1~=~-") << "a-b-";
    QTest::newRow("MIDQY") << abc << out1("MIDQY~1~=~b") << "aXb";
    // O is "aXbYc" plus two blanks. The last 4 characters are "Yc  ", trimmed to "Yc", and
    // dropping the last 3 leaves "aXbY".
    QTest::newRow("MIDQSL") << abc << out1("MIDQSL~1~=~2") << "aX";
    QTest::newRow("MIDHSL") << abc << out1("MIDHSL~1~=~4") << "Yc";
    QTest::newRow("MIDQSQ") << abc << out1("MIDQSQ~1~=~2") << "bYc";
    QTest::newRow("MIDHSQ") << abc << out1("MIDHSQ~1~=~3") << "aXbY";
    QTest::newRow("MIDQSQ below 1 fails") << abc << out1("MIDQSQ~1~=~-5") << "aXbYc ";
    QTest::newRow("REPLACE") << abc << out1("REPLACE~1~=~X~Z") << "aZbYc";
    QTest::newRow("REPLACE1310< and >") << abc << script({"REPLACE1310<~O~=~X", "REPLACE1310>~1~=~|", "SETBTOGOODS~1"})
                                        << "a|bYc";
    QTest::newRow("CUT") << abc << out1("CUT~1~=~X~Y") << "ac";
    QTest::newRow("CUTR") << abc << out1("CUTR~1~=~X~Y") << "aYc";
    QTest::newRow("CUTL") << abc << out1("CUTL~1~=~X~Y") << "aXc";
    QTest::newRow("CUT without marker fails") << abc << out1("CUT~1~=~Q~Y") << "aXbYc ";
    // Only markers starting within the first n characters are replaced. In "a-b-c-d" with 4, the
    // dashes at 1 and 3 change but the one at 5 stays. In "ab-c" with 2, the dash at 2 is outside.
    QTest::newRow("REPLACEQ within n") << "a-b-c-d" << out1("REPLACEQ~1~=~-~+~4") << "a+b+c-d";
    QTest::newRow("REPLACEQ first beyond n") << "ab-c" << out1("REPLACEQ~1~=~-~+~2") << "ab-c";
    QTest::newRow("REPLACECF repeated city")
        << "北京市北京市朝阳区" << script({"REPLACECF~O~=~2", "SET~1~=~O", "SETBTOGOODS~1"}) << "北京市朝阳区";
    QTest::newRow("REPLACECF head without region end")
        << "上海上海浦东" << script({"REPLACECF~O~=~2", "SET~1~=~O", "SETBTOGOODS~1"}) << "上海上海浦东";

    // Store step and registers.
    QTest::newRow("store +") << abc << script({"SET~1~=~a", "SET~1~+~b", "SETBTOGOODS~1"}) << "ab";
    QTest::newRow("store *") << abc << script({"SET~1~=~a", "SET~1~*~b", "SETBTOGOODS~1"}) << "a\r\nb";
    QTest::newRow("store with separator on S")
        << abc << script({"SET~S~=~a", "SET~S~+,~b", "SET~1~=~S", "SETBTOGOODS~1"}) << "a,b";
    // The separator form works on S but leaves a numbered register as it was.
    QTest::newRow("separator leaves numbered registers")
        << abc << script({"SET~1~=~a", "SET~1~+,~b", "SETBTOGOODS~1"}) << "a";
    QTest::newRow("Q sets S and O") << abc << script({"SET~Q~=~q", "SET~1~=~S", "SET~2~=~O", "SETBTOGOODS~1"}) << "q q";
    // E and register 7 cannot be stored into; the failure discards the goods line already made.
    QTest::newRow("store into E fails") << abc << script({"SETTO~1~=~a", "SETBTOGOODS~1", "SET~E~=~x"}) << "aXbYc ";
    QTest::newRow("register 7 fails") << abc << script({"SETTO~1~=~a", "SETBTOGOODS~1", "SET~7~=~x"}) << "aXbYc ";
    // SET copies register 3 into register 1 before SETNULL clears 3.
    QTest::newRow("SET register by number")
        << abc << script({"SETTO~3~=~c", "SET~1~=~3", "SETNULL~3~3", "SETBTOGOODS~1"}) << "c";
    QTest::newRow("SET literal of three digits") << abc << out1("SET~1~=~123") << "123";
    // A two-digit source is taken as a register number, and 12 is out of range.
    QTest::newRow("SET two digits out of range fails") << abc << out1("SET~1~=~12") << "aXbYc ";
    QTest::newRow("SETNULL") << abc << script({"SETTO~1~=~a", "SETTO~2~=~b", "SETNULL~1~1", "SETBTOGOODS~2"}) << "b";
    QTest::newRow("SETTO =") << abc << out1("SETTO~1~=~O") << "aXbYc";
    // The rest of the operator after its first character is put before the value: "+ " appends "
    // b". "=x" sets "xy", and any other first character sets the whole operator plus the value
    // ("#b").
    QTest::newRow("SETTO + blank") << abc << script({"SETTO~1~=~a", "SETTO~1~+ ~b", "SETBTOGOODS~1"}) << "a b";
    QTest::newRow("SETTO other first character")
        << abc << script({"SETTO~1~=~a", "SETTO~1~#~b", "SETBTOGOODS~1"}) << "#b";
    QTest::newRow("SETTO = with rest") << abc << out1("SETTO~1~=x~y") << "xy";
    // An unknown destination is skipped without failing the run.
    QTest::newRow("SETTO unknown destination") << abc << script({"SETTO~9~=~a", "SETTO~1~=~b", "SETBTOGOODS~1"}) << "b";

    // Tests and jumps: IF goes on when the test holds, LOOP jumps.
    const QString yes = QStringLiteral("SETTO~1~=~yes[|]SETBTOGOODS~1[|]END");
    QTest::newRow("IF holds") << abc << "IF~3~<!~bY[|]" + yes << "yes";
    QTest::newRow("IF fails jumps") << abc << "IF~3~<!~zz[|]" + yes << "aXbYc ";
    // O with its two trailing blanks is 7 characters long, so L>6 holds.
    QTest::newRow("IF length") << abc << "IF~3~L>~6[|]" + yes << "yes";
    QTest::newRow("IF length not") << abc << "IF~3~L<~6[|]" + yes << "aXbYc ";
    // p3 "xxab  yy" contains O "ab" with its two blanks.
    QTest::newRow("IF p3 contains O") << "ab"
                                      << "IF~3~>!~xxab  yy[|]" + yes << "yes";
    // IFQ compares the first p4 characters of O: "aX" matches but "aXb" does not.
    QTest::newRow("IFQ compares a head") << abc << "IFQ~3~=~aX~2[|]" + yes << "yes";
    QTest::newRow("IFQ head differs") << abc << "IFQ~3~=~aXb~2[|]" + yes << "aXbYc ";
    QTest::newRow("LOOP jumps when the test holds") << abc << "LOOP~3~<*~zz[|]" + yes << "aXbYc ";
    QTest::newRow("LOOP goes on") << abc << "LOOP~3~<!~zz[|]" + yes << "yes";
    QTest::newRow("LOOP length test is a store") << abc << "LOOP~3~L=~5[|]" + yes << "yes";
    QTest::newRow("jump to a missing line fails")
        << abc << script({"SETTO~1~=~a", "SETBTOGOODS~1", "JUMP~50"}) << "aXbYc ";
    QTest::newRow("line number not a number fails")
        << abc << script({"SETTO~1~=~a", "SETBTOGOODS~1", "JUMP~x"}) << "aXbYc ";

    // Goods lines.
    QTest::newRow("incomplete registers before any call end the run")
        << abc << script({"SETTO~1~=~a", "SETBTOGOODS~1", "SETBTOGOODS~1/3", "SETTO~1~=~b", "SETBTOGOODS~1"}) << "a";
    // An empty list joins registers 1 to 6 with one blank each. The empty registers 2, 4 and 5
    // leave the doubled and tripled blanks.
    QTest::newRow("registers 1 to 6 joined")
        << abc << script({"SETTO~1~=~a", "SETTO~3~=~c", "SETTO~6~=~f", "SETBTOGOODS~"}) << "a  c   f";
    // SETBNULL clears the registers, and SETGOODSTOB removes the last line "c" and puts it back
    // into register 1, so the rebuilt line is "c z".
    QTest::newRow("SETGOODSTOB takes the last line back")
        << abc
        << script({"SETTO~1~=~a", "SETTO~2~=~b", "SETBTOGOODS~", "SETTO~1~=~c", "SETBTOGOODS~", "SETBNULL",
                   "SETGOODSTOB", "SETTO~2~=~z", "SETBTOGOODS~1/2"})
        << "a b\r\nc z";
    // E takes the last line, and O keeps the others joined by a blank.
    QTest::newRow("GOODSFORMAT E takes the last line")
        << "T恤 2件\r\n鞋 1双\r\n合计：3"
        << script({"GOODSFORMAT~E", "SETTO~1~=~E", "SETBTOGOODS~1", "SETTO~1~=~O", "SETBTOGOODS~1"})
        << "合计：3\r\nT恤 2件 鞋 1双";
    QTest::newRow("GOODSFORMAT E skips an empty last line")
        << "a\r\nb\r\n"
        << script({"GOODSFORMAT~E", "SETTO~1~=~E", "SETTO~2~=~O", "SETBTOGOODS~1/2"}) << "b a";
    // Without E, O keeps CR LF shown as [VBCRLF].
    QTest::newRow("GOODSFORMAT without E")
        << "a\r\nb" << script({"GOODSFORMAT~", "SETTO~1~=~O", "SETBTOGOODS~1"}) << "a[VBCRLF]b";

    // Locations.
    const QString priced = QStringLiteral("abc  def\r\n12.5元 rest");
    const QString price = QStringLiteral("SETLOCATION[|]LOCATION~1/NDN/N~1/N/NDN~N/*/D/1/N/1~1/=/3/=[|]SETB");
    // SETB fills register 1 with "abc/def" and register 3 with "12.5" from the shared location
    // script, and O is left with "元 rest".
    QTest::newRow("SETB into empty registers")
        << priced << price + "[|]SETBTOGOODS~1/3[|]SETBNULL[|]SET~1~=~O[|]SETBTOGOODS~1"
        << "abc/def  12.5\r\n元 rest";
    // Register 1 is appended to, giving "xabc/def". Register 3 is summed: 1.005 plus 12.5 is
    // 13.505, which the row expects as "13.5".
    QTest::newRow("SETB appends and sums, a half to even")
        << priced << "SETTO~1~=~x[|]SETTO~3~=~1.005[|]" + price + "[|]SETBTOGOODS~1/3"
        << "xabc/def  13.5";
    QTest::newRow("SETB part 0 of 0 sets only m")
        << priced << "SETLOCATION[|]LOCATION~1/NDN/N~1/N/NDN~N/*~0/-/3/lit[|]SETB[|]SETBTOGOODS~3"
        << "lit";
    QTest::newRow("SETB without a winner does nothing")
        << "no digits"
        << "SETLOCATION[|]LOCATION~1/NDN/N~1/N/NDN~N/*~1/=/0/0[|]SETB[|]SET~1~=~O[|]SETBTOGOODS~1"
        << "no digits";
    // Without SETLOCATION SETB fails, so the input plus a blank is returned.
    QTest::newRow("SETB before SETLOCATION fails") << priced << "SETTO~1~=~a[|]SETBTOGOODS~1[|]SETB" << priced + ' ';
    QTest::newRow("SETB sum of a word fails")
        << priced << "SETTO~3~=~abc[|]SETTO~1~=~a[|]SETBTOGOODS~1[|]" + price << priced + ' ';
    // Candidates that fail still cut O, so "a1b2c" leaves only "c".
    QTest::newRow("failed candidates shorten O")
        << "a1b2c"
        << "SETLOCATION[|]LOCATION~0/N~1/N~C/1~1/=/0/0[|]SET~1~=~O[|]SETBTOGOODS~1"
        << "c";
    // Two LOCATION commands compete; the one whose match starts earlier sets register 3 to "7".
    QTest::newRow("smaller start wins") << "ab 7 件 cd 3.5 元"
                                        << "SETLOCATION[|]LOCATION~2/d/K~1/DN/K~N/*/D/1/N/1~0/-/2/=[|]"
                                           "LOCATION~2/b/K~1/N/K~N/1~0/-/3/=[|]SETB[|]SETBTOGOODS~3"
                                        << "7";
    QTest::newRow("a tie keeps the earlier command") << "x 3.5 元 y"
                                                     << "SETLOCATION[|]LOCATION~1/K/DN~1/DN/K~N/*/D/1/N/1~0/-/2/=[|]"
                                                        "LOCATION~1/K/N~1/N/K~N/1~0/-/3/=[|]SETB[|]SETBTOGOODS~2"
                                                     << "3.5";
}

void TstGoodsScript::run()
{
    QFETCH(QString, goods);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(GoodsScript::Code_Run(goods, script, true), expected);
}

void TstGoodsScript::repeatLimitEndsTwoLineCycle()
{
    // The loop top sees the jumping line on every pass: it runs 200 times, and the line it
    // jumps back to once more than that.
    const QString out =
        GoodsScript::Code_Run(QStringLiteral("g"), script({"SETTO~1~=~x", "SETBTOGOODS~1", "JUMP~1"}), true);
    QCOMPARE(out.split(QStringLiteral("\r\n")).size(), 201);
}

void TstGoodsScript::goodsJumpLimit()
{
    const QString s = script(
        {"GOODSJUMP~4~3", "SETTO~1~=~end", "SETBTOGOODS~1", "JUMP~7", "SETTO~1~=~i", "SETBTOGOODS~1", "JUMP~0", "END"});
    QCOMPARE(GoodsScript::Code_Run(QStringLiteral("g"), s, true), QStringLiteral("i\r\ni\r\ni\r\nend"));
}

void TstGoodsScript::endlessJumpCycleEnds()
{
    // Jumps alone never pass the loop top; the run's step limit ends them.
    QCOMPARE(GoodsScript::Code_Run(QStringLiteral("g"), QStringLiteral("JUMP~0"), true), QStringLiteral("g "));
}

QTEST_GUILESS_MAIN(TstGoodsScript)
#include "tst_goodsscript.moc"
