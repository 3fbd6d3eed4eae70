// Pictures of the in-place editing screens: a row in edit mode, the contents-name picker, the
// courier picker and the manual entry window, over a few orders.
#include "app/Form_Main.h"
#include "support/ShotProgram.h"
#include "app/MainMenu.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "orders/widgets/ContentsNamePicker.h"
#include "orders/ContentsNames.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/SellerSetup.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVariantMap>
#include <cstdio>

namespace {

// Keys become the column list, with one "?" per column, and values() binds in the same order
// because QVariantMap's keys() and values() both walk the map in sorted key order; {b:2, a:1}
// gives "INSERT INTO t(a,b) VALUES (?,?)" bound to [1, 2].
void insert(const QString &table, const QVariantMap &columns)
{
    const QStringList marks(columns.size(), QStringLiteral("?"));
    Database::execute(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                          .arg(table, columns.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                      columns.values());
}

// Writes the sample rows and closes the database before the main window is built, so Form_Load
// finds them.
void fill()
{
    Database::open();
    for (const char *c : {"木棉速递", "青禾快运"})
        insert(QStringLiteral("Delivery_list"), {{QStringLiteral("Delivery_Name"), QString::fromUtf8(c)}});
    // my_idh here matches the my_id on every order below, tying the four orders to this one
    // seller.
    insert(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), QStringLiteral("淘宝:小店")},
                                       {QStringLiteral("my_Co"), QStringLiteral("小店")}});
    // Four orders with NumSign 100860 to 100863; only order 1 is left with an empty delivery, so
    // the list has one order without a courier.
    for (int i = 0; i < 4; ++i) {
        insert(QStringLiteral("order_data"),
               {{QStringLiteral("my_id"), QStringLiteral("淘宝:小店")},
                {QStringLiteral("order_sign"), QStringLiteral("淘宝:10086%1").arg(i)},
                {QStringLiteral("NumSign"), 100860 + i},
                {QStringLiteral("buy_id"), QStringLiteral("buyer%1").arg(i)},
                {QStringLiteral("buy_name"), QStringLiteral("张三%1").arg(i)},
                {QStringLiteral("buy_phone1"), QStringLiteral("13800138000")},
                {QStringLiteral("buy_phone2"), QStringLiteral("021-55556666")},
                {QStringLiteral("buy_zipcode"), QStringLiteral("200120")},
                {QStringLiteral("buy_address_sheng"), QStringLiteral("上海")},
                {QStringLiteral("buy_address_shi"), QStringLiteral("上海市")},
                {QStringLiteral("buy_address_xian"), QStringLiteral("浦东新区")},
                {QStringLiteral("buy_address"), QStringLiteral("世纪大道%1号").arg(100 + i)},
                {QStringLiteral("buy_end"), QStringLiteral("浦东新区")},
                {QStringLiteral("buy_goods"), QStringLiteral("红色毛衣 1 128.00 0 10\r\n裤子 2 15.50 0 0")},
                {QStringLiteral("buy_njpm"), QStringLiteral("毛衣")},
                {QStringLiteral("buy_ly"), QStringLiteral("请尽快发货")},
                {QStringLiteral("delivery"), i == 1 ? QString() : QStringLiteral("木棉速递")}});
    }
    // The contents-name line is stored under the same seller key as the orders.
    ContentsNameFile::writeLine(QStringLiteral("淘宝:小店"), QStringLiteral("0[NJF]毛衣 裤子 围巾 手套 帽子"));
    Database::close();
}

// Shuts the courier picker through SellerSetup's close handler with index 0, before the manual
// entry window opens.
void f_sellers_close(Form_Main &form)
{
    form.sellers()->Kdgs_close_Command_Click(0);
}

} // namespace

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_edit");
    if (!shots.ok())
        return 2;
    fill();
    // Every message box is answered with 1 at once, so no modal prompt stops the run.
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    // No browser panes are built, since no picture here needs a web page.
    o.browsers = false;
    o.services = false; // no first-use guide over the pictures
    Form_Main form(o);
    form.Form_Load();
    form.show();
    // Lets the first layout finish so that list.png shows the laid-out window.
    QApplication::processEvents();
    const QDir out(shots.out);
    // Each picture flushes pending events first, then grabs the whole form, not just the changed
    // widget, and prints the file name on stdout.
    auto shot = [&](const char *name) {
        QApplication::processEvents();
        form.grab().save(out.filePath(QString::fromLatin1(name)));
        std::printf("%s\n", name);
    };
    shot("list.png");
    OrderEditor *e = form.orders()->editor();
    e->Picture_menu_E_Click(1);
    shot("editing.png");
    e->Label_buy_njpm_Click(2);
    shot("contents_picker.png");
    e->contentsPicker()->Label_njpm_edit_Click();
    shot("contents_editor.png");
    // The help is toggled twice: the second click closes it, and the picker is then hidden so
    // neither covers the courier picker.
    e->contentsPicker()->Label_nj_help_Click();
    shot("contents_help.png");
    e->contentsPicker()->Label_nj_help_Click();
    e->contentsPicker()->hide();
    e->Picture_menu_W_Click(2);
    shot("courier_picker.png");
    f_sellers_close(form);
    form.mainMenu()->Picture_menu_Click(0);
    // The form is fetched only after Picture_menu_Click(0) on the line above.
    Form_sglr *entry = form.manualEntry()->form();
    entry->Text_buy_name_NEW->setText(QStringLiteral("王五"));
    entry->Text_buy_address_NEW->setText(QStringLiteral("浙江省 杭州市 西湖区 文三路 100号"));
    entry->setGoodsText(QStringLiteral("红色毛衣 1件\r\n裤子 2条"));
    QApplication::processEvents();
    // Grabs the entry window itself rather than the main form.
    entry->grab().save(out.filePath(QStringLiteral("manual_entry.png")));
    std::printf("manual_entry.png\n");
    return 0;
}
