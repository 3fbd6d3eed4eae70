// Saves pictures of the print-progress panel on the main window (checked by eye): a waybill run
// waiting on a stopped printer (the waiting line), a delivery-note run with long order marks,
// and the end of a run, at 1280 x 1024 and 1920 x 1080. Run it under the tests' CUPS scheduler.
//
//   shot_print_run OUTDIR
#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "QuietWindow.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "printing/OffsetsFile.h"
#include "printing/widgets/PrintProgress.h"
#include "printing/widgets/PrintRun.h"
#include "printing/TestQueues.h"
#include "support/ShotProgram.h"
#include "import/widgets/ExcelImport.h"
#include "ui/Twips.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/StripButton.h"
#include "waybill/TemplateFiles.h"

#include <QLabel>
#include <QTest>

namespace {

// The window, and its top right corner around the progress panel at full size.
void shoot(Form_Main *w, const QString &dir, const QString &name)
{
    shotSettle(300);
    const QPixmap shot = w->grab();
    shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    const QRect panel = w->printProgress()->geometry();
    const QRect corner(panel.left() - 300, 0, w->width() - panel.left() + 300, panel.bottom() + 200);
    shot.copy(corner).save(QDir(dir).filePath(name + QStringLiteral("_corner.png")));
    std::printf("%s\n", qPrintable(name));
}

void writeSetting(const QString &name, const QString &line)
{
    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/") + name), line);
}

void click(QWidget *button)
{
    QWidget *top = button->window();
    const QPoint at = button->mapTo(top, button->rect().center());
    QWidget *under = top->childAt(at);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, at));
}

} // namespace

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_print_run");
    if (!shots.ok())
        return 2;
    if (!TestQueues::available()) {
        std::fprintf(stderr, "shot_print_run: run it under the tests' CUPS scheduler\n");
        return 2;
    }
    TestQueues::isolateUserSettings();
    setMsgBoxHandler([](const QString &prompt, int, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(prompt));
        return 1;
    });
    QDir().mkpath(TemplateFiles::folderPath());
    const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/101");
    for (const QString &e : {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension})
        QFile::copy(board + e + QStringLiteral(".txt"), TemplateFiles::filePath(QStringLiteral("木棉速递"), e));
    // The waybill printer is read when the window starts: a queue named as a printer's driver
    // names it, one long word.
    const QString longQueue = QStringLiteral("VqpoLaserJetProMFPM227fdwUSBOffice2FSecondFloor-") + TestQueues::programTag();
    TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), longQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                                                QStringLiteral("file:/dev/null")});
    writeSetting(QStringLiteral("Print_kd_default.dat"), longQueue);
    OffsetsFile::write(longQueue, QStringLiteral("0"), QStringLiteral("0"));
    writeSetting(QStringLiteral("Print_fh_default.dat"), TestQueues::Pdf2);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|1"));

    for (const QSize size : {QSize(1280, 1024), QSize(1920, 1080)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        if (Database::open()) {
            Database::execute(QStringLiteral("delete from order_data"));
            for (int i = 1; i <= 3; ++i)
                Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, "
                                                 "delivery, buy_address) values (?, ?, ?, ?, ?, ?)"),
                                  {QStringLiteral("淘宝:小店"), QStringLiteral("淘宝:20260301000212345%1").arg(i), i,
                                   QStringLiteral("买家%1").arg(i), QStringLiteral("木棉速递"),
                                   QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(i)});
            Database::close();
        }
        auto f = startQuietWindow(size.width(), size.height());
        f->SoftSet_flags[5] = QStringLiteral("1");
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            return 1;
        PrintRun *run = f->printRun();

        // A waybill run on a printer stopped with a long message of its own: the waiting line.
        TestQueues::run(QStringLiteral("cupsdisable"),
                        {QStringLiteral("-r"),
                         QStringLiteral("纸张用完了，请在纸盒里放好A4纸，再按打印机面板上的继续键_Paper_out_on_tray_2"),
                         longQueue});
        bool stopped = false;
        QObject::connect(run, &PrintRun::runEnded, [&] { stopped = true; });
        click(f->mainMenu()->Picture_menu[2]);
        shotWaitFor([&] { return !f->printProgress()->Label_print_wait->isHidden(); });
        shoot(f.get(), shots.out, QStringLiteral("print_waiting_") + tag);
        // The waybill cancelled ends the run (its message goes to the output).
        TestQueues::clear(longQueue);
        shotWaitFor([&] { return stopped; });
        TestQueues::start(longQueue);

        // A delivery-note run with long order marks, caught at its second note, then its end.
        bool caught = false;
        QObject::connect(run, &PrintRun::documentSent, [&](int position) {
            if (position == 2 && !caught) {
                caught = true;
                shoot(f.get(), shots.out, QStringLiteral("print_note_progress_") + tag);
            }
        });
        bool ended = false;
        QObject::connect(run, &PrintRun::runEnded, [&] { ended = true; });
        click(f->mainMenu()->Picture_menu[8]);
        shotWaitFor([&] { return ended; }, 60000);
        shoot(f.get(), shots.out, QStringLiteral("print_finished_") + tag);
        f.reset();
        Database::close();
    }
    TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), longQueue});
    return 0;
}
