/*
 * Runs an edition's installer: the Qt application is named like the main program, the UI language
 * is installed, and FrmUpdate gets the command-line arguments without the program's path.
 */
#include "Automatic_Update/InstallerMain.h"

#include "Automatic_Update/FrmUpdate.h"

#include "ui/UiLanguage.h"

#include <QApplication>

int installerMain(const Edition &edition, int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The same program folder as the main program's.
    QApplication::setApplicationName(QStringLiteral("vqpo"));
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    UiLanguage::install();
    FrmUpdate::Options options;
    options.arguments = app.arguments().mid(1);
    FrmUpdate form(edition, options);
    QObject::connect(&form, &FrmUpdate::ended, &app, [] { QCoreApplication::exit(0); });
    form.Form_Load();
    // A form that already ended during Form_Load emitted ended before any event loop ran, so the
    // function returns here instead of entering exec.
    if (form.hasEnded())
        return 0;
    return app.exec();
}
