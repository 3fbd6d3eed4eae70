// vqpo-demo: the program on a demonstration folder. It starts the stand-in vendor server on
// 127.0.0.1 (its requests are printed), prepares a fresh program folder that points at it
// (or $VQPO_HOME when set), starts the main window and opens the demo shop's order page in the
// built-in browser, where 提取 captures its orders. The program itself is the same.
//
// Like the main program, the demo holds its folder while it runs: a start on a folder that a
// running program holds hands that program the (empty) command and ends. A folder that already
// has a database is used as the user left it; only a new one is set up. The demo ends cleanly
// on TERM, INT and HUP as on a close of its window: a folder it made itself is removed, and so
// are the folders it made on its way (its command socket's).
#include "DemoFolder.h"

#include "app/DesktopDisplay.h"
#include "app/FolderStart.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/WebEngineStart.h"
#include "capture/widgets/Capture.h"
#include "command/MainLock.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "ui/UiLanguage.h"
#include "ui/widgets/Form_wait.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

#include <csignal>
#include <pwd.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The end signals, turned into a byte on a socket that the event loop reads.
int s_signalPipe[2] = {-1, -1};

void onEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(s_signalPipe[0], &byte, 1);
}

bool catchEndSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_signalPipe) != 0)
        return false;
    struct sigaction sa
    {
    };
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    return true;
}

// Folders outside the program folder that a start may make on its way: the command socket's
// ("vqpo" in the runtime folder, or in the cache folder, and the cache folder itself) and, in a
// session without a runtime folder, the one Qt makes in its place in the temporary folder.
// Those missing at the start are removed at the end when they are empty (a program still using
// one keeps it).
class SideFolders
{
public:
    SideFolders()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
            note(runtime + QStringLiteral("/vqpo"));
        } else if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name) {
            note(QDir::tempPath() + QStringLiteral("/runtime-") + QFile::decodeName(pw->pw_name));
        }
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!cache.isEmpty()) {
            note(cache + QStringLiteral("/vqpo"));
            note(cache);
        }
    }
    void removeEmpty() const
    {
        for (const QString &folder : m_missing) // deepest first
            QDir().rmdir(folder);
    }

private:
    void note(const QString &folder)
    {
        if (!QFileInfo::exists(folder))
            m_missing << folder;
    }
    QStringList m_missing;
};

// The port of a stand-in server address ("http://127.0.0.1:<port>") in an existing folder's
// g_url.dat, so that the server comes back where the folder's pages and favourites point; 0
// when it names another server.
quint16 portOfFolder()
{
    const QUrl url(TextFile::read(ProgramFolder::file(QStringLiteral("g_url.dat"))).section(u'\n', 0, 0).trimmed());
    if (url.scheme() != u"http" || url.host() != u"127.0.0.1" || url.port() <= 0)
        return 0;
    return static_cast<quint16>(url.port());
}

bool startServer(QProcess &server, quint16 port, QString *url)
{
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with the demo, however the demo ends.
    server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server.start(QStringLiteral(VQPO_VENDOR_SERVER), {QStringLiteral("--content"), QStringLiteral(VQPO_DEMO_CONTENT),
                                                      QStringLiteral("--port"), QString::number(port),
                                                      QStringLiteral("--log")});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        server.waitForFinished(1000);
        return false;
    }
    const QByteArray first = server.readLine().trimmed();
    if (!first.startsWith("port "))
        return false;
    *url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(first.mid(5));
    return true;
}

int run(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqpo"));
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    UiLanguage::install();

    // An end signal closes the window as its close box does: everything below lets go of what
    // it holds on the way out of this function.
    bool ending = false;
    QPointer<Form_Main> window;
    QSocketNotifier endSignal(s_signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&endSignal, &QSocketNotifier::activated, [&] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(s_signalPipe[1], &byte, 1);
        ending = true;
        if (window)
            window->close();
        else
            QCoreApplication::quit();
    });

    std::printf("program folder %s\n", QDir::toNativeSeparators(ProgramFolder::root()).toUtf8().constData());
    std::fflush(stdout);
    ProgramFolder::ensureFolders();
    // The folder's lock first, as the main program takes it: a folder that a running program
    // holds is that program's, and this start only brings its window up.
    MainLock lock;
    if (!FolderStart::take(lock, QString())) {
        std::printf("a program runs on this folder already: its window was brought up\n");
        return 0;
    }
    const bool fresh = !QFileInfo::exists(ProgramFolder::file(QStringLiteral("data/vqposj.db")));

    QProcess server;
    QString url;
    const quint16 port = fresh ? 0 : portOfFolder();
    bool listening = startServer(server, port, &url);
    if (!listening && port != 0) {
        std::fprintf(stderr, "port %u of this folder's g_url.dat is taken: its pages are not served\n", unsigned(port));
        server.kill();
        server.waitForFinished();
        listening = startServer(server, 0, &url);
    }
    if (!listening) {
        std::fprintf(stderr, "the stand-in vendor server did not start\n");
        return 1;
    }
    std::printf("vendor server %s\n", url.toUtf8().constData());
    std::fflush(stdout);
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&server] {
        while (server.canReadLine())
            std::printf("server: %s", server.readLine().constData());
        std::fflush(stdout);
    });

    Form_wait::ensureAnimation();
    AreaTable::installDefault();
    if (fresh) {
        if (!Database::open()) {
            std::fprintf(stderr, "the demo database cannot be opened\n");
            return 1;
        }
        DemoFolder::prepare(url, QStringLiteral(VQPO_DEMO_CONTENT));
        Database::close();
    } else {
        // The settings, the templates and the orders stay as the user left them.
        std::printf("an existing folder: used as it is\n");
        std::fflush(stdout);
    }

    int result = 0;
    {
        Form_Main form(Form_Main::Options{});
        window = &form;
        // A close before the event loop runs (a quit request handed over while the start still
        // waits on its pages) ends the demo too: the application's quit does nothing until then.
        QObject::connect(&form, &Form_Main::closing, [&] { ending = true; });
        if (form.Form_Load() && !ending) {
            // What a seller does first: the browser button opens the shop's order page.
            form.capture()->Label_ie_Click(DemoFolder::ShopFavourite);
            if (!ending)
                result = app.exec();
        }
    }
    server.terminate();
    server.waitForFinished(3000);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // A start without a desktop says so and ends before it makes anything (Qt would end it with
    // an abort, leaving the folder made for it).
    if (const QString missing = DesktopDisplay::missing(); !missing.isEmpty()) {
        std::fprintf(stderr, "vqpo-demo needs a desktop display: %s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    // The web engine as the program starts it.
    WebEngineStart::apply();
    if (!catchEndSignals()) {
        std::fprintf(stderr, "the demo cannot watch for its end signals\n");
        return 1;
    }
    const SideFolders sideFolders;
    // A folder of its own unless one is given; removed once the application, and with it the
    // web engine that writes into the folder, has gone.
    std::unique_ptr<QTemporaryDir> own;
    if (qEnvironmentVariableIsEmpty("VQPO_HOME")) {
        own = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vqpo-demo-XXXXXX"));
        if (!own->isValid()) {
            std::fprintf(stderr, "no folder for the demo: %s\n", own->errorString().toUtf8().constData());
            return 1;
        }
        ProgramFolder::setRoot(own->path());
    }
    const int result = run(argc, argv);
    own.reset();
    sideFolders.removeEmpty();
    return result;
}
