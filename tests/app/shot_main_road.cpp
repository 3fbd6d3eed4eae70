// Saves pictures of the main road of the demo (checked by eye), at one screen size given as
// WxH: the list after 提取 with a notice in the notice line, the service pane down, the waybill
// view of the two sample couriers and of 青禾快运 alone, and the delivery-note view. Runs against
// the stand-in vendor server with the demo content.
#include "BrowserToolbar.h"
#include "DemoFolder.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/widgets/Capture.h"
#include "capture/widgets/Picture_my_id_select.h"
#include "common/Recordset.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/ContactPane.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/ShotProgram.h"
#include "ui/widgets/MsgBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QProcess>
#include <QTimer>

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_main_road");
    if (!shots.ok())
        return 2;
    const QString out = shots.out;
    // The argument after OUTDIR is the size, 1280x1024 by default; tag rejoins the parts, so file
    // names end in the same WxH text.
    const QStringList size = QApplication::arguments().value(2, QStringLiteral("1280x1024")).split(u'x');
    const QString tag = size.join(u'x');

    QProcess server;
    server.start(QStringLiteral(VQPO_VENDOR_SERVER), {QStringLiteral("--content"), QStringLiteral(VQPO_DEMO_CONTENT)});
    // The server's first output line must be "port N", read within 10 s; N is appended to the
    // loopback address.
    if (!server.waitForStarted() || !server.waitForReadyRead(10000))
        return 1;
    const QByteArray first = server.readLine().trimmed();
    if (!first.startsWith("port "))
        return 1;
    const QString url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(first.mid(5));

    AreaTable::installDefault();
    // The demo folder is prepared with the database open, then closed before the window is built.
    if (!Database::open())
        return 1;
    DemoFolder::prepare(url, QStringLiteral(VQPO_DEMO_CONTENT));
    Database::close();
    setMsgBoxHandler([](const QString &, int, const QString &) { return MsgBoxAnswer::OK; });

    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(size.value(0).toInt());
    o.screenHeightTwips = Twips::fromPx(size.value(1).toInt());
    // Services stay off, so no first-use guide covers the pictures.
    o.services = false;
    Form_Main form(o);
    form.Form_Load();
    form.show();

    form.capture()->Label_ie_Click(DemoFolder::ShopFavourite);
    BrowserTabs &tabs = form.capture()->tabs();
    // Tab 1 has to show the shop page before the toolbar is pressed.
    shotWaitFor([&] { return tabs.record(1).endsWith(QStringLiteral("shop/orders.html")); });
    shotSettle(1000);
    // Polls every 50 ms; the first time the seller panel is visible, the timer stops itself, types
    // the seller ID and confirms. It runs while the toolbar press waits, so the extraction does
    // not stall on the panel.
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        Picture_my_id_select *panel = form.capture()->sellerPanel();
        if (!panel->isVisible())
            return;
        answer.stop();
        panel->Combo_fjr->setEditText(QStringLiteral("qingmu_demo"));
        panel->Command_my_id_select_Click();
    });
    answer.start();
    pressBrowserToolbar(form, 12000);
    // The extraction counts as done when order_data holds 5 rows and the capture is no longer
    // busy.
    shotWaitFor([&] {
        return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt() == 5 &&
               !form.capture()->isBusy();
    });
    // The sender editor that opens for a new seller is closed unchanged.
    form.sellers()->myinfo()->hide();
    form.showMainWindow();
    form.services()->panes().Label_tongzhi->showNotice(QStringLiteral("欢迎使用演示代理版Velto打单，新用户首月免费，详情请点击这里"));
    shotSettle(800);
    shotFromScreen(&form, out, QStringLiteral("captured_list_") + tag);

    // The contact pane is clicked twice, open for the picture and closed afterwards, with a longer
    // settle while it fills.
    form.services()->contactPane().Picture_kf_Click();
    shotSettle(2500);
    shotFromScreen(&form, out, QStringLiteral("service_pane_") + tag);
    form.services()->contactPane().Picture_kf_Click();

    form.switchView(1);
    shotSettle(800);
    shotFromScreen(&form, out, QStringLiteral("waybills_") + tag);

    // Every order is switched to 青禾快运, and refreshList redraws the waybill view from the changed
    // rows.
    Database::execute(QStringLiteral("UPDATE order_data SET delivery = '青禾快运'"));
    form.refreshList();
    shotSettle(800);
    shotFromScreen(&form, out, QStringLiteral("waybills_qinghe_") + tag);

    form.switchView(2);
    shotSettle(800);
    shotFromScreen(&form, out, QStringLiteral("notes_") + tag);

    // Stops the server and waits up to 3 s for it to exit.
    server.terminate();
    server.waitForFinished(3000);
    return 0;
}
