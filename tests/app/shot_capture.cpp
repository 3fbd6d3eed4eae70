// Saves pictures of the capture in the started main window (checked by eye): the demo shop's
// order page in the browser, the favourites panel, the seller-ID confirmation during 提取, the
// list of the captured orders with the counts, the upload form of a page without a decoding
// file, the favourites editor, a pop-up in the second tab, and the seller-ID popup. Runs
// against the stand-in vendor server with the demo content.
#include "DemoFolder.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/BrowserPanes.h"
#include "capture/BrowserTabs.h"
#include "capture/Capture.h"
#include "capture/Favourites.h"
#include "capture/Form_IE_Favorite.h"
#include "capture/Picture_my_id_select.h"
#include "common/Recordset.h"
#include "sellers/Form_Myinfo.h"
#include "sellers/SellerIdPopup.h"
#include "sellers/SellerSetup.h"
#include "support/ShotProgram.h"
#include "ui/MsgBox.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <functional>

namespace {

bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

void shoot(QWidget *w, const QString &dir, const QString &name)
{
    // From the screen, so that the web pages show as they are drawn.
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(QDir(dir).filePath(name + QStringLiteral(".png")));
    std::printf("%s\n", qPrintable(name));
    std::fflush(stdout);
}

// A press on the browser panel's toolbar at a place in twips (1000 favourites, 12000 提取).
void pressToolbar(Form_Main &f, int xTwips)
{
    QWidget *panel = f.browsers()->Picture_www[2];
    const QPointF at(Twips::toPx(xTwips), Twips::toPx(600));
    const QPointF global = panel->mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &release);
}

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
    waitFor([&] { return tabs.record(1).endsWith(QStringLiteral("shop/orders.html")); });
    settle(1500);
    shoot(&form, out, QStringLiteral("browser_page"));

    // The favourites panel, a kept page hovered.
    pressToolbar(form, 1000);
    form.capture()->favourites().Label_ie_MouseMove(DemoFolder::ShopFavourite + 1);
    settle(300);
    shoot(&form, out, QStringLiteral("favourites"));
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
            shoot(&form, out, QStringLiteral("seller_confirm"));
            panel->Combo_fjr->setEditText(QStringLiteral("qingmu_demo"));
            return;
        }
        answer.stop();
        shoot(&form, out, QStringLiteral("seller_confirm_filled"));
        panel->Command_my_id_select_Click();
    });
    answer.start();
    pressToolbar(form, 12000);
    waitFor([&] { return stored() == 5 && !form.capture()->isBusy(); });
    // A new seller opens the sender editor: closed unchanged here.
    form.sellers()->myinfo()->hide();
    form.showMainWindow();
    settle(800);
    shoot(&form, out, QStringLiteral("captured_list"));

    // A page without a decoding file: the upload form in the service tab.
    p.Picture_www[2]->show();
    form.capture()->Label_ie_Click(DemoFolder::ShopFavourite + 1);
    waitFor([&] { return tabs.record(tabs.currentTab()).endsWith(QStringLiteral("nofile/orders.html")); });
    settle(800);
    pressToolbar(form, 12000);
    auto *service = qobject_cast<QWebEngineView *>(p.WebBrowser_www[0]);
    waitFor([&] { return service && service->url().path().endsWith(QStringLiteral("source_tj.html")) && !form.capture()->isBusy(); });
    settle(1500);
    shoot(&form, out, QStringLiteral("upload_form"));
    form.capture()->WWW_Command_CLOSE_Click();

    // A page's pop-up opens in the next tab.
    p.Picture_www[2]->show();
    form.capture()->Label_ie_Click(DemoFolder::ShopFavourite);
    waitFor([&] { return tabs.record(tabs.currentTab()).endsWith(QStringLiteral("shop/orders.html")); });
    if (auto *one = qobject_cast<QWebEngineView *>(p.WebBrowser_www[tabs.currentTab()]))
        one->page()->runJavaScript(QStringLiteral("window.open('%1', '_blank');")
                                       .arg(DemoFolder::pageUrl(url, QStringLiteral("noaddress/list.html"))));
    waitFor([&] { return tabs.record(tabs.currentTab()).endsWith(QStringLiteral("noaddress/list.html")); });
    settle(1500);
    shoot(&form, out, QStringLiteral("two_tabs"));

    // The favourites editor keeping the current page.
    QTest::mouseClick(p.Label_ie[11], Qt::LeftButton, {}, QPoint(2, 2));
    Form_IE_Favorite *editor = form.capture()->favourites().editor();
    waitFor([&] { return editor->isVisible(); }, 3000);
    settle(500);
    shoot(editor, out, QStringLiteral("favourites_editor"));
    editor->close();
    form.showMainWindow();

    // The seller-ID popup of the settings drop-down.
    p.Picture_www[2]->hide();
    SellerIdPopup *popup = form.sellers()->userList();
    popup->User_List_Show(SellerIdPopup::clearHeader(), 4140);
    popup->Label_set_user_MouseMove(1);
    settle(500);
    shoot(&form, out, QStringLiteral("seller_popup"));

    server.terminate();
    server.waitForFinished(3000);
    return 0;
}
