#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "common/ProgramFolder.h"
#include "ui/Form_wait.h"

#include "ui/UiLanguage.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web views share one GL context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqpo"));
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    UiLanguage::install();
    ProgramFolder::ensureFolders();
    Form_wait::ensureAnimation();
    AreaTable::installDefault();

    Form_Main::Options options;
    options.arguments = app.arguments().mid(1);
    Form_Main form(options);
    if (!form.Form_Load())
        return 0;
    return app.exec();
}
