// Hands its argument to the desktop's browser as the program does (QDesktopServices::openUrl),
// and ends at once: the test runner's checks (test-display-checks.sh) see the call written down.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return QDesktopServices::openUrl(QUrl(app.arguments().value(1))) ? 0 : 2;
}
