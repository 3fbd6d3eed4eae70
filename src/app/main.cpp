#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/WebEngineStart.h"
#include "command/MainLock.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"

#include "ui/UiLanguage.h"

#include <QApplication>

int main(int argc, char *argv[])
{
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
    switch (lock.take()) {
    case MainLock::Taken::Yes:
        break;
    case MainLock::Taken::HeldElsewhere:
        switch (lock.handOver(options.arguments.join(u' '))) {
        case MainLock::HandOver::Accepted:
            return 0;
        case MainLock::HandOver::Busy:
            MsgBox(nullptr, MainLock::BusyText, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, MainLock::BusyTitle);
            return 0;
        case MainLock::HandOver::Taken:
            break;
        }
        break;
    case MainLock::Taken::Failed:
        // No lock file can be written, so none is held either: nobody else runs on this
        // folder. The start-up tells what is wrong with it.
        Err_Log(QStringLiteral("Form_Main"), 70, MainLock::defaultPath() + QStringLiteral(": ") + lock.error());
        break;
    }

    Form_wait::ensureAnimation();
    AreaTable::installDefault();
    Form_Main form(options);
    if (!form.Form_Load())
        return 0;
    return app.exec();
}
