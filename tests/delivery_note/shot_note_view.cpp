// Saves pictures of the delivery-note view and the format editor into OUTDIR (the look is
// checked by eye): the view of a page of notes, one whole sheet, a later sub-page on A5 paper,
// and the editor.
#include "app/Form_Main.h"
#include "support/ShotProgram.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "delivery_note/widgets/NotePages.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The phone fields pad n to four digits, so n = 3 gives 13800130003 and 021-55550003, with the
// address 世纪大道21号金融中心3楼. The kd_sign, fh_sign and dj_type fields are always 0.
void addOrder(int n, const QString &goods, const QString &message, const QString &remark)
{
    Database::execute(
        QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, buy_id, buy_phone1, buy_phone2, "
                       "buy_zipcode, buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, delivery, "
                       "wuliu_code, buy_goods, buy_ly, seller_mem, kd_sign, fh_sign, dj_type) "
                       "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0)"),
        {QStringLiteral("淘宝:小店"), QStringLiteral("淘宝:2026030500%1").arg(n), n, QStringLiteral("张小%1").arg(n),
         QStringLiteral("buyer_%1").arg(n), QStringLiteral("1380013%1").arg(n, 4, 10, QLatin1Char('0')),
         QStringLiteral("021-5555%1").arg(n, 4, 10, QLatin1Char('0')), QStringLiteral("200120"), QStringLiteral("上海"),
         QStringLiteral("上海市"), QStringLiteral("浦东新区"),
         QStringLiteral("世纪大道%1号金融中心%2楼").arg(n * 7).arg(n), QStringLiteral("木棉速递(标准)"),
         QStringLiteral("MM%1").arg(880000 + n), goods, message, remark});
}

} // namespace

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_note_view");
    // When ShotProgram refuses the arguments or the output folder, the program ends with code 2
    // and saves no pictures.
    if (!shots.ok())
        return 2;
    const QDir out(shots.out);
    // Message boxes only print their prompt and answer 1, so no dialog waits for a click or covers
    // a picture.
    setMsgBoxHandler([](const QString &prompt, int, const QString &) {
        std::printf("message: %s\n", qPrintable(prompt));
        return 1;
    });
    // The database is seeded and closed before the main window opens it. If opening fails, the
    // pictures show no orders.
    if (Database::open()) {
        Database::execute(QStringLiteral("insert into my_data (my_idh, my_Co, FaHuoSet) values (?, ?, '')"),
                          {QStringLiteral("淘宝:小店"), QStringLiteral("小店")});
        QStringList many;
        // Forty goods lines give the first order a note that runs over several sub-pages on A5.
        for (int k = 1; k <= 40; ++k)
            many << QStringLiteral("纯棉短袖T恤第%1款 1 %2 0").arg(k).arg(19.9 + k);
        addOrder(1, many.join(QStringLiteral("\r\n")), QString(), QString());
        addOrder(2, QStringLiteral("加厚保温杯500ml不锈钢真空内胆带滤网茶水分离礼盒装 2 59.9 5 x 10\r\n毛巾 3 12.5 0"),
                 QStringLiteral("请尽快发货，谢谢！"), QStringLiteral("老客户，送小礼品"));
        addOrder(3, QStringLiteral("T恤 2 19.9 0\r\n杯子 1 20 0.1 x 10"), QString(), QString());
        Database::close();
    }
    Form_Main::Options o;
    // The window is given a 1280 × 1024 pixel screen, in twips.
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    o.browsers = false;
    o.services = false; // no first-use guide over the pictures
    Form_Main form(o);
    form.Form_Load();
    form.show();
    form.switchView(2);
    // Events are handled so the notes are laid out and painted before the grab.
    QApplication::processEvents();
    form.grab().save(out.filePath(QStringLiteral("note_view.png")));
    NotePages *pages = form.notePages();
    for (int i = 0; i < 3; ++i)
        pages->Picture_fahuo[i]->grab().save(out.filePath(QStringLiteral("note_sheet_%1.png").arg(i)));

    // A5: the long note's second sub-page.
    form.FHPAPER(QStringLiteral("A5|148|210|8390|11905|0|0|1"));
    QApplication::processEvents();
    // Orders are listed newest first by NumSign, so order 1, with its forty lines, sits in the
    // third sheet.
    NotePage *longNote = pages->Picture_fahuo[2];
    SubPageButton *button = longNote->Picture_fahuo_dan_page;
    // The pointer is moved near the button's right edge so the button shows its next-page side, as
    // a user's hover would.
    const QPoint right(button->width() - 5, button->height() / 2);
    QMouseEvent move(QEvent::MouseMove, right, button->mapToGlobal(right), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    // The sub-page is turned for slot 2 directly rather than through a mouse click.
    form.notes()->Picture_fahuo_dan_page_Click(2);
    QApplication::processEvents();
    longNote->grab().save(out.filePath(QStringLiteral("note_a5_sub2.png")));
    form.grab().save(out.filePath(QStringLiteral("note_view_a5.png")));

    form.notes()->openFormatEditor(QStringLiteral("淘宝:小店"));
    // The editor is taken from the notes after opening, because the window may be reused between
    // senders.
    Form_fh_set *editor = form.notes()->formatEditor();
    // The title item is chosen so the editor's font and print controls show its settings in the
    // picture.
    editor->chooseItem(QStringLiteral("标题"));
    QApplication::processEvents();
    editor->grab().save(out.filePath(QStringLiteral("format_editor.png")));
    std::printf("saved into %s\n", qPrintable(out.absolutePath()));
    return 0;
}
