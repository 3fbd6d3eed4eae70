// Pictures of the settings and help drop-downs, the courier picker with the template buttons,
// the decoding-file builder, and (when a server address is given) the service panel with the
// template download page.
#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainMenu.h"
#include "app/SettingsMenu.h"
#include "capture/AreaTable.h"
#include "capture/WebEngineStart.h"
#include "capture/widgets/Form_zd_code.h"
#include "common/Delay.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/SellerSetup.h"
#include "ui/Twips.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "waybill/widgets/TemplateList.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    // As the program starts its web engine.
    WebEngineStart::apply();
    // Created after WebEngineStart::apply, as in the program.
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // args[0] is OUTDIR; an optional second argument is the server URL.
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: shot_menus OUTDIR [SERVER-URL]\n");
        return 2;
    }
    QTemporaryDir home;
    // The root is always a fresh temporary folder, whatever VQPO_HOME holds.
    ProgramFolder::setRoot(home.path());
    ProgramFolder::ensureFolders();
    Form_wait::ensureAnimation();
    AreaTable::installDefault();
    // The web pictures are taken only when a server URL is given; the URL is written to g_url.dat
    // first, and browser panes are built only in that case.
    const bool web = args.size() > 1;
    if (web)
        TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("g_url.dat")), args[1]);
    Database::open();
    // Two couriers, two sellers whose my_idh and my_Co are equal, and one order for the first
    // seller with a courier set.
    for (const char *c : {"木棉速递", "青禾快运"})
        Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values (?)"),
                          {QString::fromUtf8(c)});
    for (const char *k : {"淘宝:小店", "拍拍:大店"})
        Database::execute(QStringLiteral("insert into my_data (my_idh, my_Co) values (?, ?)"),
                          {QString::fromUtf8(k), QString::fromUtf8(k)});
    Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, buy_name, delivery) values "
                                     "('淘宝:小店', '淘宝:1', '张三', '木棉速递')"));
    Database::close();
    // Every message box is answered with 1.
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });

    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    o.browsers = web;
    o.services = false; // no first-use guide over the pictures
    Form_Main form(o);
    form.Form_Load();
    form.show();
    QApplication::processEvents();
    const QDir out(args[0]);
    // Takes any widget, so the builder window can be saved on its own as well as the form.
    auto save = [&](QWidget *w, const char *name) {
        QApplication::processEvents();
        w->grab().save(out.filePath(QString::fromLatin1(name)));
        std::printf("%s\n", name);
    };

    form.mainMenu()->Picture_menu_Click(6);
    form.settingsMenu()->Label_set_MouseMove(1);
    save(&form, "settings_menu.png");
    // Moving the pointer to item 7 and then onto Picture_set1 comes before the help drop-down is
    // opened with item 7.
    form.settingsMenu()->Label_set_MouseMove(7);
    form.settingsMenu()->Picture_set1_MouseMove();
    form.mainMenu()->Picture_menu_Click(7);
    form.helpMenu()->Label_help_down_MouseMove(2);
    save(&form, "help_menu.png");
    form.helpMenu()->Label_help_down_close_Click();

    // Opens the courier picker for row 0; it is closed again before the web pictures.
    form.orders()->editor()->Picture_menu_W_Click(0);
    save(&form, "courier_picker.png");
    form.sellers()->Kdgs_close_Command_Click(0);

    if (web) {
        form.templates()->Command_act_mb_Click(1);
        // Fixed Delay pauses give each page time to load, since nothing here waits on a load
        // signal.
        Delay(3);
        save(&form, "download_page.png");
        form.helpMenu()->Label_help_down_Click(2);
        Delay(2);
        save(&form, "help_page.png");
        form.g_cmd = QStringLiteral("http))shop-example-com)orders-html");
        form.settingsMenu()->Label_set_Click(8);
        Delay(2);
        save(&form, "upload_page.png");
    }

    // The builder is opened with a sample page text; Text_msg 1, 3, 11 and 12 receive values
    // copied from lines of that text, so the picture shows filled fields.
    Form_zd_code builder(form, {});
    builder.open(QStringLiteral("http))shop)orders"),
                 QStringLiteral("订单号：20231201001\r\n买家：buyer_wang\r\n收货人：王小明\r\n电话：13800138000\r\n"
                                "地址：浙江省 杭州市 西湖区 文三路100号\r\n商品：蓝色杯子 x2\r\n留言：请尽快发货\r\n"));
    builder.Text_msg[1]->setPlainText(QStringLiteral("20231201001"));
    builder.Text_msg[3]->setPlainText(QStringLiteral("王小明"));
    builder.Text_msg[11]->setPlainText(QStringLiteral("浙江省 杭州市 西湖区 文三路100号"));
    builder.Text_msg[12]->setPlainText(QStringLiteral("蓝色杯子 x2"));
    save(&builder, "decoding_builder.png");
    return 0;
}
