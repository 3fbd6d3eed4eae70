// Vqpo_do: the launcher through which every outside start of the system passes.
#include "door/Form_door.h"

#include "ui/UiLanguage.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqpo"));
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    UiLanguage::install();

    Form_door::Options options;
    options.arguments = app.arguments().mid(1);
    Form_door door(options);
    // The end of the run takes any wait or message still open with it.
    QObject::connect(&door, &Form_door::ended, &app, [] { QCoreApplication::exit(0); });
    door.Form_Load();
    if (door.hasEnded())
        return 0;
    door.show();
    return app.exec();
}
