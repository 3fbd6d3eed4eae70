/*
 * Drives the CharClassPattern helpers through data-driven Qt tests. Find_location gives the
 * 1-based position where a class pattern matches from a start position, or 9999 when nothing
 * matches. Compare checks the front of a text against class/count pairs, and Compare_single tests
 * one character against one class. The rows fix how N, D, C, K, forms such as NC, ND, NK and NN,
 * and literal characters classify blanks, points, digits and other text. Error rows expect bad
 * Find_location input to throw VbError, and expect malformed Compare patterns to return false and
 * log exactly one line.
 */
#include "capture/CharClassPattern.h"
#include "common/ProgramFolder.h"
#include "common/VbError.h"
#include "support/TestFolder.h"

#include <QtTest>

class TstCharClass : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void findLocation_data();
    void findLocation();
    void findLocationErrors_data();
    void findLocationErrors();
    void compare_data();
    void compare();
    void compareLogsMalformedPatterns_data();
    void compareLogsMalformedPatterns();
    void compareSingle_data();
    void compareSingle();

private:
    // Keeps a fresh test folder alive during a test; init replaces it before the next one.
    std::unique_ptr<TestFolder> m_dir;
};

void TstCharClass::init()
{
    // QtTest calls init before each test function, so ERR.TXT and log lines left by an earlier
    // test cannot pass or fail a later check.
    m_dir = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
}

void TstCharClass::findLocation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    const QString ab12 = QStringLiteral("ab12 ");
    // In "ab12 " the '1' at 3 and '2' at 4 are both N, giving 3, and offset -1 turns that into 2.
    // From start 4 only '2' and a blank remain, so 9999.
    QTest::newRow("two digits") << ab12 << "0/N/N" << 1 << 3;
    QTest::newRow("negative offset") << ab12 << "-1/N/N" << 1 << 2;
    QTest::newRow("from past the match") << ab12 << "0/N/N" << 4 << 9999;
    // The '1' is the last character of the text, so the match is refused and 9999 comes back.
    QTest::newRow("match may not end on the last character") << "x1"
                                                             << "0/N" << 1 << 9999;
    // With no class the offset is simply added to start (2 + 5 = 7), unless start already lies
    // past a three-character text.
    QTest::newRow("offset only returns start + offset") << "abc"
                                                        << "5" << 2 << 7;
    QTest::newRow("offset only past the text") << "abc"
                                               << "0" << 4 << 9999;
    // The '1' at 2 is not D, while '.' at 3 is D and '5' at 4 is N, so 3.
    QTest::newRow("point then digit") << "a1.5元"
                                      << "0/D/N" << 1 << 3;
    QTest::newRow("digit or point") << "价 .5x"
                                    << "0/DN/DN" << 1 << 3;
    // Find_location does not count the blank at 2 as C, so the first C is 'a' at 3. Compare and
    // Compare_single do treat a blank as C.
    QTest::newRow("blank is K, not C") << "1 a2"
                                       << "0/C" << 1 << 3;
    // 'a' and 'b' are C and fail NC; the blank at 3 passes NC, giving 3.
    QTest::newRow("NC takes blank") << "ab 1"
                                    << "0/NC" << 1 << 3;
    // The full-width digit fails N but passes NN, and '2' is N, so the match starts at 1.
    QTest::newRow("full-width digit is NN") << "１2x"
                                            << "0/NN/N" << 1 << 1;
    // '1' fails NDN and '/' passes it, giving 2; the next row shows the same slash also counts as
    // C.
    QTest::newRow("slash is other (NDN)") << "1/2x"
                                          << "0/NDN" << 1 << 2;
    QTest::newRow("slash matches C and NK") << "1/2x"
                                            << "0/N/C/N" << 1 << 1;
    // Both points are D and fail ND. The blank at 3 passes ND and 'a' at 4 passes NK, so 3.
    QTest::newRow("ND and NK") << ".. ab"
                               << "0/ND/NK" << 1 << 3;
    // ':' sits at 3, and offset 1 turns that into 4.
    QTest::newRow("literal one character") << "数量:3件"
                                           << "1/:" << 1 << 4;
    // A two-character class matches no single character, so 9999 even though the pair is in the
    // text.
    QTest::newRow("literal of two characters never matches") << "x元元y"
                                                             << "0/元元" << 1 << 9999;
    QTest::newRow("Chinese is other") << "单价12"
                                      << "0/C/C/N" << 1 << 1;
    QTest::newRow("empty text") << ""
                                << "0/N" << 1 << 9999;
}

void TstCharClass::findLocation()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, start);
    QFETCH(int, expected);
    // start is narrowed to the qint16 that Find_location takes, and the result is widened back to
    // int for the column.
    QCOMPARE(int(CharClassPattern::Find_location(text, pattern, qint16(start))), expected);
}

void TstCharClass::findLocationErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("start");

    // Start 0, a non-numeric offset, an empty pattern and a text beyond the qint16 range must each
    // throw VbError rather than return 9999.
    QTest::newRow("start below 1 reads position 0") << "abc12"
                                                    << "0/N" << 0;
    QTest::newRow("offset not a number") << "abc12"
                                         << "x/N" << 1;
    QTest::newRow("empty pattern") << "abc12"
                                   << "" << 1;
    QTest::newRow("text longer than 32767") << QString(32768, u'a') << "0/N" << 1;
}

void TstCharClass::findLocationErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, start);
    QVERIFY_THROWS_EXCEPTION(VbError, CharClassPattern::Find_location(text, pattern, qint16(start)));
}

void TstCharClass::compare_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");

    // Pairs are read left to right, and '*' takes any run. Here N* takes "12", D/1 takes '.' and
    // N/1 takes '5'. For "125元" the D step meets '元' and fails.
    QTest::newRow("price then currency sign") << "12.5元"
                                              << "N/*/D/1/N/1" << true;
    QTest::newRow("price without point") << "125元"
                                         << "N/*/D/1/N/1" << false;
    QTest::newRow("Chinese first") << "件3"
                                   << "N/1" << false;
    QTest::newRow("zero digits of the empty text") << ""
                                                   << "N/*" << true;
    QTest::newRow("empty pattern accepts anything") << "anything"
                                                    << "" << true;
    // Both the blank and 'x' count as C for Compare.
    QTest::newRow("blank matches C here") << " x"
                                          << "C/2" << true;
    // A fixed count that runs past the end of the text fails.
    QTest::newRow("fixed count past the end") << "12"
                                              << "N/3" << false;
    QTest::newRow("K for blanks") << "  3"
                                  << "K/*/N/1" << true;
    QTest::newRow("literal class") << "x3"
                                   << "x/1/N/1" << true;
    // Only the length the pattern covers is checked; the rest of the text is ignored.
    QTest::newRow("trailing characters ignored") << "3abc"
                                                 << "N/1" << true;
    // Count 0 consumes nothing and passes.
    QTest::newRow("count zero") << "abc"
                                << "N/0" << true;
}

void TstCharClass::compare()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    QCOMPARE(CharClassPattern::Compare(text, pattern), expected);
    // A well-formed pattern must not write ERR.TXT in the program folder.
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("ERR.TXT"))));
}

void TstCharClass::compareLogsMalformedPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("class without its count") << "N/1/D";
    QTest::newRow("count not a number") << "N/x";
}

void TstCharClass::compareLogsMalformedPatterns()
{
    QFETCH(QString, pattern);
    // Both malformed patterns make Compare return false on "1.5" and log one line whose second
    // '|'-separated field is wmb36.
    QVERIFY(!CharClassPattern::Compare(QStringLiteral("1.5"), pattern));
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).section(u'|', 1, 1), QStringLiteral("wmb36"));
}

void TstCharClass::compareSingle_data()
{
    QTest::addColumn<QString>("ch");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("expected");

    QTest::newRow("digit N") << "7"
                             << "N" << true;
    QTest::newRow("full-width digit not N") << "７"
                                            << "N" << false;
    QTest::newRow("point D") << "."
                             << "D" << true;
    // Compare_single takes a blank as C, unlike Find_location.
    QTest::newRow("blank C") << " "
                             << "C" << true;
    QTest::newRow("digit not C") << "3"
                                 << "C" << false;
    QTest::newRow("point not C") << "."
                                 << "C" << false;
    QTest::newRow("blank K") << " "
                             << "K" << true;
    QTest::newRow("literal equal") << "元"
                                   << "元" << true;
    QTest::newRow("literal different") << "元"
                                       << "件" << false;
    // An empty character never matches, not even an empty class.
    QTest::newRow("empty character") << ""
                                     << "C" << false;
    QTest::newRow("empty character, empty class") << ""
                                                  << "" << false;
}

void TstCharClass::compareSingle()
{
    QFETCH(QString, ch);
    QFETCH(QString, cls);
    QFETCH(bool, expected);
    QCOMPARE(CharClassPattern::Compare_single(ch, cls), expected);
}

QTEST_GUILESS_MAIN(TstCharClass)
#include "tst_charclass.moc"
