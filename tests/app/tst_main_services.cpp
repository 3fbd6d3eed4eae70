// The online services inside the main window, against the stand-in vendor server: the
// first-use guide from a new database to its end, the slide-out panels with their links and
// the help pages, the empty-list tip, the reseller notices, the start-up request with the
// advert page, its recall and fallback, and the upgrade demand.
#include "ui/widgets/WebView.h"
#include "VendorServer.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "common/Http.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "common/VbTimer.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "services/widgets/AdvertPanel.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/OpenedUrls.h"
#include "support/OrderRows.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/TemplatePair.h"
#include "support/Ceiling.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

namespace {

const QString ResellerKey = QStringLiteral("fjjqjjhfjlolmhfjrkiohfjojmph"); // 演示代理 in the scrambler's coding
const QString RecalledKey = QStringLiteral("http))recall-velto-example)orders-htm");

QWebEngineView *web(QWidget *w)
{
    return qobject_cast<QWebEngineView *>(WebView::engineView(w));
}

} // namespace

class TestMainServices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void guideFromNewDatabase();
    void guideDoneStopsAtOnce();
    void panelsLinksAndHelp();
    void emptyListTip();
    void emptyListTipLeavesFilledList();
    void resellerNotices();
    void advertPageWithMarker();
    void advertPageWithoutMarker_data();
    void advertPageWithoutMarker();
    void upgradeDemand_data();
    void upgradeDemand();

private:
    std::unique_ptr<Form_Main> start(bool browsers, const std::function<void(Form_Main &)> &beforeLoad = {});
    void storeSoftSet(const QString &value);
    QString base() const { return m_server->baseUrl().toString(); }
    int requestsOf(const QString &path) const { return int(m_server->requests().filter(path).size()); }

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<VendorServer> m_server;
    std::unique_ptr<OpenedUrls> m_urls;
};

void TestMainServices::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    m_server = std::make_unique<VendorServer>(QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content"));
    QVERIFY(m_server->listen());
    QVERIFY(StartupFiles::writeGUrl(base()));
    m_urls = std::make_unique<OpenedUrls>();
}

void TestMainServices::cleanup()
{
    m_urls.reset();
    m_server.reset();
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestMainServices::start(bool browsers, const std::function<void(Form_Main &)> &beforeLoad)
{
    MainWindowFixture::Start how;
    how.browsers = browsers;
    how.services = true;
    how.fallbackAddress = base() + QStringLiteral("/fallback/url");
    how.beforeLoad = beforeLoad;
    return m_fx->start(how);
}

void TestMainServices::storeSoftSet(const QString &value)
{
    m_fx->seed([&value] { SettingsRow::saveColumn(QStringLiteral("SoftSet"), value); });
}

void TestMainServices::guideFromNewDatabase()
{
    auto f = start(false);
    ServicePanes &p = f->services()->panes();
    QWidget *panel = p.Picture_SoftSet_tx[0];

    // The first tick guides the template download.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_fx->shown[0], QStringLiteral("正式使用前需：[1]下载快递模板；[2]设置快递方案。\r\n下面软件引导您下载快递模板。|64|"
                                        "Velto打单无障碍引导"));
    QCOMPARE(f->Guide_step, qint16(3));
    QVERIFY(panel->isVisible());
    TestUi::click(p.Command_SoftSet_Msg[0]);
    QCOMPARE(Twips::geometry(panel), (TwipsRect{6540, 60, 7230, 980}));
    BrowserPanes &www = *f->browsers();
    QVERIFY(www.Picture_www[0]->isVisible());
    QCOMPARE(www.scts[0]->property("Caption").toString(), QStringLiteral("选择之后点此【下载单据】"));
    // The guide's timer looks again and again (the spy counts a tick once the guide has
    // handled it): the step is in progress, nothing more is asked.
    QSignalSpy ticks(f->Timer_SoftSet, &VbTimer::Timer);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, TestWait::Ceiling);
    QCOMPARE(m_fx->shown.size(), 1);

    // A template downloaded from the stand-in server's board, and what the download does once
    // it completed.
    Http http;
    QCOMPARE(TemplatePair::download(http, base(),
                                    {QStringLiteral("木棉速递"), QStringLiteral("101"), QStringLiteral("xMUMIAN^9101^木棉速递")}),
             QString());
    f->SoftSet_flags[3] = QStringLiteral("1");
    f->SoftSet_Save();
    f->setGuideStep(0);
    f->fillCourierLists(true);

    // Then the courier plan.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 2, TestWait::Ceiling);
    QCOMPARE(m_fx->shown[1], QStringLiteral("下面软件引导您设置快递模板方案。|64|Velto打单无障碍引导"));
    QCOMPARE(f->Guide_step, qint16(4));
    QVERIFY(p.Image_tx->isVisible());
    TestUi::click(p.Command_SoftSet_Msg[0]);
    auto *pane = f->findChild<Picture_wlfa *>(QStringLiteral("Picture_wlfa"));
    QVERIFY(pane->isVisible());
    QCOMPARE(Twips::geometry(pane).width, 10575);
    TestUi::click(pane->findChild<QPushButton *>(QStringLiteral("Command_wl_fa(1)")));
    const auto found = pane->Combo_wl_kdgs->findItems(QStringLiteral("木棉速递"), Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(pane->Combo_wl_kdgs->viewport(), Qt::LeftButton, {},
                      pane->Combo_wl_kdgs->visualItemRect(found.first()).center());
    TestUi::click(pane->findChild<QPushButton *>(QStringLiteral("Command_wl_fa(0)")));
    QVERIFY(pane->isHidden());

    // After saving the plan, the introduction: the new-user panel opens and closes again, and
    // the video page opens.
    QTRY_VERIFY2_WITH_TIMEOUT(m_fx->shown.size() == 4, qPrintable(m_fx->shown.join(QStringLiteral(" // "))), TestWait::Ceiling);
    QCOMPARE(m_fx->shown[2], QStringLiteral("下面将要为您展开新手入门的界面。\r\n您可以可在【新手入门】中找到帮助。|64|Velto打单无障碍引导"));
    QCOMPARE(m_fx->shown[3], QStringLiteral("下面将要打开新手入门的视频教程。再次观看，可在【新手入门】中找到。|64|Velto打单无障碍引导"));
    QTRY_COMPARE_WITH_TIMEOUT(m_urls->urls, QStringList{base() + "/vqpo/help/Videohelp1.html"}, TestWait::Ceiling);
    QVERIFY(!f->services()->newUser().isOpen(0));
    QVERIFY(!panel->isVisible());
    // Then the timer stops, and the flags are stored.
    QTRY_COMPARE_WITH_TIMEOUT(f->Timer_SoftSet->Interval(), 0, TestWait::Ceiling);
    QCOMPARE(Database::scalar(QStringLiteral("select SoftSet from PrintItem_data")).toString(),
             QStringLiteral("0|0|0|1|1|0|1"));
    QCOMPARE(m_fx->shown.size(), 4);
}

void TestMainServices::guideDoneStopsAtOnce()
{
    storeSoftSet(QStringLiteral("0|3|1|2|1|1|1"));
    // The start-up arms the guide's timer; its first tick finds every step done and stops it.
    int armed = -1;
    MainWindowFixture::Start how;
    how.services = true;
    how.fallbackAddress = base() + QStringLiteral("/fallback/url");
    how.afterLoad = [&armed](Form_Main &w) { armed = w.Timer_SoftSet->Interval(); };
    auto f = m_fx->start(how);
    QCOMPARE(armed, 200);
    QTRY_COMPARE_WITH_TIMEOUT(f->Timer_SoftSet->Interval(), 0, TestWait::Ceiling);
    QVERIFY(m_fx->shown.isEmpty());
    QVERIFY(!f->services()->panes().Picture_SoftSet_tx[0]->isVisible());
}

void TestMainServices::panelsLinksAndHelp()
{
    storeSoftSet(QStringLiteral("0|0|0|1|1|0|1"));
    auto f = start(true);
    ServicePanes &p = f->services()->panes();
    NewUserPanels &n = f->services()->newUser();
    PicturePanel *guide = p.Picture_new_user[0];
    PicturePanel *advice = p.Picture_new_user[1];
    // A click on the tab showing at the window's left edge.
    const auto clickTab = [](QWidget *panel) {
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 8, 20));
    };
    clickTab(guide);
    QTRY_VERIFY_WITH_TIMEOUT(n.isOpen(0), TestWait::Ceiling);
    QCOMPARE(Twips::height(guide), 6720);

    // The links: marked under the pointer, and opening the served pages.
    QLabel *video = p.Label_SoftSet_Msg[22];
    QLabel *help = p.Label_SoftSet_Msg[40];
    // The pointer moved over the window as the window system reports it.
    const auto moveOver = [&f](QWidget *w, QPoint at) { QTest::mouseMove(f->windowHandle(), w->mapTo(f.get(), at)); };
    moveOver(video, QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(video->font().underline(), TestWait::Ceiling);
    moveOver(help, QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(help->font().underline(), TestWait::Ceiling);
    QVERIFY(!video->font().underline());
    moveOver(guide, QPoint(60, 60));
    QTRY_VERIFY_WITH_TIMEOUT(!help->font().underline(), TestWait::Ceiling);
    TestUi::click(help);
    QCOMPARE(m_urls->urls, QStringList{base() + "/vqpo/help/help.html"});
    QVERIFY(n.isOpen(0));
    TestUi::click(video);
    QCOMPARE(m_urls->urls.last(), base() + QStringLiteral("/vqpo/help/Videohelp1.html"));
    QTRY_VERIFY_WITH_TIMEOUT(Twips::left(guide) == NewUserPanels::ClosedLeft && Twips::height(guide) == 930, TestWait::Ceiling);
    Http http;
    for (const QString &url : m_urls->urls)
        QCOMPARE(http.get(QUrl(url), Http::Body::TextPage).status, 200);

    // The suggestions panel loads the suggestions page as it opens.
    clickTab(advice);
    QTRY_VERIFY_WITH_TIMEOUT(n.isOpen(1), TestWait::Ceiling);
    QWebEngineView *adviceView = web(p.WebBrowser_by[2]);
    QVERIFY(adviceView);
    QTRY_COMPARE_WITH_TIMEOUT(adviceView->title(), QStringLiteral("Velto打单 - 提个建议"), TestWait::Ceiling);

    // A help page: both panels close, the service tab shows the page under its title.
    clickTab(guide);
    QTRY_VERIFY_WITH_TIMEOUT(n.isOpen(0), TestWait::Ceiling);
    n.Help_Show(QStringLiteral("Velto打单 -  典型帮助"), f->g_url + QStringLiteral("/vqpo/help/help.html"));
    QVERIFY(!n.isOpen(0) && !n.isOpen(1));
    BrowserPanes &www = *f->browsers();
    QVERIFY(www.Picture_www[0]->isVisible());
    QVERIFY(!f->orders()->display().frame().Picture_turnpage->isVisible());
    QCOMPARE(www.scts[0]->property("Caption").toString(), QStringLiteral("Velto打单 -  典型帮助"));
    QTRY_COMPARE_WITH_TIMEOUT(web(www.WebBrowser_www[0])->title(), QStringLiteral("Velto打单 - 典型帮助"), TestWait::Ceiling);
    QVERIFY(m_fx->shown.isEmpty());
}

void TestMainServices::emptyListTip()
{
    storeSoftSet(QStringLiteral("0|0|0|1|1|0|1"));
    m_fx->seed([] {
        OrderRows::insert({{"my_id", QStringLiteral("淘宝:小店")}, {"order_sign", QStringLiteral("淘宝:1001")},
                           {"kd_sign", 1}, {"fh_sign", 1}});
    });
    auto f = start(false);
    QWidget *tip = f->services()->panes().Picture_new_user[3];
    // An empty list under a filter other than 所有, while orders are stored, shows the tip: the
    // first list of the start-up shows the waybills not printed yet.
    QCOMPARE(f->orders()->filterBar()->Combo_dy_state->currentText(), QStringLiteral("快递单未打"));
    QVERIFY(tip->isVisible());
    TestUi::click(tip);
    QVERIFY(!tip->isVisible());
    QCOMPARE(f->SoftSet_flags.value(6), QStringLiteral("2"));
    QCOMPARE(Database::scalar(QStringLiteral("select SoftSet from PrintItem_data")).toString(),
             QStringLiteral("0|0|0|1|1|0|2"));
    // Closed twice: it no longer comes back.
    f->orders()->filterBar()->setPrintStateText(QStringLiteral("快递单已打"));
    f->showinfo(1);
    QVERIFY(tip->isVisible());
    TestUi::click(tip);
    QCOMPARE(f->SoftSet_flags.value(6), QStringLiteral("3"));
    f->showinfo(1);
    QVERIFY(!tip->isVisible());
}

void TestMainServices::emptyListTipLeavesFilledList()
{
    storeSoftSet(QStringLiteral("0|0|0|1|1|0|1"));
    const auto order = [](const QString &sign, int printed) {
        OrderRows::insert({{"my_id", QStringLiteral("淘宝:小店")}, {"order_sign", sign}, {"buy_name", QStringLiteral("张三")},
                           {"delivery", QStringLiteral("圆通")}, {"kd_sign", printed}, {"fh_sign", 0},
                           {"hb_dj_id", QString()}});
    };
    m_fx->seed([&] { order(QStringLiteral("淘宝:1001"), 1); });

    auto f = start(false);
    QWidget *tip = TestUi::element(f.get(), "Picture_new_user", 3);
    const auto shot = [&](const char *name) {
        const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR");
        if (!dir.isEmpty())
            f->grab().save(QDir(dir).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    };
    const auto stored6 = [] {
        return Database::scalar(QStringLiteral("select SoftSet from PrintItem_data")).toString().section('|', 6, 6);
    };
    // The only order is printed: the start-up list of unprinted waybills is empty.
    QVERIFY(tip->isVisible());
    shot("tip_empty_list");

    // Back to 所有: the order shows, the tip goes, and that is no closing by the user.
    TestUi::click(TestUi::element(f.get(), "Label_shaixuan", 1));
    QVERIFY(f->orders()->display().row(0)->isVisible());
    QVERIFY(!tip->isVisible());
    QCOMPARE(f->SoftSet_flags.value(6), QStringLiteral("1"));
    QCOMPARE(stored6(), QStringLiteral("1"));
    shot("tip_filled_list");

    // Still offered on the next empty filtered list; new orders under that filter take it away.
    auto *state = TestUi::child<QComboBox>(f.get(), QStringLiteral("Combo_dy_state"));
    state->setCurrentIndex(state->findText(QStringLiteral("快递单未打")));
    TestUi::click(TestUi::element(f.get(), "Label_shaixuan", 0));
    QVERIFY(tip->isVisible());
    order(QStringLiteral("淘宝:1002"), 0);
    f->refreshList();
    QVERIFY(f->orders()->display().row(0)->isVisible());
    QVERIFY(!tip->isVisible());
    QCOMPARE(stored6(), QStringLiteral("1"));
}

void TestMainServices::resellerNotices()
{
    storeSoftSet(QStringLiteral("0|0|0|1|1|0|1"));
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/oem.dat")), ResellerKey + QStringLiteral("|ON")));
    const QString page = QStringLiteral("/oem/") + ResellerKey + QStringLiteral("/ad.txt");
    const QString cache = ProgramFolder::file(QStringLiteral("AD/ad.txt"));
    {
        auto f = start(true);
        ClickLabel *line = f->services()->panes().Label_tongzhi;
        // The page is fetched into the day's cache, then the notices show in turn.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(cache), TestWait::Ceiling);
        QVERIFY(TextFile::read(cache).startsWith(QDate::currentDate().toString(Qt::ISODate) +
                                                 QStringLiteral("[OEMAD]欢迎使用演示代理版Velto打单[OEMAD]")));
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), QStringLiteral("欢迎使用演示代理版Velto打单"), TestWait::Ceiling);
        QCOMPARE(line->toolTip(), QStringLiteral("演示代理"));
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), QStringLiteral("本周下单满百送打印纸"), TestWait::Ceiling);
        TestUi::click(line);
        QCOMPARE(m_fx->shown, QStringList{QStringLiteral("即将弹出OEM商：演示代理 的广告或通知，与软件作者无关！|64|Velto打单提醒")});
        QCOMPARE(m_urls->urls, QStringList{QStringLiteral("http://www.velto.example/demo/paper.html")});
        QCOMPARE(requestsOf(page), 1);
    }
    // A second start the same day uses the cache.
    auto f = start(true);
    QTRY_COMPARE_WITH_TIMEOUT(f->services()->panes().Label_tongzhi->text(), QStringLiteral("欢迎使用演示代理版Velto打单"), TestWait::Ceiling);
    QCOMPARE(requestsOf(page), 1);
}

void TestMainServices::advertPageWithMarker()
{
    storeSoftSet(QStringLiteral("0|0|0|1|1|0|1"));
    const auto put = [](const QString &relative, const QString &text) {
        QVERIFY(TextFile::write(ProgramFolder::file(relative), text));
    };
    put(QStringLiteral("data/code/") + RecalledKey + QStringLiteral(".ver"), QStringLiteral("2.0\r\n"));
    put(QStringLiteral("data/code/") + RecalledKey + QStringLiteral(".dat"), QStringLiteral("script"));
    put(QStringLiteral("data/code/http))other-example)a-htm.ver"), QStringLiteral("2.0\r\n"));
    put(QStringLiteral("data/code/http))other-example)a-htm.dat"), QStringLiteral("script"));
    // What the list's "../../g_url" key would reach.
    put(QStringLiteral("g_url.ver"), QStringLiteral("1\r\n"));
    // An advert page whose recall list holds a key that would leave the decoding files' folder
    // (the demo's own advert page holds none).
    QFile recall(QStringLiteral(VQPO_SOURCE_DIR "/tests/app/fixtures/ad_recall.htm"));
    QVERIFY(recall.open(QIODevice::ReadOnly));
    const QByteArray advert = recall.readAll();
    m_server->addHandler([advert](const QString &path, const QUrlQuery &, VendorServer::Answer *a) {
        if (path != u"/vqpo/ad/ad.htm")
            return false;
        a->body = advert;
        a->contentType = "text/html; charset=utf-8";
        return true;
    });
    // The id list, whose arrival also records that the server answered (and would renew every
    // page decoding file), is not served here.
    m_server->setFixedReply(QStringLiteral("/vqpo/code/refreshcode.html"), "not found", 404);

    // The start-up's requests wait for the event loop.
    int requestsAtLoad = -1;
    bool bannerAtLoad = false;
    MainWindowFixture::Start how;
    how.browsers = true;
    how.services = true;
    how.fallbackAddress = base() + QStringLiteral("/fallback/url");
    how.afterLoad = [&](Form_Main &w) {
        requestsAtLoad = requestsOf(QStringLiteral("/vqpo/tj/"));
        bannerAtLoad = w.services()->panes().Picture_ad_pre->isVisible();
    };
    auto f = m_fx->start(how);
    QCOMPARE(requestsAtLoad, 0);
    QVERIFY(bannerAtLoad);
    QTRY_VERIFY_WITH_TIMEOUT(f->Server_ok, TestWait::Ceiling);
    const QStringList asked = m_server->requests();
    QCOMPARE(asked.filter(QStringLiteral("/vqpo/tj/")), QStringList{"/vqpo/tj/tj.asp?ver=4.18"});
    QVERIFY(asked.indexOf(QStringLiteral("/vqpo/tj/tj.asp?ver=4.18")) < asked.indexOf(QStringLiteral("/vqpo/ad/ad.htm")));
    QVERIFY(!f->services()->panes().Picture_ad_pre->isVisible());
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/code/") + RecalledKey + QStringLiteral(".ver"))));
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/code/") + RecalledKey + QStringLiteral(".dat"))));
    QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("data/code/http))other-example)a-htm.dat"))));
    QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("g_url.ver"))));
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("g_url.dat"))), base() + QStringLiteral("\r\n"));
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].section(u'|', 1, 2), QStringLiteral("1713|52"));
    QCOMPARE(requestsOf(QStringLiteral("/fallback/url")), 0);
    QVERIFY(m_fx->shown.isEmpty());
}

void TestMainServices::advertPageWithoutMarker_data()
{
    QTest::addColumn<QString>("advert");   // "plain" the page without the marker, "missing" a 404
    QTest::addColumn<QByteArray>("reply"); // the fallback page's reply ("" its own address)
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("new address") << "plain" << QByteArray("http://localhost:%1") << true;
    QTest::newRow("not an address") << "plain" << QByteArray("ftp://localhost/") << false;
    QTest::newRow("page failed") << "missing" << QByteArray() << false;
}

void TestMainServices::advertPageWithoutMarker()
{
    QFETCH(QString, advert);
    QFETCH(QByteArray, reply);
    QFETCH(bool, rewritten);
    storeSoftSet(QStringLiteral("0|0|0|1|1|0|1"));
    if (advert == u"plain") {
        QFile plain(QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/ad/ad_plain.htm"));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QByteArray body = plain.readAll();
        m_server->addHandler([body](const QString &path, const QUrlQuery &, VendorServer::Answer *a) {
            if (path != u"/vqpo/ad/ad.htm")
                return false;
            a->body = body;
            a->contentType = "text/html; charset=utf-8";
            return true;
        });
    } else {
        m_server->setFixedReply(QStringLiteral("/vqpo/ad/ad.htm"), "not found", 404);
    }
    const QString newAddress =
        reply.contains("%1") ? QString::fromLatin1(reply).arg(m_server->port()) : QString::fromLatin1(reply);
    if (!reply.isEmpty())
        m_server->setFixedReply(QStringLiteral("/fallback/url"), newAddress.toLatin1());

    // The id list, whose arrival also records that the server answered, is not served here.
    m_server->setFixedReply(QStringLiteral("/vqpo/code/refreshcode.html"), "not found", 404);
    std::unique_ptr<QSignalSpy> handled;
    auto f = start(true, [&handled](Form_Main &w) {
        handled = std::make_unique<QSignalSpy>(&w.services()->adverts(), &AdvertPanel::pageHandled);
    });
    QVERIFY(web(f->services()->panes().WebBrowser_AD));
    QTRY_VERIFY_WITH_TIMEOUT(!handled->isEmpty(), TestWait::Ceiling);
    // An error page is no page of the vendor's: nothing is asked for.
    QCOMPARE(requestsOf(QStringLiteral("/fallback/url")), advert == u"missing" ? 0 : 1);
    QVERIFY(!f->Server_ok);
    QVERIFY(f->services()->panes().Picture_ad_pre->isVisible());
    const QString expected = rewritten ? newAddress : base();
    QCOMPARE(f->g_url, expected);
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("g_url.dat"))), expected + QStringLiteral("\r\n"));
    QCOMPARE(TestFolder::errLines().size(), advert == u"plain" && !rewritten ? 1 : 0);
}

void TestMainServices::upgradeDemand_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("fires");
    QTest::newRow("decoding-file download") << "/vqpo/code/code_down.asp" << QByteArray("[YE]1.0|VERIFICATION-ERR") << true;
    QTest::newRow("refresh") << "/vqpo/code/Code_refresh.asp" << QByteArray("[YN]a|bVERIFICATION-ERR") << true;
    QTest::newRow("template gate") << "/vqpo/fangwei.asp" << QByteArray("VERIFICATION-ERR ERRVER") << true;
    QTest::newRow("lower case") << "/vqpo/fangwei.asp" << QByteArray("verification-err") << false;
}

void TestMainServices::upgradeDemand()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, reply);
    QFETCH(bool, fires);
    storeSoftSet(QStringLiteral("0|0|0|1|1|0|1"));
    m_server->setFixedReply(path, reply);
    auto f = start(false);
    QVERIFY(f->isVisible());
    Http http;
    const Http::Reply r = http.get(QUrl(base() + path + QStringLiteral("?ver=4.18")), Http::Body::TextPage);
    QVERIFY(r.ok);
    QCOMPARE(f->Server_Reply_Check(r.text()), fires);
    if (!fires) {
        QVERIFY(f->isVisible());
        QVERIFY(m_fx->shown.isEmpty() && m_urls->urls.isEmpty());
        return;
    }
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("您需要升级到新版本才能使用！|16|Velto打单-重要提醒")});
    QCOMPARE(m_urls->urls, QStringList{base()});
    QVERIFY(!f->isVisible());
    // Nothing more is shown while the window goes: the guide and the notices have stopped.
    QVERIFY(f->Server_Reply_Check(QStringLiteral("[YE]")));
    QCOMPARE(f->Timer_SoftSet->Interval(), 0);
    QCOMPARE(f->services()->panes().Timer_tongzhi->Interval(), 0);
    QCOMPARE(m_fx->shown.size(), 1);
}

QTEST_MAIN(TestMainServices)
#include "tst_main_services.moc"
