#include "ProgramFolder.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqpo"));
    QApplication::setOrganizationName(QStringLiteral("Velto"));
    ProgramFolder::ensureFolders();

    // The main window comes with its own module; until then an empty frameless frame.
    QWidget frame(nullptr, Qt::FramelessWindowHint);
    frame.setObjectName(QStringLiteral("Form_Main"));
    frame.setWindowTitle(QStringLiteral("Velto打单"));
    frame.resize(1000, 680);
    frame.show();
    return app.exec();
}
