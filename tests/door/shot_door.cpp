// Saves pictures of the launcher's window with a tip and of both installer editions (before
// the walk, and during a download) into OUTDIR, to be looked at.
#include "Automatic_Update/FrmUpdate.h"
#include "common/ProgramFolder.h"
#include "common/VbTimer.h"
#include "door/Form_door.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The output folder is the one required argument; without it the usage line goes to standard
    // error and the exit code is 2.
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: shot_door OUTDIR\n");
        return 2;
    }
    const QDir out(app.arguments()[1]);
    QTemporaryDir home;
    // The program folder and the runtime folder both point at a temporary folder that is deleted
    // when main returns, so no shot reads or writes the user's own folders.
    ProgramFolder::setRoot(home.path());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));

    Form_door::Options o;
    o.arguments = QStringList{QStringLiteral("http://shop.example/trade/o.htm")};
    Form_door door(o);
    door.Form_Load();
    door.Timer_ys->setInterval(0);
    // Tip index 6 is shown instead of one chosen by Form_Load, so the picture comes out the same
    // on every run.
    door.Label2->setText(Form_door::Door_Tips()[6]);
    door.show();
    QApplication::processEvents();
    door.grab().save(out.filePath(QStringLiteral("form_door.png")));

    // Each installer edition is saved twice under its setup file name: once after Form_Load, and
    // once with its labels set the way they look during a download.
    for (const Edition *e : {&Edition::vqru_install_zs_vqpo(), &Edition::Vqpo_setup_tbrn()}) {
        FrmUpdate::Options fo;
        // The download server is on the local host, so Form_Load reaches no outside address.
        fo.downloadServer = QStringLiteral("http://127.0.0.1:9");
        FrmUpdate form(*e, fo);
        form.Form_Load();
        QApplication::processEvents();
        const QString name = e->setupFileName;
        form.grab().save(out.filePath(QStringLiteral("frmupdate_%1.png").arg(name)));
        // As a download of the setup program shows.
        form.Command_refresh->setEnabled(false);
        form.Label3->setText(QStringLiteral("状态: 检查 COMDLG32.OCX ..."));
        form.Picture_http->show();
        form.Label_http_state->setText(name + QStringLiteral("正在下载..."));
        form.Label_http_state2->setText(QStringLiteral("68%"));
        // The bar is 68 % of the form width less the bar's left margin on each side, in twips. For
        // a form 6000 twips wide and a left of 120, (6000 - 240) * 68 / 100 gives about 3916
        // twips.
        Twips::setWidth(form.Picture1, (Twips::fromPx(form.width()) - 2 * Twips::left(form.Picture1)) * 68 / 100);
        QApplication::processEvents();
        form.grab().save(out.filePath(QStringLiteral("frmupdate_%1_download.png").arg(name)));
    }
    std::printf("saved in %s\n", qPrintable(out.absolutePath()));
    return 0;
}
