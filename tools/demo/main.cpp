// vqpo-demo: the program on a demonstration folder. It starts the stand-in vendor server on
// 127.0.0.1 (its requests are printed), prepares a fresh program folder that points at it
// (or $VQPO_HOME when set), starts the main window and opens the demo shop's order page in the
// built-in browser, where 提取 captures its orders. The program itself is the same.
#include "DemoFolder.h"

#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/WebEngineStart.h"
#include "capture/widgets/Capture.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "ui/UiLanguage.h"
#include "ui/widgets/Form_wait.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include <csignal>
#include <sys/prctl.h>

int main(int argc, char *argv[])
{
    // The web engine as the program starts it.
    WebEngineStart::apply();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqpo"));
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    UiLanguage::install();

    QTemporaryDir fresh;
    if (qEnvironmentVariableIsEmpty("VQPO_HOME"))
        ProgramFolder::setRoot(fresh.path());
    std::printf("program folder %s\n", QDir::toNativeSeparators(ProgramFolder::root()).toUtf8().constData());

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with the demo, however the demo ends.
    server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server.start(QStringLiteral(VQPO_VENDOR_SERVER),
                 {QStringLiteral("--content"), QStringLiteral(VQPO_DEMO_CONTENT), QStringLiteral("--log")});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the stand-in vendor server did not start\n");
        return 1;
    }
    const QByteArray first = server.readLine().trimmed();
    if (!first.startsWith("port ")) {
        std::fprintf(stderr, "the stand-in vendor server did not listen\n");
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(first.mid(5));
    std::printf("vendor server %s\n", url.toUtf8().constData());
    std::fflush(stdout);
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&server] {
        while (server.canReadLine())
            std::printf("server: %s", server.readLine().constData());
        std::fflush(stdout);
    });

    ProgramFolder::ensureFolders();
    Form_wait::ensureAnimation();
    AreaTable::installDefault();
    if (!Database::open()) {
        std::fprintf(stderr, "the demo database cannot be opened\n");
        return 1;
    }
    DemoFolder::prepare(url, QStringLiteral(VQPO_DEMO_CONTENT));
    Database::close();

    Form_Main form(Form_Main::Options{});
    if (!form.Form_Load())
        return 0;
    // What a seller does first: the browser button opens the shop's order page.
    form.capture()->Label_ie_Click(DemoFolder::ShopFavourite);
    const int result = app.exec();
    server.terminate();
    server.waitForFinished(3000);
    return result;
}
