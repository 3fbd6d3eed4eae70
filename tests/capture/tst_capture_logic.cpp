// The capture's rules that need no window: page keys, decoding-file replies and files, the
// capture history, the seller bindings and the seller step, KeepNum, the tab strip's layout and
// the favourites file.
#include "capture/widgets/BrowserTabs.h"
#include "capture/CaptureHistory.h"
#include "capture/DecodingFiles.h"
#include "capture/FavouritesFile.h"
#include "capture/widgets/OrderStore.h"
#include "capture/PageKey.h"
#include "capture/SellerBindings.h"
#include "capture/SellerResolver.h"
#include "common/Cp936.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "support/TestFolder.h"

#include <QtTest>

class TstCaptureLogic : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts in a new empty program folder without a database.
    void init();

    void pageKey_data();
    void pageKey();
    void cutAddress_data();
    void cutAddress();
    void regions_data();
    void regions();

    void codeReply_data();
    void codeReply();
    void decodingFilesPair();
    void decodingFilesRefuseUnsafeKeys_data();
    void decodingFilesRefuseUnsafeKeys();

    void historyWholeEntries_data();
    void historyWholeEntries();
    void historyKeepsEachSellerApart();
    void historyCutAtEntryBoundary_data();
    void historyCutAtEntryBoundary();
    void historyOfKeyThatNamesNoFile();

    void bindingIdShortened();
    void bindingLineShortened();
    void bindingLookup();
    void bindingAppendKeepsOlderFile();

    void sellerStep_data();
    void sellerStep();
    void sellerStepAsksOnceAndBindsOnce();
    void sellerStepLongIdentifierFoundAgain();

    void keepNum_data();
    void keepNum();

    void tabStrip_data();
    void tabStrip();

    void favouritesFile_data();
    void favouritesFile();
    void favouritesLineRoundTrip();

private:
    std::unique_ptr<TestFolder> m_dir;
};

void TstCaptureLogic::init()
{
    m_dir = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
}

// ---- page keys ---------------------------------------------------------------------------------

void TstCaptureLogic::pageKey_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    // The rows show the mapping: the scheme's "://" becomes "))", '/' becomes ')', '.' becomes
    // '-', a port's ':' becomes ';', '?' becomes '!', and everything from the first '=' on is
    // dropped.
    QTest::newRow("example") << "A://B.C/D/E.htm" << "A))B-C)D)E-htm";
    QTest::newRow("port") << "http://127.0.0.1:8080/x/y.html" << "http))127-0-0-1;8080)x)y-html";
    QTest::newRow("cut at =") << "http://s.cn/a=b/c.htm" << "http))s-cn)a";
    QTest::newRow("question kept as !") << "http://s.cn/a?b" << "http))s-cn)a!b";
    QTest::newRow("a key maps to itself") << "A))B-C)D)E-htm" << "A))B-C)D)E-htm";
    QTest::newRow("empty") << "" << "";
}

void TstCaptureLogic::pageKey()
{
    QFETCH(QString, address);
    QFETCH(QString, key);
    QCOMPARE(PageKey::Code_Key(address), key);
    // A key passed in again comes back unchanged, so converting a key twice does no harm.
    QCOMPARE(PageKey::Code_Key(key), key);
}

void TstCaptureLogic::cutAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("cut");
    // The cut is made before a '?' even when a '!' comes after it; with neither mark the address
    // comes back whole.
    QTest::newRow("bang then question") << "A?B!C" << "A";
    QTest::newRow("question") << "A://B.C/D/E.htm?x=1" << "A://B.C/D/E.htm";
    QTest::newRow("neither") << "http://s.cn/a.htm" << "http://s.cn/a.htm";
}

void TstCaptureLogic::cutAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, cut);
    QCOMPARE(PageKey::cutAddress(address), cut);
}

void TstCaptureLogic::regions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    // "Y" when the text contains a region name of the list, found anywhere in it; "N" for any
    // other text, including empty.
    QTest::newRow("北京") << "收货：北京市朝阳区" << "Y";
    QTest::newRow("last of the list") << "澳门半岛" << "Y";
    QTest::newRow("none") << "订单 123 已发货" << "N";
    QTest::newRow("empty") << "" << "N";
}

void TstCaptureLogic::regions()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QCOMPARE(PageKey::Sheng_Yn(text), answer);
}

// ---- decoding files ----------------------------------------------------------------------------

void TstCaptureLogic::codeReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("malformed");
    using T = CodeReply::Tag;
    // After "[YE]", the version runs up to the first '|' and the script is all the rest, later
    // bars and line ends included. With no bar the reply counts as Other and is flagged malformed.
    // The tags are matched case-sensitively, so "[ye]" is Other.
    QTest::newRow("found") << "[YE]7|a\r\nb|c" << int(T::Found) << "7" << "a\r\nb|c" << false;
    QTest::newRow("found, empty script") << "[YE]|" << int(T::Found) << "" << "" << false;
    QTest::newRow("found without bar") << "[YE]7 script" << int(T::Other) << "" << "" << true;
    QTest::newRow("no file") << "[NO]" << int(T::NoFile) << "" << "" << false;
    QTest::newRow("no address") << "[BL]anything" << int(T::NoAddress) << "" << "" << false;
    QTest::newRow("garbage") << "<html>busy</html>" << int(T::Other) << "" << "" << false;
    QTest::newRow("lower case tag") << "[ye]1|x" << int(T::Other) << "" << "" << false;
    QTest::newRow("empty") << "" << int(T::Other) << "" << "" << false;
}

void TstCaptureLogic::codeReply()
{
    QFETCH(QString, reply);
    QFETCH(int, tag);
    QFETCH(QString, version);
    QFETCH(QString, script);
    QFETCH(bool, malformed);
    const CodeReply r = CodeReply::parse(reply);
    QCOMPARE(int(r.tag), tag);
    QCOMPARE(r.version, version);
    QCOMPARE(r.script, script);
    QCOMPARE(r.malformed, malformed);
}

void TstCaptureLogic::decodingFilesPair()
{
    const QString key = QStringLiteral("http))s-cn)a-htm");
    QString script;
    QVERIFY(!DecodingFiles::load(key, &script));
    // The save writes two files: the script and the version.
    QVERIFY(DecodingFiles::save(key, QStringLiteral("7"), QStringLiteral("a\r\nb\r\nc")));
    // The script as sent with one line end after it; read back, its lines are joined.
    QCOMPARE(TextFile::read(DecodingFiles::datPath(key)), QStringLiteral("a\r\nb\r\nc\r\n"));
    QCOMPARE(TextFile::readFirstLine(DecodingFiles::verPath(key)), QStringLiteral("7"));
    // Reading back joins the script's lines with nothing between them, so "a\r\nb\r\nc" comes back
    // as "abc".
    QVERIFY(DecodingFiles::load(key, &script));
    QCOMPARE(script, QStringLiteral("abc"));
    // A newer pair replaces the old one; nothing is left beside it.
    QVERIFY(DecodingFiles::save(key, QStringLiteral("8"), QStringLiteral("d")));
    QVERIFY(DecodingFiles::load(key, &script));
    QCOMPARE(script, QStringLiteral("d"));
    // After the replacement the code folder holds exactly the two files of the newer pair.
    QCOMPARE(QDir(ProgramFolder::file(QStringLiteral("data/code"))).entryList(QDir::Files).size(), 2);
}

void TstCaptureLogic::decodingFilesRefuseUnsafeKeys_data()
{
    QTest::addColumn<QString>("key");
    // Each key is refused: over 300 characters long, holding a path separator, naming the parent
    // folder, or holding a control character.
    QTest::newRow("too long") << QStringLiteral("http))s-cn)") + QString(300, u'a');
    QTest::newRow("separator") << "a/b";
    QTest::newRow("parent") << "..";
    QTest::newRow("control") << QStringLiteral("a\tb");
}

void TstCaptureLogic::decodingFilesRefuseUnsafeKeys()
{
    QFETCH(QString, key);
    QVERIFY(!DecodingFiles::canStore(key));
    QVERIFY(!DecodingFiles::save(key, QStringLiteral("1"), QStringLiteral("x")));
    QString script;
    QVERIFY(!DecodingFiles::load(key, &script));
    // A refused key creates no file at all.
    QVERIFY(QDir(ProgramFolder::file(QStringLiteral("data/code"))).entryList(QDir::Files).isEmpty());
}

// ---- capture history -----------------------------------------------------------------------------

void TstCaptureLogic::historyWholeEntries_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("captured");
    // The stored line is a run of '|'-prefixed entries, and a number is found only as a whole
    // entry: "123" is not in "|12345".
    QTest::newRow("123 after 12345") << "|12345" << "123" << false;
    QTest::newRow("2345 inside 12345") << "|12345" << "2345" << false;
    QTest::newRow("whole entry") << "|9|12345|7" << "12345" << true;
    QTest::newRow("last entry") << "|9|12345" << "12345" << true;
    // A number that itself holds a bar still matches across two entries, when a '|' or the end of
    // the line follows it.
    QTest::newRow("number holding a bar") << "|1|a|b|2" << "a|b" << true;
    QTest::newRow("bar number, part of one") << "|1|a|bc" << "a|b" << false;
    QTest::newRow("empty file") << "" << "1" << false;
}

void TstCaptureLogic::historyWholeEntries()
{
    QFETCH(QString, stored);
    QFETCH(QString, number);
    QFETCH(bool, captured);
    // The file name is the key with ':' written as ';' (see the file checked at the end of the
    // next test).
    const QString key = QStringLiteral("淘宝:abc");
    QVERIFY(TextFile::writeOneLine(CaptureHistory::fileOf(key), stored));
    CaptureHistory h;
    QCOMPARE(h.contains(key, number), captured);
}

void TstCaptureLogic::historyKeepsEachSellerApart()
{
    const QString a = QStringLiteral("淘宝:abc");
    const QString b = QStringLiteral("拍拍:xyz");
    QVERIFY(TextFile::writeOneLine(CaptureHistory::fileOf(a), QStringLiteral("|1|2")));
    QVERIFY(TextFile::writeOneLine(CaptureHistory::fileOf(b), QStringLiteral("|9")));
    CaptureHistory h;
    QVERIFY(h.contains(a, QStringLiteral("1")));
    QVERIFY(!h.contains(b, QStringLiteral("1")));
    // Numbers added in one run are written in front of the older entries, in the order they were
    // added.
    h.add(a, QStringLiteral("3"));
    h.add(b, QStringLiteral("8"));
    h.add(a, QStringLiteral("4"));
    // write returns the keys whose files could not be written, so an empty list means every file
    // was written.
    QVERIFY(h.write().isEmpty());
    // Each file is one line ending in "\r\n".
    QCOMPARE(TextFile::read(CaptureHistory::fileOf(a)), QStringLiteral("|3|4|1|2\r\n"));
    QCOMPARE(TextFile::read(CaptureHistory::fileOf(b)), QStringLiteral("|8|9\r\n"));
    QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("data/淘宝;abc.dat"))));
}

void TstCaptureLogic::historyCutAtEntryBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    const QString unit = QStringLiteral("|1234");
    // A unit is five characters; the test relies on MaxChars being a multiple of five, so that
    // full is exactly MaxChars long.
    const QString full = unit.repeated(CaptureHistory::MaxChars / unit.size()); // exactly MaxChars
    QTest::newRow("short") << "|1|2" << "|1|2";
    QTest::newRow("exactly the limit") << full << full;
    QTest::newRow("cut on a boundary") << full + unit << full;
    // "|12" + full is three characters too long; the cut drops the whole last entry instead of
    // splitting it, so MaxChars - 2 characters remain.
    QTest::newRow("cut inside an entry") << QStringLiteral("|12") + full << QStringLiteral("|12") + full.left(full.size() - unit.size());
}

void TstCaptureLogic::historyCutAtEntryBoundary()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    const QString cut = CaptureHistory::cut(text);
    // Whatever the input, the result never exceeds MaxChars.
    QVERIFY(cut.size() <= CaptureHistory::MaxChars);
    QCOMPARE(cut, kept);
}

void TstCaptureLogic::historyOfKeyThatNamesNoFile()
{
    // The '/' keeps this key from naming a file, so the history cannot store it.
    const QString key = QStringLiteral("其他:a/b");
    CaptureHistory h;
    QVERIFY(!h.contains(key, QStringLiteral("1")));
    h.add(key, QStringLiteral("1"));
    // The key that could not be written is returned, and no file is made from the part before the
    // '/'.
    QCOMPARE(h.write(), QStringList{key});
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/其他;a"))));
}

// ---- seller bindings ---------------------------------------------------------------------------

void TstCaptureLogic::bindingIdShortened()
{
    // An identifier of 60 characters is kept as it is.
    QCOMPARE(SellerBindings::shortenId(QString(60, u'a')), QString(60, u'a'));
    // 70 characters with its first ":" at position 3: the first 3, then from position 18 on.
    const QString id = QStringLiteral("ab:") + QString(67, u'x');
    QString expected = id.left(3) + id.mid(17);
    // From 70 characters, 14 are dropped right after the ':', leaving 56.
    QCOMPARE(SellerBindings::shortenId(id), expected);
    QCOMPARE(expected.size(), 56);
    // Without ":" the cut starts at the front.
    const QString plain = QString(61, u'y');
    // Without a ':', 61 characters are cut to 56 from the front.
    QCOMPARE(SellerBindings::shortenId(plain).size(), 56);
}

void TstCaptureLogic::bindingLineShortened()
{
    // 160 characters whose identifier holds ":" at position 6 of its part: 19 characters after
    // that ":" go.
    const QString id = QStringLiteral("ab:") + QString(138, u'x');
    const QString line = QStringLiteral("[1]") + id + QStringLiteral("[2]淘宝:abcdefg[3]");
    // 3 for "[1]", 141 for the identifier and 16 for the rest.
    QCOMPARE(line.size(), 160);
    bool ok = false;
    const QString s = SellerBindings::shortenLine(line, &ok);
    QVERIFY(ok);
    QCOMPARE(s.size(), 141);
    // Only the identifier is shortened, from 141 to 122 characters, so the line goes from 160 to
    // 141.
    QCOMPARE(s, QStringLiteral("[1]ab:") + QString(119, u'x') + QStringLiteral("[2]淘宝:abcdefg[3]"));
    // A long line without "[1]" before its "[2]" stays as it is.
    const QString broken = QString(151, u'z') + QStringLiteral("[2]k[3]");
    QCOMPARE(SellerBindings::shortenLine(broken, &ok), broken);
    // ok reports whether the line was shortened.
    QVERIFY(!ok);
}

void TstCaptureLogic::bindingLookup()
{
    // 6 + 140 + 16 = 162 characters, too long for a line.
    const QString longLine = QStringLiteral("[1]ab:") + QString(140, u'x') + QStringLiteral("[2]淘宝:abcdefg[3]");
    QVERIFY(TextFile::write(SellerBindings::path(),
                            QString(151, u'z') + QStringLiteral("[2]no[3]\r\n") // no "[1]": passed over
                                + QStringLiteral("[1]page7[2]淘宝:abc\r\n")        // no "[3]": passed over
                                + QStringLiteral("[1]page7[2]淘宝:first[3]\r\n")
                                + QStringLiteral("[1]page7[2]淘宝:second[3]\r\n") + longLine + QStringLiteral("\r\n")));
    // The first complete line for the identifier wins; lines without "[1]" or "[3]" are passed
    // over.
    QCOMPARE(SellerBindings::lookup(QStringLiteral("page7")), std::optional<QString>(QStringLiteral("淘宝:first")));
    // Identifiers match only whole: "page" does not match "page7".
    QCOMPARE(SellerBindings::lookup(QStringLiteral("page")), std::nullopt);
    // The long line was shortened in the file.
    const QStringList lines = TextFile::readLines(SellerBindings::path());
    // The lookup rewrote the file, keeping all five lines and shortening only the long one, to
    // 141.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(4).size(), 141);
    // The line without "[1]" cannot be shortened and stays at 159 characters.
    QCOMPARE(lines.at(0).size(), 159);
}

void TstCaptureLogic::bindingAppendKeepsOlderFile()
{
    // A file written by the old program in the system code page.
    QFile f(SellerBindings::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written as raw code-page bytes, not through TextFile, as the older program left its files.
    f.write(Cp936::bytes(QStringLiteral("[1]旧页面[2]淘宝:旧店铺[3]\r\n")));
    f.close();
    QVERIFY(SellerBindings::append(QStringLiteral("新页面"), QStringLiteral("淘宝:新店铺")));
    // Both the old line and the new one read back correctly.
    QCOMPARE(TextFile::readLines(SellerBindings::path()),
             (QStringList{QStringLiteral("[1]旧页面[2]淘宝:旧店铺[3]"), QStringLiteral("[1]新页面[2]淘宝:新店铺[3]")}));
    QCOMPARE(SellerBindings::lookup(QStringLiteral("旧页面")), std::optional<QString>(QStringLiteral("淘宝:旧店铺")));
}

// ---- the seller step -----------------------------------------------------------------------------

namespace {

// One row per key, the key in column 0; redim takes the last index, so an empty list returns the
// table without calling it.
SenderTable senders(const QStringList &keys)
{
    SenderTable t;
    if (keys.isEmpty())
        return t;
    t.redim(static_cast<int>(keys.size()) - 1);
    for (int i = 0; i < keys.size(); ++i)
        t.rows[i][0] = keys.at(i);
    return t;
}

} // namespace

void TstCaptureLogic::sellerStep_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("binding");  // a line of idlist.dat, or ""
    QTest::addColumn<QString>("previous"); // My_id_select before the order
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");      // what the field becomes
    // The callback records the identifier it was given; "-" means the panel was never asked.
    QTest::addColumn<QString>("asked");    // the page identifier the panel got, "-" when none
    QTest::addColumn<bool>("changed");

    const QStringList two{QStringLiteral("淘宝:abc"), QStringLiteral("拍拍:xyz")};
    // An exact key is taken without asking, and changed is true because the previous key was
    // empty.
    QTest::newRow("exact key") << two << "" << "" << "淘宝:abc" << "淘宝:abc" << "-" << true;
    // The same key as before: nothing asked and nothing changed.
    QTest::newRow("same as previous") << two << "" << "淘宝:abc" << "淘宝:abc" << "淘宝:abc" << "-" << false;
    // A key matches a field of the same shop type whose text ends with the key's account.
    QTest::newRow("account ends the field") << QStringList{QStringLiteral("淘宝:abc")} << "" << "" << "淘宝:shop:abc"
                                            << "淘宝:abc" << "-" << true;
    // The account matches, but the shop type differs, so the panel is asked and its answer taken.
    QTest::newRow("other shop type") << QStringList{QStringLiteral("淘宝:abc")} << "" << "" << "拍拍:zabc" << "淘宝:x"
                                     << "拍拍:zabc" << true;
    QTest::newRow("no colon, key with one") << QStringList{QStringLiteral("淘宝:abc")} << "" << "" << "abcdef"
                                            << "淘宝:x" << "abcdef" << true;
    // A key without a ':' matches a field that ends with it.
    QTest::newRow("no colon, key without") << QStringList{QStringLiteral("abcdef")} << "" << "" << "xxabcdef"
                                           << "abcdef" << "-" << true;
    QTest::newRow("blanks in the field") << QStringList{QStringLiteral("其他:xyzabc")} << "" << "" << "x y z"
                                         << "淘宝:x" << "x y z" << true;
    QTest::newRow("binding") << two << "[1]page7[2]淘宝:bound[3]" << "" << "page7" << "淘宝:bound" << "-" << true;
    // A key whose account is only "ab" is not taken even when the field equals it.
    QTest::newRow("key too short") << QStringList{QStringLiteral("其他:ab")} << "" << "" << "其他:ab" << "淘宝:x"
                                   << "其他:ab" << true;
    // An unknown field takes the previous key without asking, so nothing changes.
    QTest::newRow("previous key") << two << "" << "拍拍:xyz" << "天猫:q" << "拍拍:xyz" << "-" << false;
    QTest::newRow("empty field") << two << "" << "" << "" << "淘宝:x" << "" << true;
    QTest::newRow("colon only") << two << "" << "" << ":" << "淘宝:x" << ":" << true;
    // With no keys at all, every field goes to the panel.
    QTest::newRow("empty table") << QStringList{} << "" << "" << "天猫:xyz" << "淘宝:x" << "天猫:xyz" << true;
}

void TstCaptureLogic::sellerStep()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, binding);
    QFETCH(QString, previous);
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, asked);
    QFETCH(bool, changed);
    // A binding line, if given, is put in the bindings file before resolving.
    if (!binding.isEmpty())
        QVERIFY(TextFile::writeOneLine(SellerBindings::path(), binding));
    const SenderTable table = senders(keys);
    QString got = QStringLiteral("-");
    SellerResolver r(table, [&](const QString &id) {
        got = id;
        return QStringLiteral("淘宝:x");
    });
    QString f = field;
    QString prev = previous;
    // resolve reports whether the key differs from the previous one, and leaves the key in both
    // the field and previous.
    QCOMPARE(r.resolve(f, prev), changed);
    QCOMPARE(f, key);
    QCOMPARE(prev, key);
    QCOMPARE(got, asked);
}

void TstCaptureLogic::sellerStepAsksOnceAndBindsOnce()
{
    const SenderTable table = senders({QStringLiteral("淘宝:abc")});
    int asks = 0;
    SellerResolver r(table, [&](const QString &) {
        ++asks;
        return QStringLiteral("淘宝:abc");
    });
    QString previous;
    // The same unknown identifier in three orders: only the first asks, and the later ones reuse
    // its answer.
    for (int order = 0; order < 3; ++order) {
        QString f = QStringLiteral("天猫:xyz");
        r.resolve(f, previous);
        QCOMPARE(f, QStringLiteral("淘宝:abc"));
    }
    // A second seller identifier of the same run takes the previous key and binds nothing.
    QString other = QStringLiteral("天猫:other");
    r.resolve(other, previous);
    QCOMPARE(other, QStringLiteral("淘宝:abc"));
    QCOMPARE(asks, 1);
    // Only the first identifier was bound; the second took the previous key and wrote no line.
    QCOMPARE(TextFile::readLines(SellerBindings::path()), QStringList{QStringLiteral("[1]天猫:xyz[2]淘宝:abc[3]")});
    // The next run finds the binding without asking.
    QString again = QStringLiteral("天猫:xyz");
    QString fresh;
    // With an empty previous key, the binding written above is found in the file, so no new
    // question is asked.
    r.resolve(again, fresh);
    QCOMPARE(again, QStringLiteral("淘宝:abc"));
    QCOMPARE(asks, 1);
}

void TstCaptureLogic::sellerStepLongIdentifierFoundAgain()
{
    const SenderTable table = senders({QStringLiteral("淘宝:abc")});
    int asks = 0;
    SellerResolver r(table, [&](const QString &) {
        ++asks;
        return QStringLiteral("淘宝:abc");
    });
    // 73 characters, over the 60 that shortenId keeps, so the binding stores a shortened
    // identifier.
    const QString id = QStringLiteral("天猫:") + QString(70, u'q');
    for (int run = 0; run < 2; ++run) {
        QString f = id;
        // A fresh previous key each run, so the second run can only find the key through the
        // binding file.
        QString previous;
        r.resolve(f, previous);
        QCOMPARE(f, QStringLiteral("淘宝:abc"));
    }
    QCOMPARE(asks, 1);
    // One question and one binding line: the shortened identifier is found again on the second
    // run.
    QCOMPARE(TextFile::readLines(SellerBindings::path()).size(), 1);
}

// ---- KeepNum ---------------------------------------------------------------------------------------

void TstCaptureLogic::keepNum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    // Only the ASCII digits 0 to 9 are kept, in order; full-width digits are dropped.
    QTest::newRow("a1b2") << "a1b2" << "12";
    QTest::newRow("memo") << "备注：12-3" << "123";
    QTest::newRow("full-width") << "１２" << "";
    QTest::newRow("none") << "abc" << "";
    QTest::newRow("empty") << "" << "";
    // 32768 characters, one more than a 16-bit signed count holds, gives an empty result.
    QTest::newRow("over the 16-bit count") << QString(32768, u'7') << "";
}

void TstCaptureLogic::keepNum()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QCOMPARE(OrderStore::KeepNum(text), digits);
}

// ---- the tab strip ---------------------------------------------------------------------------------

void TstCaptureLogic::tabStrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("newWidth");
    QTest::addColumn<QList<int>>("lefts");

    // Only open tabs take a place, and each header starts 30 after the previous one ends, the
    // first at 600: 600 + 1935 + 30 = 2565 for tab 3. A lone header too wide gets the panel less
    // 600 and 30: 5000 - 630 = 4370.
    QTest::newRow("all fit") << 1935 << QList<int>{1, 3} << 9000 << 1935 << QList<int>{600, 2565};
    // The Part's example: the fifth header ends at 10425 > 9000; 1935 - 1425/4 = 1578.75 -> 1579.
    QTest::newRow("five shrink") << 1935 << QList<int>{1, 2, 3, 4, 5} << 9000 << 1579
                                 << QList<int>{600, 2209, 3818, 5427, 7036};
    // One header alone wider than the panel: it takes what the panel offers (no division by 0).
    QTest::newRow("first alone overflows") << 9000 << QList<int>{1} << 5000 << 4370 << QList<int>{600};
    // Never narrower than the minimum: the rest run past the edge and the layout stops.
    QTest::newRow("at the minimum") << 600 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 3000 << 600
                                    << QList<int>{600, 1230, 1860, 2490, 3120, 3750, 4380, 5010, 5640};
    // An overflow smaller than half the divisor rounds to no shrink: one twip a pass still ends it.
    QTest::newRow("tiny overflow") << 1000 << QList<int>{1, 2, 3, 4, 5} << 5749 << 999
                                   << QList<int>{600, 1629, 2658, 3687, 4716};
}

void TstCaptureLogic::tabStrip()
{
    QFETCH(int, width);
    QFETCH(QList<int>, open);
    QFETCH(int, panel);
    QFETCH(int, newWidth);
    QFETCH(QList<int>, lefts);
    // Ten flags indexed by tab number; only the lefts of open tabs are compared.
    std::array<bool, 10> tabs{};
    for (int n : open)
        tabs[n] = true;
    const BrowserTabs::Strip s = BrowserTabs::layoutStrip(width, tabs, panel);
    QCOMPARE(s.width, newWidth);
    QList<int> got;
    for (int n : open)
        got << s.left[n];
    QCOMPARE(got, lefts);
}

// ---- favourites file -------------------------------------------------------------------------------

void TstCaptureLogic::favouritesFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("option"); // -1 none
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("titles");

    // The first field is the option, 0 or 1; each "[IE]" record holds a title, then "{IEF}", then
    // a link.
    QTest::newRow("two pages") << "1[IE]甲{IEF}http://a[IE]乙{IEF}http://b" << 1 << false << QStringList{"甲", "乙"};
    QTest::newRow("option off") << "0" << 0 << false << QStringList{};
    QTest::newRow("empty") << "" << -1 << false << QStringList{};
    QTest::newRow("no option") << "[IE]甲{IEF}a" << -1 << false << QStringList{"甲"};
    // A first field that is not a number marks the file damaged and yields no pages.
    QTest::newRow("first field no number") << "x[IE]甲{IEF}a" << -1 << true << QStringList{};
    // The first record without "{IEF}" marks the file damaged; pages before it are kept and those
    // after it are dropped.
    QTest::newRow("record without link mark") << "1[IE]甲{IEF}a[IE]坏[IE]丙{IEF}c" << 1 << true << QStringList{"甲"};
    QStringList ten;
    QString line = QStringLiteral("1");
    // Eleven records are written, but only the first ten titles are expected.
    for (int i = 0; i < 11; ++i) {
        line += QStringLiteral("[IE]t%1{IEF}l%1").arg(i);
        if (i < 10)
            ten << QStringLiteral("t%1").arg(i);
    }
    QTest::newRow("at most ten") << line << 1 << false << ten;
}

void TstCaptureLogic::favouritesFile()
{
    QFETCH(QString, text);
    QFETCH(int, option);
    QFETCH(bool, damaged);
    QFETCH(QStringList, titles);
    const FavouritesFile::Contents c = FavouritesFile::parse(text);
    // -1 stands for a missing option.
    QCOMPARE(c.option.has_value() ? int(*c.option) : -1, option);
    QCOMPARE(c.damaged, damaged);
    QStringList got;
    for (const FavouritesFile::Page &p : c.pages)
        got << p.title;
    QCOMPARE(got, titles);
}

void TstCaptureLogic::favouritesLineRoundTrip()
{
    // A title and a link that hold the record marks, to check that writing a line keeps them from
    // splitting records.
    const QVector<FavouritesFile::Page> pages{{QStringLiteral("订单[IE]页"), QStringLiteral("http://a/?x={IEF}&y=[IE]")},
                                              {QStringLiteral("乙"), QStringLiteral("http://b")}};
    const QString line = FavouritesFile::line(false, pages);
    const FavouritesFile::Contents c = FavouritesFile::parse(line);
    QCOMPARE(c.option, std::optional<bool>(false));
    QVERIFY(!c.damaged);
    QCOMPARE(c.pages.size(), 2);
    // "[IE]" in a title is written with full-width brackets.
    QCOMPARE(c.pages.at(0).title, QStringLiteral("订单［IE］页"));
    // In a link, the braces and brackets are written percent-encoded, so neither mark survives to
    // split the line.
    QCOMPARE(c.pages.at(0).link, QStringLiteral("http://a/?x=%7BIEF%7D&y=%5BIE%5D"));
    QCOMPARE(c.pages.at(1).link, QStringLiteral("http://b"));
}

QTEST_GUILESS_MAIN(TstCaptureLogic)
#include "tst_capture_logic.moc"
