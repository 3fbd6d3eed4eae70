// The rules of the online services apart from their widgets: the guide's choice of step and its
// panel layouts, the notice page and cache with the ticker's turn, the advert page's marker,
// recall list and fallback reply, and the upgrade marker.
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/VbError.h"
#include "services/AdvertRules.h"
#include "services/GuideRules.h"
#include "services/NoticeRules.h"
#include "services/ServerReply.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTest>

class TestServiceRules : public QObject
{
    Q_OBJECT
private slots:
    void guideAction_data();
    void guideAction();
    void guideLayouts();
    void noticeAccepts_data();
    void noticeAccepts();
    void noticeCacheLine();
    void noticeTicks_data();
    void noticeTicks();
    void noticeSettings();
    void recallItems_data();
    void recallItems();
    void recallWithoutEnd();
    void recallFiles();
    void recallFailures_data();
    void recallFailures();
    void fallbackAddress_data();
    void fallbackAddress();
    void upgradeMarker_data();
    void upgradeMarker();
};

// Each row is a stored setting split on "|", and the rows show that fields 3, 4 and 6 (counting
// from zero) decide the step: templates until field 3 is done, then the plan until field 4 is
// done, then the introduction until field 6 is done. For example, "0|0|0|0|1|0|0" still guides
// templates even though the plan is done.
void TestServiceRules::guideAction_data()
{
    QTest::addColumn<QString>("softSet");
    QTest::addColumn<int>("action");
    using A = GuideRules::Action;
    QTest::newRow("new database") << "0|0|0|0|0|0|0" << int(A::GuideTemplates);
    QTest::newRow("templates done") << "0|0|0|1|0|0|0" << int(A::GuidePlan);
    QTest::newRow("plan done first") << "0|0|0|0|1|0|0" << int(A::GuideTemplates);
    QTest::newRow("introduction due") << "0|0|0|1|1|0|0" << int(A::Introduce);
    QTest::newRow("all done") << "0|0|0|1|1|0|1" << int(A::Stop);
    // Any text other than "0" counts as done, whatever the other fields hold.
    QTest::newRow("other texts done") << "7|3|1|2|x|1|5" << int(A::Stop);
    QTest::newRow("empty field done") << "0|0|0||1|0|1" << int(A::Stop);
    QTest::newRow("zero with blank is done") << "0|0|0|0 |1|0|1" << int(A::Stop);
    // A shortened stored value: its missing fields are not done.
    QTest::newRow("shortened") << "0|0|0|1" << int(A::GuidePlan);
}

// QString::split keeps empty parts, so "0|0|0||1|0|1" gives an empty fourth field rather than
// shifting the later ones. The action travels through the table as an int, so it is compared as
// one.
void TestServiceRules::guideAction()
{
    QFETCH(QString, softSet);
    QFETCH(int, action);
    QCOMPARE(int(GuideRules::nextAction(softSet.split(u'|'))), action);
}

// The full panel leaves equal margins in the 19200-twip width: 2835 + 13530 + 2835 = 19200. Each
// strip button sits 5080 twips left of its full-layout place: 10600 - 5520 = 6400 - 1320 = 9160 -
// 4080 = 5320 - 240 = 5080.
void TestServiceRules::guideLayouts()
{
    const GuideRules::PanelLayout full = GuideRules::fullLayout(19200, 14400);
    QCOMPARE(full.panel, (TwipsRect{2835, 1905, 13530, 6780}));
    // 【确定开始】, 做过了, 看看帮助, 关闭.
    QCOMPARE(full.buttons[0], (TwipsRect{10600, 6180, 1335, 435}));
    QCOMPARE(full.buttons[1], (TwipsRect{6400, 6180, 2655, 435}));
    QCOMPARE(full.buttons[2], (TwipsRect{9160, 6180, 1335, 435}));
    QCOMPARE(full.buttons[3], (TwipsRect{5320, 6180, 975, 435}));
    const GuideRules::PanelLayout strip = GuideRules::stripLayout();
    QCOMPARE(strip.panel, (TwipsRect{6540, 60, 7230, 980}));
    QCOMPARE(strip.buttons[0].left, 5520);
    QCOMPARE(strip.buttons[1].left, 1320);
    QCOMPARE(strip.buttons[2].left, 4080);
    QCOMPARE(strip.buttons[3].left, 240);
    for (const TwipsRect &b : strip.buttons)
        QCOMPARE(b.top, 480);
    // The help path carries the step number. Of the steps checked, only 3 and 4 count as guided.
    QCOMPARE(GuideRules::stepHelpPath(3), QStringLiteral("/vqpo/help/Videohelp3.html"));
    QCOMPARE(GuideRules::stepHelpPath(4), QStringLiteral("/vqpo/help/Videohelp4.html"));
    QVERIFY(GuideRules::isGuidedStep(3) && GuideRules::isGuidedStep(4));
    QVERIFY(!GuideRules::isGuidedStep(0) && !GuideRules::isGuidedStep(6) && !GuideRules::isGuidedStep(99));
}

// A page is accepted only when "<PRE>" is followed by a "|" that ends no later than the tenth
// character. "<PRE>" plus four blanks puts the bar tenth and is accepted; five blanks put it
// eleventh and refuse it. The rows show that the closing tag is not required.
void TestServiceRules::noticeAccepts_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank page") << "<PRE></PRE>" << false;
    QTest::newRow("notice page") << "<PRE>|a\r\nb</PRE>" << true;
    QTest::newRow("bar at ten") << "<PRE>    |x" << true;
    QTest::newRow("bar at eleven") << "<PRE>     |x" << false;
    QTest::newRow("error text") << "<PRE>not found</PRE>" << false;
}

void TestServiceRules::noticeAccepts()
{
    QFETCH(QString, html);
    QFETCH(bool, accepted);
    QCOMPARE(NoticeRules::accepts(html), accepted);
}

// The cache line is the ISO date, then the body between the PRE tags with its first character
// dropped, and each "\r\n" becomes "[OEMAD]". Traced: "|t1\r\nl1\r\nt2\r\n" loses its "|", and its
// three line ends give three separators, the last one trailing.
void TestServiceRules::noticeCacheLine()
{
    const QDate day(2024, 5, 6);
    QCOMPARE(NoticeRules::cacheLine(QStringLiteral("<PRE>|t1\r\nl1\r\nt2\r\n</PRE>"), day),
             QStringLiteral("2024-05-06[OEMAD]t1[OEMAD]l1[OEMAD]t2[OEMAD]"));
    // Only the first character is dropped, whatever it is: a leading blank goes, the "|" stays.
    QCOMPARE(NoticeRules::cacheLine(QStringLiteral("<PRE> |t1</PRE>"), day), QStringLiteral("2024-05-06[OEMAD]|t1"));
    // slotsOf splits the line back into the date and the body lines. isCurrent holds only when the
    // first field is the given day, and an empty list is never current.
    const QStringList fields = NoticeRules::slotsOf(NoticeRules::cacheLine(QStringLiteral("<PRE>|t1\r\nl1</PRE>"), day));
    QCOMPARE(fields, (QStringList{"2024-05-06", "t1", "l1"}));
    QVERIFY(NoticeRules::isCurrent(fields, day));
    QVERIFY(!NoticeRules::isCurrent(fields, day.addDays(1)));
    QVERIFY(!NoticeRules::isCurrent({}, day));
}

// The first ten body lines form five pairs, and the first line of each pair is the text the row
// names refer to. A tick shows the next pair with a non-empty text and wraps after the fifth. It
// stops when all five texts are empty, and shows nothing when fewer than ten lines exist. Lines
// past the tenth are never read.
void TestServiceRules::noticeTicks_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<int>>("shown"); // the notices of six ticks; 0 nothing, -1 stop
    QTest::newRow("five notices") << "|a\r\n1\r\nb\r\n2\r\nc\r\n3\r\nd\r\n4\r\ne\r\n5" << QList<int>{1, 2, 3, 4, 5, 1};
    QTest::newRow("texts 2 and 4 empty") << "|a\r\n1\r\n\r\n2\r\nc\r\n3\r\n\r\n4\r\ne\r\n5" << QList<int>{1, 3, 5, 1, 3, 5};
    QTest::newRow("all empty") << "|\r\n1\r\n\r\n2\r\n\r\n3\r\n\r\n4\r\n\r\n5" << QList<int>{-1, -1, -1, -1, -1, -1};
    QTest::newRow("ten lines without end") << "|a\r\n1\r\nb\r\n2\r\nc\r\n3\r\nd\r\n4\r\ne\r\n" << QList<int>{1, 2, 3, 4, 5, 1};
    QTest::newRow("nine lines without end") << "|a\r\n1\r\nb\r\n2\r\nc\r\n3\r\nd\r\n4\r\ne" << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("lines after ten unused") << "|a\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nf\r\n6" << QList<int>{1, 1, 1, 1, 1, 1};
}

// The page is wrapped in PRE tags so that cacheLine's first-character drop removes the leading
// "|". The index starts at 0, so the first Show is notice 1.
void TestServiceRules::noticeTicks()
{
    QFETCH(QString, page);
    QFETCH(QList<int>, shown);
    const QStringList fields =
        NoticeRules::slotsOf(NoticeRules::cacheLine(QStringLiteral("<PRE>") + page + QStringLiteral("</PRE>"), QDate(2024, 1, 1)));
    int index = 0;
    // Only a Show moves the index, so after Stop or nothing the next tick starts from the same
    // place.
    for (int expected : shown) {
        const NoticeRules::Tick t = NoticeRules::tick(fields, index);
        const int got = t.kind == NoticeRules::Tick::Show ? t.index : t.kind == NoticeRules::Tick::Stop ? -1 : 0;
        QCOMPARE(got, expected);
        if (t.kind == NoticeRules::Tick::Show)
            index = t.index;
    }
}

// Only the exact text "ON" switches on and only an empty text switches off. Any other text,
// including "on" and "OFF", leaves the switch unchanged. parseSettings splits at the first "|"
// only: "a|b|c" gives the switch "b|c", and no bar gives an empty switch.
void TestServiceRules::noticeSettings()
{
    using S = NoticeRules::Switch;
    QCOMPARE(NoticeRules::switchOf(QStringLiteral("ON")), S::On);
    QCOMPARE(NoticeRules::switchOf(QString()), S::Off);
    QCOMPARE(NoticeRules::switchOf(QStringLiteral("on")), S::Unchanged);
    QCOMPARE(NoticeRules::switchOf(QStringLiteral("OFF")), S::Unchanged);
    const NoticeRules::Settings a = NoticeRules::parseSettings(QStringLiteral("abc|ON"));
    QCOMPARE(a.resellerKey, QStringLiteral("abc"));
    QCOMPARE(a.noticeSwitch, QStringLiteral("ON"));
    QCOMPARE(NoticeRules::parseSettings(QStringLiteral("abc")).noticeSwitch, QString());
    QCOMPARE(NoticeRules::parseSettings(QStringLiteral("a|b|c")).noticeSwitch, QStringLiteral("b|c"));
    // The key stays one path segment.
    QCOMPARE(NoticeRules::pagePath(QStringLiteral("abc")), QStringLiteral("/oem/abc/ad.txt"));
    // A "/" in the key is percent-encoded, so "../x" cannot add a path level.
    QCOMPARE(NoticeRules::pagePath(QStringLiteral("../x")), QStringLiteral("/oem/..%2Fx/ad.txt"));
}

// The list runs from the first "|--" to the next "--|", and items are separated by "|". Blanks and
// line breaks are removed even inside an item, so " 1 .0 " becomes "1.0". The leading "<!--" is
// not part of the list.
void TestServiceRules::recallItems_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("pairs") << "x|--a|1|b|2--|y" << QStringList{"a", "1", "b", "2"};
    QTest::newRow("blanks and line breaks") << "<!-- |-- a \r\n| 1 .0 |\r\n b|2 --| -->" << QStringList{"a", "1.0", "b", "2"};
    // Only "|" separates items: a tab stays inside one.
    QTest::newRow("tab kept") << "|--a\tb|1--|" << QStringList{"a\tb", "1"};
    QTest::newRow("first list only") << "|--a|1--| |--b|2--|" << QStringList{"a", "1"};
    QTest::newRow("empty list") << "|----|" << QStringList{};
}

void TestServiceRules::recallItems()
{
    QFETCH(QString, html);
    QFETCH(QStringList, items);
    // recallItems returns an empty optional when no list starts, so has_value must be checked
    // before dereferencing.
    const auto got = AdvertRules::recallItems(html);
    QVERIFY(got.has_value());
    QCOMPARE(*got, items);
}

// Text without "|--" gives no list, but a start without "--|" throws InvalidCall. The marker match
// is case-sensitive, and file: addresses are ignored while http ones are not.
void TestServiceRules::recallWithoutEnd()
{
    QVERIFY(!AdvertRules::recallItems(QStringLiteral("Marvane广告 without list")).has_value());
    QVERIFY(AdvertRules::hasMarker(QStringLiteral("<!-- Marvane广告 -->")));
    QVERIFY(!AdvertRules::hasMarker(QStringLiteral("marvane广告")));
    QVERIFY(AdvertRules::isIgnoredAddress(QStringLiteral("file:///tmp/ad.htm")));
    QVERIFY(!AdvertRules::isIgnoredAddress(QStringLiteral("http://127.0.0.1:8080/vqpo/ad/ad.htm")));
    try {
        AdvertRules::recallItems(QStringLiteral("|--a|1"));
        QFAIL("a list without its end must fail");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), VbErr::InvalidCall);
    }
}

namespace {

// QVERIFY inside a helper returns only from the helper, so a failed write marks the test failed
// while the caller keeps running.
void put(const QString &relative, const QString &text)
{
    QVERIFY(TextFile::write(ProgramFolder::file(relative), text));
}

bool has(const QString &relative)
{
    return QFile::exists(ProgramFolder::file(relative));
}

} // namespace

// applyRecall reads key/version pairs and deletes data/code/<key>.ver and .dat only when the
// stored version equals the given one exactly. Here "1.0 " against "1.0" and "V1" against "v1"
// both keep their files, and k4, which has no .ver, is skipped. Keys with "../" or "..\" are
// refused, so files outside data/code stay.
void TestServiceRules::recallFiles()
{
    TestFolder home(TestFolder::WithoutDatabase);
    put(QStringLiteral("data/code/k1.ver"), QStringLiteral("1.0\r\n"));
    put(QStringLiteral("data/code/k1.dat"), QStringLiteral("script"));
    put(QStringLiteral("data/code/k2.ver"), QStringLiteral("1.0 \r\n")); // a trailing blank
    put(QStringLiteral("data/code/k2.dat"), QStringLiteral("script"));
    put(QStringLiteral("data/code/k3.ver"), QStringLiteral("V1\r\n")); // other case
    put(QStringLiteral("data/code/k3.dat"), QStringLiteral("script"));
    put(QStringLiteral("data/code/k4.dat"), QStringLiteral("script")); // no version file
    // Files a key with "../" would reach.
    put(QStringLiteral("g_url.ver"), QStringLiteral("1\r\n"));
    put(QStringLiteral("g_url.dat"), QStringLiteral("http://127.0.0.1\r\n"));
    put(QStringLiteral("data/x.ver"), QStringLiteral("1\r\n"));
    put(QStringLiteral("data/x.dat"), QStringLiteral("keep"));

    // The two refused keys come before k1, so deleting k1 shows the loop goes on past them.
    const QStringList deleted = AdvertRules::applyRecall(
        {"../../g_url", "1", "k2", "1.0", "..\\x", "1", "k3", "v1", "k4", "1", "k1", "1.0"}, QStringLiteral("T"));
    QCOMPARE(deleted, QStringList{"k1"});
    QVERIFY(!has(QStringLiteral("data/code/k1.ver")) && !has(QStringLiteral("data/code/k1.dat")));
    for (const char *kept : {"data/code/k2.ver", "data/code/k2.dat", "data/code/k3.ver", "data/code/k3.dat",
                             "data/code/k4.dat", "g_url.ver", "g_url.dat", "data/x.ver", "data/x.dat"})
        QVERIFY2(has(QString::fromLatin1(kept)), kept);
    // Each refused key is logged, and the list went on.
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 2);
    for (const QString &l : log) {
        QCOMPARE(l.section(u'|', 1, 1), QStringLiteral("T"));
        QCOMPARE(l.section(u'|', 2, 2), QStringLiteral("52"));
    }
}

void TestServiceRules::recallFailures_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("version"); // the content of data/code/k.ver; "-" none
    QTest::addColumn<bool>("withData");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("versionKept");
    // A lone key with a version file throws Subscript, but with no file nothing is thrown, so the
    // file is checked before the missing version item. An empty version file gives error 62 and
    // keeps the file. In the last row the .ver is already gone when FileNotFound is raised for the
    // missing .dat.
    QTest::newRow("key without version") << QStringList{"k"} << "1\r\n" << true << int(VbErr::Subscript) << true;
    QTest::newRow("key without version, no file") << QStringList{"k"} << "-" << true << 0 << false;
    QTest::newRow("empty version file") << QStringList{"k", "1"} << "" << true << 62 << true;
    QTest::newRow("data file missing") << QStringList{"k", "1"} << "1\r\n" << false << int(VbErr::FileNotFound) << false;
}

void TestServiceRules::recallFailures()
{
    QFETCH(QStringList, items);
    QFETCH(QString, version);
    QFETCH(bool, withData);
    QFETCH(int, error);
    QFETCH(bool, versionKept);
    TestFolder home(TestFolder::WithoutDatabase);
    // "-" in the table means no version file is written.
    if (version != u"-")
        put(QStringLiteral("data/code/k.ver"), version);
    if (withData)
        put(QStringLiteral("data/code/k.dat"), QStringLiteral("script"));
    // got stays 0 when nothing is thrown, matching the rows that expect 0.
    int got = 0;
    try {
        AdvertRules::applyRecall(items, QStringLiteral("T"));
    } catch (const VbError &e) {
        got = e.number();
    }
    QCOMPARE(got, error);
    QCOMPARE(has(QStringLiteral("data/code/k.ver")), versionKept);
}

// Only one lower-case http or https address with a host is accepted, optionally ended by a single
// CRLF or LF. Blanks, tabs, a second line, another scheme or an empty reply give no value,
// compared as "".
void TestServiceRules::fallbackAddress_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("address"); // "" refused
    QTest::newRow("http") << "http://a.example" << "http://a.example";
    QTest::newRow("https with path") << "https://a.example/x?y=1" << "https://a.example/x?y=1";
    QTest::newRow("port") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
    QTest::newRow("one line with its end") << "http://a.example\r\n" << "http://a.example";
    QTest::newRow("LF end") << "http://a.example\n" << "http://a.example";
    QTest::newRow("second line") << "http://a.example\r\nhttp://b.example" << "";
    QTest::newRow("two line ends") << "http://a.example\r\n\r\n" << "";
    QTest::newRow("upper-case scheme") << "HTTP://a.example" << "";
    QTest::newRow("other scheme") << "ftp://a.example" << "";
    QTest::newRow("begins with http only") << "httpx://a.example" << "";
    QTest::newRow("javascript") << "http:javascript:alert(1)" << "";
    QTest::newRow("blank inside") << "http://a b.example" << "";
    QTest::newRow("leading blank") << " http://a.example" << "";
    QTest::newRow("trailing blank") << "http://a.example " << "";
    QTest::newRow("tab") << "http://a.example\t" << "";
    QTest::newRow("no host") << "http://" << "";
    QTest::newRow("error page") << "<html>404</html>" << "";
    QTest::newRow("empty") << "" << "";
}

void TestServiceRules::fallbackAddress()
{
    QFETCH(QString, reply);
    QFETCH(QString, address);
    const auto got = AdvertRules::fallbackAddress(reply);
    QCOMPARE(got.value_or(QString()), address);
}

// The whole upper-case "VERIFICATION-ERR" must appear somewhere in the reply, and other text
// around it does not matter.
void TestServiceRules::upgradeMarker_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("fires");
    QTest::newRow("begins") << "VERIFICATION-ERR" << true;
    QTest::newRow("middle") << "[YE]abcVERIFICATION-ERRdef" << true;
    QTest::newRow("end") << "[NO]\r\nVERIFICATION-ERR" << true;
    QTest::newRow("with own marker") << "[YE]1.0|VERIFICATION-ERR" << true;
    QTest::newRow("lower case") << "verification-err" << false;
    QTest::newRow("mixed case") << "Verification-Err" << false;
    QTest::newRow("first word") << "VERIFICATION" << false;
    QTest::newRow("empty") << "" << false;
}

void TestServiceRules::upgradeMarker()
{
    QFETCH(QString, reply);
    QFETCH(bool, fires);
    QCOMPARE(ServerReply::demandsUpgrade(reply), fires);
}

// The test runs without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestServiceRules)
#include "tst_service_rules.moc"
