// Saves a picture of the started main window for each screen size given as WxH.
#include "app/Form_Main.h"
#include "capture/WebEngineStart.h"
#include "common/ProgramFolder.h"
#include "orders/widgets/OrderList.h"
#include "ui/Twips.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    // As the program starts its web engine.
    WebEngineStart::apply();
    // WebEngineStart::apply runs before the QApplication exists, in the same order as the program.
    QApplication app(argc, argv);
    // args[0] is OUTDIR and every later argument is one size; fewer than two arguments prints the
    // usage and exits with 2.
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: shot_form_main OUTDIR WxH [WxH ...]\n");
        return 2;
    }
    // The temporary folder is the root only when VQPO_HOME is empty; it is removed when main
    // returns.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("VQPO_HOME"))
        ProgramFolder::setRoot(home.path());
    ProgramFolder::ensureFolders();
    Form_wait::ensureAnimation();
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
    // A fresh Form_Main is built for each size and destroyed at the end of its pass.
    for (const QString &size : args.mid(1)) {
        // "1280x1024" splits into "1280" and "1024"; a size with no "x" has no second part, so
        // value(1) is empty and the height becomes 0.
        const QStringList wh = size.split(u'x');
        Form_Main::Options o;
        o.screenWidthTwips = Twips::fromPx(wh.value(0).toInt());
        o.screenHeightTwips = Twips::fromPx(wh.value(1).toInt());
        Form_Main form(o);
        form.Form_Load();
        QApplication::processEvents();
        const QString out = QDir(args[0]).filePath(QStringLiteral("form_main_%1.png").arg(size));
        form.grab().save(out);
        // Prints the form's actual size, which can differ from the requested one.
        std::printf("%s %dx%d\n", qPrintable(out), form.width(), form.height());
        if (qEnvironmentVariableIsSet("SHOT_DEBUG")) {
            // With SHOT_DEBUG, a 400 x 60 strip from y 60 is scaled three times into crop.png,
            // which each size overwrites; the widget under 300,72, the list's scroll range and its
            // visible direct children are printed too.
            form.grab(QRect(0, 60, 400, 60)).scaled(1200, 180).save(QDir(args[0]).filePath(QStringLiteral("crop.png")));
            if (QWidget *w = form.childAt(300, 72))
                std::printf("at 300,72: %s\n", qPrintable(w->objectName()));
            const ListDisplay::Frame &list = form.orders()->display().frame();
            std::printf("VScroll %d..%d value %d\n", list.VScroll->minimum(), list.VScroll->maximum(),
                        list.VScroll->value());
            for (QWidget *w : list.Picture_main->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    std::printf("  %s %d,%d %dx%d\n", qPrintable(w->objectName()), w->x(), w->y(), w->width(),
                                w->height());
        }
        // Only the last size, and only with SHOT_MAXIMISED, is also resized to the full WxH and
        // saved as a "_full" picture.
        if (size == args.last() && qEnvironmentVariableIsSet("SHOT_MAXIMISED")) {
            form.resize(wh.value(0).toInt(), wh.value(1).toInt());
            QApplication::processEvents();
            form.grab().save(QDir(args[0]).filePath(QStringLiteral("form_main_%1_full.png").arg(size)));
        }
    }
    return 0;
}
