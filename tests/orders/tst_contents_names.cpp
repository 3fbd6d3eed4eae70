// Contents names: the seller's .njp file, the rule for new orders and the picker's text work.
#include "common/Cp936.h"
#include "common/ProgramFolder.h"
#include "common/VbError.h"
#include "orders/ContentsNames.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QtTest>

namespace {

// 100 twips a character: widths that tests can count.
double byChars(const QString &s)
{
    // byChars gives each character 100 twips: "打印机" measures 300, so positions in the tests below
    // can be counted by hand.
    return 100.0 * s.size();
}

// Writes the bytes unchanged, without writeLine's encoding, so tests can lay down files in other
// encodings or with extra lines. A failed QVERIFY here returns only from this helper.
void writeRaw(const QString &sellerKey, const QByteArray &bytes)
{
    QFile f(ContentsNameFile::path(sellerKey));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TstContentsNames : public QObject
{
    Q_OBJECT
private slots:
    void forOrder_data();
    void forOrder();
    void fileNames();
    void fileEncodings();
    void ruleIsReadOnce();
    void writeReplacesTheLine();
    void lineParts_data();
    void lineParts();

    void fillLines_data();
    void fillLines();
    void clickedNames();
    void removeName_data();
    void removeName();
    void editorTexts();
    void heads();
};

// The rows show the rule: only a head starting with ASCII 0 or 1 gives a name. Mode 0 returns the
// list's names found in the goods, in list order, case-sensitive, joined by one blank. Mode 1
// returns the head's trimmed text after the digit, whatever the goods.
void TstContentsNames::forOrder_data()
{
    QTest::addColumn<QString>("line"); // "<none>": no file
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("name");
    // 打印头 does not occur in the goods, so two of the three list names come back.
    QTest::newRow("mode 0, two of three candidates") << "0[NJF]打印机 色带 打印头"
                                                     << "惠普打印机 1台\r\n色带 3卷"
                                                     << "打印机 色带";
    QTest::newRow("mode 0, list order not goods order") << "0[NJF]裤子 毛衣"
                                                        << "毛衣 1\r\n裤子 2"
                                                        << "裤子 毛衣";
    // A name counts when it is only part of a longer goods text.
    QTest::newRow("mode 0, part of a goods name") << "0[NJF]毛衣 裤子"
                                                  << "红色毛衣 1件"
                                                  << "毛衣";
    QTest::newRow("mode 0, nothing matches") << "0[NJF]毛衣 裤子"
                                             << "围巾"
                                             << "";
    QTest::newRow("mode 0, case counts") << "0[NJF]ABC"
                                         << "abc 1"
                                         << "";
    // Mode 0 never falls back to the default name, even when nothing matches.
    QTest::newRow("mode 0 ignores the default") << "0默认名[NJF]毛衣"
                                                << "围巾"
                                                << "";
    // Blanks around the list give no empty names; the result is just "毛衣".
    QTest::newRow("mode 0, blanks around the list") << "0[NJF]  毛衣  "
                                                    << "毛衣"
                                                    << "毛衣";
    // Mode 1 returns the default even though the list is empty.
    QTest::newRow("mode 1, empty list") << "1打印机[NJF]"
                                        << "什么都有"
                                        << "打印机";
    // The default is trimmed at both ends but keeps its inner blank.
    QTest::newRow("mode 1, default trimmed") << "1 办公 用品 [NJF]纸"
                                             << "纸"
                                             << "办公 用品";
    QTest::newRow("mode 1 without a default") << "1[NJF]纸"
                                              << "纸"
                                              << "";
    // Digit 2, a letter head, an empty head and a full-width digit all give an empty name.
    QTest::newRow("mode 2") << "2打印机[NJF]打印机"
                            << "打印机"
                            << "";
    QTest::newRow("head of a letter") << "x打印机[NJF]打印机"
                                      << "打印机"
                                      << "";
    QTest::newRow("empty head") << "[NJF]打印机"
                                << "打印机"
                                << "";
    QTest::newRow("full-width digit") << "１打印机[NJF]"
                                      << "打印机"
                                      << "";
    QTest::newRow("no marker") << "打印机 色带"
                               << "打印机"
                               << "";
    QTest::newRow("empty file") << ""
                                << "打印机"
                                << "";
    QTest::newRow("no file") << "<none>"
                             << "打印机"
                             << "";
    // Only the first marker splits the line, so the candidate is "a[NJF]b" and matches the goods
    // as a whole.
    QTest::newRow("second marker belongs to the list") << "0[NJF]a[NJF]b"
                                                       << "a[NJF]b"
                                                       << "a[NJF]b";
}

void TstContentsNames::forOrder()
{
    QFETCH(QString, line);
    QFETCH(QString, goods);
    QFETCH(QString, name);
    // Each data row gets its own folder, so one row's file is never seen by the next.
    TestFolder folder(TestFolder::WithoutDatabase);
    const QString key = QStringLiteral("淘宝:小店");
    if (line != u"<none>")
        ContentsNameFile::writeLine(key, line);
    QCOMPARE(Njpm_ForOrder(key, goods), name);
}

void TstContentsNames::fileNames()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    // The ':' of the key becomes ';' in the file name.
    QCOMPARE(ContentsNameFile::path(QStringLiteral("淘宝:abc")), folder.file(QStringLiteral("data/淘宝;abc.njp")));
    // A row without a seller key uses the file named .njp.
    QCOMPARE(ContentsNameFile::path(QString()), folder.file(QStringLiteral("data/.njp")));
    ContentsNameFile::writeLine(QString(), QStringLiteral("1无名[NJF]"));
    QCOMPARE(Njpm_ForOrder(QString(), QStringLiteral("x")), QStringLiteral("无名"));

    // A key that would leave the folder has no file, and none can be written for it.
    const QString bad = QStringLiteral("淘宝:../../etc");
    // exists starts true so the comparison shows that readLine sets it false.
    bool exists = true;
    QCOMPARE(ContentsNameFile::readLine(bad, &exists), QString());
    QVERIFY(!exists);
    QCOMPARE(Njpm_ForOrder(bad, QStringLiteral("x")), QString());
    // writeLine must throw a VbError with BadFileName for a key holding '/'; QFAIL is reached only
    // if nothing was thrown.
    try {
        ContentsNameFile::writeLine(QStringLiteral("淘宝:a/b"), QStringLiteral("0[NJF]"));
        QFAIL("written outside the folder");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), VbErr::BadFileName);
    }

    // An older file spelled with another case is the same file.
    QFile::rename(folder.file(QStringLiteral("data/.njp")), folder.file(QStringLiteral("data/.NJP")));
    QCOMPARE(Njpm_ForOrder(QString(), QStringLiteral("x")), QStringLiteral("无名"));
}

void TstContentsNames::fileEncodings()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    const QString key = QStringLiteral("淘宝:店");
    // A file of the code page, LF only, with a second line that is never read.
    writeRaw(key, Cp936::bytes(u"0[NJF]毛衣 裤子\n1别的[NJF]\n"));
    QCOMPARE(Njpm_ForOrder(key, QStringLiteral("毛衣")), QStringLiteral("毛衣"));
    // UTF-8 with a BOM.
    writeRaw(key, QByteArray("\xEF\xBB\xBF") + QStringLiteral("1围巾[NJF]\r\n").toUtf8());
    // Mode 1 gives its default even for empty goods, and the BOM is not part of the head.
    QCOMPARE(Njpm_ForOrder(key, QString()), QStringLiteral("围巾"));
    // What the program writes: UTF-8, one line, CR LF.
    ContentsNameFile::writeLine(key, QStringLiteral("0[NJF]毛衣"));
    QFile f(ContentsNameFile::path(key));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares raw bytes, so the written file holds no BOM.
    QCOMPARE(f.readAll(), QStringLiteral("0[NJF]毛衣\r\n").toUtf8());
}

void TstContentsNames::ruleIsReadOnce()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    const QString key = QStringLiteral("拍拍:铺");
    ContentsNameFile::writeLine(key, QStringLiteral("0[NJF]毛衣 裤子"));
    // read takes its copy of the line now.
    const ContentsNameRule rule = ContentsNameRule::read(key);
    QVERIFY(rule.hasFile());
    // The file is gone, but the rule still answers from the line it read.
    QFile::remove(ContentsNameFile::path(key));
    QCOMPARE(rule.nameFor(QStringLiteral("裤子 2")), QStringLiteral("裤子"));
    // "毛衣裤子" holds both names; the result follows list order with one blank between them.
    QCOMPARE(rule.nameFor(QStringLiteral("毛衣裤子")), QStringLiteral("毛衣 裤子"));
    QVERIFY(!ContentsNameRule::read(key).hasFile());
    QVERIFY(!ContentsNameRule().hasFile());
    // A default-constructed rule has no file and names nothing.
    QCOMPARE(ContentsNameRule().nameFor(QStringLiteral("毛衣")), QString());
}

void TstContentsNames::writeReplacesTheLine()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    const QString key = QStringLiteral("京东:旗舰");
    // Two old lines, so the count below shows that the second one is dropped too.
    writeRaw(key, "old line\r\nsecond\r\n");
    ContentsNameFile::writeLine(key, QStringLiteral("1新[NJF]a b"));
    bool exists = false;
    QCOMPARE(ContentsNameFile::readLine(key, &exists), QStringLiteral("1新[NJF]a b"));
    QVERIFY(exists);
    QFile f(ContentsNameFile::path(key));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Exactly one '\n' remains: writeLine rewrites the whole file rather than only its first line.
    QCOMPARE(f.readAll().count('\n'), 1);
}

// Head is the text before the marker and list the text after it, neither trimmed. Mode is a
// leading ASCII digit or -1. The default is the rest of the head, trimmed.
void TstContentsNames::lineParts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hasMarker");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("defaultName");
    // "1打 印" gives mode 1 and default "打 印"; the list keeps its outer blanks " a b ".
    QTest::newRow("full") << "1打 印[NJF] a b " << true << "1打 印"
                          << " a b " << 1 << "打 印";
    QTest::newRow("bare digit") << "0[NJF]" << true << "0"
                                << "" << 0 << "";
    // With no marker the whole line is the list, the head is empty and the mode is -1.
    QTest::newRow("no marker") << "a b" << false << ""
                               << "a b" << -1 << "";
    QTest::newRow("letter head") << "x[NJF]a" << true << "x"
                                 << "a" << -1 << "";
    // parse accepts any digit as the mode, though forOrder names nothing for modes other than 0
    // and 1.
    QTest::newRow("digit 7") << "7[NJF]" << true << "7"
                             << "" << 7 << "";
}

void TstContentsNames::lineParts()
{
    QFETCH(QString, line);
    const ContentsNameLine l = ContentsNameLine::parse(line);
    QTEST(l.hasMarker, "hasMarker");
    QTEST(l.head, "head");
    QTEST(l.list, "list");
    QTEST(l.mode(), "mode");
    QTEST(l.defaultName(), "defaultName");
    // text() must rebuild the exact line whenever a marker was found.
    if (l.hasMarker)
        QCOMPARE(l.text(), line);
}

void TstContentsNames::fillLines_data()
{
    // Line one holds at most 69 characters at 100 twips each.
    const QString n30 = QString(30, u'甲');
    // n30 + " " + n38 is 69 characters, 6,900 twips, which just fits line one.
    const QString n38 = QString(38, u'乙');
    const QString n80 = QString(80, u'丙');
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("fits") << "打印机 色带 A4纸"
                          << "打印机 色带 A4纸"
                          << "";
    QTest::newRow("exactly full") << n30 + " " + n38 << n30 + " " + n38 << "";
    // Adding " 丁" would need 71 characters, so 丁 and everything after it go to line two without
    // the blank that separated them.
    QTest::newRow("one too many") << n30 + " " + n38 + " 丁 戊" << n30 + " " + n38 << "丁 戊";
    // Line one ends at the first name that does not fit. Line two then takes all the rest, even
    // the 80-character name that no line could hold.
    QTest::newRow("all the rest on line two, unmeasured")
        << n38 + " " + n38 + " " + n80 + " 丁" << n38 << n38 + " " + n80 + " 丁";
    // A first name wider than line one still fills line one alone, and line two repeats the whole
    // list.
    QTest::newRow("first name too wide") << n80 + " 丁" << n80 << n80 + " 丁";
    // Two blanks keep an empty name between a and b, so the list comes back unchanged.
    QTest::newRow("double blank keeps an empty name") << "a  b"
                                                      << "a  b"
                                                      << "";
}

void TstContentsNames::fillLines()
{
    QFETCH(QString, list);
    const auto [line1, line2] = ContentsNames::fillLines(list, byChars);
    QTEST(line1, "line1");
    QTEST(line2, "line2");
}

void TstContentsNames::clickedNames()
{
    // "打印机 色带 A4纸": 打印机 ends at 300, 色带 at 600, A4纸 at 1000 twips.
    const QString line = QStringLiteral("打印机 色带 A4纸");
    // Spans from byChars: 打印机 covers 0–299, blank and 色带 300–599, blank and A4纸 600–999.
    QCOMPARE(ContentsNames::nameAt(line, 0, byChars), 0);
    QCOMPARE(ContentsNames::nameAt(line, 299, byChars), 0);
    QCOMPARE(ContentsNames::nameAt(line, 300, byChars), 1); // the blank counts with the next name
    QCOMPARE(ContentsNames::nameAt(line, 999, byChars), 2);
    // x = 1000 is past the last name, and an empty line has no names: both give -1.
    QCOMPARE(ContentsNames::nameAt(line, 1000, byChars), -1);
    QCOMPARE(ContentsNames::nameAt(QString(), 0, byChars), -1);

    // The old contents are trimmed and the name is joined with one blank.
    QCOMPARE(ContentsNames::appendName(QStringLiteral(" 毛衣 "), QStringLiteral("裤子")), QStringLiteral("毛衣 裤子"));
    // Empty contents become a blank and the name; the close trims it.
    QCOMPARE(ContentsNames::appendName(QString(), QStringLiteral("裤子")), QStringLiteral(" 裤子"));
    // A name already present is appended again; nothing is removed as a duplicate.
    QCOMPARE(ContentsNames::appendName(QStringLiteral("裤子"), QStringLiteral("裤子")), QStringLiteral("裤子 裤子"));
}

void TstContentsNames::removeName_data()
{
    QTest::addColumn<QString>("working");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("result");
    // The x values fall in the spans used by nameAt: 100 is in 打印机, 450 in 色带 and 900 in A4纸.
    QTest::newRow("first") << "打印机 色带 A4纸" << 100.0 << "色带 A4纸";
    QTest::newRow("middle") << "打印机 色带 A4纸" << 450.0 << "打印机 A4纸";
    QTest::newRow("last") << "打印机 色带 A4纸" << 900.0 << "打印机 色带";
    // x = 50 lies in the first 毛衣, and only that one is removed.
    QTest::newRow("only one of two equal names") << "毛衣 毛衣" << 50.0 << "毛衣";
    QTest::newRow("past the end") << "打印机 色带" << 5000.0 << "打印机 色带";
    // The leading blank belongs to 裤子's span, so removing the name leaves an empty string, not a
    // blank.
    QTest::newRow("leading blank counts with the name") << " 裤子" << 0.0 << "";
}

void TstContentsNames::removeName()
{
    QFETCH(QString, working);
    QFETCH(double, x);
    QTEST(ContentsNames::removeNameAt(working, x, byChars), "result");
}

void TstContentsNames::editorTexts()
{
    const QString typed = QStringLiteral("打印机\u3000色带   A4纸");
    const QString tidy = ContentsNames::normaliseList(typed);
    QCOMPARE(tidy, QStringLiteral("打印机 色带 A4纸"));
    // Runs of blanks shrink but are not always folded to one: four become one, five become two,
    // and outer blanks stay.
    QCOMPARE(ContentsNames::normaliseList(QStringLiteral("a    b")), QStringLiteral("a b"));
    QCOMPARE(ContentsNames::normaliseList(QStringLiteral("a     b")), QStringLiteral("a  b"));
    QCOMPARE(ContentsNames::normaliseList(QStringLiteral(" a ")), QStringLiteral(" a "));
    QCOMPARE(ContentsNames::editorText(QStringLiteral("a b"), QString()), QStringLiteral("a b"));
    // The second text is appended after one blank only when it is not empty.
    QCOMPARE(ContentsNames::editorText(QStringLiteral("a b"), QStringLiteral("c")), QStringLiteral("a b c"));
}

void TstContentsNames::heads()
{
    // The digit comes from the flag, 1 for true. The default prompt adds nothing; any other prompt
    // is kept with its blanks, and an empty one adds nothing.
    QCOMPARE(ContentsNames::headFor(false, ContentsNames::defaultPrompt()), QStringLiteral("0"));
    QCOMPARE(ContentsNames::headFor(true, ContentsNames::defaultPrompt()), QStringLiteral("1"));
    QCOMPARE(ContentsNames::headFor(true, QStringLiteral("打印机")), QStringLiteral("1打印机"));
    QCOMPARE(ContentsNames::headFor(false, QStringLiteral(" 打印机 ")), QStringLiteral("0 打印机 "));
    QCOMPARE(ContentsNames::headFor(true, QString()), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TstContentsNames)
#include "tst_contents_names.moc"
