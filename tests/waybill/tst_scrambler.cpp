// The text scrambler: round trips, the fixed coding, limits and damaged input.
#include "waybill/Scrambler.h"

#include <QtTest>

namespace {

// Scrambles a code text directly, to build inputs the encoder never makes.
QString scrambleCode(const QString &code)
{
    // The shift depends only on the code text's length. A text the same length as the encoder's
    // output therefore gets the same move for every character: "65/" has length 3, so each of its
    // three characters moves by Base + shiftFor(3).
    const int move = Scrambler::Base + Scrambler::shiftFor(code.size());
    QString out;
    for (const QChar c : code)
        out += QChar(static_cast<char16_t>(c.unicode() + move));
    return out;
}

// Returns true for the empty string, which the "empty" row of roundTrip needs because that row
// encodes to an empty string.
bool lowerLettersOnly(const QString &s)
{
    for (const QChar c : s) {
        if (c < u'a' || c > u'z')
            return false;
    }
    return true;
}

} // namespace

class TstScrambler : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void knownEncodings_data();
    void knownEncodings();
    void replacedCharacters_data();
    void replacedCharacters();
    void shiftFollowsLengthDigit();
    void lengthLimit();
    void codeTexts_data();
    void codeTexts();
    void damagedText_data();
    void damagedText();
    void decodeSpeed();
};

void TstScrambler::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QStringLiteral("Hello, World! 0123456789 ~`{}|^");
    QTest::newRow("chinese") << QStringLiteral("木棉速递：收件人姓名");
    QTest::newRow("mixed") << QStringLiteral(
        "Y{F}N{F}C|品名：+B|ORDER_DATA:buy_njpm{F}内件品名{F}楷体_GB2312{F}10.5{F}0{F}LT^500^4300^5500^600{F}L^5500");
    QTest::newRow("line breaks") << QStringLiteral("第一行\r\n第二行\r\nthird");
    QTest::newRow("control and high single bytes") << QString(QChar(0)) + QChar(9) + QStringLiteral("€");
    QTest::newRow("full-width and symbols") << QStringLiteral("（１２３）×÷【】№");
}

void TstScrambler::roundTrip()
{
    QFETCH(QString, text);
    const QString encoded = Str_Encode(text);
    QVERIFY(lowerLettersOnly(encoded));
    // A non-empty text never encodes to an empty string within the length limit, so emptiness must
    // match in both directions.
    QCOMPARE(encoded.isEmpty(), text.isEmpty());
    QCOMPARE(Str_Decode(encoded), text);
}

void TstScrambler::knownEncodings_data()
{
    // These pin the base and the shifts: stored templates and data files depend on them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("A") << QStringLiteral("A") << QStringLiteral("poi");
    QTest::newRow("中") << QStringLiteral("中") << QStringLiteral("konsrrm");
    QTest::newRow("CR LF") << QStringLiteral("\r\n") << QStringLiteral("egcedc");
}

void TstScrambler::knownEncodings()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    // Both directions are pinned, so a change to either the encoder or the decoder alone fails
    // here.
    QCOMPARE(Str_Encode(text), encoded);
    QCOMPARE(Str_Decode(encoded), text);
}

void TstScrambler::replacedCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("back");
    QTest::newRow("hangul outside GBK") << QStringLiteral("a한b") << QStringLiteral("a?b");
    // One UTF-16 unit at a time: each half of the pair becomes "?".
    QTest::newRow("emoji as two units") << QStringLiteral("x😀y") << QStringLiteral("x??y");
}

void TstScrambler::replacedCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, back);
    // Characters with no code come back as "?" instead of making the whole decode fail.
    QCOMPARE(Str_Decode(Str_Encode(text)), back);
}

void TstScrambler::shiftFollowsLengthDigit()
{
    // "A" has a code text of 3 characters, a tab one of 2: combine them to reach every length.
    const auto textOfCodeLength = [](int length) {
        // Picks the tab count so that the rest is a multiple of three. Length 22 gives 22 % 3 = 1,
        // so two tabs (4 characters) and (22 - 4) / 3 = 6 letters, and 6 * 3 + 4 = 22.
        const int tabs = (length % 3 == 0) ? 0 : (length % 3 == 1 ? 2 : 1);
        return QString((length - 2 * tabs) / 3, u'A') + QString(tabs, u'\t');
    };
    const auto moveOf = [](const QString &text) {
        QString code;
        for (const QChar c : text)
            code += QString::number(c.unicode()) + u'/';
        const QString enc = Str_Encode(text);
        // -1000 marks "no single shift". A size mismatch means the expected code text did not
        // match the encoder's.
        if (enc.size() != code.size())
            return -1000;
        const int move = enc.at(0).unicode() - code.at(0).unicode();
        for (qsizetype i = 0; i < code.size(); ++i) {
            if (enc.at(i).unicode() - code.at(i).unicode() != move)
                return -1000; // one text, one shift
        }
        return move;
    };
    QList<int> moves;
    // Lengths 20 to 29 cover each last digit once. Adding 10 or 250 keeps that digit, so the shift
    // must stay the same, and the ten shifts found must all differ.
    for (int length = 20; length < 30; ++length) {
        const int move = moveOf(textOfCodeLength(length));
        QVERIFY2(move != -1000, qPrintable(QString::number(length)));
        QCOMPARE(moveOf(textOfCodeLength(length + 10)), move);
        QCOMPARE(moveOf(textOfCodeLength(length + 250)), move);
        QVERIFY2(!moves.contains(move), "each last digit of the length has its own shift");
        moves << move;
    }
}

void TstScrambler::lengthLimit()
{
    // 10921 * "65/" + 2 * "9/" = 32767 characters of code text.
    const QString longest = QString(10921, u'A') + QStringLiteral("\t\t");
    const QString encoded = Str_Encode(longest);
    // 32767 characters of code text is the longest the encoder accepts.
    QCOMPARE(encoded.size(), 32767);
    QCOMPARE(Str_Decode(encoded), longest);

    // 10922 * "65/" + "9/" = 32768.
    QCOMPARE(Str_Encode(QString(10922, u'A') + u'\t'), QString());
    // Each "中" costs seven characters of code text ("-10544/", as in codeTexts), so 20000 of them
    // make 140000, far past the limit.
    QCOMPARE(Str_Encode(QString(20000, QChar(0x4E2D))), QString());
    // The decoder rejects input of 32768 letters the same way, whatever the letters are.
    QCOMPARE(Str_Decode(QString(32768, u'p')), QString());
}

void TstScrambler::codeTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    // In these rows a trailing number without "/" is dropped and fractions round half to even. A
    // number that is not plain decimal, falls outside 16 bits, or makes no valid character empties
    // the whole result.
    QTest::newRow("unterminated tail dropped") << "65/66/6"
                                               << "AB";
    QTest::newRow("only a tail") << "6566"
                                 << "";
    QTest::newRow("fraction rounds down") << "65.4/"
                                          << "A";
    QTest::newRow("half to even up") << "65.5/"
                                     << "B";
    QTest::newRow("half to even down") << "66.5/"
                                       << "B";
    QTest::newRow("leading zeros") << "0065/"
                                   << "A";
    QTest::newRow("negative double-byte") << "-10544/-12604/"
                                          << "中文";
    QTest::newRow("empty number") << "65//"
                                  << "";
    QTest::newRow("lone slash") << "/"
                                << "";
    QTest::newRow("not a number") << "6-5/"
                                  << "";
    QTest::newRow("exponent not accepted") << "1.2E+1/"
                                           << "";
    QTest::newRow("above 16 bits") << "65536/"
                                   << "";
    QTest::newRow("below 16 bits") << "-32769/"
                                   << "";
    QTest::newRow("no lead byte") << "300/"
                                  << "";
    QTest::newRow("lead byte alone") << "129/"
                                     << "";
    QTest::newRow("high byte 0x80 leads nothing") << "-32607/"
                                                  << "";
    QTest::newRow("high byte 0xFF leads nothing") << "-95/"
                                                  << "";
    QTest::newRow("0xFF alone") << "255/"
                                << "";
    QTest::newRow("trail byte 0x7F") << "-10625/"
                                     << "";
    QTest::newRow("euro in one byte") << "128/"
                                      << "€";
    QTest::newRow("user-defined area") << "-21855/"
                                       << QString(QChar(0xE000));
    // Even after two good numbers, one bad number gives an empty result rather than "AB".
    QTest::newRow("failure keeps nothing decoded before") << "65/66/x/"
                                                          << "";
}

void TstScrambler::codeTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    // scrambleCode lets these code texts reach Str_Decode even though Str_Encode would never
    // produce them.
    QCOMPARE(Str_Decode(scrambleCode(code)), text);
}

void TstScrambler::damagedText_data()
{
    QTest::addColumn<QString>("damaged");
    // Every row starts from one valid encoding and differs from it by a single kind of damage.
    const QString good = Str_Encode(QStringLiteral("木棉速递"));
    QTest::newRow("letter removed") << good.left(good.size() - 1);
    QTest::newRow("letter added") << good + u'a';
    QTest::newRow("upper case") << good.toUpper();
    QTest::newRow("digits") << QStringLiteral("123456");
    QTest::newRow("chinese input") << QStringLiteral("中文中文中文");
    // Replaces the sixth letter with a blank and keeps the length unchanged.
    QTest::newRow("blank inside") << good.left(5) + u' ' + good.mid(6);
}

void TstScrambler::damagedText()
{
    QFETCH(QString, damaged);
    // Every damaged input must decode to an empty string, never to partial text.
    QCOMPARE(Str_Decode(damaged), QString());
}

void TstScrambler::decodeSpeed()
{
    // A template of 40 items, the size the renderer decodes for every row of a page.
    QString record = QStringLiteral(
        "Y{F}N{F}B|ORDER_DATA:buy_address{F}收件地址{F}楷体_GB2312{F}10.5{F}0{F}LT^7800^2050^4600^700{F}M^22");
    QStringList records;
    for (int i = 0; i < 40; ++i)
        records << record;
    // Forty records joined by "{D}" make one text. The check that it encodes to something also
    // shows it stays under the code text limit.
    const QString encoded = Str_Encode(records.join(QStringLiteral("{D}")));
    QVERIFY(!encoded.isEmpty());
    QString decoded;
    // Only decoding is timed; the encoding above runs once, outside the benchmark.
    QBENCHMARK
    {
        decoded = Str_Decode(encoded);
    }
    QVERIFY(!decoded.isEmpty());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstScrambler)
#include "tst_scrambler.moc"
