// Saves pictures of the printer dialog's two pages, the print-item panel and the offset
// adjustment on the waybill preview (checked by eye). Run it under the private CUPS scheduler
// so that the printer lists hold its queues.
#include "app/Form_Main.h"
#include "common/Recordset.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "orders/widgets/OrderRowPanel.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "support/ShotProgram.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/TemplateFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Pumps the event loop until about ms milliseconds have passed, handling events for at most 50 ms
// per call, so pending layouts, paints and timers run before a picture is taken.
void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Waits 300 ms, grabs the widget into dir/name.png, then prints the name as one line on standard
// output, so the output lists the pictures in the order they were taken.
void shoot(QWidget *w, const QString &dir, const QString &name)
{
    settle(300);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    std::printf("%s\n", qPrintable(name));
}

} // namespace

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_print_settings");
    // Exit status 2 tells the caller the shot program could not be set up; nothing is drawn.
    if (!shots.ok())
        return 2;
    const QString out = shots.out;
    // Every message box answers 1 at once, so no modal box can stop the run.
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
    // The template folder must exist before the copies below, since QFile::copy does not create
    // folders and does not overwrite a file already there.
    QDir().mkpath(TemplateFiles::folderPath());
    const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/101");
    // The item and picture files of sample board 101 go in under the courier name that the seeded
    // orders carry, so the waybill view has a template for them.
    for (const QString &e : {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension})
        QFile::copy(board + e + QStringLiteral(".txt"), TemplateFiles::filePath(QStringLiteral("木棉速递"), e));
    // Three orders, numbered 1 to 3 in their sign, NumSign, phone and address, all for 木棉速递; if
    // the database does not open, the list stays empty.
    if (Database::open()) {
        for (int i = 1; i <= 3; ++i)
            Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, delivery, "
                                             "buy_phone1, buy_address) values (?, ?, ?, ?, ?, ?, ?)"),
                              {QStringLiteral("淘宝:小店"), QStringLiteral("淘宝:%1").arg(i), i,
                               QStringLiteral("买家%1").arg(i), QStringLiteral("木棉速递"),
                               QStringLiteral("1380000000%1").arg(i), QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(i)});
        Database::close();
    }

    // A 1280 × 1024 screen given in twips, with browsers and online services off, so the window
    // lays out the same on any machine.
    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    o.browsers = false;
    o.services = false;
    Form_Main form(o);
    form.Form_Load();
    form.resize(1280, 900);
    form.show();

    form.openPrinterSettings();
    Form_PrintSet *d = form.printSet();
    d->Command1->click();
    // The two fields get 1 and -2, so the picture shows one positive and one negative value.
    d->Print_DJx_Text->setText(QStringLiteral("1"));
    d->Print_BJx_Text->setText(QStringLiteral("-2"));
    shoot(d, out, QStringLiteral("printset_waybill"));
    // Moves the dialog to its second page, which the next two pictures show.
    d->Command_fh_qh_Click();
    shoot(d, out, QStringLiteral("printset_note"));
    d->Option_zzlx[0]->click();
    // Option_zzlx[0] is chosen and its two fields set to 241 and 140 before the third picture.
    d->Text_fh_yk_kg[0]->setText(QStringLiteral("241"));
    d->Text_fh_yk_kg[1]->setText(QStringLiteral("140"));
    shoot(d, out, QStringLiteral("printset_note_perforated"));
    // The dialog is closed so it does not cover the window in the next pictures.
    d->close();

    form.openPrintItemPanel();
    shoot(&form, out, QStringLiteral("printitems"));
    // Hidden again so the panel does not cover the offset panel in the last picture.
    form.printItems()->hide();

    form.switchView(1);
    OffsetPanel *panel = form.offsetPanel();
    QWidget *row = form.orders()->display().row(0);
    panel->setProperty("Tag", QStringLiteral("0"));
    const TwipsRect r = Twips::geometry(panel);
    // Keeps the panel's left, width and height and moves its top to that of list row 0, beside
    // whose Tag "0" it stands.
    Twips::setGeometry(panel, r.left, Twips::top(row), r.width, r.height);
    panel->show();
    panel->raise();
    // Six clicks on button 1 and four on button 3, so the picture shows moved values rather than
    // the starting ones.
    for (int i = 0; i < 6; ++i)
        panel->Command_print_set[1]->click();
    for (int i = 0; i < 4; ++i)
        panel->Command_print_set[3]->click();
    shoot(&form, out, QStringLiteral("offset_adjustment"));
    // Returns 0 whether or not the pictures were saved; the pictures are checked by eye.
    return 0;
}
