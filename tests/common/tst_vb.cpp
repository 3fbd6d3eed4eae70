/*
 * Checks the Vb helper functions against the results in the test tables: string slicing and
 * searching with 1-based positions, splitting and replacing, space-only trimming, number parsing
 * and conversion, and the mapping between characters and code-page codes. Each data-driven slot
 * pairs a _data function, which builds named rows, with a body that fetches the columns and
 * compares the result of one call. errorOf turns a thrown VbError into its number, so error cases
 * compare as plain integers. The last slot sweeps whole code ranges and collects every failing
 * code instead of stopping at the first.
 */
#include "common/Vb.h"
#include "common/VbError.h"

#include <QtTest>

using namespace Vb;

// Runs f and returns the VB error number it raised, 0 when none.
template <typename F>
int errorOf(F &&f)
{
    // Only VbError is caught; any other exception passes out of errorOf to the caller.
    try {
        f();
    } catch (const VbError &e) {
        return e.number();
    }
    // Reaching here means f returned normally, so 0 stands for success; a VbError carrying number
    // 0 would look the same.
    return 0;
}

class TstVb : public QObject
{
    Q_OBJECT
private slots:
    void midLeftRight();
    void inStr_data();
    void inStr();
    void inStrRev_data();
    void inStrRev();
    void split_data();
    void split();
    void replace_data();
    void replace();
    void trimAndCase();
    void val_data();
    void val();
    void isNumeric_data();
    void isNumeric();
    void cintClng_data();
    void cintClng();
    void cstr_data();
    void cstr();
    void ascChr();
    void chrCodeRange_data();
    void chrCodeRange();
};

// Positions are 1-based: Mid("abcdef", 2, 3) starts at the second character and takes three. A
// start or length past the end truncates instead of failing, and each CJK character counts as one.
void TstVb::midLeftRight()
{
    QCOMPARE(Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    QCOMPARE(Mid(QStringLiteral("abc"), 4), QString());
    QCOMPARE(Mid(QStringLiteral("abc"), 2, 100), QStringLiteral("bc"));
    QCOMPARE(Mid(QStringLiteral("中文字"), 2, 1), QStringLiteral("文"));
    QCOMPARE(Left(QStringLiteral("abc"), 10), QStringLiteral("abc"));
    QCOMPARE(Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    QCOMPARE(Right(QString(), 2), QString());
    // A start of 0, or a negative length in Mid or Left, raises error 5.
    QCOMPARE(errorOf([] { Mid(QStringLiteral("abc"), 0); }), 5);
    QCOMPARE(errorOf([] { Mid(QStringLiteral("abc"), 1, -1); }), 5);
    QCOMPARE(errorOf([] { Left(QStringLiteral("abc"), -1); }), 5);
}

void TstVb::inStr_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("s1");
    QTest::addColumn<QString>("s2");
    QTest::addColumn<int>("cmp");
    QTest::addColumn<int>("expected");
    // Rows read as InStr(start, s1, s2, cmp): cmp 0 compares exactly and 1 ignores case, as the
    // two "case" rows show with "ABC" and "b".
    QTest::newRow("found") << 1 << "abcabc" << "ca" << 0 << 3;
    QTest::newRow("from start") << 4 << "abcabc" << "bc" << 0 << 5;
    QTest::newRow("absent") << 1 << "abc" << "x" << 0 << 0;
    QTest::newRow("case binary") << 1 << "ABC" << "b" << 0 << 0;
    QTest::newRow("case text") << 1 << "ABC" << "b" << 1 << 2;
    QTest::newRow("empty s1") << 1 << "" << "" << 0 << 0;
    // An empty s2 returns the start itself, 3 here, while an empty s1 returns 0 even when s2 is
    // empty too.
    QTest::newRow("empty s2 gives start") << 3 << "abc" << "" << 0 << 3;
    QTest::newRow("start past end") << 5 << "abc" << "c" << 0 << 0;
    // The full-width colon is one QChar, so its position 4 counts characters, not bytes.
    QTest::newRow("chinese") << 1 << "收货人：张三" << "：" << 0 << 4;
}

void TstVb::inStr()
{
    QFETCH(int, start);
    QFETCH(QString, s1);
    QFETCH(QString, s2);
    QFETCH(int, cmp);
    QFETCH(int, expected);
    QCOMPARE(InStr(start, s1, s2, Compare(cmp)), expected);
}

void TstVb::inStrRev_data()
{
    QTest::addColumn<QString>("s1");
    QTest::addColumn<QString>("s2");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::newRow("last") << "a,b,c" << "," << -1 << 4;
    QTest::newRow("before start") << "a,b,c" << "," << 3 << 2;
    // A match must end by start: in "abcabc" with start 5, the "bc" at 5–6 runs past it, so the
    // one at 2 is found; start -1 searches from the end.
    QTest::newRow("match must end by start") << "abcabc" << "bc" << 5 << 2;
    QTest::newRow("absent") << "abc" << "x" << -1 << 0;
    QTest::newRow("empty s1") << "" << "a" << -1 << 0;
    QTest::newRow("empty s2") << "abc" << "" << -1 << 3;
    // A start beyond the length gives 0 instead of being clamped to the end.
    QTest::newRow("start past end") << "abc" << "c" << 9 << 0;
}

void TstVb::inStrRev()
{
    QFETCH(QString, s1);
    QFETCH(QString, s2);
    QFETCH(int, start);
    QFETCH(int, expected);
    QCOMPARE(InStrRev(s1, s2, start), expected);
}

void TstVb::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delim");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");
    // Empty text gives an empty list, not one empty element, while every other row keeps empty
    // pieces between and after delimiters.
    QTest::newRow("empty text has no elements") << "" << "," << -1 << QStringList();
    QTest::newRow("empty pieces kept") << ",a,," << "," << -1 << QStringList{"", "a", "", ""};
    QTest::newRow("empty delimiter") << "a,b" << "" << -1 << QStringList{"a,b"};
    // limit caps the number of elements, and the last one keeps the unsplit rest, delimiters
    // included.
    QTest::newRow("limit") << "a|b|c|d" << "|" << 2 << QStringList{"a", "b|c|d"};
    QTest::newRow("multi-char marker") << "x{|B|}y{|B|}" << "{|B|}" << -1 << QStringList{"x", "y", ""};
    QTest::newRow("default blank") << "a b" << " " << -1 << QStringList{"a", "b"};
}

void TstVb::split()
{
    QFETCH(QString, text);
    QFETCH(QString, delim);
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    QCOMPARE(Split(text, delim, limit), expected);
    // The round trip holds only without a limit; the empty-text row passes it because joining an
    // empty list gives an empty string.
    if (limit == -1)
        QCOMPARE(Join(Split(text, delim), delim), text);
}

void TstVb::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << "a-b-c" << "-" << "+" << 1 << -1 << "a+b+c";
    QTest::newRow("empty find inserts nothing") << "abc" << "" << "x" << 1 << -1 << "abc";
    // Text before start is dropped from the result: from position 3 of "a-b-c" only "b-c" remains,
    // and removing the dash leaves "bc".
    QTest::newRow("result starts at start") << "a-b-c" << "-" << "" << 3 << -1 << "bc";
    QTest::newRow("count") << "aaaa" << "a" << "b" << 1 << 2 << "bbaa";
    QTest::newRow("start past end") << "abc" << "a" << "b" << 4 << -1 << "";
    // Inserted text is not searched again, so each of the three a's becomes "aa" once, giving six
    // characters.
    QTest::newRow("no rescan") << "aaa" << "a" << "aa" << 1 << -1 << "aaaaaa";
}

void TstVb::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(Replace(text, find, with, start, count), expected);
}

void TstVb::trimAndCase()
{
    // Only U+0020 is trimmed; QString::trimmed() would also take tabs, line breaks, U+3000.
    QCOMPARE(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    QCOMPARE(Trim(QStringLiteral("\ta\r\n")), QStringLiteral("\ta\r\n"));
    QCOMPARE(Trim(QStringLiteral("\u3000a ")), QStringLiteral("\u3000a"));
    QCOMPARE(LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
    QCOMPARE(RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));
    // A string of spaces trims to empty, which QCOMPARE treats as equal to a null QString.
    QCOMPARE(Trim(QStringLiteral("   ")), QString());
    // One character for one: "ß" stays one character.
    QCOMPARE(UCase(QStringLiteral("abcß中")), QStringLiteral("ABCß中"));
    QCOMPARE(LCase(QStringLiteral("ABC")), QStringLiteral("abc"));
}

void TstVb::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("leading number") << "12.5kg" << 12.5;
    // Blanks are skipped anywhere inside the number, and reading stops at the first character that
    // cannot continue it.
    QTest::newRow("blanks anywhere") << " 1 615 198th" << 1615198.0;
    QTest::newRow("sign") << "-3" << -3.0;
    QTest::newRow("exponent") << "1.5e2x" << 150.0;
    // D serves as an exponent marker like E: 2D3 is 2 × 10^3.
    QTest::newRow("D exponent") << "2D3" << 2000.0;
    QTest::newRow("dangling exponent") << "7e" << 7.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("comma stops") << "1,000" << 1.0;
    // &H values that fit in 16 bits are read as a signed Integer, so &HFFFF wraps to -1, while
    // &H10000 needs a Long and stays 65536.
    QTest::newRow("hex integer wraps") << "&HFFFF" << -1.0;
    QTest::newRow("hex long") << "&H10000" << 65536.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    // Only ASCII digits count, so full-width digits end the number before it starts.
    QTest::newRow("fullwidth digits are not digits") << "１２" << 0.0;
}

void TstVb::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Val(text), expected);
}

void TstVb::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("integer") << "12" << true;
    QTest::newRow("blanks around") << " 12 " << true;
    QTest::newRow("sign and point") << "-0.5" << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("exponent") << "1E+3" << true;
    // Group commas make a number here, although Val stops at the comma.
    QTest::newRow("groups") << "1,000" << true;
    QTest::newRow("hex") << "&H1F" << true;
    QTest::newRow("octal at the top of a Long") << "&O37777777777" << true;
    // Beyond a Long the conversion overflows: no number, and no error.
    QTest::newRow("octal beyond a Long") << "&O4011111111138" << false;
    QTest::newRow("hex beyond a Long") << "&H100000000" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("trailing letter") << "12a" << false;
    QTest::newRow("lone sign") << "-" << false;
    // A dangling exponent fails here, while Val still reads 7 from "7e".
    QTest::newRow("dangling exponent") << "1e" << false;
    QTest::newRow("two points") << "1.2.3" << false;
}

void TstVb::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsNumeric(text), expected);
}

void TstVb::cintClng_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("cint");     // 99999: overflow
    QTest::addColumn<qint64>("clng");  // 99999999999: overflow
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    QTest::newRow("half to even down") << 2.5 << 2 << qint64(2);
    QTest::newRow("half to even up") << 3.5 << 4 << qint64(4);
    QTest::newRow("negative half") << -2.5 << -2 << qint64(-2);
    QTest::newRow("int max") << 32767.0 << 32767 << qint64(32767);
    QTest::newRow("int min") << -32768.0 << -32768 << qint64(-32768);
    // 32767.5 rounds to 32768, one past the Integer range, so CInt overflows while CLng returns
    // it.
    QTest::newRow("int overflow") << 32767.5 << 99999 << qint64(32768);
    QTest::newRow("long max") << 2147483647.0 << 99999 << qint64(2147483647);
    QTest::newRow("long overflow") << 2147483647.5 << 99999 << qint64(99999999999);
}

void TstVb::cintClng()
{
    QFETCH(double, value);
    QFETCH(int, cint);
    QFETCH(qint64, clng);
    // The sentinel values switch the check from the returned value to the error number; the casts
    // make the compared types match the columns.
    if (cint == 99999)
        QCOMPARE(errorOf([&] { CInt(value); }), VbErr::Overflow);
    else
        QCOMPARE(int(CInt(value)), cint);
    if (clng == 99999999999)
        QCOMPARE(errorOf([&] { CLng(value); }), VbErr::Overflow);
    else
        QCOMPARE(qint64(CLng(value)), clng);
}

void TstVb::cstr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("negative") << -12.25 << "-12.25";
    // 0.1 + 0.2 is not exactly 0.3 in binary, yet it prints as 0.3 because output is rounded to 15
    // significant digits, as the "rounded to 15" row shows.
    QTest::newRow("binary fraction") << 0.1 + 0.2 << "0.3";
    QTest::newRow("integer") << 1234567.0 << "1234567";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    // Sixteen integer digits switch to exponent form, and so do values below 0.0001; the exponent
    // keeps a sign and at least two digits, as in 1.5E-05.
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    QTest::newRow("rounded to 15") << 123456789012345678.0 << "1.23456789012346E+17";
    QTest::newRow("small fixed") << 0.0001 << "0.0001";
    QTest::newRow("small exponent") << 0.000015 << "1.5E-05";
    QTest::newRow("big exponent") << 1e100 << "1E+100";
    QTest::newRow("money") << 1999.99 << "1999.99";
}

void TstVb::cstr()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(CStr(value), expected);
}

void TstVb::ascChr()
{
    QCOMPARE(Asc(QStringLiteral("A")), 65);
    QCOMPARE(Asc(QStringLiteral("中")), -10544);  // &HD6D0 as a signed 16-bit value
    QCOMPARE(Asc(QStringLiteral("€")), 128);      // code page 936 has it in one byte
    // Chr accepts a double-byte code both as the signed value Asc returns and in its unsigned
    // form.
    QCOMPARE(Chr(-10544), QStringLiteral("中"));
    QCOMPARE(Chr(0xD6D0), QStringLiteral("中"));
    QCOMPARE(Chr(65), QStringLiteral("A"));
    QCOMPARE(Asc(QStringLiteral("😀")), 63);  // outside GBK: "?"
    QCOMPARE(Asc(QString(QChar(0xD83D))), 63); // half of a pair alone: "?" too
    QCOMPARE(Asc(QStringLiteral("😀").left(1) + u'x'), 63);
    QCOMPARE(errorOf([] { Asc(QString()); }), 5);
    QCOMPARE(errorOf([] { Chr(70000); }), 5);
    QCOMPARE(AscW(QStringLiteral("中")), 0x4E2D);
    // AscW gives the UTF-16 unit as a signed 16-bit value, so U+FFFF is -1, and ChrW maps -1 back.
    QCOMPARE(AscW(QStringLiteral("\uFFFF")), -1);
    QCOMPARE(ChrW(-1), QStringLiteral("\uFFFF"));
    QCOMPARE(ChrW(0x4E2D), QStringLiteral("中"));
    // Conversions from text raise a type mismatch for non-numbers, the empty string included, and
    // an overflow when the number is out of range.
    QCOMPARE(errorOf([] { CDbl(QStringLiteral("x")); }), VbErr::TypeMismatch);
    QCOMPARE(errorOf([] { CInt(QStringLiteral("")); }), VbErr::TypeMismatch);
    QCOMPARE(errorOf([] { CInt(QStringLiteral("40000")); }), VbErr::Overflow);
    QCOMPARE(CDbl(QStringLiteral(" 1,234.5 ")), 1234.5);
}

namespace Codes {
// How many codes of a row's range must yield a character: none, all, or only those whose low byte
// can follow a first byte.
constexpr int None = 0;
constexpr int All = 1;
constexpr int GbkPairs = 2;
} // namespace Codes

void TstVb::chrCodeRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("characters");
    QTest::newRow("ASCII") << 0 << 0x7F << Codes::All;
    QTest::newRow("euro") << 0x80 << 0x80 << Codes::All;
    QTest::newRow("lead bytes alone and 0xFF") << 0x81 << 0xFF << Codes::None;
    QTest::newRow("high byte leads nothing") << 0x100 << 0x80FF << Codes::None;
    QTest::newRow("lead and trail bytes") << 0x8100 << 0xFEFF << Codes::GbkPairs;
    QTest::newRow("high byte 0xFF") << 0xFF00 << 0xFFFF << Codes::None;
}

// Every code of the code page gives exactly one character that gives the code back, or fails.
void TstVb::chrCodeRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, characters);
    QStringList wrong;
    for (int code = from; code <= to; ++code) {
        const int trail = code & 0xFF;
        const bool character = characters == Codes::All ||
                               (characters == Codes::GbkPairs && trail >= 0x40 && trail <= 0xFE && trail != 0x7F);
        // Codes above 0x7FFF are also tried in their signed 16-bit form, e.g. 0xD6D0 − 65536 =
        // −10544, since Chr must accept both.
        const int asSigned = code > 0x7FFF ? code - 65536 : code;
        if (!character) {
            // A code that is no character must raise error 5 in both forms; any other result,
            // success included, marks it wrong.
            if (errorOf([&] { Chr(code); }) != 5 || errorOf([&] { Chr(asSigned); }) != 5)
                wrong << QString::number(code, 16);
            continue;
        }
        QString c;
        // A character must come back as exactly one QChar, the same for both forms. Asc must
        // return the plain code below 0x100 and the signed form above it.
        if (errorOf([&] { c = Chr(code); }) != 0 || c.size() != 1 || c != Chr(asSigned) ||
            Asc(c) != (code < 0x100 ? code : asSigned))
            wrong << QString::number(code, 16);
    }
    // Only the first 20 failing codes, in hex, go into the message, so a range that fails whole
    // stays readable.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u' ')));
}

// No application object is created, since none of these checks needs an event loop.
QTEST_APPLESS_MAIN(TstVb)
#include "tst_vb.moc"
