// The installer in both editions, against the stand-in download server: the walk over its
// items, the transfer states, what is kept and started, and the programs it ends first.
#include "door/DoorFixture.h"

#include "Automatic_Update/ComponentList.h"
#include "Automatic_Update/Edition.h"
#include "Automatic_Update/FrmUpdate.h"
#include "VendorServer.h"
#include "command/CommandServer.h"
#include "common/ProgramFolder.h"
#include "support/Ceiling.h"
#include "support/SmallDisk.h"
#include "ui/widgets/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

// The Windows system components the installer of that system fetched; none of them is asked
// for here.
const char *const ComponentNames[] = {"comcat.dll",  "MCI32.OCX",  "stdole2.tlb", "shdocvw.dll",
                                      "shdocvw.oca", "msxml3.dll", "MSINET.OCX",  "COMDLG32.OCX"};

// Any name but "vqru" selects the tbrn edition.
const Edition &editionOf(const QString &name)
{
    return name == u"vqru" ? Edition::vqru_install_zs_vqpo() : Edition::Vqpo_setup_tbrn();
}

// A server that answers every request with the same raw bytes and hangs up.
class RawServer : public QTcpServer
{
public:
    // Listens on the local host at a free port; base() then reports that port.
    explicit RawServer(const QByteArray &response)
        : m_response(response)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            // Whatever arrives, the whole fixed response is written and the connection closed, so
            // the client sees exactly these bytes followed by end of stream.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                s->write(m_response);
                s->flush();
                s->disconnectFromHost();
            });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    QByteArray m_response;
};

} // namespace

class TestInstaller : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editionTexts_data();
    void editionTexts();
    void componentList();
    void percentText_data();
    void percentText();
    void walkFetchesAndStartsSetup_data();
    void walkFetchesAndStartsSetup();
    void windowsComponentsAreLeftOut();
    void badDownloadsStartNothing_data();
    void badDownloadsStartNothing();
    void fullDiskKeepsTheOlderSetup();
    void refreshCommandLine_data();
    void refreshCommandLine();
    void endsTheProgramsItReplaces();

private:
    // Builds a form for the edition, records every state and percent text it shows, and runs
    // Form_Load.
    std::unique_ptr<FrmUpdate> form(const QString &edition, const QString &server, const QStringList &args = {});
    QByteArray setupScript() const;
    QString marker() const { return m_desk->path(QStringLiteral("setup-ran")); }
    void serveAll();

    std::unique_ptr<DoorDesktop> m_desk;
    std::unique_ptr<VendorServer> m_server;
    QStringList m_states;
    QStringList m_percents;
};

void TestInstaller::init()
{
    // Each test gets a fresh desktop whose "prog" folder is the program root, so no file from one
    // test reaches the next.
    m_desk = std::make_unique<DoorDesktop>();
    ProgramFolder::setRoot(m_desk->path(QStringLiteral("prog")));
    m_server = std::make_unique<VendorServer>();
    // A zero port means the server is not listening.
    QVERIFY(m_server->listen() != 0);
    m_states.clear();
    m_percents.clear();
}

void TestInstaller::cleanup()
{
    // Torn down in the reverse order of init.
    m_server.reset();
    m_desk.reset();
}

std::unique_ptr<FrmUpdate> TestInstaller::form(const QString &edition, const QString &server, const QStringList &args)
{
    FrmUpdate::Options o;
    o.arguments = args;
    o.downloadServer = server;
    auto f = std::make_unique<FrmUpdate>(editionOf(edition), o);
    // Connected before Form_Load, so texts shown during the load (a REFRESH walk) are recorded
    // too.
    connect(f.get(), &FrmUpdate::stateShown, this, [this](const QString &s) { m_states << s; });
    connect(f.get(), &FrmUpdate::percentShown, this, [this](const QString &s) { m_percents << s; });
    f->Form_Load();
    return f;
}

// Running the script writes the marker file; the line after it is a comment padded with 'x'.
QByteArray TestInstaller::setupScript() const
{
    // 1500 bytes: one chunk of 1024, one of 476.
    QByteArray s = "#!/bin/sh\necho ran > '" + QFile::encodeName(marker()) + "'\n#";
    // If the header is L bytes, padding of 1499 − L brings it to 1499, and the newline makes 1500.
    s += QByteArray(1499 - s.size(), 'x');
    s += '\n';
    return s;
}

void TestInstaller::serveAll()
{
    // Both editions' setup paths answer with the same script.
    m_server->setFixedReply(QStringLiteral("/vqru/Soft/vqru_setup_zs.txt"), setupScript());
    m_server->setFixedReply(QStringLiteral("/Vqpo/Soft/Vqpo_setup.txt"), setupScript());
}

void TestInstaller::editionTexts_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<bool>("site");
    // Only the vqru row expects the site label to exist.
    QTest::newRow("vqru") << "vqru" << "VeltoExcel电子表格批量导入快递单打印软件" << "开始安装" << "vqpo 专用安装程序"
                          << QStringLiteral("如果安装工作多次无法进行，请联系QQ：") + Edition::MakerContact << true;
    QTest::newRow("tbrn") << "tbrn" << "Velto打单" << "开始安装Velto打单" << "Tobrin 专用安装程序"
                          << "如果安装工作多次无法进行，请联系：Tobrin" << false;
}

void TestInstaller::editionTexts()
{
    QFETCH(QString, edition);
    auto f = form(edition, m_server->baseUrl().toString());
    QTEST(f->windowTitle(), "caption");
    QTEST(f->Command_refresh->text(), "button");
    QTEST(f->Label_v->text(), "line");
    QTEST(f->Label1->text(), "contact");
    QCOMPARE(f->Label4->text(), QStringLiteral("本安装程序每次安装均为最新版本，不用重新下载！"));
    QTEST(f->Label5 != nullptr, "site");
    if (f->Label5)
        QCOMPARE(f->Label5->text(), QStringLiteral("官方网站: ") + Edition::MakerSite);
    // Before any walk: no state text, the transfer picture hidden, and the button enabled.
    QVERIFY(f->Label3->text().isEmpty());
    QVERIFY(!f->Picture_http->isVisible());
    QVERIFY(f->Command_refresh->isEnabled());
}

void TestInstaller::componentList()
{
    // The setup program alone, as item 1.
    const ComponentList l = ComponentList::build(Edition::Vqpo_setup_tbrn(), QStringLiteral("http://d.example"),
                                                 QStringLiteral("/prog/"));
    QCOMPARE(l.count(), 1);
    QCOMPARE(l.flags, (QStringList{QString(), QStringLiteral("Y")}));
    QCOMPARE(l.addresses[1], QStringLiteral("http://d.example/Vqpo/Soft/Vqpo_setup.txt"));
    QCOMPARE(l.fileNames[1], QStringLiteral("Vqpo_setup"));
    QCOMPARE(l.targets[1], QStringLiteral("/prog/Vqpo_setup"));
    const ComponentList v = ComponentList::build(Edition::vqru_install_zs_vqpo(), QStringLiteral("http://d.example"),
                                                 QStringLiteral("/prog"));
    QCOMPARE(v.count(), 1);
    QCOMPARE(v.addresses[1], QStringLiteral("http://d.example/vqru/Soft/vqru_setup_zs.txt"));
    QCOMPARE(v.targets[1], QStringLiteral("/prog/vqru_setup_zs"));
}

void TestInstaller::percentText_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<QString>("text");
    // 1024 / 1500 = 68.27 % gives "68%". The 1/200 and 3/200 rows are 0.5 % and 1.5 %, which round
    // to the even 0 and 2. The last row checks that values near the 32-bit limit still give 100%.
    QTest::newRow("first of 1500") << qint64(1024) << qint64(1500) << "68%";
    QTest::newRow("all of 1500") << qint64(1500) << qint64(1500) << "100%";
    QTest::newRow("half to even, down") << qint64(1) << qint64(200) << "0%";
    QTest::newRow("half to even, up") << qint64(3) << qint64(200) << "2%";
    QTest::newRow("large") << qint64(0x7FFFFFFF) << qint64(0x7FFFFFFF) << "100%";
}

void TestInstaller::percentText()
{
    QFETCH(qint64, received);
    QFETCH(qint64, announced);
    QTEST(FrmUpdate::percentText(received, announced), "text");
}

void TestInstaller::walkFetchesAndStartsSetup_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("setupPath");
    QTest::addColumn<QString>("setupFile");
    QTest::newRow("vqru") << "vqru" << "/vqru/Soft/vqru_setup_zs.txt" << "vqru_setup_zs";
    QTest::newRow("tbrn") << "tbrn" << "/Vqpo/Soft/Vqpo_setup.txt" << "Vqpo_setup";
}

void TestInstaller::walkFetchesAndStartsSetup()
{
    QFETCH(QString, edition);
    QFETCH(QString, setupPath);
    QFETCH(QString, setupFile);
    serveAll();
    auto f = form(edition, m_server->baseUrl().toString());
    QSignalSpy ended(f.get(), &FrmUpdate::ended);
    // A real mouse click. The button is disabled at once, before the transfer ends.
    QTest::mouseClick(f->Command_refresh, Qt::LeftButton);
    QVERIFY(!f->Command_refresh->isEnabled());
    // ended fires exactly once for the whole walk.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, TestWait::Ceiling);
    // The setup program, fetched once; no Windows component.
    QCOMPARE(m_server->requests(), QStringList{setupPath});
    for (const char *name : ComponentNames)
        QVERIFY2(!QFile::exists(ProgramFolder::root() + u'/' + QString::fromLatin1(name)), name);
    const QString setup = ProgramFolder::root() + u'/' + setupFile;
    QFile s(setup);
    QVERIFY(s.open(QIODevice::ReadOnly));
    QCOMPARE(s.readAll(), setupScript());
    QVERIFY(QFileInfo(setup).isExecutable());
    // The setup program was started.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker()), TestWait::Ceiling);
    // What the user saw of the first item's transfer and of the setup program's chunks.
    const QStringList first = m_states.mid(0, m_states.indexOf(QStringLiteral("请求已经完成，并且所有数据均已接收到")) + 1);
    QCOMPARE(first.first(), QStringLiteral("正在查询所指定的主机的   IP   地址"));
    for (const char *text : {"成功地找到所指定的主机的   IP   地址", "正在与主机连接", "已与主机连接成功", "正在向主机发送请求",
                             "发送请求已成功", "在接收主机的响应"})
        QVERIFY2(first.contains(QString::fromUtf8(text)), text);
    // The download text appears once, for the setup file alone.
    QCOMPARE(m_states.filter(QStringLiteral("正在下载...")), QStringList{setupFile + QStringLiteral("正在下载...")});
    // The last three percents are 68% after the 1024-byte chunk, then 100% twice.
    QCOMPARE(m_percents.mid(m_percents.size() - 3), (QStringList{"68%", "100%", "100%"}));
    QCOMPARE(f->Label_http_state2->text(), QStringLiteral("100%"));
    QVERIFY(!m_states.contains(QStringLiteral("与主机通讯时出现了错误")));
}

void TestInstaller::windowsComponentsAreLeftOut()
{
    // Missing or not, no Windows component is checked or fetched; a setup program already
    // there is fetched again and replaced.
    serveAll();
    // An older setup program already in place must still be fetched and overwritten.
    QFile old(ProgramFolder::root() + QStringLiteral("/Vqpo_setup"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old setup");
    old.close();
    auto f = form(QStringLiteral("tbrn"), m_server->baseUrl().toString());
    QSignalSpy ended(f.get(), &FrmUpdate::ended);
    f->Command_refresh_Click();
    // The walk starts synchronously: item 1 and the preparing text are set before the click
    // returns.
    QCOMPARE(f->item(), 1);
    QCOMPARE(f->Label3->text(), QStringLiteral("状态: 正在准备安装 ..."));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, TestWait::Ceiling);
    QCOMPARE(m_server->requests(), QStringList{QStringLiteral("/Vqpo/Soft/Vqpo_setup.txt")});
    // Only the setup program is left, with no component file beside it.
    QCOMPARE(QDir(ProgramFolder::root()).entryList(QDir::Files), QStringList{QStringLiteral("Vqpo_setup")});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker()), TestWait::Ceiling);
}

// The setup program does not arrive whole: nothing is kept, nothing started.
void TestInstaller::badDownloadsStartNothing_data()
{
    QTest::addColumn<QByteArray>("response"); // empty: the stand-in server's 404
    // Rows: a body shorter than its Content-Length, HTTP/1.0 with no length, length zero, a
    // non-numeric length, and a 500 status.
    QTest::newRow("not found") << QByteArray();
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1500\r\nConnection: close\r\n\r\n#!/bin/sh\necho");
    QTest::newRow("no length") << QByteArray("HTTP/1.0 200 OK\r\n\r\n#!/bin/sh\necho ran\n");
    QTest::newRow("length zero") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    QTest::newRow("length not a number")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: many\r\nConnection: close\r\n\r\n#!/bin/sh\n");
    QTest::newRow("error page") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 10\r\nConnection: close\r\n\r\n#!/bin/sh\n");
}

void TestInstaller::badDownloadsStartNothing()
{
    QFETCH(QByteArray, response);
    std::unique_ptr<RawServer> raw;
    QString base = m_server->baseUrl().toString();
    // An empty response keeps the main server, which has no reply for the setup path.
    if (!response.isEmpty()) {
        raw = std::make_unique<RawServer>(response);
        base = raw->base();
    }
    auto f = form(QStringLiteral("tbrn"), base);
    QSignalSpy ended(f.get(), &FrmUpdate::ended);
    f->Command_refresh_Click();
    // The failure ends the walk: nothing follows it.
    QTRY_COMPARE_WITH_TIMEOUT(f->Label_http_state->text(), QStringLiteral("与主机通讯时出现了错误"), TestWait::Ceiling);
    QCOMPARE(ended.count(), 0);
    QVERIFY(!QFile::exists(ProgramFolder::root() + QStringLiteral("/Vqpo_setup")));
    // Hidden files are listed too, so no partial download may remain.
    QCOMPARE(QDir(ProgramFolder::root()).entryList(QDir::Files | QDir::Hidden), QStringList()); // no temporary file left
    QVERIFY(!QFile::exists(marker()));
    // After a failure the button stays disabled and the walk stays at item 1.
    QVERIFY(!f->Command_refresh->isEnabled());
    QCOMPARE(f->item(), 1);
}

void TestInstaller::refreshCommandLine_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("walks");
    // Only the exact argument "REFRESH" for vqru starts the walk at load. Lower case, a leading
    // blank, an empty argument, and the tbrn edition do not.
    QTest::newRow("vqru REFRESH") << "vqru" << QStringList{"REFRESH"} << true;
    QTest::newRow("vqru refresh") << "vqru" << QStringList{"refresh"} << false;
    QTest::newRow("vqru with a blank") << "vqru" << QStringList{" REFRESH"} << false;
    QTest::newRow("vqru empty") << "vqru" << QStringList{""} << false;
    QTest::newRow("tbrn REFRESH") << "tbrn" << QStringList{"REFRESH"} << false;
}

void TestInstaller::refreshCommandLine()
{
    QFETCH(QString, edition);
    QFETCH(QStringList, arguments);
    QFETCH(bool, walks);
    auto f = form(edition, m_server->baseUrl().toString(), arguments);
    // A walk at load shows the preparing text, disables the button and sets item 1. Otherwise the
    // text is empty, the button enabled and item 0.
    QCOMPARE(f->Label3->text(), walks ? QStringLiteral("状态: 正在准备安装 ...") : QString());
    QCOMPARE(f->Command_refresh->isEnabled(), !walks);
    QCOMPARE(f->item(), walks ? 1 : 0);
}

// The main program and the launchers are asked to end, and waited for, before the walk; the
// other edition leaves them running.
void TestInstaller::endsTheProgramsItReplaces()
{
    if (QGuiApplication::platformName() == u"offscreen")
        QSKIP("the main program needs a screen of at least 1024 pixels (test.sh starts one)");
    const QString bin = QStringLiteral(VQPO_BIN_DIR);
    // Points the started programs at this test's program root.
    qputenv("VQPO_HOME", QFile::encodeName(ProgramFolder::root()));
    const QDir sockets(CommandServer::socketFolder());
    auto listening = [&](const QString &prefix) {
        // A socket file with the prefix in the command-server folder marks a running program.
        // QDir::System is needed for sockets to be listed.
        return !sockets.entryList({prefix + u'*'}, QDir::System | QDir::Files).isEmpty();
    };
    QProcess main;
    main.start(bin + QStringLiteral("/vqpo"), {});
    QVERIFY(main.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(listening(QStringLiteral("Vqpo.Form_Main.")), 2 * TestWait::Ceiling);
    // The launcher ends by itself 8 s after its start: started once the main program is up, so
    // that the main program's start-up (long on a loaded machine) does not use up its time.
    QProcess launcher;
    launcher.start(bin + QStringLiteral("/Vqpo_do"), {QStringLiteral("SETUP")});
    QVERIFY(launcher.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(listening(QStringLiteral("Vqpo_door.Form_door.")), TestWait::Ceiling);

    // The vqru form is built first; both programs must survive it.
    auto other = form(QStringLiteral("vqru"), m_server->baseUrl().toString());
    QCOMPARE(main.state(), QProcess::Running);
    QCOMPARE(launcher.state(), QProcess::Running);

    auto tbrn = form(QStringLiteral("tbrn"), m_server->baseUrl().toString());
    // Form_Load came back once both had ended.
    QVERIFY(main.waitForFinished(TestWait::Ceiling) || main.state() == QProcess::NotRunning);
    QVERIFY(launcher.waitForFinished(TestWait::Ceiling) || launcher.state() == QProcess::NotRunning);
    QCOMPARE(main.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    // No socket whose name begins with "Vqpo." remains.
    QVERIFY(!listening(QStringLiteral("Vqpo.")));
    QVERIFY(tbrn->Command_refresh->isEnabled());
    // The variable is removed so later tests do not see it.
    qunsetenv("VQPO_HOME");
}

// A setup program that arrived whole but finds the disk full: the older one stays as it was,
// nothing is left beside it or started, and the user is told the disk is full.
void TestInstaller::fullDiskKeepsTheOlderSetup()
{
    if (!ownMounts())
        QSKIP(noOwnMounts());
    SmallDisk disk;
    // A small disk is mounted over the program root, so every write there lands on it.
    QVERIFY(disk.mount(ProgramFolder::root(), 1));
    QFile old(ProgramFolder::root() + QStringLiteral("/Vqpo_setup"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old setup");
    old.close();
    serveAll();
    QStringList messages;
    // Every message box is recorded and answered OK, so the walk never blocks on one.
    setMsgBoxHandler([&](const QString &prompt, int, const QString &) {
        messages << prompt;
        return MsgBoxAnswer::OK;
    });
    // Filled only after the old setup is written, so that file is in place.
    disk.fill();
    auto f = form(QStringLiteral("tbrn"), m_server->baseUrl().toString());
    f->Command_refresh_Click();
    QTRY_COMPARE_WITH_TIMEOUT(f->Label_http_state->text(), QStringLiteral("与主机通讯时出现了错误"), TestWait::Ceiling);
    setMsgBoxHandler({});
    QFile kept(ProgramFolder::root() + QStringLiteral("/Vqpo_setup"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old setup"));
    QCOMPARE(QDir(ProgramFolder::root()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("Vqpo_setup"), QStringLiteral("filler")}));
    QVERIFY(!QFile::exists(marker()));
    // Exactly one message, which must be about the full disk.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("磁盘已满")), qPrintable(messages.first()));
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    // All tests run with the logical DPI fixed at 96.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestInstaller test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_installer.moc"
