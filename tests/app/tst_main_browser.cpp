// The built-in browser with real web views against the stand-in vendor server (started as its
// own program with the demo content): a favourite opens the demo shop's order page, 提取 captures
// it through the decoding file fetched once, the seller is confirmed in the panel, and the
// orders are stored and listed; the server's other replies; the same capture through the
// launcher's socket with the page text on the clipboard.
#include "BrowserToolbar.h"
#include "DemoFolder.h"
#include "SellerPanelAnswer.h"
#include "app/Form_Main.h"
#include "app/ProgressLine.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/CaptureHistory.h"
#include "capture/widgets/Capture.h"
#include "capture/DecodingFiles.h"
#include "capture/PageKey.h"
#include "capture/widgets/Picture_my_id_select.h"
#include "capture/SellerBindings.h"
#include "ui/widgets/WebView.h"
#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "orders/widgets/OrderList.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "ui/Twips.h"
#include "support/Ceiling.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <future>

namespace {

int count(const QString &where = QStringLiteral("1 = 1"))
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE ") + where).toInt();
}

// Every stored order as one line of the columns the capture writes, by order number; an order
// merged into another names that one's number last.
QStringList rows()
{
    QStringList out;
    QSqlQuery q = Database::query(QStringLiteral(
        "SELECT a.order_sign, a.my_id, a.buy_id, a.buy_name, a.buy_phone1, a.buy_zipcode, a.buy_address_sheng, "
        "a.buy_address_shi, a.buy_address_xian, a.buy_address, a.buy_end, a.buy_goods, a.buy_ly, a.seller_mem, a.buy_njpm, "
        "a.delivery, a.NumSign, a.dj_type, ifnull(m.order_sign, '') FROM order_data a "
        "LEFT JOIN order_data m ON a.dj_type = -1 AND m.id = a.hb_dj_id ORDER BY a.order_sign"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 19; ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|');
    }
    return out;
}

// The value of a script run in a page, waited for.
QString script(QWebEngineView *view, const QString &js)
{
    QString value;
    QEventLoop loop;
    view->page()->runJavaScript(js, [&](const QVariant &v) {
        value = v.toString();
        loop.quit();
    });
    QTimer::singleShot(TestWait::Ceiling, &loop, &QEventLoop::quit);
    loop.exec();
    return value;
}

// Catches what would be handed to the desktop for the schemes a page's links may carry.
class DesktopHandOver : public QObject
{
    Q_OBJECT
public:
    DesktopHandOver()
    {
        for (const QString &scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopHandOver() override
    {
        for (const QString &scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    static QStringList schemes() { return {"mailto", "tencent", "smb", "vqpo-made-up", "http", "https", "file"}; }
    QStringList urls;

public slots:
    void open(const QUrl &url) { urls << url.toString(); }
};

} // namespace

class TestMainBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void captureFromAFavourite();
    void serverReplies_data();
    void serverReplies();
    void launcherHandOverGivesTheSameRows();
    void popUpOpensInTheNextTab();
    void otherSchemesNeverReachTheDesktop_data();
    void otherSchemesNeverReachTheDesktop();

private:
    std::unique_ptr<Form_Main> start();
    // The favourite of a demo page (rows 24.. in the order DemoFolder keeps them).
    void openFavourite(Form_Main &f, int row);
    int codeDownRequests() const;

    QProcess m_server;
    QString m_url;
    QStringList m_log;
    std::unique_ptr<MainWindowFixture> m_fx;
};

void TestMainBrowser::initTestCase()
{
    m_server.start(QStringLiteral(VQPO_VENDOR_SERVER),
                   {QStringLiteral("--content"), QStringLiteral(VQPO_DEMO_CONTENT), QStringLiteral("--log")});
    QVERIFY(m_server.waitForStarted());
    QVERIFY(m_server.waitForReadyRead(TestWait::Ceiling));
    const QByteArray first = m_server.readLine().trimmed();
    QVERIFY(first.startsWith("port "));
    m_url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(first.mid(5));
    connect(&m_server, &QProcess::readyReadStandardOutput, this, [this] {
        while (m_server.canReadLine())
            m_log << QString::fromUtf8(m_server.readLine().trimmed());
    });
}

void TestMainBrowser::cleanupTestCase()
{
    m_server.terminate();
    m_server.waitForFinished(3000);
}

void TestMainBrowser::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    m_log.clear();
    m_fx->seed([this] { DemoFolder::prepare(m_url, QStringLiteral(VQPO_DEMO_CONTENT)); });
}

void TestMainBrowser::cleanup()
{
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestMainBrowser::start()
{
    // The first-use guide and the start-up request have their own tests.
    MainWindowFixture::Start how;
    how.browsers = true;
    return m_fx->start(how);
}

int TestMainBrowser::codeDownRequests() const
{
    return static_cast<int>(m_log.filter(QStringLiteral("/vqpo/code/code_down.asp")).size());
}

void TestMainBrowser::openFavourite(Form_Main &f, int row)
{
    BrowserPanes &p = *f.browsers();
    // The toolbar's favourites button shows the panel; a click on the row opens the page.
    p.Picture_www[2]->show();
    pressBrowserToolbar(f, 1000);
    QVERIFY(p.Picture_www[3]->isVisible());
    QLabel *entry = p.Label_ie[row];
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!p.Picture_www[3]->isVisible());
    QVERIFY(p.Picture_www[2]->isVisible());
    QCOMPARE(f.SoftSet_flags.value(0), QString::number(row));
    const int tab = f.capture()->tabs().currentTab();
    QTRY_VERIFY_WITH_TIMEOUT(f.capture()->tabs().record(tab).endsWith(QStringLiteral("[IE]") + entry->property("Tag").toString()), TestWait::Ceiling);
}

void TestMainBrowser::captureFromAFavourite()
{
    auto f = start();
    openFavourite(*f, DemoFolder::ShopFavourite);
    const QString key = PageKey::Code_Key(DemoFolder::pageUrl(m_url, QStringLiteral("shop/orders.html")));
    answerSellerPanel(*f, QString(), QStringLiteral("qingmu_demo"));
    pressBrowserToolbar(*f, 12000); // 提取
    QTRY_COMPARE_WITH_TIMEOUT(count(), 5, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!f->capture()->isBusy(), TestWait::Ceiling);

    // The decoding file came once and was kept.
    QCOMPARE(codeDownRequests(), 1);
    QVERIFY(QFile::exists(DecodingFiles::datPath(key)));
    QCOMPARE(TextFile::readFirstLine(DecodingFiles::verPath(key)), QStringLiteral("1"));
    QCOMPARE(f->g_cmd, key);
    // One binding for the page's seller.
    QCOMPARE(TextFile::readLines(SellerBindings::path()), QStringList{QStringLiteral("[1]淘宝:青木小铺[2]淘宝:qingmu_demo[3]")});

    const QStringList stored = rows();
    QCOMPARE(stored.size(), 5);
    const QString seller = DemoFolder::SellerKey;
    // Municipality, autonomous region, county-level city, an address that begins with its city.
    QCOMPARE(stored.at(1), QStringLiteral("202603010002|%1|nanning_ahong|黄阿红|0771-5551234|530022|广西壮族自治区|南宁市|青秀区|"
                                          "民族大道88号东方大厦1703室|南宁市|竹编收纳篮/大号 1 65.00|||收纳篮|青禾快运|202603010002|0|")
                                .arg(seller));
    QCOMPARE(stored.at(2).section(u'|', 6, 10), QStringLiteral("江苏省|苏州市|昆山市|前进中路100号|昆山市"));
    // The city names its province, and the plan gives 浙江 its courier.
    QCOMPARE(stored.at(4).section(u'|', 6, 10), QStringLiteral("浙江省|杭州市|西湖区|文三路90号东部软件园2号楼|杭州市"));
    QCOMPARE(stored.at(4).section(u'|', 15, 15), QStringLiteral("青禾快运"));
    // One buyer's two orders became one parcel under the newer one.
    QCOMPARE(stored.at(3).section(u'|', 0, 0), QStringLiteral("202603010004"));
    QCOMPARE(stored.at(3).section(u'|', 6, 10), QStringLiteral("北京市|北京市|朝阳区|望京街道阜通东大街6号院3号楼1201|北京市"));
    // The delivery notes print (the first start's settings): the goods lines are the goods
    // script's "name quantity price".
    QCOMPARE(stored.at(3).section(u'|', 11, 11), QStringLiteral("亚麻餐垫/原色 4 18.00\r\n手工陶瓷杯/米白/350ml 2 48.00"));
    QCOMPARE(stored.at(3).section(u'|', 14, 17), QStringLiteral("餐垫|木棉速递|202603010004|1"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT hb_dj_id FROM order_data WHERE order_sign = '202603010004'")).toString(),
             QStringLiteral("|1"));
    QCOMPARE(stored.at(0).section(u'|', 17, 18), QStringLiteral("-1|202603010004"));

    // The list shows the seller's unprinted orders with the counts.
    QCOMPARE(f->orders()->state().List_where.values(), QVariantList{seller});
    QCOMPARE(f->orders()->List_rs().RecordCount(), 4);
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), QStringLiteral("提示:本次提取订单5个，重复订单0个，有效订单5个。  "));
    // The option closed the browser; the captured tab was closed.
    QVERIFY(!f->browsers()->Picture_www[2]->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(f->capture()->tabs().record(1).endsWith(QStringLiteral("[IE]about:blank")), TestWait::Ceiling);
    // A new seller: its profile, the guide's message and the sender editor.
    QCOMPARE(TestFolder::stored(seller, QStringLiteral("my_Co")), seller);
    QCOMPARE(m_fx->shown.size(), 1);
    f->showMainWindow();

    // A second 提取 of the same page stores nothing and says so; the kept file serves it.
    m_fx->shown.clear();
    openFavourite(*f, DemoFolder::ShopFavourite);
    pressBrowserToolbar(*f, 12000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_fx->shown.at(0), QStringLiteral("提取过的订单有[5]个不能重复提取，请在软件界面的上部[筛选]里面查找，找到后，勾选，打印！|64|Velto打单"));
    QCOMPARE(count(), 5);
    QCOMPARE(codeDownRequests(), 1);
    QCOMPARE(TestFolder::errLog(), QString());
}

void TestMainBrowser::serverReplies_data()
{
    QTest::addColumn<int>("favourite");
    QTest::addColumn<QString>("message"); // the first message shown, or ""
    QTest::addColumn<QString>("logged");  // "tag|number" of the log line, or ""
    QTest::addColumn<bool>("uploadForm");

    QTest::newRow("no decoding file") << 25 << "" << "" << true;
    QTest::newRow("page without addresses")
        << 26 << "您提取的网页没有买家的地址信息！\r\n请您换个有买家地址信息的页面提取！！|16|Velto打单-提醒" << "" << false;
    QTest::newRow("garbage") << 27 << "" << "A19|13" << false;
    QTest::newRow("server error") << 28 << "" << "A19|500" << false;
    QTest::newRow("time-out") << 29 << "" << "A19|35761" << false;
}

void TestMainBrowser::serverReplies()
{
    QFETCH(int, favourite);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    QFETCH(bool, uploadForm);
    auto f = start();
    f->capture()->setRequestTimeout(1500);
    openFavourite(*f, favourite);
    const QString key = PageKey::Code_Key(f->browsers()->Label_ie[favourite]->property("Tag").toString());
    pressBrowserToolbar(*f, 12000);
    QTRY_COMPARE_WITH_TIMEOUT(codeDownRequests(), 1, TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(f->progressLine()->Label_prosess_msg->text().left(9), QStringLiteral("提示:本次提取订单"), TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!f->capture()->isBusy(), TestWait::Ceiling);
    QCOMPARE(count(), 0);
    QVERIFY(!QFile::exists(DecodingFiles::datPath(key)));
    QVERIFY(!QFile::exists(DecodingFiles::verPath(key)));
    QCOMPARE(m_fx->shown.value(0), message);
    const QStringList log = TestFolder::errLines();
    if (logged.isEmpty()) {
        QCOMPARE(log, QStringList());
    } else {
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).section(u'|', 1, 2), logged);
    }
    QWidget *service = f->browsers()->Picture_www[0];
    QCOMPARE(service->isVisible(), uploadForm);
    if (uploadForm) {
        // The form gets the page key and the page text.
        auto *view = qobject_cast<QWebEngineView *>(WebView::engineView(f->browsers()->WebBrowser_www[0]));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->url().path().endsWith(QStringLiteral("source_tj.html")), TestWait::Ceiling);
        QTRY_COMPARE_WITH_TIMEOUT(script(view, QStringLiteral("document.getElementsByName('fileid')[0].value")), key, TestWait::Ceiling);
        QVERIFY(script(view, QStringLiteral("document.getElementsByName('nr')[0].value")).contains(QStringLiteral("山间茶舍")));
        f->capture()->WWW_Command_CLOSE_Click();
        QVERIFY(!service->isVisible());
        QVERIFY(f->orders()->display().frame().Picture_turnpage->isVisible());
    }
}

void TestMainBrowser::launcherHandOverGivesTheSameRows()
{
    auto f = start();
    openFavourite(*f, DemoFolder::ShopFavourite);
    QString text;
    WebView::pageText(f->browsers()->WebBrowser_www[1], this, [&](const QString &t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), TestWait::Ceiling);
    answerSellerPanel(*f, QString(), QStringLiteral("qingmu_demo"));
    pressBrowserToolbar(*f, 12000);
    QTRY_COMPARE_WITH_TIMEOUT(count(), 5, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!f->capture()->isBusy(), TestWait::Ceiling);
    f->showMainWindow();
    const QStringList extracted = rows();

    // Start again from an empty table and history; the binding stays.
    Database::execute(QStringLiteral("DELETE FROM order_data"));
    QVERIFY(QFile::remove(CaptureHistory::fileOf(DemoFolder::SellerKey)));
    QGuiApplication::clipboard()->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    f->SoftSet_flags[1] = QStringLiteral("3"); // no more advice in favour of the built-in browser
    const QString address = DemoFolder::pageUrl(m_url, QStringLiteral("shop/orders.html")) + QStringLiteral("?from=menu");
    QVERIFY(f->commandServer() && f->commandServer()->isListening());
    auto reply = std::async(std::launch::async, [address] { return CommandClient::send(address, CommandServer::socketPath()); });
    QVERIFY(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            TestWait::Ceiling));
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(count(), 5, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!f->capture()->isBusy(), TestWait::Ceiling);
    QCOMPARE(rows(), extracted);
    QCOMPARE(codeDownRequests(), 1);
}

void TestMainBrowser::popUpOpensInTheNextTab()
{
    auto f = start();
    BrowserPanes &p = *f->browsers();
    BrowserTabs &tabs = f->capture()->tabs();
    openFavourite(*f, DemoFolder::ShopFavourite);
    auto *one = qobject_cast<QWebEngineView *>(WebView::engineView(p.WebBrowser_www[1]));
    QVERIFY(one);
    // A page's pop-up lands in tab 2, which becomes current; tab 1 stays open behind it.
    one->page()->runJavaScript(QStringLiteral("window.open('%1', '_blank');").arg(DemoFolder::pageUrl(m_url, QStringLiteral("noaddress/list.html"))));
    QTRY_COMPARE_WITH_TIMEOUT(tabs.currentTab(), 2, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(tabs.record(2).endsWith(QStringLiteral("noaddress/list.html")), TestWait::Ceiling);
    QVERIFY(p.Picture_www[BrowserPanes::headerIndex(2)]->isVisible());
    QVERIFY(p.WebBrowser_www[2]->isVisible());
    QVERIFY(!p.WebBrowser_www[1]->isVisible());
    // The titles come with the page's title, which the engine may report after the load's end.
    QTRY_COMPARE_WITH_TIMEOUT(p.Label_ie[BrowserPanes::tabTitleIndex(2)]->text(), QStringLiteral("出售中的宝贝 - 青木小铺"),
                              TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(p.Label_ie[0]->text(), QStringLiteral("出售中的宝贝 - 青木小铺 -2- Microsoft Internet Explorer"),
                              TestWait::Ceiling);
    // A click on tab 1's header brings it back with its address.
    QTest::mouseClick(p.Picture_www[BrowserPanes::headerIndex(1)], Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(tabs.currentTab(), 1);
    QCOMPARE(p.Combo_ie->currentText(), DemoFolder::pageUrl(m_url, QStringLiteral("shop/orders.html")));
    QVERIFY(p.WebBrowser_www[1]->isVisible());
    // Closing tab 2 (not current) leaves tab 1 current.
    QTest::mouseClick(p.Label_ie[BrowserPanes::closeMarkIndex(2)], Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!p.Picture_www[BrowserPanes::headerIndex(2)]->isVisible());
    QCOMPARE(tabs.currentTab(), 1);
}

void TestMainBrowser::otherSchemesNeverReachTheDesktop_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("mail") << "mailto:seller@example.com?subject=x";
    QTest::newRow("chat program") << "tencent://message/?uin=10001&Site=shop";
    QTest::newRow("network share") << "smb://files.example/share/a.exe";
    QTest::newRow("made up") << "vqpo-made-up:anything";
}

// A click on a marketplace page's link of another scheme than http and https: refused with a
// log line, never handed to the desktop (which would start whatever program claims it).
void TestMainBrowser::otherSchemesNeverReachTheDesktop()
{
    QFETCH(QString, link);
    DesktopHandOver desktop;
    auto f = start();
    openFavourite(*f, DemoFolder::ShopFavourite);
    auto *view = qobject_cast<QWebEngineView *>(WebView::engineView(f->browsers()->WebBrowser_www[1]));
    QVERIFY(view);
    const QString page = view->url().toString();
    // The link, large and at the top of the page, where the user clicks it.
    script(view, QStringLiteral("var a = document.createElement('a'); a.id = 'other'; a.href = '%1'; a.textContent = 'LINK';"
                                "a.style = 'position:fixed;left:0;top:0;width:200px;height:60px;display:block;z-index:99;"
                                "background:#fc0'; document.body.appendChild(a); 'ok'")
                     .arg(link));
    QTRY_COMPARE_WITH_TIMEOUT(script(view, QStringLiteral("document.getElementById('other') ? 'there' : ''")),
                              QStringLiteral("there"), TestWait::Ceiling);
    QWidget *surface = view->focusProxy();
    QVERIFY(surface);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(40, 20));
    // Either it reached the desktop, or it was refused and logged.
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.urls.isEmpty() || TestFolder::errLog().contains(QStringLiteral("|WebView|0|")),
                             TestWait::Ceiling);
    QCOMPARE(desktop.urls, QStringList());
    QVERIFY2(TestFolder::errLog().contains(QUrl(link).scheme() + QLatin1Char(':')), qPrintable(TestFolder::errLog()));
    QCOMPARE(view->url().toString(), page);
}

QTEST_MAIN(TestMainBrowser)
#include "tst_main_browser.moc"
