// The online services on a hub stand-in: the first-use guide's steps and buttons, the slides,
// links and tip of the new-user panels, the help pages, the notice ticker with its cache, the
// advert page's handler with its recall and fallback, the start-up request and the upgrade
// demand.
#include "TestServicesHost.h"
#include "VendorServer.h"
#include "capture/widgets/BrowserPanes.h"
#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "services/widgets/AdvertPanel.h"
#include "services/widgets/FirstUseGuide.h"
#include "services/widgets/Form_danju.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/NoticeTicker.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/OpenedUrls.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/Scrambler.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A shell whose waits note where a watched panel stands (the slides' steps).
class SlideShell : public FakeShell
{
public:
    // The panel whose geometry each wait records; null means waits record nothing.
    QWidget *watched = nullptr;
    // One entry per wait while a panel is watched, so the slide tests count animation steps by its
    // size and read each step's position from it.
    QList<TwipsRect> seen;
    // Each animation step calls wait, so recording here captures the panel after every step and
    // before the next one moves it.
    void wait(double) override
    {
        if (watched)
            seen << Twips::geometry(watched);
    }
    // Runs while a message is open.
    std::function<void()> onMessage;
    // onMessage runs before the base shell records the message, so a test can read state, such as
    // a timer's interval, as it stands while the message is open.
    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        if (onMessage)
            onMessage();
        return FakeShell::msgBox(prompt, style, title);
    }
};

// The title the guide's messages carry; the shell records each message as prompt, style and title
// joined by '|'.
const QString GuideTitle = QStringLiteral("Velto打单无障碍引导");

} // namespace

// Every slot gets a new program folder, shell, host and Services object from init, so flags,
// messages, opened addresses and the error log start empty in each.
class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void guideWalk();
    void guideStopsWhenDone();
    void guideButtonsWithoutStep();
    void offsetGuide_data();
    void offsetGuide();
    void panelSlides();
    void hoverMarks();
    void links();
    void tipClosings_data();
    void tipClosings();
    void helpShow();
    void noticesFromCache_data();
    void noticesFromCache();
    void noticeCacheFailures_data();
    void noticeCacheFailures();
    void noticePage();
    void noticeClick_data();
    void noticeClick();
    void advertWithMarker();
    void advertFallback_data();
    void advertFallback();
    void startUpRequest();
    void upgradeDemand();
    void informationWindow();

private:
    void writeSettings(const QString &line);
    // The program folder made without a database; it is reset last in cleanup, so the other
    // objects can still reach it while they are destroyed.
    std::unique_ptr<TestFolder> m_home;
    std::unique_ptr<SlideShell> m_shell;
    std::unique_ptr<TestServicesHost> m_host;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<OpenedUrls> m_urls;
};

// Order matters: the host takes the shell by reference, and Services takes both plus the host's
// window as parent, so each must exist before the next is built.
void TestServices::init()
{
    m_home = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
    m_shell = std::make_unique<SlideShell>();
    m_host = std::make_unique<TestServicesHost>(*m_shell);
    m_services = std::make_unique<Services>(*m_shell, *m_host, &m_host->window, false);
    m_urls = std::make_unique<OpenedUrls>();
    // The window is shown so that isVisible on its child panels reflects their own state and not a
    // hidden parent.
    m_host->window.show();
}

// Teardown runs in reverse of construction: Services first, since it holds references to the host
// and shell.
void TestServices::cleanup()
{
    m_services.reset();
    m_host.reset();
    m_shell.reset();
    m_urls.reset();
    m_home.reset();
}

// QVERIFY inside a void helper only returns from the helper on failure; the calling test still
// fails, because QTest has recorded the failure.
void TestServices::writeSettings(const QString &line)
{
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/oem.dat")), line));
}

void TestServices::guideWalk()
{
    FirstUseGuide &guide = m_services->guide();
    ServicePanes &p = m_services->panes();
    QWidget *panel = p.Picture_SoftSet_tx[0];
    // A non-zero interval, so the end of the walk can show that the guide stops its timer by
    // setting it to 0.
    m_host->timer.setInterval(200);

    // A new database: the template download is guided first.
    guide.Timer_SoftSet_Timer();
    // With every flag "0" the first step is the template download: guideStep becomes 3 and one
    // message with style 64 is shown.
    QCOMPARE(m_shell->messages,
             QStringList{QStringLiteral("正式使用前需：[1]下载快递模板；[2]设置快递方案。\r\n下面软件引导您下载快递模板。|64|") +
                         GuideTitle});
    QCOMPARE(m_shell->guideStep, 3);
    QVERIFY(panel->isVisible());
    QVERIFY(!p.Image_tx->isVisible());
    QCOMPARE(p.Label_SoftSet_Msg[0]->text(), QStringLiteral("提示：软件正式使用前需要下载快递模版。点【确定】下载。"));
    // Centred across and a quarter down a 1280 × 900 pixel window at 15 twips a pixel: left (19200
    // − 13530) / 2 = 2835, top (13500 − 6780) / 4 = 1680.
    QCOMPARE(Twips::geometry(panel), (TwipsRect{(1280 * 15 - 13530) / 2, (900 * 15 - 6780) / 4, 13530, 6780}));
    // While the step is in progress the ticks do nothing.
    guide.Timer_SoftSet_Timer();
    QCOMPARE(m_shell->messages.size(), 1);

    // 【确定开始】: the bar at the top, and the template download opens.
    TestUi::click(p.Command_SoftSet_Msg[0]);
    // After 确定开始 the panel shrinks to a 7230 × 980 bar near the top, with the close button moved
    // inside it.
    QCOMPARE(Twips::geometry(panel), (TwipsRect{6540, 60, 7230, 980}));
    QCOMPARE(Twips::geometry(p.Command_SoftSet_Msg[3]), (TwipsRect{240, 480, 975, 435}));
    QCOMPARE(m_host->calls, QStringList{"template download"});
    // 看看帮助 at step 3.
    TestUi::click(p.Command_SoftSet_Msg[2]);
    QCOMPARE(m_urls->urls, QStringList{m_host->url + "/vqpo/help/Videohelp3.html"});
    // 关闭: the panel goes, the step stays, so the guide keeps quiet.
    TestUi::click(p.Command_SoftSet_Msg[3]);
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_shell->guideStep, 3);
    guide.Timer_SoftSet_Timer();
    QCOMPARE(m_shell->messages.size(), 1);

    // The download completed (the template download's own steps): the courier plan is next.
    m_shell->flags[3] = QStringLiteral("1");
    m_shell->setGuideStep(0);
    guide.Timer_SoftSet_Timer();
    QCOMPARE(m_shell->messages.last(), QStringLiteral("下面软件引导您设置快递模板方案。|64|") + GuideTitle);
    QCOMPARE(m_shell->guideStep, 4);
    QVERIFY(panel->isVisible());
    QVERIFY(p.Image_tx->isVisible());
    QCOMPARE(Twips::geometry(panel).width, 13530); // laid out in full again
    TestUi::click(p.Command_SoftSet_Msg[2]);
    QCOMPARE(m_urls->urls.last(), m_host->url + "/vqpo/help/Videohelp4.html");
    TestUi::click(p.Command_SoftSet_Msg[0]);
    QCOMPARE(m_host->calls.last(), QStringLiteral("plan pane"));
    // 做过了 at step 4 marks the plan done.
    const int saves = m_shell->saves;
    TestUi::click(p.Command_SoftSet_Msg[1]);
    QVERIFY(!panel->isVisible());
    // The seven flags joined: 做过了 at step 4 sets flag 4 and saves once, while flag 3 stays from
    // the download.
    QCOMPARE(m_shell->flags.join(u'|'), QStringLiteral("0|0|0|1|1|0|0"));
    QCOMPARE(m_shell->saves, saves + 1);
    QCOMPARE(m_shell->guideStep, 0);

    // The introduction: the new-user panel opens, the flag is stored, the panel closes, the
    // video page opens last.
    m_shell->calls.clear();
    // One tick runs the whole introduction in order: step 6, message, save with flag 6 set, step
    // cleared, second message, then the video page.
    guide.Timer_SoftSet_Timer();
    QCOMPARE(m_shell->messages.size(), 4);
    QCOMPARE(m_shell->messages[2], QStringLiteral("下面将要为您展开新手入门的界面。\r\n您可以可在【新手入门】中找到帮助。|64|") +
                                       GuideTitle);
    QCOMPARE(m_shell->messages[3],
             QStringLiteral("下面将要打开新手入门的视频教程。再次观看，可在【新手入门】中找到。|64|") + GuideTitle);
    const QStringList expected{"guide 6", "message " + m_shell->messages[2], "save 0|0|0|1|1|0|1", "guide 0",
                               "message " + m_shell->messages[3]};
    QCOMPARE(m_shell->calls, expected);
    QCOMPARE(Twips::left(p.Picture_new_user[0]), NewUserPanels::ClosedLeft);
    QCOMPARE(m_urls->urls.last(), m_host->url + "/vqpo/help/Videohelp1.html");
    // The interval is still 200 after the introduction; only the following tick, with nothing left
    // to guide, stops the timer.
    QCOMPARE(m_host->timer.Interval(), 200);
    // Then the timer stops.
    guide.Timer_SoftSet_Timer();
    QCOMPARE(m_host->timer.Interval(), 0);
    QCOMPARE(m_shell->messages.size(), 4);
}

void TestServices::guideStopsWhenDone()
{
    // Every flag holds something other than "0", including "x", so the guide finds no step to
    // start and stops its timer without a message.
    m_shell->flags = QStringList{"12", "3", "1", "2", "x", "1", "5"};
    m_host->timer.setInterval(200);
    m_services->guide().Timer_SoftSet_Timer();
    QCOMPARE(m_host->timer.Interval(), 0);
    QVERIFY(m_shell->messages.isEmpty());
    QVERIFY(!m_services->panes().Picture_SoftSet_tx[0]->isVisible());
}

void TestServices::guideButtonsWithoutStep()
{
    // The step was cleared elsewhere while the panel stayed: each button only hides it.
    ServicePanes &p = m_services->panes();
    // Step 0 means no step and 99 is outside the steps the buttons know; in both cases every one
    // of the four buttons just hides the panel.
    for (int step : {0, 99}) {
        for (int i = 0; i < 4; ++i) {
            m_shell->guideStep = step;
            p.Picture_SoftSet_tx[0]->show();
            TestUi::click(p.Command_SoftSet_Msg[static_cast<size_t>(i)]);
            QVERIFY(!p.Picture_SoftSet_tx[0]->isVisible());
        }
    }
    // No button did any work: no save, no page, no host call, and all seven flags are still "0".
    QCOMPARE(m_shell->saves, 0);
    QVERIFY(m_urls->urls.isEmpty());
    QVERIFY(m_host->calls.isEmpty());
    QCOMPARE(m_shell->flags.join(u'|'), QStringLiteral("0|0|0|0|0|0|0"));
}

void TestServices::offsetGuide_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("video");
    // The answer is passed as an int because the shell's msgBox returns an int; only Yes leads to
    // the video page.
    QTest::newRow("yes") << int(MsgBoxAnswer::Yes) << true;
    QTest::newRow("no") << int(MsgBoxAnswer::No) << false;
}

void TestServices::offsetGuide()
{
    QFETCH(int, answer);
    QFETCH(bool, video);
    ServicePanes &p = m_services->panes();
    p.Picture_SoftSet_tx[1]->show();
    m_shell->answer = answer;
    m_host->homeLeft = 1005;
    // The offset pane starts at 503 and must slide to the host's homeLeft of 1005.
    Twips::setLeft(m_host->offset, 503); // half way in, as the preview menu leaves it
    m_shell->watched = m_host->offset;
    TestUi::click(p.Picture_SoftSet_tx[1]);
    QVERIFY(!p.Picture_SoftSet_tx[1]->isVisible());
    // Style 52 with an empty title; the panel is hidden before the question is asked.
    QCOMPARE(m_shell->messages, QStringList{QStringLiteral("想看看快递单打印偏移调整的视频吗？|52|")});
    QCOMPARE(m_urls->urls.size(), video ? 1 : 0);
    if (video)
        QCOMPARE(m_urls->urls[0], m_host->url + "/vqpo/help/Videohelp_setprinter.html");
    QList<int> lefts;
    for (const TwipsRect &r : m_shell->seen)
        lefts << r.left;
    // The last position is read after the slide, so lefts holds the start, the four middle steps
    // and the end.
    lefts << Twips::left(m_host->offset);
    // From where it stands to its place in five steps (503 + k × 502 / 5, halves to even).
    QCOMPARE(lefts, (QList<int>{503, 603, 704, 804, 905, 1005}));
    // A click on the guide panel itself does nothing.
    p.Picture_SoftSet_tx[0]->show();
    // Only panel 1 reacts to a click; the guide panel itself stays shown.
    TestUi::click(p.Picture_SoftSet_tx[0]);
    QVERIFY(p.Picture_SoftSet_tx[0]->isVisible());
}

void TestServices::panelSlides()
{
    NewUserPanels &n = m_services->newUser();
    // Both new-user panels share the animation, so the same step counts and positions hold for
    // index 0 and index 1.
    for (int index : {0, 1}) {
        QWidget *panel = m_services->panes().Picture_new_user[static_cast<size_t>(index)];
        m_shell->watched = panel;
        m_shell->seen.clear();
        QVERIFY(!n.isOpen(index));
        TestUi::click(panel); // on its tab at the window's left edge
        // Opening takes 18 waits: the height grows first, then the left moves right by 1000 twips
        // a step from −12255 to −1255, and it ends at 0 with height 6720.
        QCOMPARE(m_shell->seen.size(), 18);
        QCOMPARE(Twips::left(panel), 0);
        QCOMPARE(Twips::height(panel), 6720);
        QVERIFY(n.isOpen(index));
        // It grows downwards from its tab, then slides right.
        QCOMPARE(m_shell->seen[1].height, 930);
        QCOMPARE(m_shell->seen[6].height, 5720);
        QCOMPARE(m_shell->seen[6].left, -12255);
        QCOMPARE(m_shell->seen[7].left, -11255);
        QCOMPARE(m_shell->seen[17].left, -1255);

        m_shell->seen.clear();
        n.Picture_new_user_Click(index);
        // Closing takes one wait fewer than opening: it slides back by 1000 twips a step from
        // −1255 to −11255, then shrinks to the 930 tab height.
        QCOMPARE(m_shell->seen.size(), 17);
        QCOMPARE(Twips::geometry(panel).left, -12255);
        QCOMPARE(Twips::height(panel), 930);
        // It slides back, then shrinks.
        QCOMPARE(m_shell->seen[1].left, -1255);
        QCOMPARE(m_shell->seen[11].left, -11255);
        QCOMPARE(m_shell->seen[12].height, 5720);
    }
}

void TestServices::hoverMarks()
{
    NewUserPanels &n = m_services->newUser();
    ServicePanes &p = m_services->panes();
    QLabel *video = p.Label_SoftSet_Msg[22];
    QLabel *help = p.Label_SoftSet_Msg[40];
    // A marked link is underlined and dark red (192, 0, 0); a plain one is not underlined and (64,
    // 0, 0).
    const auto marked = [](QLabel *l) {
        return l->font().underline() && l->palette().color(QPalette::WindowText) == QColor(192, 0, 0);
    };
    const auto plain = [](QLabel *l) {
        return !l->font().underline() && l->palette().color(QPalette::WindowText) == QColor(64, 0, 0);
    };
    QVERIFY(plain(video) && plain(help));
    n.Label_SoftSet_Msg_MouseMove(22);
    QVERIFY(marked(video) && plain(help));
    // The panel's Tag holds the index of the marked link, so a move to another link can unmark the
    // previous one.
    QCOMPARE(p.Picture_new_user[0]->property("Tag").toString(), QStringLiteral("22"));
    n.Label_SoftSet_Msg_MouseMove(40);
    QVERIFY(plain(video) && marked(help));
    QCOMPARE(p.Picture_new_user[0]->property("Tag").toString(), QStringLiteral("40"));
    // Moving over the panel itself clears the mark and empties the Tag.
    n.Picture_new_user_MouseMove(0);
    QVERIFY(plain(video) && plain(help));
    QCOMPARE(p.Picture_new_user[0]->property("Tag").toString(), QString());
    // A Tag that is not a link's index is ignored.
    p.Picture_new_user[0]->setProperty("Tag", QStringLiteral("x"));
    n.Picture_new_user_MouseMove(0);
    QVERIFY(TestFolder::errLines().isEmpty());
}

void TestServices::links()
{
    NewUserPanels &n = m_services->newUser();
    ServicePanes &p = m_services->panes();
    n.Picture_new_user_Click(0);
    QVERIFY(n.isOpen(0));
    // The help link leaves the panel open; the video link below closes it after opening the page.
    TestUi::click(p.Label_SoftSet_Msg[40]);
    QCOMPARE(m_urls->urls, QStringList{m_host->url + "/vqpo/help/help.html"});
    QVERIFY(n.isOpen(0));
    TestUi::click(p.Label_SoftSet_Msg[22]);
    QCOMPARE(m_urls->urls.last(), m_host->url + "/vqpo/help/Videohelp1.html");
    QVERIFY(!n.isOpen(0));
    // Only web addresses reach the desktop.
    m_host->url = QStringLiteral("file:///etc");
    n.Label_SoftSet_Msg_Click(40);
    QCOMPARE(m_urls->urls.size(), 2);
}

void TestServices::tipClosings_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Flag 6 counts how often the empty-list tip was closed: each close adds one and saves all
    // flags at once.
    QTest::newRow("once") << "1" << "2";
    QTest::newRow("twice") << "2" << "3";
}

void TestServices::tipClosings()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QWidget *tip = m_services->panes().Picture_new_user[3];
    m_shell->flags[6] = before;
    m_services->newUser().showEmptyListTip();
    QVERIFY(tip->isVisible());
    TestUi::click(tip);
    QVERIFY(!tip->isVisible());
    QCOMPARE(m_shell->flags[6], after);
    QCOMPARE(m_shell->calls.last(), QStringLiteral("save 0|0|0|0|0|0|") + after);
}

void TestServices::helpShow()
{
    NewUserPanels &n = m_services->newUser();
    n.Picture_new_user_Click(0);
    n.Picture_new_user_Click(1);
    QVERIFY(n.isOpen(0) && n.isOpen(1));
    // The help opens in the browser panes: the first pane moves to 0, 0, takes the caption, its
    // picture shows and the page-turn control hides.
    BrowserPanes &www = *m_host->panes;
    Twips::setLeft(www.scts[0], 300);
    m_host->turnPage->show();
    n.Help_Show(QStringLiteral("Velto打单 -  典型帮助"), m_host->url + QStringLiteral("/vqpo/help/help.html"));
    // Showing help closes both new-user panels first.
    QVERIFY(!n.isOpen(0) && !n.isOpen(1));
    QCOMPARE(Twips::left(www.scts[0]), 0);
    QCOMPARE(Twips::top(www.scts[0]), 0);
    QCOMPARE(www.scts[0]->property("Caption").toString(), QStringLiteral("Velto打单 -  典型帮助"));
    QVERIFY(www.Picture_www[0]->isVisible());
    QVERIFY(!m_host->turnPage->isVisible());
}

void TestServices::noticesFromCache_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("cacheAge"); // days; -1 no cache
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("loaded");
    // The reseller name is stored encoded, and the settings line is that key optionally followed
    // by a switch after '|'.
    const QString key = Str_Encode(QStringLiteral("演示代理"));
    // Only a cache dated today with the switch "ON" loads the notices and starts the ticker at
    // 1000 ms; an older cache or none leaves it stopped.
    QTest::newRow("today") << key + "|ON" << 0 << 1000 << true;
    QTest::newRow("yesterday") << key + "|ON" << 1 << 0 << false;
    QTest::newRow("no cache") << key + "|ON" << -1 << 0 << false;
    QTest::newRow("switch empty") << key << 0 << 0 << false;
    // The switch is compared case-sensitively: "on" neither loads nor stops the running ticker,
    // which keeps its 3000 ms.
    QTest::newRow("switch lower case") << key + "|on" << 0 << 3000 << false;
    // With no settings file the ticker is stopped and the reseller key falls back to the encoded
    // "Tobrin".
    QTest::newRow("no settings") << "-" << 0 << 0 << false;
}

void TestServices::noticesFromCache()
{
    QFETCH(QString, settings);
    QFETCH(int, cacheAge);
    QFETCH(int, interval);
    QFETCH(bool, loaded);
    NoticeTicker &t = m_services->notices();
    const QDate today(2024, 6, 1);
    t.today = [today] { return today; };
    if (settings != u"-")
        writeSettings(settings);
    if (cacheAge >= 0)
        QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("AD/ad.txt")),
                                       today.addDays(-cacheAge).toString(Qt::ISODate) +
                                           QStringLiteral("[OEMAD]通知一[OEMAD]http://a.example/1[OEMAD][OEMAD][OEMAD]通知三[OEMAD]"
                                                          "http://a.example/3[OEMAD][OEMAD][OEMAD][OEMAD]")));
    // A running ticker shows what the switch does to it.
    m_services->panes().Timer_tongzhi->setInterval(3000);
    // For the "ON" rows the ticker starts stopped, so an interval of 1000 after the load can only
    // come from the load.
    if (settings.endsWith(u"|ON"))
        m_services->panes().Timer_tongzhi->setInterval(0);
    t.OEMAD_Load();
    QCOMPARE(m_services->panes().Timer_tongzhi->Interval(), interval);
    QCOMPARE(t.Notice_Index, 0);
    if (settings == u"-")
        QCOMPARE(t.Reseller_Key, Str_Encode(QStringLiteral("Tobrin")));
    if (!loaded)
        return;
    QVERIFY(TestFolder::errLines().isEmpty());
    // The first notice, then the third (the second has no text), every three seconds.
    t.Timer_tongzhi_Timer();
    ClickLabel *line = m_services->panes().Label_tongzhi;
    QCOMPARE(line->text(), QStringLiteral("通知一"));
    QCOMPARE(line->property("Tag").toString(), QStringLiteral("http://a.example/1"));
    QCOMPARE(line->toolTip(), QStringLiteral("演示代理"));
    // The first tick moves from the 1000 ms start delay to the 3000 ms rhythm between notices.
    QCOMPARE(m_services->panes().Timer_tongzhi->Interval(), 3000);
    t.Timer_tongzhi_Timer();
    QCOMPARE(line->text(), QStringLiteral("通知三"));
    t.Timer_tongzhi_Timer();
    QCOMPARE(line->text(), QStringLiteral("通知一"));
}

void TestServices::noticeCacheFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << "empty";
    QTest::newRow("unreadable") << "folder";
}

void TestServices::noticeCacheFailures()
{
    QFETCH(QString, kind);
    writeSettings(Str_Encode(QStringLiteral("演示代理")) + QStringLiteral("|ON"));
    const QString cache = ProgramFolder::file(QStringLiteral("AD/ad.txt"));
    // An empty file and a folder in the cache's place must both fail the load the same way, with
    // one log line under code 1708.
    if (kind == u"empty") {
        QFile f(cache);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(cache));
    }
    NoticeTicker &t = m_services->notices();
    t.OEMAD_Load();
    // Nothing shows and nothing is asked for; the failure is logged.
    QCOMPARE(m_services->panes().Timer_tongzhi->Interval(), 0);
    QVERIFY(t.Notice_Slots.isEmpty());
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].section(u'|', 1, 1), QStringLiteral("1708"));
}

void TestServices::noticePage()
{
    NoticeTicker &t = m_services->notices();
    const QDate today(2024, 6, 1);
    t.today = [today] { return today; };
    // The blank page of the start-up changes nothing.
    t.WebBrowser_tongzhi_DocumentComplete(QStringLiteral("about:blank"), QString());
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("AD/ad.txt"))));
    // Lines after "<PRE>|" become the slots, with empty lines kept as empty slots: the date, the
    // four filled lines and seven empty ones make the 12 slots.
    const QString page = QStringLiteral("<PRE>|一\r\nhttp://a.example/1\r\n二\r\nhttp://a.example/2\r\n\r\n\r\n\r\n\r\n\r\n\r\n</PRE>");
    t.WebBrowser_tongzhi_DocumentComplete(QStringLiteral("http://127.0.0.1/oem/k/ad.txt"), page);
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("AD/ad.txt"))),
             QStringLiteral("2024-06-01[OEMAD]一[OEMAD]http://a.example/1[OEMAD]二[OEMAD]http://a.example/2"
                            "[OEMAD][OEMAD][OEMAD][OEMAD][OEMAD][OEMAD][OEMAD]\r\n"));
    QCOMPARE(m_services->panes().Timer_tongzhi->Interval(), 1000);
    QCOMPARE(t.Notice_Slots.size(), 12);

    // Without the folder AD the cache is not written: the slots stay, the ticker is not started.
    QVERIFY(QDir(ProgramFolder::file(QStringLiteral("AD"))).removeRecursively());
    // A plain file named AD stands where the folder should be, so writing the cache fails.
    QVERIFY(TextFile::write(ProgramFolder::file(QStringLiteral("AD")), QStringLiteral("a file")));
    m_services->panes().Timer_tongzhi->setInterval(0);
    t.WebBrowser_tongzhi_DocumentComplete(QStringLiteral("http://127.0.0.1/oem/k/ad.txt"),
                                          QStringLiteral("<PRE>|new\r\n1\r\n</PRE>"));
    // When the cache cannot be written, the earlier slots are kept and not replaced by the new
    // page, the ticker stays stopped and one error is logged.
    QCOMPARE(t.Notice_Slots.value(1), QStringLiteral("一"));
    QCOMPARE(m_services->panes().Timer_tongzhi->Interval(), 0);
    QCOMPARE(TestFolder::errLines().size(), 1);
}

void TestServices::noticeClick_data()
{
    QTest::addColumn<QString>("reseller");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("opens");
    QTest::newRow("built-in reseller") << "Tobrin" << "http://a.example/1" << false << true;
    QTest::newRow("other reseller") << "演示代理" << "http://a.example/1" << true << true;
    // A link that is not a web address is neither opened nor announced.
    QTest::newRow("not a web address") << "Tobrin" << "C:\\setup.exe" << false << false;
}

void TestServices::noticeClick()
{
    QFETCH(QString, reseller);
    QFETCH(QString, link);
    QFETCH(bool, message);
    QFETCH(bool, opens);
    NoticeTicker &t = m_services->notices();
    VbTimer *timer = m_services->panes().Timer_tongzhi;
    t.Reseller_Key = Str_Encode(reseller);
    t.Notice_Slots = QStringList{"2024-06-01", "通知", link, "", "", "", "", "", "", "", ""};
    // Before any notice shows, a click does nothing.
    TestUi::click(m_services->panes().Label_tongzhi);
    QVERIFY(m_shell->messages.isEmpty() && m_urls->urls.isEmpty());
    t.Timer_tongzhi_Timer();
    QCOMPARE(timer->Interval(), 3000);
    int whileOpen = -1;
    // The ticker is stopped while the message is open.
    m_shell->onMessage = [&] { whileOpen = timer->Interval(); };
    const int before = m_shell->messages.size();
    TestUi::click(m_services->panes().Label_tongzhi);
    m_shell->onMessage = {};
    QCOMPARE(m_shell->messages.size() - before, message ? 1 : 0);
    if (message)
        QCOMPARE(m_shell->messages.last(),
                 QStringLiteral("即将弹出OEM商：演示代理 的广告或通知，与软件作者无关！|64|Velto打单提醒"));
    QCOMPARE(timer->Interval(), 3000);
    QCOMPARE(m_urls->urls, opens ? QStringList{link} : QStringList{});
    QCOMPARE(whileOpen, message ? 0 : -1);
}

void TestServices::advertWithMarker()
{
    AdvertPanel &a = m_services->adverts();
    ServicePanes &p = m_services->panes();
    QVERIFY(TextFile::write(ProgramFolder::file(QStringLiteral("data/code/k1.ver")), QStringLiteral("2.0\r\n")));
    QVERIFY(TextFile::write(ProgramFolder::file(QStringLiteral("data/code/k1.dat")), QStringLiteral("s")));
    QVERIFY(TextFile::write(ProgramFolder::file(QStringLiteral("data/code/k2.ver")), QStringLiteral("1.0\r\n")));
    QVERIFY(TextFile::write(ProgramFolder::file(QStringLiteral("data/code/k2.dat")), QStringLiteral("s")));
    // The marker comment lists names with versions: k1 at 2.0 matches the 2.0 in its .ver file and
    // k2 at 1.1 does not match its 1.0.
    const QString page = QStringLiteral("<p>x</p><!-- Marvane广告 |--k1|2.0|k2|1.1--| -->");
    // An address with "///" is not the vendor's page.
    a.WebBrowser_AD_DocumentComplete(QStringLiteral("file:///tmp/ad.htm"), page);
    QVERIFY(!m_host->online);
    QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("data/code/k1.dat"))));

    a.WebBrowser_AD_DocumentComplete(m_host->url + QStringLiteral("/vqpo/ad/ad.htm"), page);
    QVERIFY(m_host->online);
    QVERIFY(!p.Picture_ad_pre->isVisible());
    // Both files of k1, whose version matched, are removed; k2, whose version differs, keeps its
    // files.
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/code/k1.ver"))));
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/code/k1.dat"))));
    QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("data/code/k2.dat"))));
    QVERIFY(TestFolder::errLines().isEmpty());
    // Walked again (another frame of the page): the files already gone are simply missing.
    a.WebBrowser_AD_DocumentComplete(m_host->url + QStringLiteral("/vqpo/ad/ad.htm"), page);
    QVERIFY(TestFolder::errLines().isEmpty());
}

void TestServices::advertFallback_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("taken");
    // A reply is taken only with status 200 and a single http or https line; trailing line ends
    // are trimmed before it is stored.
    QTest::newRow("address") << QByteArray("http://new.velto.example") << 200 << true;
    QTest::newRow("address and line end") << QByteArray("https://new.velto.example/base\r\n") << 200 << true;
    QTest::newRow("two lines") << QByteArray("http://new.velto.example\r\nhttp://b.example") << 200 << false;
    QTest::newRow("not http") << QByteArray("javascript:alert(1)") << 200 << false;
    QTest::newRow("error page") << QByteArray("not found") << 404 << false;
}

void TestServices::advertFallback()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(bool, taken);
    VendorServer server;
    QVERIFY(server.listen());
    server.setFixedReply(QStringLiteral("/fallback/url"), reply, status);
    AdvertPanel &a = m_services->adverts();
    a.fallbackAddress = server.baseUrl().toString() + QStringLiteral("/fallback/url");
    const QString before = m_host->url;
    QVERIFY(StartupFiles::writeGUrl(before));
    // Two pages without the marker ask twice.
    for (int i = 0; i < 2; ++i)
        a.WebBrowser_AD_DocumentComplete(before + QStringLiteral("/vqpo/ad/ad.htm"), QStringLiteral("<p>维护中</p>"));
    QCOMPARE(server.requests().filter(QStringLiteral("/fallback/url")).size(), 2);
    QVERIFY(!m_host->online);
    const QString expected = taken ? QString::fromUtf8(reply).trimmed() : before;
    QCOMPARE(m_host->url, expected);
    // The base address is also stored in g_url.dat with a CRLF; a rejected reply leaves the old
    // address in both places.
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("g_url.dat"))), expected + QStringLiteral("\r\n"));
    const QStringList log = TestFolder::errLines();
    // Each rejected reply logs one line under code 1713, so two pages give two lines.
    QCOMPARE(log.size(), taken ? 0 : 2);
    for (const QString &l : log)
        QCOMPARE(l.section(u'|', 1, 1), QStringLiteral("1713"));
}

void TestServices::startUpRequest()
{
    VendorServer server(QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content"));
    QVERIFY(server.listen());
    m_host->url = server.baseUrl().toString();
    m_services->adverts().Tj_Ad_Show();
    // The start-up request is a single GET whose query carries the program's version.
    QCOMPARE(server.requests(), QStringList{"/vqpo/tj/tj.asp?ver=4.18"});
    QVERIFY(TestFolder::errLines().isEmpty());

    // No server: the failure is logged under 45.
    m_host->url = QStringLiteral("http://127.0.0.1:1");
    m_services->adverts().Tj_Ad_Show();
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].section(u'|', 1, 1), QStringLiteral("45"));
}

void TestServices::upgradeDemand()
{
    Services &s = *m_services;
    // The lower-case reply and the empty reply demand no upgrade: no message and no host call.
    QVERIFY(!s.Server_Reply_Check(QStringLiteral("[YE]verification-err")));
    QVERIFY(!s.Server_Reply_Check(QString()));
    QVERIFY(m_shell->messages.isEmpty() && m_host->calls.isEmpty());
    m_host->timer.setInterval(200);
    m_services->panes().Timer_tongzhi->setInterval(3000);
    // An upper-case VERIFICATION-ERR after [YE] demands the upgrade: a style 16 message, the
    // vendor page, and the window closes.
    QVERIFY(s.Server_Reply_Check(QStringLiteral("[YE]1.0|VERIFICATION-ERR")));
    QCOMPARE(m_shell->messages, QStringList{QStringLiteral("您需要升级到新版本才能使用！|16|Velto打单-重要提醒")});
    QCOMPARE(m_urls->urls, QStringList{QStringLiteral("http://vendor.example")});
    QCOMPARE(m_host->calls, QStringList{"close"});
    // Nothing more reaches the user while the window closes.
    QCOMPARE(m_host->timer.Interval(), 0);
    QCOMPARE(m_services->panes().Timer_tongzhi->Interval(), 0);
    // The reply still counts as a demand, but once the window is closing no second message is
    // shown, and the stopped guide stays quiet.
    QVERIFY(s.Server_Reply_Check(QStringLiteral("[YE]")));
    QCOMPARE(m_shell->messages.size(), 1);
    m_services->guide().Timer_SoftSet_Timer();
    QCOMPARE(m_shell->messages.size(), 1);
}

void TestServices::informationWindow()
{
    // Showing the information window hides the shell window, and closing it shows the shell window
    // again.
    m_services->showDanju();
    Form_danju *w = m_services->danju();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Velto打单-快递单扫描标准"));
    QCOMPARE(m_shell->calls.last(), QStringLiteral("hide"));
    w->close();
    QCOMPARE(m_shell->calls.last(), QStringLiteral("show"));
    QVERIFY(m_host->window.isVisible());
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
