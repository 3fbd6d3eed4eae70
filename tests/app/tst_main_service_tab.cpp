// The service tab of the main window, a real web view against the stand-in vendor server: the
// template download (the board page opened by "下载模版", ticked templates stored as whole pairs
// with their Delivery_list rows, the version gate, failed and refused templates, a malformed alt
// text, a second click during the run), the help pages, the decoding-file id list and refresh,
// and the upload form filled from the settings drop-down.
#include "VendorServer.h"
#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainMenu.h"
#include "app/ProgressLine.h"
#include "app/SettingsMenu.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/Capture.h"
#include "capture/DecodingFiles.h"
#include "capture/widgets/OrderStore.h"
#include "capture/PageKey.h"
#include "capture/widgets/ServiceTab.h"
#include "ui/widgets/WebView.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/MainWindowFixture.h"
#include "support/OpenedUrls.h"
#include "support/TestUi.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "ui/Twips.h"
#include "waybill/widgets/TemplateDownload.h"
#include "waybill/TemplateFiles.h"
#include "waybill/widgets/TemplateList.h"
#include "support/Ceiling.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Board entry 101 is stored under this name and entry 102 under the next one, as
// tickedTemplatesAreStored checks byte for byte.
const QString Mumian = QStringLiteral("木棉速递");
const QString Qinghe = QStringLiteral("青禾快运");
// The message the fixture records when a run stores at least one template; when failures are also
// shown, it comes last.
const QString Done = QStringLiteral("单据模版下载完成!|48|提示");

// The downloaded files are compared with the same content folder the VendorServer serves from,
// located through VQPO_SOURCE_DIR at build time.
QString content()
{
    return QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content");
}

// An unreadable file yields the marker "<missing>" instead of an empty array, so a failed
// comparison shows the cause; two missing files still compare equal.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Reads a served board file by its served name, e.g. board("101.vqg.txt") for the item file of
// entry 101.
QByteArray board(const QString &file)
{
    return bytesOf(content() + QStringLiteral("/vqpo/board/") + file);
}

// Each row joins its eight columns with '|' in rowid order, so empty columns show as adjacent
// bars: name, empty, "MUMIAN", "9101", name, then three empty columns give
// "木棉速递||MUMIAN|9101|木棉速递|||".
QStringList deliveryRows()
{
    QStringList rows;
    QSqlQuery q = Database::query(QStringLiteral(
        "SELECT Delivery_Name, Delivery_StartCode, Delivery_Taobao_code, Delivery_Taobao_id, Delivery_Taobao_name, "
        "Delivery_Paipai_code, Delivery_Paipai_id, Delivery_Paipai_name FROM Delivery_list ORDER BY rowid"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 8; ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

QStringList items(const QListWidget *w)
{
    QStringList l;
    for (int i = 0; i < w->count(); ++i)
        l << w->item(i)->text();
    return l;
}

// Runs JavaScript in the engine view behind a WebView widget and waits up to TestWait::Ceiling for
// the asynchronous result; "<no view>" and "<no answer>" let a failed QCOMPARE show which step
// failed.
QString script(QWidget *view, const QString &js)
{
    auto *web = qobject_cast<QWebEngineView *>(WebView::engineView(view));
    if (!web)
        return QStringLiteral("<no view>");
    QString value;
    bool answered = false;
    // The result passes through toString, so an input count of 3 comes back as "3"; openBoard
    // therefore compares against QString::number(entries).
    web->page()->runJavaScript(js, [&](const QVariant &v) {
        value = v.toString();
        answered = true;
    });
    (void)QTest::qWaitFor([&] { return answered; }, TestWait::Ceiling);
    return answered ? value : QStringLiteral("<no answer>");
}

// Counts the logged requests whose text contains part. A path with its query, such as
// "/vqpo/fangwei.asp?ver=4.18", matches only requests that carry that query, while ".txt" counts
// every template file fetched.
int requests(const VendorServer &server, const QString &part)
{
    int n = 0;
    for (const QString &r : server.requests())
        n += r.contains(part) ? 1 : 0;
    return n;
}

} // namespace

// init gives each test function its own fixture, server and URL recorder, and cleanup drops them,
// so files, the database and request logs never carry over between tests.
class TestServiceTab : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tickedTemplatesAreStored();
    void versionGateRefuses();
    void failedPictureKeepsTheOldPair();
    void refusedNameAndMalformedAlt();
    void nothingTicked();
    void secondClickDuringTheRunIsIgnored();
    void helpItemsLoadTheServedPages_data();
    void helpItemsLoadTheServedPages();
    void idListPage_data();
    void idListPage();
    void idListKeepsTheFilesOfThisRun();
    void codeRefresh_data();
    void codeRefresh();
    void uploadFormGetsKeyAndText();

private:
    std::unique_ptr<Form_Main> start();
    // Opens the board page through "下载模版" and waits until its entries are there.
    void openBoard(Form_Main &f, int entries);
    void tick(Form_Main &f, const QStringList &ids);
    void press(Form_Main &f);

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<VendorServer> m_server;
    std::unique_ptr<OpenedUrls> m_urls;
};

// The server must listen before its base URL is written to g_url.dat, because the window reads
// that address at start; versionGateRefuses expects exactly this URL to be opened.
void TestServiceTab::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    m_server = std::make_unique<VendorServer>(content());
    // A zero port means listen failed; QVERIFY in init then stops the test function before any
    // window starts.
    QVERIFY(m_server->listen() != 0);
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("g_url.dat")), m_server->baseUrl().toString()));
    m_urls = std::make_unique<OpenedUrls>();
}

void TestServiceTab::cleanup()
{
    // Released in reverse order of creation: the URL recorder, then the server, then the fixture
    // that owns the folder and database.
    m_urls.reset();
    m_server.reset();
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestServiceTab::start()
{
    // The web side starts after the first paint with the id list in the service tab: the
    // fixture waits for that page, which comes before the test's own.
    MainWindowFixture::Start how;
    // Every test here drives the web views, so each start asks the fixture to bring them up.
    how.browsers = true;
    return m_fx->start(how);
}

void TestServiceTab::openBoard(Form_Main &f, int entries)
{
    // Until the load the click starts has ended, the tab still shows the page before it (on a
    // second opening the board page itself, whose boxes would take the ticks and then go).
    QSignalSpy handled(&f.capture()->serviceTab(), &ServiceTab::pageHandled);
    // Collects the first argument of each pageHandled emission as text; it serves both the wait
    // condition and the failure message that lists the pages seen.
    const auto pages = [&handled] {
        QStringList urls;
        for (const QList<QVariant> &args : handled)
            urls << args.value(0).toString();
        return urls;
    };
    // Clicking with index 1 opens the board page; the wait below looks for the board path among
    // the handled pages, not only for any load.
    f.templates()->Command_act_mb_Click(1);
    QTRY_VERIFY2_WITH_TIMEOUT(!pages().filter(QStringLiteral("/vqpo/board/down_board.html")).isEmpty(),
                              qPrintable(QStringLiteral("pages handled: ") + pages().join(u' ')), TestWait::Ceiling);
    // The page counts as ready only when it has the expected number of inputs and the first button
    // shows armedCaption, which press and the later checks rely on.
    QWidget *view = f.browsers()->WebBrowser_www[0];
    QCOMPARE(script(view, QStringLiteral("document.getElementsByTagName('input').length")), QString::number(entries));
    QCOMPARE(f.browsers()->scts[0]->text(), TemplateList::armedCaption());
}

// Ticks by element id, so with duplicate ids only the first matching box is ticked;
// refusedNameAndMalformedAlt therefore ticks its boxes with its own loop.
void TestServiceTab::tick(Form_Main &f, const QStringList &ids)
{
    for (const QString &id : ids)
        script(f.browsers()->WebBrowser_www[0],
               QStringLiteral("document.getElementById('%1').checked = true; 1").arg(id));
}

void TestServiceTab::press(Form_Main &f)
{
    // The second button starts the download; the wait passes at once if the click starts no run.
    TestUi::click(f.browsers()->scts[1]);
    QTRY_VERIFY_WITH_TIMEOUT(!f.templateDownload()->isRunning(), TestWait::Ceiling);
}

// Ticks two of the three board entries; each stored pair must match the served .vqg.txt and
// .vqm.txt bytes.
void TestServiceTab::tickedTemplatesAreStored()
{
    auto f = start();
    openBoard(*f, 3);
    tick(*f, {QStringLiteral("101"), QStringLiteral("102")});
    press(*f);

    QCOMPARE(m_fx->shown, QStringList{Done});
    for (const auto &[name, id] : {std::pair{Mumian, QStringLiteral("101")}, std::pair{Qinghe, QStringLiteral("102")}}) {
        QCOMPARE(bytesOf(TemplateFiles::itemFile(name)), board(id + QStringLiteral(".vqg.txt")));
        QCOMPARE(bytesOf(TemplateFiles::pictureFile(name)), board(id + QStringLiteral(".vqm.txt")));
    }
    QCOMPARE(deliveryRows(), (QStringList{QStringLiteral("木棉速递||MUMIAN|9101|木棉速递|||"),
                                          QStringLiteral("青禾快运||QINGHE|9102|青禾快运^标准件|||")}));
    // The three courier lists, the first-use flag, the panel closed and the buttons disarmed.
    QCOMPARE(items(f->sellers()->courierPicker()->Kdgs_List), (QStringList{Mumian, Qinghe}));
    QCOMPARE(items(f->sellers()->planPane()->Combo_wl_kdgs), (QStringList{Mumian, Qinghe}));
    QComboBox *filter = f->orders()->filterBar()->Combo_kdgs;
    // Three entries: one leading entry ahead of the two couriers, so Qinghe sits at index 2.
    QCOMPARE(filter->count(), 3);
    QCOMPARE(filter->itemText(2), Qinghe);
    // The flag must be set both in memory and in the stored SoftSet string, where section(u'|', 3,
    // 3) takes the fourth field, e.g. "0|0|0|1" gives "1".
    QCOMPARE(f->SoftSet_flags.value(3), QStringLiteral("1"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT SoftSet FROM PrintItem_data")).toString().section(u'|', 3, 3),
             QStringLiteral("1"));
    QVERIFY(!f->browsers()->Picture_www[0]->isVisible());
    for (QPushButton *b : f->browsers()->scts) {
        QCOMPARE(b->text(), QString());
        QVERIFY(b->isEnabled());
    }
    // The gate is asked once per click and carries the version query.
    QCOMPARE(requests(*m_server, QStringLiteral("/vqpo/fangwei.asp?ver=4.18")), 1);

    // A click on a disarmed button asks the gate and downloads nothing.
    const int files = requests(*m_server, QStringLiteral(".txt"));
    press(*f);
    QCOMPARE(requests(*m_server, QStringLiteral("/vqpo/fangwei.asp")), 2);
    QCOMPARE(requests(*m_server, QStringLiteral(".txt")), files);
    QVERIFY(TestFolder::errLog().isEmpty());
}

void TestServiceTab::versionGateRefuses()
{
    // Every gate request is answered with "ERRVER", so no template file may be requested and the
    // buttons must stay armed for another try.
    m_server->setFixedReply(QStringLiteral("/vqpo/fangwei.asp"), "ERRVER");
    auto f = start();
    openBoard(*f, 3);
    tick(*f, {QStringLiteral("101")});
    press(*f);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("当前版本无法下载快递单模版！\r\n请下载最新版本！|48|提示")});
    // The vendor's page (the server's address, kept for it at start-up) in the desktop's browser.
    QCOMPARE(m_urls->urls, QStringList{m_server->baseUrl().toString()});
    QCOMPARE(requests(*m_server, QStringLiteral(".vqg.txt")), 0);
    QCOMPARE(requests(*m_server, QStringLiteral(".vqm.txt")), 0);
    QVERIFY(!TemplateFiles::hasItemFile(Mumian));
    for (QPushButton *b : f->browsers()->scts) {
        QCOMPARE(b->text(), TemplateList::armedCaption());
        QVERIFY(b->isEnabled());
    }
}

// Both old files hold the same single line, so comparing the picture file with oldItems checks
// that it still has its old content.
void TestServiceTab::failedPictureKeepsTheOldPair()
{
    // 青禾快运 is installed; its picture is missing on the server.
    QDir().mkpath(ProgramFolder::file(QStringLiteral("data/delivery")));
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/delivery/青禾快运.vqg")), QStringLiteral("old")));
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/delivery/青禾快运.vqm")), QStringLiteral("old")));
    const QByteArray oldItems = bytesOf(TemplateFiles::itemFile(Qinghe));
    // Only entry 102's picture fails with 404; 101 succeeds, so the failure list is shown first
    // and Done second.
    m_server->setFixedReply(QStringLiteral("/vqpo/board/102.vqm.txt"), "not found", 404);
    auto f = start();
    openBoard(*f, 3);
    tick(*f, {QStringLiteral("101"), QStringLiteral("102")});
    press(*f);

    QCOMPARE(m_fx->shown.size(), 2);
    QCOMPARE(m_fx->shown[0], QStringLiteral("下列快递单据模版没有下载成功：\r\n青禾快运\r\n请稍后再试！|48|提示"));
    QCOMPARE(m_fx->shown[1], Done);
    QCOMPARE(bytesOf(TemplateFiles::itemFile(Qinghe)), oldItems);
    QCOMPARE(bytesOf(TemplateFiles::pictureFile(Qinghe)), oldItems);
    // Only the succeeded template gets a Delivery_list row.
    QCOMPARE(deliveryRows(), QStringList{QStringLiteral("木棉速递||MUMIAN|9101|木棉速递|||")});
    // The log line holds the courier name, the failing part and the HTTP status.
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("青禾快运: picture: HTTP 404")));

    // Only the failed one ticked: no success, no flag, the page stays armed.
    m_fx->shown.clear();
    // The flag is reset so this run can show that a failed-only run does not set it.
    f->SoftSet_flags[3] = QStringLiteral("0");
    // A second openBoard relies on the pageHandled wait, because the board page from the first run
    // is still showing.
    openBoard(*f, 3);
    tick(*f, {QStringLiteral("102")});
    press(*f);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("下列快递单据模版没有下载成功：\r\n青禾快运\r\n请稍后再试！|48|提示")});
    QCOMPARE(f->SoftSet_flags.value(3), QStringLiteral("0"));
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());
    QCOMPARE(f->browsers()->scts[0]->text(), TemplateList::armedCaption());
    QVERIFY(f->browsers()->scts[0]->isEnabled());
}

void TestServiceTab::refusedNameAndMalformedAlt()
{
    // Four boxes with duplicate ids: a name with "../", the first courier with an alt text lacking
    // "^", the second with a full alt text, and a name 51 characters long.
    const QByteArray page =
        QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>"
                       "<input type=\"checkbox\" name=\"../evil\" id=\"101\" alt=\"xE^1^E\">"
                       "<input type=\"checkbox\" name=\"%1\" id=\"101\" alt=\"x\">"
                       "<input type=\"checkbox\" name=\"%2\" id=\"102\" alt=\"yQINGHE^9102^青禾快运\">"
                       "<input type=\"checkbox\" name=\"%3\" id=\"102\" alt=\"z\">"
                       "</body></html>")
            .arg(Mumian, Qinghe, QString(51, u'长'))
            .toUtf8();
    // Returning false for other paths lets the server answer them from its content folder; true
    // means the handler filled the answer.
    m_server->addHandler([page](const QString &path, const QUrlQuery &, VendorServer::Answer *a) {
        if (path != u"/vqpo/board/down_board.html")
            return false;
        a->body = page;
        a->contentType = "text/html; charset=utf-8";
        return true;
    });
    auto f = start();
    openBoard(*f, 4);
    // Ticks all four boxes by tag, since the duplicate ids would defeat tick.
    script(f->browsers()->WebBrowser_www[0],
           QStringLiteral("var l=document.getElementsByTagName('input');for(var i=0;i<l.length;i++)l[i].checked=true;1"));
    press(*f);

    // Four messages: the two refused names each get their own, then one unchecked message, then
    // Done.
    QCOMPARE(m_fx->shown.size(), 4);
    QVERIFY(m_fx->shown[0].contains(QStringLiteral("[../evil]")));
    QVERIFY(m_fx->shown[1].contains(QString(51, u'长')));
    QCOMPARE(m_fx->shown[3], Done);
    // The "../evil" name must not produce a file outside the delivery folder.
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/evil.vqg"))));
    // The alt without "^" leaves the Taobao columns empty; the one after it completes.
    QCOMPARE(deliveryRows(), (QStringList{QStringLiteral("木棉速递|||||||"),
                                          QStringLiteral("青禾快运||QINGHE|9102|青禾快运|||")}));
    QVERIFY(TemplateFiles::isPresent(Mumian));
    QVERIFY(TemplateFiles::isPresent(Qinghe));
    for (QPushButton *b : f->browsers()->scts)
        QVERIFY(b->isEnabled());
}

// Pressing with nothing ticked still asks the gate once, then shows the hint; the page and buttons
// stay as they were.
void TestServiceTab::nothingTicked()
{
    auto f = start();
    openBoard(*f, 3);
    press(*f);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("先勾选需要下载模版，再点下载!|16|提示")});
    QCOMPARE(requests(*m_server, QStringLiteral("/vqpo/fangwei.asp")), 1);
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());
    for (QPushButton *b : f->browsers()->scts) {
        QCOMPARE(b->text(), TemplateList::armedCaption());
        QVERIFY(b->isEnabled());
    }
}

void TestServiceTab::secondClickDuringTheRunIsIgnored()
{
    auto f = start();
    openBoard(*f, 3);
    tick(*f, {QStringLiteral("101")});
    // The gate's answer comes while the first click waits: a second click then does nothing.
    TemplateDownload *d = f->templateDownload();
    // The handler fires when the first template file is requested, during the run, and calls the
    // button click directly; returning false lets the file be served normally.
    m_server->addHandler([d](const QString &path, const QUrlQuery &, VendorServer::Answer *) {
        if (path == u"/vqpo/board/101.vqg.txt")
            d->scts_Click(0);
        return false;
    });
    press(*f);
    // A second run would have asked the gate again and fetched the file again, so counts of 1 show
    // the click was dropped.
    QCOMPARE(requests(*m_server, QStringLiteral("/vqpo/fangwei.asp")), 1);
    QCOMPARE(requests(*m_server, QStringLiteral("101.vqg.txt")), 1);
    QCOMPARE(m_fx->shown, QStringList{Done});
}

void TestServiceTab::helpItemsLoadTheServedPages_data()
{
    // item indexes Label_help_down; title is the expected caption on scts[0]; path and heading
    // identify the loaded page.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("heading");
    QTest::newRow("advice") << 0 << QStringLiteral("Velto打单 -  提个建议") << QStringLiteral("/vqpo/advise/advise.html")
                            << QStringLiteral("提个建议");
    QTest::newRow("help") << 2 << QStringLiteral("Velto打单 -  典型帮助") << QStringLiteral("/vqpo/help/help.html")
                          << QStringLiteral("典型帮助");
    QTest::newRow("contact") << 3 << QStringLiteral("Velto打单 -  联系客服") << QStringLiteral("/vqpo/help/help_kf.html")
                             << QStringLiteral("联系客服");
}

void TestServiceTab::helpItemsLoadTheServedPages()
{
    QFETCH(int, item);
    QFETCH(QString, title);
    QFETCH(QString, path);
    QFETCH(QString, heading);
    auto f = start();
    // Opening menu 7 first makes the help labels available to click.
    f->mainMenu()->Picture_menu_Click(7);
    QTest::mouseClick(f->helpMenu()->Label_help_down[item], Qt::LeftButton);
    QWidget *view = f->browsers()->WebBrowser_www[0];
    // Retried until both the path and the h2 text match, since the page loads asynchronously and
    // the old page may still answer.
    QTRY_COMPARE_WITH_TIMEOUT(script(view, QStringLiteral("location.pathname + '|' + document.querySelector('h2').innerText")),
                              path + u'|' + heading, TestWait::Ceiling);
    QCOMPARE(f->browsers()->scts[0]->text(), title);
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());
    QVERIFY(m_fx->shown.isEmpty());
}

namespace {

// Files of data/code: the page decoding files (http*, letter case aside) and the others.
const QStringList PageFiles{QStringLiteral("http))shop-example-com)orders.dat"), QStringLiteral("HTTP))shop.ver"),
                            QStringLiteral("https))other.dat")};
// These files must survive every id-list case; only the page files may be deleted.
const QStringList OtherFiles{QStringLiteral("Area.txt"), QStringLiteral("IE.txt"), QStringLiteral("abcdef0123.dat")};

// codeFile(QString()) yields the folder itself, which the tests pass to mkpath.
QString codeFile(const QString &name)
{
    return ProgramFolder::file(QStringLiteral("data/code/") + name);
}

// Keeps the names in their given order, so the result compares directly with PageFiles or
// OtherFiles.
QStringList present(const QStringList &names)
{
    QStringList l;
    for (const QString &n : names)
        if (QFile::exists(codeFile(n)))
            l << n;
    return l;
}

} // namespace

void TestServiceTab::idListPage_data()
{
    QTest::addColumn<QString>("stored");     // CODE_id.txt before ("-" none)
    QTest::addColumn<QByteArray>("body");    // the served id list ("" the stand-in server's file)
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("serverOk");      // before the page
    QTest::addColumn<bool>("deleted");       // the page decoding files go
    QTest::addColumn<QString>("after");      // CODE_id.txt after ("-" none)
    QTest::addColumn<bool>("serverOkAfter");
    const QString list = QStringLiteral("20231201-01|20231205-02");
    // No stored list and no answer yet: the files go, the served list is stored and Server_ok
    // becomes true.
    QTest::newRow("first list") << "-" << QByteArray() << 200 << false << true << list << true;
    QTest::newRow("changed list") << "20231101-01" << QByteArray() << 200 << true << true << list << true;
    // The same list leaves the page files in place.
    QTest::newRow("same list") << list << QByteArray() << 200 << false << false << list << true;
    QTest::newRow("short list") << "20231101-01" << QByteArray("1|2") << 200 << false << true << "1|2" << true;
    // An error page keeps the stored list and the files; a 500 with nothing stored stores nothing
    // and leaves Server_ok false.
    QTest::newRow("error page") << "20231101-01" << QByteArray("no") << 404 << true << false << "20231101-01" << true;
    QTest::newRow("error page, none stored") << "-" << QByteArray("no") << 500 << false << false << "-" << false;
}

void TestServiceTab::idListPage()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, serverOk);
    QFETCH(bool, deleted);
    QFETCH(QString, after);
    QFETCH(bool, serverOkAfter);
    // Rows with an empty body keep the server's own refreshcode.html.
    if (!body.isEmpty())
        m_server->setFixedReply(QStringLiteral("/vqpo/code/refreshcode.html"), body, status);
    auto f = start();
    QVERIFY(QDir().mkpath(codeFile(QString())));
    // Written after start, because the start-up's own id list page has already run.
    for (const QString &n : PageFiles + OtherFiles)
        QVERIFY(TextFile::writeOneLine(codeFile(n), QStringLiteral("x")));
    // What the start-up's id list left is replaced by the case's.
    QFile::remove(codeFile(QStringLiteral("CODE_id.txt")));
    if (stored != u"-")
        QVERIFY(TextFile::writeOneLine(codeFile(QStringLiteral("CODE_id.txt")), stored));
    // Set per row before navigating, since the outcome depends on whether the server had answered
    // earlier.
    f->Server_ok = serverOk;
    QSignalSpy handled(&f->capture()->serviceTab(), &ServiceTab::pageHandled);
    WebView::navigate(f->browsers()->WebBrowser_www[0],
                      m_server->baseUrl().toString() + QStringLiteral("/vqpo/code/refreshcode.html?t=5"));
    QTRY_VERIFY_WITH_TIMEOUT(!handled.isEmpty(), TestWait::Ceiling);

    QCOMPARE(present(PageFiles), deleted ? QStringList() : PageFiles);
    QCOMPARE(present(OtherFiles), OtherFiles);
    bool had = false;
    const QString now = TextFile::read(codeFile(QStringLiteral("CODE_id.txt")), &had);
    // The stored list is read with its line end, so a stored "1|2" reads as "1|2\r\n"; "-" stands
    // for no file.
    QCOMPARE(had ? now : QStringLiteral("-"), after == u"-" ? after : after + QStringLiteral("\r\n"));
    QCOMPARE(f->Server_ok, serverOkAfter);
    QVERIFY(m_fx->shown.isEmpty());

    // While the server has not answered, a changed list is stored and the files stay.
    if (!serverOkAfter) {
        // Only the last row gets here; a list passed directly while Server_ok is false is stored
        // without deleting the files.
        f->capture()->serviceTab().idListPage(QStringLiteral("20240101-09"));
        QCOMPARE(present(PageFiles), PageFiles);
        QCOMPARE(TextFile::readFirstLine(codeFile(QStringLiteral("CODE_id.txt"))), QStringLiteral("20240101-09"));
    }
}

void TestServiceTab::idListKeepsTheFilesOfThisRun()
{
    // A fresh folder: the id list arrives after the first capture fetched its decoding file.
    auto f = start();
    QVERIFY(QDir().mkpath(codeFile(QString())));
    for (const QString &n : PageFiles)
        QVERIFY(TextFile::writeOneLine(codeFile(n), QStringLiteral("x")));
    QFile::remove(codeFile(QStringLiteral("CODE_id.txt")));
    f->Server_ok = true;

    // The capture of the demo shop's page fetches its file (the page text holds no orders).
    const QString page = m_server->baseUrl().toString() + QStringLiteral("/vqpo/demo/shop/orders.html");
    // The decoding file's paths come from the page key, so the test can find the file this capture
    // fetches.
    const QString key = PageKey::Code_Key(page);
    f->g_cmd = page;
    f->capture()->IE_Text = QStringLiteral("[MYIE]没有订单的页面");
    // A short interval makes the timer start the capture soon.
    f->Timer_tq->setInterval(10);
    // Exactly one code_down request, then an idle capture, before the dat file is checked.
    QTRY_COMPARE_WITH_TIMEOUT(requests(*m_server, QStringLiteral("code_down.asp")), 1, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!f->capture()->isBusy(), TestWait::Ceiling);
    QVERIFY(QFile::exists(DecodingFiles::datPath(key)));

    QSignalSpy handled(&f->capture()->serviceTab(), &ServiceTab::pageHandled);
    WebView::navigate(f->browsers()->WebBrowser_www[0],
                      m_server->baseUrl().toString() + QStringLiteral("/vqpo/code/refreshcode.html?t=6"));
    QTRY_VERIFY_WITH_TIMEOUT(!handled.isEmpty(), TestWait::Ceiling);
    // The list was new: the files of earlier runs went, the one fetched in this run stays.
    QVERIFY(QFile::exists(codeFile(QStringLiteral("CODE_id.txt"))));
    // Older page files go while this run's dat and ver stay, so the next capture needs no
    // download.
    QCOMPARE(present(PageFiles), QStringList());
    QVERIFY(QFile::exists(DecodingFiles::datPath(key)));
    QVERIFY(QFile::exists(DecodingFiles::verPath(key)));

    // So the next capture of the page asks the server nothing.
    f->capture()->IE_Text = QStringLiteral("[MYIE]没有订单的页面");
    f->Timer_tq->setInterval(10);
    // The capture ends with the timer's interval at zero; the download count staying at 1 shows
    // the file was reused.
    QTRY_VERIFY_WITH_TIMEOUT(!f->Timer_tq->Interval() && !f->capture()->isBusy(), TestWait::Ceiling);
    QCOMPARE(requests(*m_server, QStringLiteral("code_down.asp")), 1);

    // The repair of the settings menu still takes every page file away.
    f->settingsMenu()->Label_set_Click(4);
    QVERIFY(!QFile::exists(DecodingFiles::datPath(key)));
}

void TestServiceTab::codeRefresh_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("localVersion"); // "" none
    QTest::addColumn<QByteArray>("reply");     // "" the stand-in server's own answer
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("version");      // the stored .ver afterwards ("" none)
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("progress");        // the progress line still shows
    QTest::addColumn<QString>("logged");       // tag|number of the logged failure
    const QString shop = QStringLiteral("http))127-0-0-1;1)vqpo)demo)shop)orders-html");
    // No local version, so the request carries "&v=0"; the server's answer stores version 1 and
    // yields "OK".
    QTest::newRow("newer on the server") << shop << "" << QByteArray() << "OK" << "1" << "" << false << "";
    QTest::newRow("same version") << shop << "1" << QByteArray() << "" << "1" << "解码文件已经是最新版本!|64|提示" << false << "";
    // "[YN]7|..." stores version 7, and the script keeps its CRLF in the file but not in
    // Code_Script.
    QTest::newRow("reply with line breaks")
        << shop << "0" << QByteArray("[YN]7|SET^0^=^a{|}\r\nSETALL^赋值") << "OK" << "7" << "" << false << "";
    // Without '|' nothing is stored and "19|13" is logged; "busy" leaves the progress line
    // showing.
    QTest::newRow("no bar") << shop << "" << QByteArray("[YN]7") << "" << "" << "" << false << "19|13";
    QTest::newRow("other reply") << shop << "" << QByteArray("busy") << "" << "" << "" << true << "";
    // A key leaving its folder sends no request and logs "19|52".
    QTest::newRow("key leaving its folder") << "../data/x" << "" << QByteArray() << "" << "" << "" << false << "19|52";
}

void TestServiceTab::codeRefresh()
{
    QFETCH(QString, key);
    QFETCH(QString, localVersion);
    QFETCH(QByteArray, reply);
    QFETCH(QString, result);
    QFETCH(QString, version);
    QFETCH(QString, shown);
    QFETCH(bool, progress);
    QFETCH(QString, logged);
    if (!reply.isEmpty())
        m_server->setFixedReply(QStringLiteral("/vqpo/code/Code_refresh.asp"), reply);
    auto f = start();
    f->g_cmd = key;
    if (!localVersion.isEmpty())
        QVERIFY(DecodingFiles::save(key, localVersion, QStringLiteral("OLD")));
    ServiceTab &tab = f->capture()->serviceTab();
    QVERIFY(tab.Command_refrshcode->isHidden());
    QCOMPARE(tab.Code_Refresh(), result);

    const QStringList asked = m_server->requests().filter(QStringLiteral("Code_refresh.asp"));
    // Rows logging "|52" must send no request; every other row sends exactly one, carrying the
    // local version or "0".
    if (logged.endsWith(u"|52")) {
        QVERIFY(asked.isEmpty());
    } else {
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].contains(QStringLiteral("&v=") + (localVersion.isEmpty() ? QStringLiteral("0") : localVersion)));
    }
    QCOMPARE(m_fx->shown, shown.isEmpty() ? QStringList() : QStringList{shown});
    QCOMPARE(f->progressLine()->isVisible(), progress);
    const QStringList log = TestFolder::errLines();
    // Takes the second and third '|' fields of the first log line, e.g. "x|19|13|..." gives
    // "19|13".
    QCOMPARE(log.isEmpty() ? QString() : log.at(0).section(u'|', 1, 2), logged);
    // The .ver file is checked only for keys that may be stored, which excludes the key leaving
    // its folder.
    if (DecodingFiles::canStore(key)) {
        QCOMPARE(QFile::exists(DecodingFiles::verPath(key)) ? TextFile::readFirstLine(DecodingFiles::verPath(key)) : QString(),
                 version);
    }
    if (result == u"OK") {
        // The new script is the current one, without line breaks; the file keeps them.
        QString script;
        QVERIFY(DecodingFiles::load(key, &script));
        QVERIFY(script != u"OLD");
        QVERIFY(!f->capture()->Code_Script.contains(u'\n'));
        // Code_Script must equal the file's script with every CRLF removed, e.g.
        // "SET^0^=^a{|}\r\nSETALL^赋值" becomes "SET^0^=^a{|}SETALL^赋值".
        QCOMPARE(f->capture()->Code_Script, QString(script).remove(QStringLiteral("\r\n")));
        if (reply.isEmpty())
            QVERIFY(script.startsWith(QStringLiteral("SET^0^=^淘宝:{|}")));
        else
            QCOMPARE(f->capture()->Code_Script, QStringLiteral("SET^0^=^a{|}SETALL^赋值"));
    }
}

void TestServiceTab::uploadFormGetsKeyAndText()
{
    auto f = start();
    // What a capture that found no decoding file leaves behind.
    const QString key = QStringLiteral("http))shop-example-com)orders-html");
    f->g_cmd = key;
    // Quotes and a "</script>" in the source check that the form receives them as plain text.
    f->capture()->store().Ruku_Note = QStringLiteral("备注 \"超长\"");
    f->capture()->Text_Source = QStringLiteral("订单 'A'\r\n</script><script>window.bad=1</script>\\n");
    // Item 8 of the settings menu opens the upload form in the first browser pane, with an empty
    // caption.
    f->settingsMenu()->Label_set_Click(8);
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());
    QCOMPARE(f->browsers()->scts[0]->text(), QString());
    QWidget *view = f->browsers()->WebBrowser_www[0];
    QTRY_COMPARE_WITH_TIMEOUT(script(view, QStringLiteral("document.getElementsByName('fileid')[0].value")), key, TestWait::Ceiling);
    // The note and the source are joined by "\n" and the source's CRLF becomes "\n", while the
    // literal backslash-n at its end stays.
    QCOMPARE(script(view, QStringLiteral("document.getElementsByName('nr')[0].value")),
             f->capture()->store().Ruku_Note + QStringLiteral("\n") + QStringLiteral("订单 'A'\n</script><script>window.bad=1</script>\\n"));
    // window.bad still undefined shows that the inserted script tag never ran.
    QCOMPARE(script(view, QStringLiteral("String(window.bad)")), QStringLiteral("undefined"));
    QVERIFY(m_fx->shown.isEmpty());
}

QTEST_MAIN(TestServiceTab)
#include "tst_main_service_tab.moc"
