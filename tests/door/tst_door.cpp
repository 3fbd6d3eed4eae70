// The launcher: its command words, the hand-off to the main program, the right-click menu
// files and the file associations, on a desktop and program folder of the test's own.
#include "DoorFixture.h"

#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "command/MainLock.h"
#include "common/RegistryIni.h"
#include "common/TextFile.h"
#include "common/VbError.h"
#include "common/VbTimer.h"
#include "door/FileAssociations.h"
#include "door/Form_door.h"
#include "door/MenuFiles.h"
#include "ui/widgets/MsgBox.h"
#include "support/Ceiling.h"
#include "support/ServedSocket.h"
#include "support/SmallDisk.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <future>
#include <memory>

namespace {

// This is the message the launcher shows when the main program cannot be found; handOffWithoutMain
// expects it with style 64.
const QString Missing = QStringLiteral("主程序Vqpo.exe丢失！请重新安装软件！");

// Reads a whole file for byte comparison. A file that cannot be opened reads as the marker
// <missing>, which fullDisk uses to check that each file existed before the disk was filled.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A main program that runs but does not take the text: it answers every request with "NO"
// (its queue is full), or it never answers (its window is busy).
class BusyMain : public QThread
{
public:
    // answers chooses the kind of busy: true replies NO and closes each connection, and false
    // keeps each connection open with no reply.
    explicit BusyMain(bool answers)
        : m_answers(answers)
    {}
    // quit makes exec in run return, and wait blocks until it has. This way the server, a local of
    // run, is destroyed on its own thread before the object goes.
    ~BusyMain() override
    {
        quit();
        wait();
    }
    // This hides QThread::start and blocks on the semaphore until run is listening. A launcher
    // made right after start therefore always finds the socket there.
    void start()
    {
        QThread::start();
        m_ready.acquire();
    }

protected:
    void run() override
    {
        QLocalServer server;
        // Removes a socket file left at the same path by an earlier server; on Unix, listen fails
        // while such a file exists.
        QLocalServer::removeServer(CommandServer::socketPath());
        server.listen(CommandServer::socketPath());
        // Sockets kept here stay open and unanswered until the thread ends. The server is their
        // parent, so they are destroyed with it.
        QList<QLocalSocket *> held;
        // The handler runs on this thread, where the server lives. On each signal it drains every
        // pending connection, not just one.
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
            while (QLocalSocket *s = server.nextPendingConnection()) {
                if (m_answers) {
                    s->write("NO\n");
                    s->disconnectFromServer();
                } else {
                    held << s;
                }
            }
        });
        // Released only after listen and just before the event loop; start's acquire waits for
        // this release.
        m_ready.release();
        exec();
    }

private:
    bool m_answers;
    // One release per run, paired with the single acquire in start.
    QSemaphore m_ready;
};

} // namespace

// Each slot runs between init and cleanup, so every test gets a fresh desktop, program folder,
// message log and wait log.
class TestDoor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandText_data();
    void commandText();
    void tips();
    void menuFiles_data();
    void menuFiles();
    void menuFilesReplaceAndFail();
    void execArgument_data();
    void execArgument();
    void associationEntries();
    void commandWords_data();
    void commandWords();
    void launcherThatCannotReadItsPath();
    void firstClearsCodeFolderOnly();
    void firstRefusesCodeFolderOutside();
    void missingHelpIsLogged();
    void updater();
    void fullDisk_data();
    void fullDisk();
    void handOffBranch();
    void handOffToRunningMain();
    void handOffWithoutMain();
    void busyMainIsToldNotStartedAgain_data();
    void busyMainIsToldNotStartedAgain();
    void oversizedTextIsRefused();
    void endTimerAndQuitRequest();
    void busyNoteStaysUntilClosed();

private:
    std::unique_ptr<Form_door> run(const QString &commandLine);

    std::unique_ptr<DoorDesktop> m_desk;
    QStringList m_messages;
    QStringList m_waits;
};

void TestDoor::init()
{
    // The DoorDesktop constructor points HOME and the XDG variables into a new temporary folder
    // and sets the programs folder there.
    m_desk = std::make_unique<DoorDesktop>();
    // A program folder with its data folder only: the launcher makes the rest.
    ProgramFolder::setRoot(m_desk->path(QStringLiteral("prog")));
    QDir().mkpath(ProgramFolder::root() + QStringLiteral("/data"));
    m_messages.clear();
    m_waits.clear();
    // No message box opens. Each box is logged as title|style|prompt and answered OK at once, so
    // tests compare the log instead of waiting for a user.
    setMsgBoxHandler([this](const QString &prompt, int style, const QString &title) {
        m_messages << QStringLiteral("%1|%2|%3").arg(title).arg(style).arg(prompt);
        return MsgBoxAnswer::OK;
    });
}

void TestDoor::cleanup()
{
    // The handler captures this test object. Clearing it before the desktop goes means no later
    // box reaches a finished test.
    setMsgBoxHandler({});
    m_desk.reset();
}

// Returns the launcher after Form_Load. Its timers keep running while the test holds the pointer,
// which is why tests poll Timer_ys and the log afterwards.
std::unique_ptr<Form_door> TestDoor::run(const QString &commandLine)
{
    Form_door::Options o;
    // A null string gives no arguments at all, while an empty string would be one empty argument.
    // handOffToRunningMain uses the null case to send an empty text.
    o.arguments = commandLine.isNull() ? QStringList() : QStringList{commandLine};
    // Each wait the launcher asks for is logged here in seconds, as text such as 0.5.
    o.wait = [this](double s) { m_waits << QString::number(s); };
    auto door = std::make_unique<Form_door>(o);
    door->Form_Load();
    return door;
}

void TestDoor::commandText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    // These rows show that the text joins the arguments with one blank and trims spaces at both
    // ends only. A leading tab stays, and letter case is kept.
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("blanks around") << QStringList{QStringLiteral("  CSH  ")} << "CSH";
    QTest::newRow("case kept") << QStringList{QStringLiteral("Csh")} << "Csh";
    QTest::newRow("tab stays") << QStringList{QStringLiteral("\tGL")} << "\tGL";
    QTest::newRow("path with blanks") << QStringList{QStringLiteral("/home/u/my files/单据 1.vqk")}
                                      << "/home/u/my files/单据 1.vqk";
    QTest::newRow("words joined") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "a b";
}

void TestDoor::commandText()
{
    QFETCH(QStringList, arguments);
    QTEST(Form_door::commandText(arguments), "text");
}

void TestDoor::tips()
{
    const QStringList &tips = Form_door::Door_Tips();
    // Twenty tips. The checked indexes pin the first, the last and some in between; index 6 is
    // also the one shot_door shows.
    QCOMPARE(tips.size(), 20);
    QCOMPARE(tips[0], QStringLiteral("只要有买家地址的页面都可以提取呀"));
    QCOMPARE(tips[5], QStringLiteral("选择一个订单,可以只打印一张啦"));
    QCOMPARE(tips[6], QStringLiteral("通过[筛选]状态是[所有]的,能找到打印过的呀"));
    QCOMPARE(tips[15], QStringLiteral("数据 快递 发货三个视图可以随意切换呀"));
    QCOMPARE(tips[19], QStringLiteral("合并后的订单可以进行拆分呀"));
}

void TestDoor::menuFiles_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("programs");
    QTest::addColumn<int>("writer");
    QTest::addColumn<QByteArray>("reg");
    QTest::addColumn<QByteArray>("page");
    // The fixed start of the page, shared by both writers. Only the spelling of On Error and the
    // alert text differ between the two rows.
    const QByteArray head = "<SCRIPT LANGUAGE=\"JavaScript\">\r\n"
                            "var parentwin = external.menuArguments;\r\n"
                            "var rng =  parentwin.document.body.createTextRange();\r\n"
                            "rng.execCommand(\"Copy\");\r\n"
                            "rng.collapse(false);\r\n"
                            "</SCRIPT>\r\n"
                            "<script language=\"vbscript\">\r\n"
                            "Set srcDoc = external.menuArguments.document\r\n"
                            "Set wshshell = CreateObject(\"wscript.shell\")\r\n";
    const QByteArray regHead = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\MenuExt\\Velto打单]\r\n";
    // Launcher writer: the registry default value is the page path in the system folder, and the
    // page runs Vqpo_do from the programs folder with the page address.
    QTest::newRow("launcher")
        << "/home/u/.local/share/Velto/vqpo" << "/opt/velto" << int(MenuFiles::Writer::Launcher)
        << regHead + "@=\"/home/u/.local/share/Velto/vqpo/vqpo.htm\"\r\n"
        << head + "On Error Resume Next\r\n"
                  "a = wshshell.run(\"\"\"/opt/velto/Vqpo_do \"\"\"+ srcDoc.URL, 0)\r\n"
                  "If Err.Number <> 0 Then alert (\"找不到主程序，软件可能已经被移位或删除，请找到并运行Vqpo_do.exe可解决此问题！\")\r\n"
                  "</script>\r\n";
    // Quotes and backslashes in the system folder are escaped for the .reg string as
    // backslash-quote and double backslash. A quote in the programs folder is instead doubled for
    // the VBScript string.
    QTest::newRow("main program, blanks, quote and backslash")
        << "/home/u/my \"x\\y\"" << "/opt/my velto \"2\"" << int(MenuFiles::Writer::MainProgram)
        << regHead + "@=\"/home/u/my \\\"x\\\\y\\\"/vqpo.htm\"\r\n"
        << head + "on error Resume Next\r\n"
                  "a = wshshell.run(\"\"\"/opt/my velto \"\"2\"\"/Vqpo_do \"\"\"+ srcDoc.URL, 0)\r\n"
                  "If Err.Number <> 0 Then alert (\"找不到主程序，软件可能已经被移位或删除，请运行Velto打单，点设置中的修复右键菜单！\")\r\n"
                  "</script>\r\n";
}

void TestDoor::menuFiles()
{
    QFETCH(QString, system);
    QFETCH(QString, programs);
    QFETCH(int, writer);
    QFETCH(QByteArray, reg);
    QFETCH(QByteArray, page);
    QCOMPARE(MenuFiles::registryScript(system).toUtf8(), reg);
    QCOMPARE(MenuFiles::scriptPage(programs, MenuFiles::Writer(writer)).toUtf8(), page);
    // The page has thirteen CRLF line ends: nine in the shared start and four in each writer's
    // tail.
    QCOMPARE(MenuFiles::scriptPage(programs, MenuFiles::Writer(writer)).count(QStringLiteral("\r\n")), 13);
}

void TestDoor::menuFilesReplaceAndFail()
{
    const QString system = ProgramFolder::root();
    const QString reg = system + QStringLiteral("/Velto打单创建右键菜单.reg");
    const QString page = system + QStringLiteral("/vqpo.htm");
    // The old page is longer than the new one, so the byte comparison below fails if writing
    // leaves the old tail in the file.
    QVERIFY(TextFile::write(page, QStringLiteral("old, longer than the new page ") + QString(2000, u'x')));
    // Two rounds, so that writing over files the first round made gives the same bytes again.
    for (int run = 0; run < 2; ++run) {
        MenuFiles::write(system, QStringLiteral("/opt/velto"), MenuFiles::Writer::Launcher);
        // import applies the registry script to the registry file, which is read back below.
        MenuFiles::import(system);
        QCOMPARE(bytesOf(reg), MenuFiles::registryScript(system).toUtf8());
        QCOMPARE(bytesOf(page), MenuFiles::scriptPage(QStringLiteral("/opt/velto"), MenuFiles::Writer::Launcher).toUtf8());
    }
    // The registry script must be written without a UTF-8 byte order mark.
    QVERIFY(!bytesOf(reg).startsWith("\xEF\xBB\xBF"));
    // The registry script's effect, read back from the registry file.
    QCOMPARE(RegistryIni::defaultValue(MenuFiles::MenuKey), page);
    QCOMPARE(RegistryIni::path(), system + QStringLiteral("/registry.ini"));
    // An unknown or unwritable folder is a failure for the caller.
    QVERIFY_THROWS_EXCEPTION(VbError, MenuFiles::write(QString(), QStringLiteral("/x"), MenuFiles::Writer::Launcher));
    QVERIFY_THROWS_EXCEPTION(VbError, MenuFiles::write(system + QStringLiteral("/none/deeper"), QStringLiteral("/x"),
                                                       MenuFiles::Writer::Launcher));
}

void TestDoor::execArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("exec");
    // Exec quoting rules: a path with a blank is quoted. Quote, dollar and backslash get a
    // backslash that is itself doubled, a percent sign is doubled, and a line break gives an empty
    // result.
    QTest::newRow("plain") << "/opt/velto/Vqpo_do" << "/opt/velto/Vqpo_do";
    QTest::newRow("blank") << "/opt/my velto/Vqpo_do" << "\"/opt/my velto/Vqpo_do\"";
    QTest::newRow("quote and dollar") << "/opt/a\"b$c/Vqpo_do" << "\"/opt/a\\\\\"b\\\\$c/Vqpo_do\"";
    QTest::newRow("backslash") << "/opt/a\\b/Vqpo_do" << "\"/opt/a\\\\\\\\b/Vqpo_do\"";
    QTest::newRow("percent") << "/opt/100%/Vqpo_do" << "/opt/100%%/Vqpo_do";
    // An empty result means the path cannot be put into a desktop entry at all.
    QTest::newRow("line break") << "/opt/a\nb/Vqpo_do" << "";
}

void TestDoor::execArgument()
{
    QFETCH(QString, argument);
    QTEST(FileAssociations::execArgument(argument), "exec");
}

void TestDoor::associationEntries()
{
    const QString entry = FileAssociations::desktopEntry(QStringLiteral("/opt/my velto/Vqpo_do"));
    QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY(entry.contains(QStringLiteral("\nExec=\"/opt/my velto/Vqpo_do\" %f\n")));
    QVERIFY(entry.contains(QStringLiteral("\nMimeType=application/x-vqpo-kdd;application/x-vqpo-fhd;\n")));
    const QString xml = FileAssociations::mimePackage();
    QVERIFY(xml.contains(QStringLiteral("<mime-type type=\"application/x-vqpo-kdd\">")));
    QVERIFY(xml.contains(QStringLiteral("<glob pattern=\"*.vqk\"/>")));
    QVERIFY(xml.contains(QStringLiteral("<glob pattern=\"*.vqf\"/>")));
    // The icon for the second file type, asked for at 48 pixels, comes back at exactly that size.
    QCOMPARE(FileAssociations::icon(FileAssociations::types()[1], 48).size(), QSize(48, 48));
}

// Each command word: what it writes, what it shows and starts, how long it waits.
void TestDoor::commandWords_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("associations");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("waits");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("ended");
    // The title and style 64 that come before the message text in every information box below.
    const QString info = QStringLiteral("Velto打单-提醒|64|");
    // Nothing asks about the registry: the menu files are written at once, and the message of
    // the run says what was done and where pages are captured.
    const QString built = MenuFiles::rebuiltMessage();
    QVERIFY(!built.contains(QStringLiteral("注册表，请允许")));
    // Columns: folders made, menu files written, associations written, messages, waits, programs
    // started, and whether the run ended. CSH does both writes and joins their two messages with
    // CRLF.
    QTest::newRow("CSH") << "CSH" << false << true << true
                         << QStringList{info + built + QStringLiteral("\r\n快递单文件、发货单文件关联成功！")}
                         << QStringList{"0.5"} << QStringList() << false;
    QTest::newRow("CSH with blanks") << "  CSH " << false << true << true
                                     << QStringList{info + built + QStringLiteral("\r\n快递单文件、发货单文件关联成功！")}
                                     << QStringList{"0.5"} << QStringList() << false;
    // An empty command makes the data folders, writes both sets of files and asks nothing. It
    // starts vqpo with one empty argument, logged as count 1 with no text.
    QTest::newRow("empty: no question") << "" << true << true << true << QStringList() << QStringList{"0.5"}
                                        << QStringList{"vqpo|1|"} << false;
    // FIRST waits 10 s, then 3 s, starts the help program with no arguments, and ends the run.
    QTest::newRow("FIRST") << "FIRST" << true << true << true << QStringList() << QStringList{"10", "3"}
                           << QStringList{"Vqpo_help|0|"} << true;
    // SETUP writes nothing, waits half a second and starts only the help program.
    QTest::newRow("SETUP") << "SETUP" << false << false << false << QStringList() << QStringList{"0.5"}
                           << QStringList{"Vqpo_help|0|"} << false;
    QTest::newRow("GL") << "GL" << false << false << true
                        << QStringList{info + QStringLiteral("快递单文件、发货单文件关联成功！")} << QStringList{"0.5"}
                        << QStringList() << false;
    QTest::newRow("YJ") << "YJ" << false << true << false << QStringList{info + built} << QStringList{"0.5"}
                        << QStringList() << false;
    // Command words are matched with their case, so lower-case first is none of them. It writes
    // nothing, waits for nothing and shows a tip, as the hand-off path does.
    QTest::newRow("first in lower case") << "first" << false << false << false << QStringList() << QStringList()
                                         << QStringList() << false;
}

void TestDoor::commandWords()
{
    QFETCH(QString, command);
    QFETCH(bool, folders);
    QFETCH(bool, menu);
    QFETCH(bool, associations);
    QFETCH(QStringList, waits);
    QFETCH(QStringList, started);
    QFETCH(bool, ended);
    m_desk->addProgram(QStringLiteral("vqpo"));
    m_desk->addProgram(QStringLiteral("Vqpo_help"));
    QStringList startedAtThree;
    Form_door::Options o;
    o.arguments = QStringList{command};
    // Called by the launcher during Form_Load. At the 3 s wait of FIRST it polls for the help
    // program's log line and keeps it, which proves the start came before that wait.
    o.wait = [&](double s) {
        m_waits << QString::number(s);
        // FIRST: the help program starts between the 10 s and the 3 s waits.
        if (s == 3) {
            (void)QTest::qWaitFor([&] { return !m_desk->started().isEmpty(); }, TestWait::Ceiling);
            startedAtThree = m_desk->started();
        }
    };
    Form_door door(o);
    // The end timer is already running at 8000 ms after construction, before Form_Load is called.
    QCOMPARE(door.Timer_end->Interval(), 8000);
    QVERIFY(door.Timer_end->isRunning());
    door.Form_Load();

    // TxtDDE holds the command text exactly as commandText derives it, so the padded CSH row reads
    // CSH.
    QCOMPARE(door.TxtDDE, Form_door::commandText({command}));
    const QString root = ProgramFolder::root();
    // Only the rows with folders set, the empty command and FIRST, make the three data folders.
    for (const char *f : {"data/set", "data/delivery", "data/code"})
        QCOMPARE(QFileInfo(root + u'/' + QString::fromLatin1(f)).isDir(), folders);
    QCOMPARE(QFile::exists(root + QStringLiteral("/Velto打单创建右键菜单.reg")), menu);
    QCOMPARE(QFile::exists(root + QStringLiteral("/vqpo.htm")), menu);
    // The page names the test's programs folder, which DoorDesktop set as the programs folder.
    if (menu)
        QCOMPARE(bytesOf(root + QStringLiteral("/vqpo.htm")),
                 MenuFiles::scriptPage(m_desk->programs(), MenuFiles::Writer::Launcher).toUtf8());
    const QString desktop = m_desk->dataHome() + QStringLiteral("/applications/Vqpo_do.desktop");
    QCOMPARE(QFile::exists(desktop), associations);
    if (associations) {
        // Exec is the programs folder joined with this program's file name, tst_door, followed by
        // %f for the opened file.
        QVERIFY(bytesOf(desktop).contains("Exec=" + QFile::encodeName(m_desk->programs()) + "/tst_door %f\n"));
        QVERIFY(QFile::exists(m_desk->dataHome() + QStringLiteral("/mime/packages/velto-vqpo.xml")));
        // mime.cache shows the MIME database was rebuilt, and mimeapps.list makes the entry the
        // default handler for the fhd type.
        QVERIFY(QFile::exists(m_desk->dataHome() + QStringLiteral("/mime/mime.cache")));
        QVERIFY(bytesOf(m_desk->path(QStringLiteral("home/.config/mimeapps.list")))
                    .contains("application/x-vqpo-fhd=Vqpo_do.desktop"));
    }
    QTEST(m_messages, "messages");
    QCOMPARE(m_waits, waits);
    // For FIRST, the help program's start must already be logged at the 3 s wait, not only later.
    if (command == u"FIRST")
        QCOMPARE(startedAtThree, started);
    // Programs may start after Form_Load returns, so the log is polled up to the ceiling.
    QTRY_COMPARE_WITH_TIMEOUT(m_desk->started(), started, TestWait::Ceiling);
    QCOMPARE(door.hasEnded(), ended);
    // Every row except lower-case first leaves the tip label empty.
    QCOMPARE(door.Label2->text().isEmpty(), command != u"first");
    if (command == u"FIRST") {
        // The end timer leaves this run alone.
        emit door.Timer_end->Timer();
        QVERIFY(!door.isVisible());
    }
}

// A launcher whose own file cannot be read any more (replaced while it runs, or its path seen
// from outside a chroot) writes no desktop entry that would start the programs folder, and logs
// why. Played by a copy of this program that removes its own file and then associates.
void TestDoor::launcherThatCannotReadItsPath()
{
    // Set only in the copied child, which checks its own run and returns. The parent then reads
    // the child's output.
    if (qEnvironmentVariableIsSet("VQPO_DOOR_OWN_FILE")) {
        QVERIFY(!QFile::exists(qEnvironmentVariable("VQPO_DOOR_OWN_FILE"))); // removed at its start
        // GL only associates, so the one message is the association result.
        run(QStringLiteral("GL"));
        QVERIFY(!QFile::exists(m_desk->dataHome() + QStringLiteral("/applications/Vqpo_do.desktop")));
        QVERIFY(bytesOf(ProgramFolder::file(QStringLiteral("ERR.TXT"))).contains("own path cannot be read"));
        // The seller reads that nothing was associated, never that it was.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains(QStringLiteral("未能关联")), qPrintable(m_messages.first()));
        QVERIFY(!m_messages.first().contains(QStringLiteral("关联成功")));
        return;
    }
    // The parent copies this test program into a folder of its own, starts the copy with the
    // variable naming it, and judges the run by exit code and totals.
    const QString copy = m_desk->path(QStringLiteral("copy/tst_door"));
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQPO_DOOR_OWN_FILE"), copy);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Only this slot runs in the child, using the parent's platform plugin.
    child.start(copy, {QStringLiteral("launcherThatCannotReadItsPath"), QStringLiteral("-platform"),
                       QGuiApplication::platformName()});
    QVERIFY(child.waitForFinished(TestWait::Ceiling));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // Three passes are expected: initTestCase, this slot and cleanupTestCase, all of which QTest
    // counts.
    QVERIFY2(output.contains("Totals: 3 passed, 0 failed"), output.constData());
}

void TestDoor::firstClearsCodeFolderOnly()
{
    const QString root = ProgramFolder::root();
    // Code with a capital letter, so the launcher's clearing must find the existing folder under
    // that spelling.
    QDir().mkpath(root + QStringLiteral("/data/Code/sub"));
    const QString outside = m_desk->path(QStringLiteral("outside.txt"));
    QVERIFY(TextFile::write(outside, QStringLiteral("keep")));
    QVERIFY(TextFile::write(root + QStringLiteral("/data/Code/http))a.dat"), QStringLiteral("x")));
    QVERIFY(TextFile::write(root + QStringLiteral("/data/Code/.hidden"), QStringLiteral("x")));
    QVERIFY(TextFile::write(root + QStringLiteral("/data/Code/sub/inner.dat"), QStringLiteral("x")));
    // A link inside Code that points outside it. Clearing removes the link only, so outside.txt
    // keeps its text.
    QVERIFY(QFile::link(outside, root + QStringLiteral("/data/Code/link.dat")));
    run(QStringLiteral("FIRST"));
    // Files, hidden files and links at the top of Code are gone. The sub folder stays, and so does
    // its own file.
    QCOMPARE(QDir(root + QStringLiteral("/data/Code")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("sub")});
    QVERIFY(QFile::exists(root + QStringLiteral("/data/Code/sub/inner.dat")));
    QCOMPARE(TextFile::read(outside), QStringLiteral("keep"));
    // The existing folder of another spelling was used; no second one was made.
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/data/code")) || QFileInfo(root + QStringLiteral("/data/code")).isSymLink()
            || QDir(root + QStringLiteral("/data")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).count(QStringLiteral("Code")) == 1);
}

void TestDoor::firstRefusesCodeFolderOutside()
{
    const QString root = ProgramFolder::root();
    const QString elsewhere = m_desk->path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    QVERIFY(TextFile::write(elsewhere + QStringLiteral("/precious.dat"), QStringLiteral("keep")));
    // data/code is a link to a folder outside the program folder; FIRST must leave the file inside
    // that folder in place.
    QVERIFY(QFile::link(elsewhere, root + QStringLiteral("/data/code")));
    auto door = run(QStringLiteral("FIRST"));
    QVERIFY(QFile::exists(elsewhere + QStringLiteral("/precious.dat")));
    // The other steps still ran.
    QVERIFY(QFile::exists(root + QStringLiteral("/vqpo.htm")));
    QVERIFY(door->hasEnded());
}

void TestDoor::missingHelpIsLogged()
{
    auto door = run(QStringLiteral("SETUP"));
    const QString log = TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT")));
    // No help program was added, so SETUP logs error 53 with the full path it looked for. It then
    // waits only the half second.
    QVERIFY2(log.contains(QStringLiteral("|Vqpo_do|53|File not found: ") + m_desk->programs() + QStringLiteral("/Vqpo_help")),
             qPrintable(log));
    QCOMPARE(m_waits, QStringList{QStringLiteral("0.5")});
}

void TestDoor::updater()
{
    const QString programs = m_desk->programs();
    QDir().mkpath(programs + QStringLiteral("/temp"));
    // An old updater, plus a new one in temp that exits 0 and has its execute bit set.
    QVERIFY(TextFile::write(programs + QStringLiteral("/vqpo_update"), QStringLiteral("old")));
    QFile fresh(programs + QStringLiteral("/temp/vqpo_update"));
    QVERIFY(fresh.open(QIODevice::WriteOnly));
    fresh.write("#!/bin/sh\nexit 0\n");
    fresh.close();
    fresh.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The updater command is matched together with its .exe ending.
    run(QStringLiteral("vqpo_update.exe"));
    // A 2 s wait comes before the swap, followed by the usual half second.
    QCOMPARE(m_waits, (QStringList{QStringLiteral("2"), QStringLiteral("0.5")}));
    // The new updater's bytes replace the old ones, it stays executable, and temp no longer holds
    // it.
    QCOMPARE(bytesOf(programs + QStringLiteral("/vqpo_update")), QByteArray("#!/bin/sh\nexit 0\n"));
    QVERIFY(QFileInfo(programs + QStringLiteral("/vqpo_update")).isExecutable());
    QVERIFY(!QFile::exists(programs + QStringLiteral("/temp/vqpo_update")));
    QVERIFY(m_messages.isEmpty());
    // Without a new updater the old one stays, and the failure log says so.
    run(QStringLiteral("vqpo_update.exe"));
    QCOMPARE(bytesOf(programs + QStringLiteral("/vqpo_update")), QByteArray("#!/bin/sh\nexit 0\n"));
    QVERIFY(TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT"))).contains(QStringLiteral("|Vqpo_do|53|")));
}

// A command word on a full disk: the files it writes stay as they were (an older updater too),
// and in the place of the message that they were written the user is told the disk is full.
void TestDoor::fullDisk_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("files"); // under the test's own folder
    const QStringList menu{QStringLiteral("prog/") + MenuFiles::RegistryScriptName,
                           QStringLiteral("prog/") + MenuFiles::ScriptPageName, QStringLiteral("prog/registry.ini")};
    const QStringList types{QStringLiteral("home/.local/share/mime/packages/") + FileAssociations::MimePackageName,
                            QStringLiteral("home/.local/share/applications/") + FileAssociations::DesktopFileName};
    QTest::newRow("YJ") << "YJ" << menu;
    QTest::newRow("GL") << "GL" << types;
    QTest::newRow("CSH") << "CSH" << menu + types;
    QTest::newRow("updater") << "vqpo_update.exe" << QStringList{QStringLiteral("programs/vqpo_update")};
}

void TestDoor::fullDisk()
{
    QFETCH(QString, command);
    QFETCH(QStringList, files);
    // Needs mounts of its own; the test is skipped where the process cannot make them.
    if (!ownMounts())
        QSKIP(noOwnMounts());
    // The test's whole desktop on a small disk of its own.
    SmallDisk disk;
    // Mounting over the test's folder hides what DoorDesktop made there, so the folders are made
    // again on the small disk.
    QVERIFY(disk.mount(m_desk->path(QString())));
    for (const char *name : {"home/.local/share", "home/.config", "run", "programs/temp", "prog/data"})
        QVERIFY(QDir().mkpath(m_desk->path(QString::fromLatin1(name))));
    // The runtime folder is kept readable by its owner only, as DoorDesktop sets it.
    QFile::setPermissions(m_desk->path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // What an earlier run left.
    if (command == u"vqpo_update.exe") {
        QVERIFY(TextFile::write(m_desk->programs() + QStringLiteral("/vqpo_update"), QStringLiteral("#!/bin/sh\nexit 1\n")));
    } else {
        // The command runs once while there is still room, to write its files; that run's messages
        // are dropped.
        run(command);
        m_messages.clear();
    }
    QMap<QString, QByteArray> before;
    for (const QString &name : files) {
        before.insert(name, bytesOf(m_desk->path(name)));
        QVERIFY2(before.value(name) != "<missing>", qPrintable(name));
    }
    // A new updater of 5000 bytes is placed in temp while there is still room, so the updater row
    // has something to move.
    QVERIFY(TextFile::write(m_desk->programs() + QStringLiteral("/temp/vqpo_update"), QString(5000, u'n')));
    // From here on, writes to the small disk fail for lack of room.
    disk.fill();
    run(command);
    // Each file keeps its earlier bytes: a failed write must not leave a file cut short or empty.
    for (const QString &name : files)
        QVERIFY2(bytesOf(m_desk->path(name)) == before.value(name), qPrintable(name));
    // There is exactly one message, and it says the disk is full instead of reporting success.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(QStringLiteral("磁盘已满")), qPrintable(m_messages.first()));
}

// Any other text: a tip, the window, then the hand-off 50 ms later.
void TestDoor::handOffBranch()
{
    m_desk->addProgram(QStringLiteral("vqpo"));
    // Lower-case csh is no command word, so it takes the hand-off path.
    auto door = run(QStringLiteral("csh"));
    QVERIFY(Form_door::Door_Tips().contains(door->Label2->text()));
    // Right after Form_Load the hand-off timer is at 50 ms, and nothing has been waited for or
    // started. It drops to 0 once the hand-off has run.
    QCOMPARE(door->Timer_ys->Interval(), 50);
    QVERIFY(m_waits.isEmpty());
    QVERIFY(m_desk->started().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(door->Timer_ys->Interval(), 0, TestWait::Ceiling);
    // With no main program listening, vqpo is started with the text as its one argument.
    QTRY_COMPARE_WITH_TIMEOUT(m_desk->started(), QStringList{QStringLiteral("vqpo|1|csh")}, TestWait::Ceiling);
    // A hand-off does not end the run.
    QVERIFY(!door->hasEnded());
    QVERIFY(m_messages.isEmpty());
}

void TestDoor::handOffToRunningMain()
{
    m_desk->addProgram(QStringLiteral("vqpo"));
    // ServedSocket listens where the launcher looks for a running main program and records each
    // text it receives.
    ServedSocket main;
    main.start();
    // An address with non-ASCII and query characters must arrive unchanged.
    const QString page = QStringLiteral("http://shop.example/trade/订单.htm?id=1!x");
    auto door = run(page);
    QTRY_COMPARE_WITH_TIMEOUT(main.received(), QStringList{page}, TestWait::Ceiling);
    // The empty text only brings the running main program up.
    auto second = run(QString());
    QTRY_COMPARE_WITH_TIMEOUT(main.received(), (QStringList{page, QString()}), TestWait::Ceiling);
    // Both launchers are done: neither started a program.
    QTRY_COMPARE_WITH_TIMEOUT(door->Timer_ys->Interval(), 0, TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(second->Timer_ys->Interval(), 0, TestWait::Ceiling);
    // Because the running main program took both texts, vqpo was never started.
    QVERIFY(m_desk->started().isEmpty());
}

void TestDoor::handOffWithoutMain()
{
    const QString file = QStringLiteral("/home/u/my files/单据 1.vqk");
    auto first = run(file);
    // With no main program and no vqpo file, the launcher shows the Missing message once the
    // hand-off timer has reached 0.
    QTRY_COMPARE_WITH_TIMEOUT(first->Timer_ys->Interval(), 0, TestWait::Ceiling);
    QCOMPARE(m_messages, QStringList{QStringLiteral("Velto打单-提醒|64|") + Missing});
    m_desk->addProgram(QStringLiteral("vqpo"));
    // Once vqpo exists, the same file path, blanks included, becomes its one argument.
    auto second = run(file);
    QTRY_COMPARE_WITH_TIMEOUT(m_desk->started(), QStringList{QStringLiteral("vqpo|1|") + file}, TestWait::Ceiling);
}

void TestDoor::busyMainIsToldNotStartedAgain_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("refuses the text") << true;
    QTest::newRow("does not answer in time") << false;
}

// A main program that runs but does not take the text is busy: a second one must not start on
// its folder. The user is told, and nothing else happens.
void TestDoor::busyMainIsToldNotStartedAgain()
{
    QFETCH(bool, answers);
    m_desk->addProgram(QStringLiteral("vqpo"));
    // start returns only once the busy server is listening, so the launcher always finds it.
    BusyMain main(answers);
    main.start();
    auto door = run(QStringLiteral("/home/u/单据 1.vqk"));
    QTRY_COMPARE_WITH_TIMEOUT(door->Timer_ys->Interval(), 0, TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, TestWait::Ceiling);
    // Style 48 with the busy text. Nothing is started, since a second main program would open the
    // same folder.
    QCOMPARE(m_messages.first(), QStringLiteral("Velto打单-提醒|48|") + MainLock::BusyText);
    QVERIFY(m_desk->started().isEmpty());
}

void TestDoor::oversizedTextIsRefused()
{
    m_desk->addProgram(QStringLiteral("vqpo"));
    ServedSocket main;
    main.start();
    // At the limit it goes; one byte more is refused whole, with a message.
    const QString atLimit = QStringLiteral("http://x/") + QString(CommandServer::MaxCommandBytes - 11, u'a') + u'é';
    QCOMPARE(atLimit.toUtf8().size(), CommandServer::MaxCommandBytes);
    auto ok = run(atLimit);
    QTRY_COMPARE_WITH_TIMEOUT(main.received().size(), 1, TestWait::Ceiling);
    QCOMPARE(main.received().first(), atLimit);
    // One byte more is refused whole, and none of it is sent.
    auto refused = run(atLimit + u'b');
    QTRY_COMPARE_WITH_TIMEOUT(refused->Timer_ys->Interval(), 0, TestWait::Ceiling);
    // Style 16, with the limit given in bytes.
    QCOMPARE(m_messages, QStringList{QStringLiteral("Velto打单-提醒|16|要交给主程序的内容超过32768字节，无法交给主程序！")});
    // Both launchers are done: only the first text arrived, and no program was started.
    QTRY_COMPARE_WITH_TIMEOUT(ok->Timer_ys->Interval(), 0, TestWait::Ceiling);
    QCOMPARE(main.received().size(), 1);
    QVERIFY(m_desk->started().isEmpty());
}

void TestDoor::endTimerAndQuitRequest()
{
    auto door = run(QStringLiteral("GL"));
    door->show();
    QSignalSpy ended(door.get(), &Form_door::ended);
    // A tick of the end timer ends a run that is not waiting on a note: ended is emitted once, and
    // the window hides.
    emit door->Timer_end->Timer();
    QCOMPARE(ended.count(), 1);
    QVERIFY(door->hasEnded());
    QVERIFY(!door->isVisible());
    door.reset();
    // A running launcher ends when the installer asks it to, over its own socket.
    auto other = run(QStringLiteral("http://x/"));
    QSignalSpy quit(other.get(), &Form_door::ended);
    const QString path = Form_door::socketPath();
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("Vqpo_door.Form_door.")));
    // sendQuit blocks until it gets an answer, and the launcher answers only from this thread's
    // event loop. So the call runs on another thread while the QTRY macro spins events here.
    auto reply = std::async(std::launch::async, [path] { return CommandClient::sendQuit(path); });
    QTRY_VERIFY_WITH_TIMEOUT(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready, TestWait::Ceiling);
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    // ended is emitted once the quit request has been accepted.
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, TestWait::Ceiling);
    QVERIFY(other->hasEnded());
}

// The note that the main program is busy is read by the seller: the end of the run 8 s after its
// start does not take it away; the run ends when the seller closes it.
void TestDoor::busyNoteStaysUntilClosed()
{
    setMsgBoxHandler({}); // the real message box
    m_desk->addProgram(QStringLiteral("vqpo"));
    // This main program answers NO to every request, so the launcher shows the busy note.
    BusyMain main(true);
    main.start();
    Form_door::Options o;
    o.arguments = {QStringLiteral("http://shop.example/order?id=1")};
    Form_door door(o);
    door.Form_Load();
    door.show();
    // Counted after the launcher's own handler of the same tick.
    QSignalSpy ticks(door.Timer_end, &VbTimer::Timer);

    // The note is modal: what the seller sees while it is open is looked at from its own loop.
    QString note;
    // The start values are the opposite of what is expected, so the checks fail if the look never
    // runs.
    bool shownAfterTheEnd = false;
    bool endedWhileShown = true;
    QTimer look;
    look.setInterval(20);
    // Runs every 20 ms inside the modal box's own event loop. It acts only once a box is open and
    // the end timer has ticked at least once, which is after the 8 s end.
    connect(&look, &QTimer::timeout, &door, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || ticks.isEmpty())
            return;
        // Stopped before the click, so this handler does not run again while the box closes.
        look.stop();
        note = box->text();
        shownAfterTheEnd = box->isVisible();
        endedWhileShown = door.hasEnded();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        // Clicking OK closes the box from within its own loop, the way the seller would.
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    look.start();
    QTRY_VERIFY_WITH_TIMEOUT(!note.isEmpty(), TestWait::Ceiling);
    QCOMPARE(note, MainLock::BusyText);
    QVERIFY(shownAfterTheEnd);
    QVERIFY(!endedWhileShown);
    // Closed, the note takes the run with it.
    QTRY_VERIFY_WITH_TIMEOUT(door.hasEnded(), TestWait::Ceiling);
    QVERIFY(!door.isVisible());
    // The busy main program answered, so no program was started.
    QVERIFY(m_desk->started().isEmpty());
}

int main(int argc, char *argv[])
{
    // The copy that plays a launcher unable to read its own path removes its file before the
    // application reads that path (launcherThatCannotReadItsPath).
    if (const QByteArray own = qgetenv("VQPO_DOOR_OWN_FILE"); !own.isEmpty())
        ::unlink(own.constData());
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    // Fonts assume 96 DPI whatever the screen reports, so form sizes are the same on every
    // machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDoor test;
    // qExec gets argc and argv, so a slot name on the command line, such as the one given to the
    // child in launcherThatCannotReadItsPath, runs only that slot.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_door.moc"
