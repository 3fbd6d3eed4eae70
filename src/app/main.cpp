#include "app/DesktopDisplay.h"
#include "app/FolderStart.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/WebEngineStart.h"
#include "command/MainLock.h"
#include "common/ProgramFolder.h"
#include "ui/widgets/Form_wait.h"

#include "ui/UiLanguage.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A start without a desktop says so and ends, as Qt would end it with an abort.
    if (const QString missing = DesktopDisplay::missing(); !missing.isEmpty()) {
        std::fprintf(stderr, "vqpo needs a desktop display: %s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    // The web engine draws in software and, without a sandbox, starts no zygote.
    WebEngineStart::apply();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqpo"));
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    UiLanguage::install();
    ProgramFolder::ensureFolders();

    Form_Main::Options options;
    options.arguments = app.arguments().mid(1);

    // One main program per program folder: a second start hands its command to the first and
    // ends before it reads or writes anything of the folder.
    MainLock lock;
    if (!FolderStart::take(lock, options.arguments.join(u' ')))
        return 0;

    Form_wait::ensureAnimation();
    AreaTable::installDefault();
    Form_Main form(options);
    // A close during the start (a quit request handed over while the start waits) ends the
    // program: the application's quit does nothing before its event loop runs.
    bool closed = false;
    QObject::connect(&form, &Form_Main::closing, [&closed] { closed = true; });
    if (!form.Form_Load() || closed)
        return 0;
    return app.exec();
}
