/*
 * Drives CommandEntry with one FakeHost that stands in for both the shell and the command host, so
 * every request the entry makes shows up in the host's recorded calls, view, bar colour, messages,
 * flags and list state. The tests cover how a command is cut and classified, and how waybill
 * (.vqk) and delivery-note (.vqf) files are read into records and pages. They also cover the
 * refusal of oversized files and the hand-over of page addresses, with its hint counted in the
 * flags. Every test runs with the program folder pointed at one temporary folder, so data files
 * and the ERR.TXT log land there.
 */
#include "command/Command.h"
#include "command/CommandEntry.h"
#include "command/CommandHost.h"
#include "common/Cp936.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "orders/ListState.h"
#include "support/FakeShell.h"
#include "waybill/Scrambler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records what the command entry asks of the main window.
class FakeHost : public FakeShell, public CommandHost
{
public:
    // The second flag is the count of hints already shown; it starts at 0 here, and handOvers
    // watches it climb to 3.
    FakeHost() { flags = QStringList{QStringLiteral("4.18"), QStringLiteral("0"), QStringLiteral("0")}; }
    // The list state the entry fills; tests read records, counts, page, mode and caption from it
    // after each command.
    ListState state;
    QString pageCommand;
    int timerInterval = 0;

    ListState &listState() override { return state; }
    // Calls are recorded as plain strings so a test can compare the whole order of what the entry
    // asked for.
    void hideRowPanels() override { calls << QStringLiteral("hideRows"); }
    void showinfo_fh(int page) override { calls << QStringLiteral("showinfo_fh %1").arg(page); }
    void setPageCommand(const QString &c) override { pageCommand = c; }
    void openServerPage(const QString &path) override { calls << QStringLiteral("open ") + path; }
    // Kept so tests can tell whether a command started the capture timer; 0 means it was never
    // set.
    void setCaptureTimerInterval(int ms) override { timerInterval = ms; }
};

} // namespace

class TestCommandEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cut_data();
    void cut();
    void kind_data();
    void kind();
    void shortCommandOnlyShowsTheWindow();
    void waybillFilePages_data();
    void waybillFilePages();
    void waybillFileRecords();
    void missingDataFile();
    void oversizedDataFileIsRefused();
    void deliveryNoteFile_data();
    void deliveryNoteFile();
    void handOvers();
    void handOverWithBadFlagsStops();
    void linkExecuteCutsAndClearsCaption();

private:
    // Writes the bytes under the temporary folder, replacing any earlier file of that name, and
    // returns the full path.
    QString writeFile(const QString &name, const QByteArray &bytes);
    // One folder for the whole class; tests reuse file names, so each write truncates what an
    // earlier test left.
    QTemporaryDir m_dir;
};

// Runs before each test: the program folder is the temporary folder, and an old ERR.TXT is removed
// so a test sees only log entries of its own.
void TestCommandEntry::init()
{
    QVERIFY(m_dir.isValid());
    ProgramFolder::setRoot(m_dir.path());
    QFile::remove(m_dir.filePath(QStringLiteral("ERR.TXT")));
}

QString TestCommandEntry::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// Command::cut keeps the text before the first '?' or '!', whichever comes first; text with
// neither is returned whole. For example "x?y!z" stops at '?' and gives "x", and a leading marker
// gives an empty string.
void TestCommandEntry::cut_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("cut");
    QTest::newRow("query, then a later !") << "http://shop.example/o.htm?id=1&a=2!x"
                                           << "http://shop.example/o.htm";
    QTest::newRow("! before ?") << "http://a/b!c?d"
                                << "http://a/b";
    QTest::newRow("file path untouched") << "/home/u/单据 1.vqk"
                                         << "/home/u/单据 1.vqk";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only a query") << "?x"
                                  << "";
    QTest::newRow("bang then query") << "a!b?c"
                                     << "a";
    QTest::newRow("query then bang") << "x?y!z"
                                     << "x";
    QTest::newRow("page address") << "http://trade.example.com/order.htm?id=1"
                                  << "http://trade.example.com/order.htm";
    QTest::newRow("leading bang") << "!abc"
                                  << "";
}

void TestCommandEntry::cut()
{
    QFETCH(QString, command);
    QTEST(Command::cut(command), "cut");
}

// The kind follows the extension at the very end, in any letter case; ".vqk.txt" therefore counts
// as a page address, and the three-character "abc" counts as no command at all.
void TestCommandEntry::kind_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("kind");
    QTest::newRow("waybill file") << "/tmp/a.vqk" << int(Command::Kind::WaybillFile);
    QTest::newRow("capital extension") << "/tmp/A.VQK" << int(Command::Kind::WaybillFile);
    QTest::newRow("delivery-note file") << "/tmp/b.Vqf" << int(Command::Kind::DeliveryNoteFile);
    QTest::newRow("just the extension") << ".vqf" << int(Command::Kind::DeliveryNoteFile);
    QTest::newRow(".vqk.txt is an address") << "/tmp/a.vqk.txt" << int(Command::Kind::PageAddress);
    QTest::newRow("address") << "http://x/" << int(Command::Kind::PageAddress);
    QTest::newRow("three characters") << "abc" << int(Command::Kind::None);
}

void TestCommandEntry::kind()
{
    QFETCH(QString, command);
    QTEST(int(Command::kindOf(command)), "kind");
}

void TestCommandEntry::shortCommandOnlyShowsTheWindow()
{
    FakeHost host;
    // The view is preset so the test can show that a short command leaves it untouched.
    host.view = -810;
    CommandEntry(host, host).Open_Command(QStringLiteral("abc"));
    QCOMPARE(host.calls, QStringList{QStringLiteral("show")});
    QCOMPARE(host.view, -810);
    QCOMPARE(host.timerInterval, 0);
}

void TestCommandEntry::waybillFilePages_data()
{
    // The rows imply ten records a page: 20 records fill 2 pages exactly, while 21 need a third
    // page for the last one.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::newRow("21 records") << 21 << 3;
    QTest::newRow("20 records") << 20 << 2;
    QTest::newRow("1 record") << 1 << 1;
}

void TestCommandEntry::waybillFilePages()
{
    QFETCH(int, records);
    QStringList parts;
    for (int i = 0; i < records; ++i)
        parts << Str_Encode(QStringLiteral("圆通[Item]r%1").arg(i));
    // Line breaks carry no meaning: break the text in the middle of a marker and a record.
    QString text = parts.join(QStringLiteral("[P]"));
    text.insert(2, QStringLiteral("\r\n"));
    const QString path = writeFile(QStringLiteral("w.vqk"), text.toUtf8() + "\r\n");
    FakeHost host;
    CommandEntry(host, host).Open_Command(path);
    QCOMPARE(host.state.File_count, records);
    QTEST(host.state.Page_count, "pages");
    QCOMPARE(host.state.Page_now, 1);
    QCOMPARE(host.state.File_records.first(), QStringLiteral("圆通[Item]r0"));
    QCOMPARE(host.state.File_records.last(), QStringLiteral("圆通[Item]r%1").arg(records - 1));
    QCOMPARE(host.state.Open_mode, QStringLiteral("KDFILE"));
    QCOMPARE(host.state.List_caption, path);
    // -405 and this bar colour mark the waybill view; the calls show the window first, then the
    // progress line, then page 1.
    QCOMPARE(host.view, -405);
    QCOMPARE(host.barColour, 0xCCF6DBu);
    QCOMPARE(host.calls,
             (QStringList{QStringLiteral("show"), QStringLiteral("progress"), QStringLiteral("showinfo 1")}));
}

void TestCommandEntry::waybillFileRecords()
{
    // A file starting with "[P]" has an empty first record; an undecodable record stays empty.
    const QString a = Str_Encode(QStringLiteral("中通[Item]宋体{|}9{|}0{|}10{|}20{|}张三 '100%'"));
    // Record a is split across a line break after five characters and must be joined again. "NOT
    // SCRAMBLED" cannot be decoded, so it becomes an empty record that is still counted.
    const QByteArray text = "[P]" + a.left(5).toLatin1() + "\r\n" + a.mid(5).toLatin1() + "[P]NOT SCRAMBLED[P]" +
                            Str_Encode(QStringLiteral("韵达")).toLatin1();
    const QString path = writeFile(QStringLiteral("x.vqk"), text);
    FakeHost host;
    CommandEntry(host, host).KdFile_open(path);
    QCOMPARE(host.state.File_records,
             (QStringList{QString(), QStringLiteral("中通[Item]宋体{|}9{|}0{|}10{|}20{|}张三 '100%'"), QString(),
                          QStringLiteral("韵达")}));
    QCOMPARE(host.state.File_count, 4);
    // Four records, two of them empty, still fit on one page.
    QCOMPARE(host.state.Page_count, 1);
}

void TestCommandEntry::missingDataFile()
{
    // A missing file still sets the mode, the caption and the progress line. It keeps the old
    // records, shows no page and writes nothing to ERR.TXT.
    for (const QString &name : {QStringLiteral("none.vqk"), QStringLiteral("none.vqf")}) {
        FakeHost host;
        host.state.File_records = QStringList{QStringLiteral("old")};
        host.state.File_count = 1;
        const QString path = m_dir.filePath(name);
        CommandEntry(host, host).Open_Command(path);
        QCOMPARE(host.state.Open_mode,
                 name.endsWith(QLatin1String("vqk")) ? QStringLiteral("KDFILE") : QStringLiteral("FHFILE"));
        QCOMPARE(host.state.List_caption, path);
        QVERIFY(host.calls.contains(QStringLiteral("progress")));
        QCOMPARE(host.state.File_records, QStringList{QStringLiteral("old")});
        QVERIFY(!host.calls.join(QLatin1Char(' ')).contains(QLatin1String("showinfo")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("ERR.TXT"))));
    }
}

// A file no print run makes (100 MB) is refused at once with a message, before it is read.
void TestCommandEntry::oversizedDataFileIsRefused()
{
    for (const QString &name : {QStringLiteral("huge.vqk"), QStringLiteral("huge.vqf")}) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(100 * 1024 * 1024)); // sparse: no disk taken
        f.close();
        FakeHost host;
        host.state.File_records = QStringList{QStringLiteral("old")};
        CommandEntry(host, host).Open_Command(path);
        // Exactly one message, naming both the limit and the refused path.
        QCOMPARE(host.messages.size(), 1);
        QVERIFY(host.messages[0].contains(QStringLiteral("文件超过32MB")));
        QVERIFY(host.messages[0].contains(path));
        QCOMPARE(host.state.File_records, QStringList{QStringLiteral("old")});
        QVERIFY(!host.calls.join(QLatin1Char(' ')).contains(QLatin1String("showinfo")));
        // Not opened: the view, its progress line and the rows stay as they were.
        QCOMPARE(host.view, 0);
        QCOMPARE(host.state.Open_mode, QString());
        QVERIFY2(!host.calls.contains(QStringLiteral("progress")) && !host.calls.contains(QStringLiteral("hideRows")),
                 qPrintable(host.calls.join(QLatin1Char(' '))));
        QFile::remove(path);
    }
    // At the limit a file is still read.
    const QString path = m_dir.filePath(QStringLiteral("limit.vqf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One note and a blank line; the resize then pads the file with zero bytes to exactly
    // MaxFileBytes, so the limit itself is allowed.
    f.write(QByteArray("A\r\n\r\n"));
    QVERIFY(f.resize(DataFiles::MaxFileBytes));
    f.close();
    QVERIFY(!DataFiles::readDeliveryNoteFile(path).tooLarge);
    QFile::remove(path);
}

void TestCommandEntry::deliveryNoteFile_data()
{
    // Notes are split at blank lines, and LF-only text comes back with CRLF line ends. File_count
    // counts only notes with text: trailing empty pieces and a lone line break stay in
    // File_records but are not counted. "A\r\n\r\n\r\n" gives "A" and "\r\n", with a count of 1.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("count");
    QTest::newRow("trailing blank lines")
        << QByteArray("A1\r\nA2\r\n\r\nB1\r\n\r\n\r\n\r\n") << QStringList{"A1\r\nA2", "B1", "", ""} << 2;
    QTest::newRow("last note without blank line") << QByteArray("A\n\nB\n") << QStringList{"A", "B\r\n"} << 2;
    QTest::newRow("GBK text") << Cp936::bytes(QStringLiteral("发货单 '100%'\r\n")) << QStringList{"发货单 '100%'\r\n"}
                              << 1;
    QTest::newRow("odd number of trailing blank lines") << QByteArray("A\r\n\r\n\r\n") << QStringList{"A", "\r\n"} << 1;
    QTest::newRow("only blank lines") << QByteArray("\r\n\r\n\r\n") << QStringList{"", "\r\n"} << 0;
}

void TestCommandEntry::deliveryNoteFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    const QString path = writeFile(QStringLiteral("n.vqf"), bytes);
    FakeHost host;
    CommandEntry(host, host).Open_Command(path);
    QTEST(host.state.File_records, "records");
    QCOMPARE(host.state.File_count, count);
    // -810 and this bar colour mark the delivery-note view. The row panels are always hidden, and
    // page 1 is shown only when some note counts.
    QCOMPARE(host.view, -810);
    QCOMPARE(host.barColour, 0xC0E0FFu);
    QVERIFY(host.calls.contains(QStringLiteral("hideRows")));
    QCOMPARE(host.calls.contains(QStringLiteral("showinfo_fh 1")), count > 0);
    QCOMPARE(host.state.Open_mode, QStringLiteral("FHFILE"));
}

void TestCommandEntry::handOvers()
{
    FakeHost host;
    // Preset to the waybill view so the test can show that each hand-over resets it to 0.
    host.view = -405;
    CommandEntry entry(host, host);
    for (int n = 1; n <= 4; ++n) {
        host.calls.clear();
        host.timerInterval = 0;
        entry.Open_Command(QStringLiteral("http://shop.example/order%1.htm").arg(n));
        QCOMPARE(host.pageCommand, QStringLiteral("http://shop.example/order%1.htm").arg(n));
        QCOMPARE(host.view, 0);
        QCOMPARE(host.timerInterval, 10);
        // For the first three hand-overs the entry shows the hint, saves the flags with the count
        // raised to n, and opens the help video page. From the fourth on the count stands at 3 and
        // only the window is shown.
        if (n <= 3) {
            QCOMPARE(host.calls, (QStringList{
                                     QStringLiteral("show"),
                                     QStringLiteral("message 软件内部提取比右键提取更好，更稳定。看看视频帮助。|48|Velto打单"),
                                     QStringLiteral("save 4.18|%1|0").arg(n),
                                     QStringLiteral("guide 0"),
                                     QStringLiteral("open /vqpo/help/Videohelp_soft_tq.html"),
                                 }));
        } else {
            QCOMPARE(host.calls, QStringList{QStringLiteral("show")});
            QCOMPARE(host.flags.at(1), QStringLiteral("3"));
        }
    }
}

// Flags whose second entry is not a number, or is missing, stop the hand-over before the timer
// starts, and ERR.TXT records an entry tagged "|167|".
void TestCommandEntry::handOverWithBadFlagsStops()
{
    for (const QStringList &flags :
         {QStringList{QStringLiteral("4.18"), QStringLiteral("x")}, QStringList{QStringLiteral("4.18")}}) {
        // Removed in each round so the log checked afterwards holds only this round's entry.
        QFile::remove(m_dir.filePath(QStringLiteral("ERR.TXT")));
        FakeHost host;
        host.flags = flags;
        CommandEntry(host, host).Open_Command(QStringLiteral("http://shop.example/o.htm"));
        QCOMPARE(host.timerInterval, 0);
        const QString log = TextFile::read(m_dir.filePath(QStringLiteral("ERR.TXT")));
        QVERIFY2(log.contains(QLatin1String("|167|")), qPrintable(log));
    }
}

void TestCommandEntry::linkExecuteCutsAndClearsCaption()
{
    FakeHost host;
    host.state.List_caption = QStringLiteral("筛选:所有订单");
    // The link is cut like any command, so "?x=1!y" is dropped before the page command is set. The
    // filter caption is cleared and the capture timer started at 10 ms.
    CommandEntry(host, host).Form_LinkExecute(QStringLiteral("http://shop.example/o.htm?x=1!y"));
    QCOMPARE(host.pageCommand, QStringLiteral("http://shop.example/o.htm"));
    QCOMPARE(host.state.List_caption, QString());
    QCOMPARE(host.timerInterval, 10);
}

QTEST_GUILESS_MAIN(TestCommandEntry)
#include "tst_commandentry.moc"
