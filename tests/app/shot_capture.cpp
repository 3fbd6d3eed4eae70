// Saves pictures of the capture in the started main window (checked by eye): the demo shop's
// order page in the browser, the favourites panel, the seller-ID confirmation during 提取, the
// list of the captured orders with the counts, the upload form of a page without a decoding
// file, the favourites editor, a pop-up in the second tab, and the seller-ID popup. Runs
// against the stand-in vendor server with the demo content.
#include "ui/widgets/WebView.h"
#include "BrowserToolbar.h"
#include "DemoFolder.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/widgets/Capture.h"
#include "capture/widgets/Favourites.h"
#include "capture/widgets/Form_IE_Favorite.h"
#include "capture/widgets/Picture_my_id_select.h"
#include "common/Recordset.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/ShotProgram.h"
#include "ui/widgets/MsgBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

int stored()
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt();
}

} // namespace

int main(int argc, char *argv[])
{
    ShotProgram shots(argc, argv, "shot_capture");
    if (!shots.ok())
        return 2;
    const QString out = shots.out;

    QProcess server;
    server.start(QStringLiteral(VQPO_VENDOR_SERVER),
                 {QStringLiteral("--content"), QStringLiteral(VQPO_DEMO_CONTENT)});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000))
        return 1;
    const QByteArray first = server.readLine().trimmed();
    if (!first.startsWith("port "))
        return 1;
    const QString url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(first.mid(5));

    AreaTable::installDefault();
    if (!Database::open())
        return 1;
    DemoFolder::prepare(url, QStringLiteral(VQPO_DEMO_CONTENT));
    Database::close();
    setMsgBoxHandler([](const QString &, int, const QString &) { return MsgBoxAnswer::OK; });

    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    o.services = false; // no first-use guide over the pictures
    Form_Main form(o);
    form.Form_Load();
    form.show();
    BrowserPanes &p = *form.browsers();
    BrowserTabs &tabs = form.capture()->tabs();

    // The browser button opens the demo shop's order page.
    form.capture()->Label_ie_Click(DemoFolder::ShopFavourite);
    shotWaitFor([&] { return tabs.record(1).endsWith(QStringLiteral("shop/orders.html")); });
    shotSettle(1500);
    shotFromScreen(&form, out, QStringLiteral("browser_page"));

    // The favourites panel, a kept page hovered.
    pressBrowserToolbar(form, 1000);
    form.capture()->favourites().Label_ie_MouseMove(DemoFolder::ShopFavourite + 1);
    shotSettle(300);
    shotFromScreen(&form, out, QStringLiteral("favourites"));
    p.Picture_www[3]->hide();

    // 提取: the seller-ID confirmation shows for the page's seller.
    QTimer answer;
    answer.setInterval(50);
    int step = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        Picture_my_id_select *panel = form.capture()->sellerPanel();
        if (!panel->isVisible())
            return;
        if (step++ == 0) {
            shotFromScreen(&form, out, QStringLiteral("seller_confirm"));
            panel->Combo_fjr->setEditText(QStringLiteral("qingmu_demo"));
            return;
        }
        answer.stop();
        shotFromScreen(&form, out, QStringLiteral("seller_confirm_filled"));
        panel->Command_my_id_select_Click();
    });
    answer.start();
    pressBrowserToolbar(form, 12000);
    shotWaitFor([&] { return stored() == 5 && !form.capture()->isBusy(); });
    // A new seller opens the sender editor: closed unchanged here.
    form.sellers()->myinfo()->hide();
    form.showMainWindow();
    shotSettle(800);
    shotFromScreen(&form, out, QStringLiteral("captured_list"));

    // A page without a decoding file: the upload form in the service tab.
    p.Picture_www[2]->show();
    form.capture()->Label_ie_Click(DemoFolder::ShopFavourite + 1);
    shotWaitFor([&] { return tabs.record(tabs.currentTab()).endsWith(QStringLiteral("nofile/orders.html")); });
    shotSettle(800);
    pressBrowserToolbar(form, 12000);
    auto *service = qobject_cast<QWebEngineView *>(WebView::engineView(p.WebBrowser_www[0]));
    shotWaitFor([&] { return service && service->url().path().endsWith(QStringLiteral("source_tj.html")) && !form.capture()->isBusy(); });
    shotSettle(1500);
    shotFromScreen(&form, out, QStringLiteral("upload_form"));
    form.capture()->WWW_Command_CLOSE_Click();

    // A page's pop-up opens in the next tab.
    p.Picture_www[2]->show();
    form.capture()->Label_ie_Click(DemoFolder::ShopFavourite);
    shotWaitFor([&] { return tabs.record(tabs.currentTab()).endsWith(QStringLiteral("shop/orders.html")); });
    if (auto *one = qobject_cast<QWebEngineView *>(WebView::engineView(p.WebBrowser_www[tabs.currentTab()])))
        one->page()->runJavaScript(QStringLiteral("window.open('%1', '_blank');")
                                       .arg(DemoFolder::pageUrl(url, QStringLiteral("noaddress/list.html"))));
    shotWaitFor([&] { return tabs.record(tabs.currentTab()).endsWith(QStringLiteral("noaddress/list.html")); });
    shotSettle(1500);
    shotFromScreen(&form, out, QStringLiteral("two_tabs"));

    // The favourites editor keeping the current page.
    QTest::mouseClick(p.Label_ie[11], Qt::LeftButton, {}, QPoint(2, 2));
    Form_IE_Favorite *editor = form.capture()->favourites().editor();
    shotWaitFor([&] { return editor->isVisible(); }, 3000);
    shotSettle(500);
    shotFromScreen(editor, out, QStringLiteral("favourites_editor"));
    editor->close();
    form.showMainWindow();

    // The seller-ID popup of the settings drop-down.
    p.Picture_www[2]->hide();
    SellerIdPopup *popup = form.sellers()->userList();
    popup->User_List_Show(SellerIdPopup::clearHeader(), 4140);
    popup->Label_set_user_MouseMove(1);
    shotSettle(500);
    shotFromScreen(&form, out, QStringLiteral("seller_popup"));

    server.terminate();
    server.waitForFinished(3000);
    return 0;
}
