// Saves a picture of the started main window for each screen size given as WxH.
#include "Form_Main.h"
#include "Form_wait.h"
#include "Geometry.h"
#include "MsgBox.h"
#include "ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: shot_form_main OUTDIR WxH [WxH ...]\n");
        return 2;
    }
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("VQPO_HOME"))
        ProgramFolder::setRoot(home.path());
    ProgramFolder::ensureFolders();
    Form_wait::ensureAnimation();
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
    for (const QString &size : args.mid(1)) {
        const QStringList wh = size.split(u'x');
        Form_Main::Options o;
        o.screenWidthTwips = Twips::fromPx(wh.value(0).toInt());
        o.screenHeightTwips = Twips::fromPx(wh.value(1).toInt());
        Form_Main form(o);
        form.Form_Load();
        QApplication::processEvents();
        const QString out = QDir(args[0]).filePath(QStringLiteral("form_main_%1.png").arg(size));
        form.grab().save(out);
        std::printf("%s %dx%d\n", qPrintable(out), form.width(), form.height());
        if (size == args.last() && qEnvironmentVariableIsSet("SHOT_MAXIMISED")) {
            form.resize(wh.value(0).toInt(), wh.value(1).toInt());
            QApplication::processEvents();
            form.grab().save(QDir(args[0]).filePath(QStringLiteral("form_main_%1_full.png").arg(size)));
        }
    }
    return 0;
}
