// The launcher program on a desktop of the test's own: the registration that xdg-mime and gio
// read, and a data file or page address that reaches the running main window through it.
#include "DoorFixture.h"

#include "Automatic_Update/ProgramCloser.h"
#include "command/CommandServer.h"
#include "common/RegistryIni.h"
#include "common/TextFile.h"
#include "door/MenuFiles.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/ListState.h"
#include "orders/widgets/OrderList.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/Scrambler.h"
#include "support/Ceiling.h"
#include "support/Tools.h"

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

const QString Bin = QStringLiteral(VQPO_BIN_DIR);

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<no end>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestDoorDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void registration();
    void dataFileReachesRunningMain();
    void pageAddressAndTheEightSeconds();
    void mainProgramStartedWhenNotRunning();
    void mainProgramRebuildsTheMenuFiles();

private:
    // Runs "Vqpo_do GL" of a folder and waits until the defaults are written; the launcher is
    // then asked to end (it would stay 8 s for its message).
    void registerFrom(const QString &launcher);

    std::unique_ptr<DoorDesktop> m_desk;
    std::unique_ptr<MainWindowFixture> m_fx;
};

// The launcher registers the data files with the desktop's own tools; a file is opened as the
// desktop opens it, through gio.
void TestDoorDesktop::initTestCase()
{
    VQPO_NEED_TOOLS("xdg-mime", "update-mime-database", "update-desktop-database");
}

void TestDoorDesktop::init()
{
    m_desk = std::make_unique<DoorDesktop>();
    ProgramFolder::setPrograms({});
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitleStylePrompt,
                                               MainWindowFixture::Areas::Missing);
    qputenv("VQPO_HOME", QFile::encodeName(m_fx->path()));
}

void TestDoorDesktop::cleanup()
{
    ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo_door"));
    ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo"));
    qunsetenv("VQPO_HOME");
    m_fx.reset();
    m_desk.reset();
}

void TestDoorDesktop::registerFrom(const QString &launcher)
{
    const QString list = m_desk->path(QStringLiteral("home/.config/mimeapps.list"));
    QFile::remove(list);
    QProcess p;
    p.start(launcher, {QStringLiteral("GL")});
    QVERIFY(p.waitForStarted());
    // Written by the desktop's tool (not necessarily in one step): seen once is enough.
    QVERIFY(QTest::qWaitFor(
        [&] { return TextFile::read(list).contains(QStringLiteral("application/x-vqpo-fhd=Vqpo_do.desktop")); },
        TestWait::Ceiling));
    // Asked to end until it has: on a loaded machine it may not serve its socket yet, or answer
    // after the closer stopped waiting for the answer.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (p.state() == QProcess::NotRunning)
                return true;
            ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo_door"));
            return p.waitForFinished(500);
        },
        TestWait::Ceiling));
}

void TestDoorDesktop::registration()
{
    registerFrom(Bin + QStringLiteral("/Vqpo_do"));
    const QString folder = m_desk->path(QStringLiteral("my orders"));
    QDir().mkpath(folder);
    for (const char *name : {"x y.vqk", "x y.VQF"})
        QVERIFY(TextFile::write(folder + u'/' + QString::fromLatin1(name), QStringLiteral("data")));
    QCOMPARE(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), folder + QStringLiteral("/x y.vqk")}),
             QStringLiteral("application/x-vqpo-kdd"));
    QCOMPARE(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), folder + QStringLiteral("/x y.VQF")}),
             QStringLiteral("application/x-vqpo-fhd"));
    for (const char *type : {"application/x-vqpo-kdd", "application/x-vqpo-fhd"})
        QCOMPARE(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(type)}),
                 QStringLiteral("Vqpo_do.desktop"));

    // Registered again from another folder (with a blank), that launcher takes the place of
    // the first.
    const QString other = m_desk->path(QStringLiteral("other bin"));
    QDir().mkpath(other);
    QVERIFY(QFile::copy(Bin + QStringLiteral("/Vqpo_do"), other + QStringLiteral("/Vqpo_do")));
    registerFrom(other + QStringLiteral("/Vqpo_do"));
    const QString entry = TextFile::read(m_desk->dataHome() + QStringLiteral("/applications/Vqpo_do.desktop"));
    QVERIFY2(entry.contains(QStringLiteral("\nExec=\"") + other + QStringLiteral("/Vqpo_do\" %f\n")), qPrintable(entry));
    QCOMPARE(QDir(m_desk->dataHome() + QStringLiteral("/applications")).entryList({QStringLiteral("*.desktop")}).size(), 1);
    QCOMPARE(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-vqpo-kdd")}),
             QStringLiteral("Vqpo_do.desktop"));
}

// A waybill data file opened on the desktop reaches the running main window, which shows it
// in the waybill view.
void TestDoorDesktop::dataFileReachesRunningMain()
{
    registerFrom(Bin + QStringLiteral("/Vqpo_do"));
    auto f = m_fx->start();
    QVERIFY(f->commandServer() && f->commandServer()->isListening());
    QStringList records;
    for (int i = 0; i < 12; ++i)
        records << Str_Encode(QStringLiteral("圆通[Item]宋体{|}9{|}0{|}150{|}300{|}收件人%1").arg(i));
    const QString folder = m_desk->path(QStringLiteral("my orders"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/今天 的单据.vqk");
    QVERIFY(TextFile::write(file, records.join(QStringLiteral("[P]\r\n"))));

    QProcess open;
    // What the opener and the launcher it starts write goes to the test's own output, as a
    // desktop's goes to its log: a pipe that closes when gio ends would end the launcher at its
    // first message (SIGPIPE).
    open.setProcessChannelMode(QProcess::ForwardedChannels);
    // The desktop's own gio, on the test's desktop: the test runner puts a stand-in that takes
    // and reports every call first in PATH.
    QStringList path = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    path.removeAll(qEnvironmentVariable("VQPO_DESKTOP_STANDINS"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"), path);
    QVERIFY2(!gio.isEmpty(), qPrintable(QStringLiteral("not installed: gio (package %1)").arg(TestTools::packageOf(QStringLiteral("gio")))));
    open.start(gio, {QStringLiteral("open"), file});
    QVERIFY(open.waitForStarted());
    // Should the file not arrive, what the opener said tells why.
    const bool arrived = QTest::qWaitFor([&] { return f->orders()->state().Open_mode == u"KDFILE"; }, TestWait::Ceiling);
    if (!arrived) {
        open.waitForFinished(1000);
        const QString why =
            QStringLiteral("the file did not reach the main window; %1 (exit %2; its messages are above); its type: %3; "
                           "that type's program: %4; the program folder's log: %5")
                .arg(open.program(),
                     open.state() == QProcess::NotRunning ? QString::number(open.exitCode()) : QStringLiteral("running"),
                     gio.isEmpty() ? QString() : run(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), file}),
                     gio.isEmpty() ? QString() : run(gio, {QStringLiteral("mime"), QStringLiteral("application/x-vqpo-kdd")}),
                     TextFile::read(m_fx->path() + QStringLiteral("/ERR.TXT")));
        QFAIL(qPrintable(why));
    }
    QCOMPARE(f->currentView(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(f->orders()->display().frame().Lblinfo->text(), file + QStringLiteral("  总计12条 共2页 第1页"), TestWait::Ceiling);
    QCOMPARE(f->orders()->display().printLabel(0)->Caption, QStringLiteral("收件人0"));
    open.waitForFinished(TestWait::Ceiling);
}

// A page address handed over while the main window runs: taken over the socket; the launcher
// shows its tip, stays while the main window takes the address, and ends by itself (its 8 s
// timer, which tst_door checks).
void TestDoorDesktop::pageAddressAndTheEightSeconds()
{
    auto f = m_fx->start();
    f->SoftSet_flags = QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")};
    QProcess launcher;
    launcher.start(Bin + QStringLiteral("/Vqpo_do"), {QStringLiteral("http://shop.example/trade/o.htm?id=7!x")});
    QVERIFY(launcher.waitForStarted());
    // The address, cut, started the capture run, which keeps the page key in g_cmd.
    QTRY_COMPARE_WITH_TIMEOUT(f->g_cmd, QStringLiteral("http))shop-example)trade)o-htm"), TestWait::Ceiling);
    QCOMPARE(launcher.state(), QProcess::Running);
    QTRY_COMPARE_WITH_TIMEOUT(launcher.state(), QProcess::NotRunning, TestWait::Ceiling);
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
}

// With no main program running, the launcher starts the one beside it (with a data file, which
// it opens without a message: a page address would first show the capture advice).
void TestDoorDesktop::mainProgramStartedWhenNotRunning()
{
    if (QGuiApplication::platformName() == u"offscreen")
        QSKIP("the main program needs a screen of at least 1024 pixels (test.sh starts one)");
    const QString file = m_desk->path(QStringLiteral("a b.vqk"));
    QVERIFY(TextFile::write(file, Str_Encode(QStringLiteral("圆通[Item]宋体{|}9{|}0{|}150{|}300{|}收件人"))));
    QProcess launcher;
    launcher.start(Bin + QStringLiteral("/Vqpo_do"), {file});
    QVERIFY(launcher.waitForStarted());
    const QDir sockets(CommandServer::socketFolder());
    QTRY_VERIFY_WITH_TIMEOUT(!sockets.entryList({QStringLiteral("Vqpo.Form_Main.*")}, QDir::System).isEmpty(), TestWait::Ceiling);
    QCOMPARE(ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo")), 1);
    // Asked to end until it has: on a loaded machine it may answer after the closer stopped
    // waiting for the answer.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (launcher.state() == QProcess::NotRunning)
                return true;
            ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo_door"));
            return launcher.waitForFinished(500);
        },
        TestWait::Ceiling));
}

// The main window's own rebuild of the right-click menu files: its lines, its one message.
void TestDoorDesktop::mainProgramRebuildsTheMenuFiles()
{
    auto f = m_fx->start();
    m_fx->shown.clear();
    for (int run = 0; run < 2; ++run)
        f->IE_Menu_Create();
    // Written at once, then said so, with where pages are captured on this desktop.
    QCOMPARE(m_fx->shown, QStringList(2, QStringLiteral("建立右键菜单|64|") + MenuFiles::rebuiltMessage()));
    QVERIFY(!m_fx->shown.first().contains(QStringLiteral("关闭所有的浏览器")));
    QVERIFY(!m_fx->shown.first().contains(QStringLiteral("IE内核")));
    const QString page = m_fx->home().file(QStringLiteral("vqpo.htm"));
    QCOMPARE(TextFile::read(page), MenuFiles::scriptPage(ProgramFolder::programs(), MenuFiles::Writer::MainProgram));
    QVERIFY(TextFile::read(page).contains(QStringLiteral("\r\non error Resume Next\r\n")));
    QCOMPARE(TextFile::read(m_fx->home().file(QStringLiteral("Velto打单创建右键菜单.reg"))), MenuFiles::registryScript(m_fx->path()));
    QCOMPARE(RegistryIni::defaultValue(MenuFiles::MenuKey), page);
}

QTEST_MAIN(TestDoorDesktop)
#include "tst_door_desktop.moc"
