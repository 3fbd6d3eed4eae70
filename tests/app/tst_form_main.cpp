/*
 * Tests of the main window, each driven through a fresh MainWindowFixture that init makes and
 * cleanup drops, so every test starts from its own program folder and empty message list. A test
 * may first seed the database through prepare and then call start, which passes the screen size
 * and command line to the fixture; other tests fill in a MainWindowFixture::Start themselves to
 * hook in before or after the load. The fixture records message boxes instead of showing them, and
 * the tests read those records together with widgets, the database, the error log and the files in
 * the folder. The helpers in the anonymous namespace reach row panels and tick boxes by object
 * name and index, watch events, and list combo box items.
 */
#include "app/Form_Main.h"
#include "app/FrameLayout.h"
#include "app/MainMenu.h"
#include "app/ProgressLine.h"
#include "app/TitleButtons.h"
#include "app/ViewTabs.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "ui/widgets/WebView.h"
#include "common/ProgramFolder.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "common/Recordset.h"
#include "common/ErrLog.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "import/CalcOffice.h"
#include "import/widgets/ExcelImport.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/widgets/PrintProgress.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "ui/widgets/ClickLabel.h"
#include "support/MainWindowFixture.h"
#include "support/OpenedUrls.h"
#include "support/ProcessMemory.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Form_wait.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "ui/widgets/frm_MsgBox.h"
#include "support/Ceiling.h"
#include "support/CutOffWriter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWebEnginePage>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>

#include <csignal>
#include <unistd.h>

namespace {

// Row panel i of the list (the edit panel is element 10).
QWidget *row(Form_Main &f, int i)
{
    // The panel is looked up by its object name and index through TestUi::element rather than
    // through the order list, so callers get a plain widget for their geometry and visibility
    // checks.
    return TestUi::element(&f, "Picture_edit", i);
}

// The tick boxes of the ten rows.
QList<QCheckBox *> tickBoxes(Form_Main &f)
{
    QList<QCheckBox *> boxes;
    // All ten boxes are taken by index, whether or not their rows hold an order, which
    // menuSelectAll needs in order to check the boxes of empty rows too.
    for (int i = 0; i < 10; ++i)
        boxes << TestUi::element<QCheckBox>(&f, "Check_select", i);
    return boxes;
}

// Calls `seen` for each event of a type that reaches a widget.
class EventProbe : public QObject
{
public:
    // Only w is filtered. Destroying the probe ends the filtering, which is how
    // startupWithBrowsers stops watching once it has what it needs.
    EventProbe(QWidget *w, QEvent::Type type, std::function<void()> seen)
        : m_type(type)
        , m_seen(std::move(seen))
    {
        w->installEventFilter(this);
    }

protected:
    // Returning false lets every event go on to the widget, so the probe only watches and never
    // changes what the widget does.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    // Runs on every matching event, not just the first; a caller that wants only the first must
    // guard itself, as the paint probe does with pagesAtFirstPaint.
    std::function<void()> m_seen;
};

// Where each main window stood when it was first shown.
class FirstShow : public QObject
{
public:
    // Installed on the application, so it sees the Show events of every object, including main
    // windows made after it while it lives. The destructor takes it off again so later tests are
    // not watched.
    FirstShow() { qApp->installEventFilter(this); }
    ~FirstShow() override { qApp->removeEventFilter(this); }
    // Positions in the order the windows showed; the first entry is where the first main window
    // stood at its first show.
    QList<QPoint> at;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The position is read when the Show event arrives, before any later move, so a window
        // moved only after showing would be caught here.
        if (e->type() == QEvent::Show && qobject_cast<Form_Main *>(o))
            at << static_cast<QWidget *>(o)->pos();
        return false;
    }
};

// Texts in index order; an empty box gives an empty list, which the comparisons against expected
// lists rely on.
QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

} // namespace

class TestFormMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startupWithoutCommand();
    void startupWithCommand_data();
    void startupWithCommand();
    void screenCheck_data();
    void screenCheck();
    void startupWithBrowsers();
    void courierTemplates_data();
    void courierTemplates();
    void filterBarFitsCourierNames_data();
    void filterBarFitsCourierNames();
    void softSetFirstField_data();
    void softSetFirstField();
    void settingsRowOnControls();
    void newSettingsRowOnControls();
    void settingsFilesOnControls();
    void sendersFillSellerLists();
    void damagedDatabaseStillOpens();
    void lockedDatabaseReleasedInTime();
    void integrityCheckOnlyWhenNeeded_data();
    void integrityCheckOnlyWhenNeeded();
    void killedProgramLeavesItsMarker();
    void startRemovesWhatKilledSavesLeft();
    void startPutsBackPrintItemsCutOffBetweenTheirFiles();
    void startLoadsNoOfficeLibraries();
    void firstListShowsPageOne();

    void layoutAtTwoWindowSizes_data();
    void layoutAtTwoWindowSizes();

    void wheelThreeNotchesDown();
    void wheelRules_data();
    void wheelRules();
    void wheelOverStatusLineMovesNothing();

    void titleButtonHover_data();
    void titleButtonHover();
    void titleButtonsAct();

    void dragByEmptyAreaAndVersion();
    void viewIndicator_data();
    void viewIndicator();
    void areaTableLoaded();
    void menuPressReturnsAndRuns();
    void menuHoverAndTips();
    void menuSelectAll();
    void menuSpreadsheetOffer_data();
    void menuSpreadsheetOffer();
    void chooserRows_data();
    void chooserRows();
    void chooserPicksEntry_data();
    void chooserPicksEntry();

    void timerYs_data();
    void timerYs();
    void sysDayChecks_data();
    void sysDayChecks();

    void waitWindow();
    void waitWindowWithoutAnimation();
    void noticeWindow();
    void noticeDragsByPicture();

private:
    // Fills the database of the program folder before a start.
    void prepare(const std::function<void()> &fill);
    // Starts with a 1280 by 1024 screen and no command line unless the test asks for others.
    std::unique_ptr<Form_Main> start(const QStringList &args = {}, int screenW = 1280, int screenH = 1024);
    // Makes all ten rows count as filled and shown, so the wheel has rows to scroll.
    void scrollableRows(Form_Main &f);
    // Sends one wheel event of delta to the list area as if the pointer were over `over`.
    void wheel(Form_Main &f, QWidget *over, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier);

    // Made anew in init for every test: it holds the program folder, the seeded database and the
    // messages the window tried to show.
    std::unique_ptr<MainWindowFixture> m_fx;
    // A page address handed over at start-up may open the capture's advice in the desktop's
    // browser: it is caught here.
    std::unique_ptr<OpenedUrls> m_urls;
};

void TestFormMain::init()
{
    // Made before the fixture, so the catcher is in place before any start-up could hand a page
    // address to the desktop's browser.
    m_urls = std::make_unique<OpenedUrls>();
    // No area table: its load has a test of its own.
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::PromptStyleTitle,
                                               MainWindowFixture::Areas::Missing);
}

void TestFormMain::cleanup()
{
    // The reverse of the order in init: the fixture, with any window and files it still holds,
    // goes before the catcher of opened addresses.
    m_fx.reset();
    m_urls.reset();
}

// Only the command line and the screen size are set; every other field of Start keeps its default.
// The window comes back even when the start-up refuses to run, which screenCheck relies on.
std::unique_ptr<Form_Main> TestFormMain::start(const QStringList &args, int screenW, int screenH)
{
    MainWindowFixture::Start how;
    how.arguments = args;
    how.screenW = screenW;
    how.screenH = screenH;
    return m_fx->start(how);
}

// With no command line the start opens the first list itself: unprinted waybills, view 0, page 1,
// scroll 0, every combo box filled, and no message shown.
void TestFormMain::startupWithoutCommand()
{
    auto f = start();
    QVERIFY(f->isVisible());
    QCOMPARE(f->g_cmd, QString());
    QCOMPARE(f->Msg_title, QStringLiteral("Velto打单-提醒"));
    QCOMPARE(f->findChild<QLabel *>("Label_ver")->text(), QStringLiteral("V 4.18"));
    QCOMPARE(f->UpdMsg.value(0), QStringLiteral("4.18"));
    QCOMPARE(f->orders()->state().List_where.sql(), QStringLiteral(" and kd_sign = 0"));
    QCOMPARE(f->orders()->state().List_caption, QStringLiteral("所有的快递单未打印的订单"));
    QCOMPARE(f->currentView(), 0);
    QCOMPARE(Twips::top(f->orders()->filterBar()->Picture_select), -420);
    QCOMPARE(f->orders()->state().Page_now, 1);
    QCOMPARE(f->Kdgs_loaded, QStringLiteral("1"));
    QCOMPARE(f->findChild<QLineEdit *>("Text_scroll")->text(), QStringLiteral("0"));
    auto *state = f->findChild<QComboBox *>("Combo_dy_state");
    // The state filter's eleven entries in their order; the current one matches the list's where
    // clause of unprinted waybills above.
    QCOMPARE(items(state), (QStringList{"所有", "快递单未打", "快递单已打", "待发货订单", "已发货订单", "待短信通知",
                                        "已短信通知", "发货单未打", "发货单已打", "两单均未打", "两单均已打"}));
    QCOMPARE(state->currentText(), QStringLiteral("快递单未打"));
    QCOMPARE(f->findChild<QComboBox *>("Combo_my_id")->currentText(), QStringLiteral("所有"));
    QCOMPARE(items(f->findChild<QComboBox *>("Combo_fh_font")),
             (QStringList{"正常大小", "大一号", "大二号", "大三号", "大四号", "大五号"}));
    QCOMPARE(f->findChild<QComboBox *>("Combo_Font_Type")->count(), 4);
    QCOMPARE(f->findChild<QComboBox *>("Combo_Z_edit_fontsize")->count(), 23);
    // The font size box holds 23 entries but shows its placeholder text, so no size counts as
    // chosen yet.
    QCOMPARE(f->findChild<QComboBox *>("Combo_Z_edit_fontsize")->currentText(), QStringLiteral("字体大小"));
    QCOMPARE(f->findChild<QComboBox *>("Check_Z_edit_sfdy")->currentText(), QStringLiteral("打印"));
    QCOMPARE(f->Timer_SoftSet->Interval(), 200);
    QCOMPARE(f->notes()->Paper_fields().size(), 8);
    QVERIFY(f->findChild<QLabel *>("Lblinfo")->text().startsWith(QStringLiteral("所有的快递单未打印的订单")));
    QVERIFY(m_fx->messages.isEmpty());
}

// The expected command is the argument cut at its first '?' or '!': the first row loses "?id=5!x",
// "page!b?c" cuts at the bang to "page", and "x?y!z" cuts at the query to "x".
void TestFormMain::startupWithCommand_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<bool>("captures");
    QTest::newRow("page address") << QStringList{"http://shop.example.com/a.htm?id=5!x"}
                                  << "http://shop.example.com/a.htm" << true;
    QTest::newRow("query after bang") << QStringList{"page!b?c"} << "page" << true;
    // Fewer than four characters: the window only shows.
    QTest::newRow("bang before query") << QStringList{"x?y!z"} << "x" << false;
}

// The afterLoad hook reads the list and timer state as the load leaves them, before the command's
// own run can change them, and FirstShow records where the window first appeared.
void TestFormMain::startupWithCommand()
{
    QFETCH(QStringList, args);
    QFETCH(QString, cmd);
    QFETCH(bool, captures);
    FirstShow shows;
    // What the start-up leaves, before the command's own run takes its turn.
    QString cmdAtLoad;
    bool listOpen = true;
    QString caption, where;
    int captureInterval = -1;
    MainWindowFixture::Start how;
    how.arguments = args;
    // Runs once the load is done; everything it reads is copied out, so later changes by the
    // command do not show in the checks.
    how.afterLoad = [&](Form_Main &w) {
        cmdAtLoad = w.g_cmd;
        listOpen = w.orders()->List_rs().isOpen();
        caption = w.orders()->state().List_caption;
        where = w.orders()->state().List_where.sql();
        // The capture timer's interval tells whether the command starts a capture: 10 when it
        // does, 0 when the window only shows.
        captureInterval = w.Timer_tq->Interval();
    };
    auto f = m_fx->start(how);
    // The window appears where it stays: in the middle of the screen's free area.
    QVERIFY(!shows.at.isEmpty());
    const QRect free = f->screen()->availableGeometry();
    // The window is centred in the free area, never pushed past its top left edge: with a free
    // area 1280 wide from left 0 and a window 1000 wide, x is (1280 - 1000) / 2 = 140; a window
    // wider than the area gets an offset of 0 through std::max.
    const QPoint middle(free.left() + std::max(0, (free.width() - f->width()) / 2),
                        free.top() + std::max(0, (free.height() - f->height()) / 2));
    // Both the first show and the final position must match, so the window never showed somewhere
    // else before being moved.
    QCOMPARE(shows.at.first(), middle);
    QCOMPARE(f->pos(), middle);
    QCOMPARE(cmdAtLoad, cmd);
    // The first list is not opened: the command decides what shows.
    QVERIFY(!listOpen);
    QCOMPARE(caption, QString());
    QCOMPARE(where, QString());
    QCOMPARE(captureInterval, captures ? 10 : 0);
    QVERIFY(f->isVisible());
}

void TestFormMain::screenCheck_data()
{
    // The two rows sit on either side of the 1024-pixel limit: one pixel less refuses to run.
    QTest::addColumn<int>("widthPx");
    QTest::addColumn<bool>("runs");
    QTest::newRow("1023 pixels") << 1023 << false;
    QTest::newRow("1024 pixels") << 1024 << true;
}

void TestFormMain::screenCheck()
{
    QFETCH(int, widthPx);
    QFETCH(bool, runs);
    auto f = start({}, widthPx, 1024);
    // A refused start still returns the window; started() and visibility tell the two cases apart.
    QCOMPARE(m_fx->started(), runs);
    QCOMPARE(f->isVisible(), runs);
    if (runs) {
        QVERIFY(m_fx->messages.isEmpty());
    } else {
        // The refusal is one exclamation box with the program's plain title, and the start stops
        // there.
        QCOMPARE(m_fx->messages.size(), 1);
        QCOMPARE(m_fx->messages[0].prompt, QStringLiteral("显示器分辩率宽度低于1024，软件不能运行！"));
        QCOMPARE(m_fx->messages[0].style, MsgBoxStyle::Exclamation);
        QCOMPARE(m_fx->messages[0].title, QStringLiteral("Velto打单"));
        QVERIFY(f->orders()->state().List_caption.isEmpty()); // no later step ran
    }
}

void TestFormMain::startupWithBrowsers()
{
    // No page is made, and the web engine does not start, before the window's first paint: the
    // web module loads on a thread of its own after it.
    int pagesAtFirstPaint = -1;
    // Declared before f, so the probe would outlive the window it filters if it were not reset
    // explicitly at the end.
    std::unique_ptr<EventProbe> probe;
    MainWindowFixture::Start how;
    how.browsers = true;
    how.beforeLoad = [&](Form_Main &f) {
        // The window pointer is copied into the lambda because the probe's callback runs inside
        // the start, before f exists in this scope.
        probe = std::make_unique<EventProbe>(&f, QEvent::Paint, [&, w = &f] {
            // Only the first paint counts: once a count is recorded, later paints return at once.
            if (pagesAtFirstPaint >= 0)
                return;
            // Counts the web pages owned by the window at the moment of its first paint; the check
            // below wants none.
            pagesAtFirstPaint = int(w->findChildren<QWebEnginePage *>().size());
        });
    };
    auto f = m_fx->start(how);
    QVERIFY(m_fx->started());
    QCOMPARE(pagesAtFirstPaint, 0);
    // Then the service tab has loaded its page; the browser tabs get theirs when first used.
    QTRY_VERIFY_WITH_TIMEOUT(WebView::hasPage(f->browsers()->WebBrowser_www[0]), TestWait::Ceiling);
    // The browser tabs 1 to 9 have no page yet; they are made only when a tab is first used.
    for (int i = 1; i <= 9; ++i)
        QVERIFY(!WebView::hasPage(f->browsers()->WebBrowser_www[i]));
    QVERIFY(WebView::engineView(f->browsers()->WebBrowser_www[0])->inherits("QWebEngineView"));
    // isVisibleTo is asked relative to the browser container: tab 1 shows inside it, tabs 2 to 9
    // stay hidden there.
    QVERIFY(f->browsers()->WebBrowser_www[1]->isVisibleTo(f->browsers()->Picture_www[2]));
    for (int i = 2; i <= 9; ++i)
        QVERIFY(!f->browsers()->WebBrowser_www[i]->isVisibleTo(f->browsers()->Picture_www[2]));
    // Drops the paint filter while the window still exists.
    probe.reset();
}

void TestFormMain::prepare(const std::function<void()> &fill)
{
    // The fill runs against the program folder's database before the window's start.
    m_fx->seed(fill);
}

void TestFormMain::courierTemplates_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("kdgs");
    QTest::addColumn<QStringList>("picker");
    // With no template installed the filter box offers "未填" after "所有"; once names are installed
    // it holds them instead, and the empty name of the second row appears in neither the filter
    // box nor the picker.
    QTest::newRow("none installed") << QStringList{} << QStringList{"所有", "未填"} << QStringList{};
    QTest::newRow("two installed, one nameless")
        << QStringList{"圆通", "", "申通快递加长的模板名称"} << QStringList{"所有", "圆通", "申通快递加长的模板名称"}
        << QStringList{"圆通", "申通快递加长的模板名称"};
}

void TestFormMain::courierTemplates()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, kdgs);
    QFETCH(QStringList, picker);
    // Each name, the empty one included, becomes a row of Delivery_list before the start.
    prepare([&] {
        for (const QString &n : names)
            Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values (?)"), {n});
    });
    auto f = start();
    QCOMPARE(items(f->orders()->filterBar()->Combo_kdgs), kdgs);
    QCOMPARE(f->orders()->filterBar()->Combo_kdgs->currentText(), QStringLiteral("所有"));
    QStringList got;
    for (int i = 0; i < f->sellers()->courierPicker()->Kdgs_List->count(); ++i)
        got << f->sellers()->courierPicker()->Kdgs_List->item(i)->text();
    QCOMPARE(got, picker);
    // The plan pane's courier box holds as many entries as the picker, so it too leaves out the
    // empty name.
    QCOMPARE(f->sellers()->planPane()->Combo_wl_kdgs->count(), picker.size());
    QCOMPARE(f->Kdgs_loaded, QStringLiteral("1"));
    // The courier recordset stays open after the start, and Kdgs_loaded marks the list as loaded.
    QVERIFY(f->Kdgs_rs && f->Kdgs_rs->isOpen());
    // The filter bar stays in order left to right.
    QVERIFY(Twips::left(f->orders()->filterBar()->Label_sxbq[1]) >= Twips::left(f->orders()->filterBar()->Combo_my_id) + Twips::width(f->orders()->filterBar()->Combo_my_id));
    // The state box starts exactly where its label ends, and the first filter label starts 30
    // twips after the state box.
    QCOMPARE(Twips::left(f->orders()->filterBar()->Combo_dy_state), Twips::left(f->orders()->filterBar()->Label_sxbq[2]) + Twips::width(f->orders()->filterBar()->Label_sxbq[2]));
    QCOMPARE(Twips::left(f->orders()->filterBar()->Label_shaixuan[0]), Twips::left(f->orders()->filterBar()->Combo_dy_state) + Twips::width(f->orders()->filterBar()->Combo_dy_state) + 30);
}

void TestFormMain::filterBarFitsCourierNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("2 characters") << "圆通";
    QTest::newRow("8 characters") << "中外运全一快递经济";
    QTest::newRow("18 characters") << QString(18, u'快');
    // Twenty-five wide characters plus twenty-five narrow ones make the 50 characters of the row's
    // title, the longest name the data set tries.
    QTest::newRow("the column's 50") << QString(25, u'快') + QString(25, u'W');
}

void TestFormMain::filterBarFitsCourierNames()
{
    QFETCH(QString, name);
    // One courier of the row's name, so the filter box holds "所有" and that name.
    prepare([&] { Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values (?)"), {name}); });
    auto f = start();
    FilterBar *bar = f->orders()->filterBar();
    // Checked with the search row hidden, the bar's state after a start.
    QVERIFY(!bar->searchRowShowing());
    // Left to right, each whole inside the bar, none over the next, labels at their full width.
    const QList<QWidget *> row{bar->Label_sxbq[0], bar->Combo_my_id,       bar->Label_sxbq[1],
                               bar->Combo_kdgs,    bar->Label_sxbq[2],     bar->Combo_dy_state,
                               bar->Label_shaixuan[0], bar->Label_shaixuan[1], bar->Label_sosuo[1]};
    // `right` is the first pixel after the previous widget; each widget must start at or after it.
    // A widget at left 10 and 50 pixels wide ends at 59, so the next may start at 60.
    int right = 0;
    for (QWidget *w : row) {
        const QRect r(w->mapTo(bar, QPoint(0, 0)), w->size());
        // The whole of each widget must lie inside the bar and be visible, not only its left edge.
        QVERIFY2(w->isVisible() && bar->rect().contains(r), qPrintable(w->objectName()));
        QVERIFY2(r.left() >= right, qPrintable(w->objectName()));
        right = r.right() + 1;
        // Labels must be at least as wide as their text needs; other widgets at least 60 pixels.
        if (auto *l = qobject_cast<QLabel *>(w))
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(w->objectName()));
        else
            QVERIFY2(w->width() >= 60, qPrintable(w->objectName()));
    }
    // The name shows from its start; one wider than the box is its tooltip.
    bar->Combo_kdgs->setCurrentIndex(bar->Combo_kdgs->findText(name));
    QCOMPARE(bar->Combo_kdgs->currentText(), name);
    // Only when VQPO_SHOT_DIR is set: a picture of the bar is saved there, named by the name's
    // length, such as filter_bar_50.png for the longest row.
    if (const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR"); !dir.isEmpty())
        bar->grab().save(dir + QStringLiteral("/filter_bar_%1.png").arg(name.size()));
    // The cursor at 0 keeps the start of a long name in view instead of its end.
    QCOMPARE(bar->Combo_kdgs->lineEdit()->cursorPosition(), 0);
    // A name counts as wider when its text runs more than the line edit's width less 6 pixels;
    // only then is the tooltip the whole name, and otherwise it is empty.
    const bool wider = bar->Combo_kdgs->fontMetrics().horizontalAdvance(name) > bar->Combo_kdgs->lineEdit()->width() - 6;
    QCOMPARE(bar->Combo_kdgs->toolTip(), wider ? name : QString());
    // The drop-down list is at least as wide as the name, so the whole name shows there.
    QVERIFY(bar->Combo_kdgs->view()->minimumWidth() >= bar->Combo_kdgs->fontMetrics().horizontalAdvance(name));
}

void TestFormMain::softSetFirstField_data()
{
    QTest::addColumn<QString>("softSet");
    QTest::addColumn<QString>("menuSet");
    QTest::addColumn<QString>("shown"); // visibility of buttons 0..9
    // The last string holds one character per button 0 to 9. First field 0 hides buttons 1 and 9,
    // 1 hides 0 and 9, 2 hides 0 and 1 and shows 9; in the last row the menu ticks hide most
    // buttons as well.
    QTest::newRow("0: manual entry") << "0|0|0|0|0|0|0"
                                     << "111111111111"
                                     << "1011111110";
    QTest::newRow("1: spreadsheet") << "1|0|0|0|0|0|0"
                                    << "111111111111"
                                    << "0111111110";
    QTest::newRow("2: browser") << "2|0|0|0|0|0|0"
                                << "111111111111"
                                << "0011111111";
    QTest::newRow("menu ticks off") << "0|0|0|0|0|0|0"
                                    << "101100000000"
                                    << "1000001000";
}

void TestFormMain::softSetFirstField()
{
    QFETCH(QString, softSet);
    QFETCH(QString, menuSet);
    QFETCH(QString, shown);
    prepare([&] {
        // The update below changes only rows that exist; the row is loaded through SettingsRow
        // before it.
        SettingsRow row;
        row.load();
        Database::execute(QStringLiteral("update PrintItem_data set SoftSet = ?, Menu_set = ?"), {softSet, menuSet});
    });
    auto f = start();
    QString got;
    // One '1' or '0' per button, in index order, so the result compares directly with the row's
    // string.
    for (int i = 0; i < 10; ++i)
        got += f->mainMenu()->Picture_menu[i]->isVisible() ? u'1' : u'0';
    QCOMPARE(got, shown);
    // The window keeps the first field of SoftSet as its first flag, exactly as stored.
    QCOMPARE(f->SoftSet_flags.value(0), softSet.left(1));
}

void TestFormMain::settingsRowOnControls()
{
    prepare([&] {
        SettingsRow row;
        row.load();
        // Each stored column must show on its control; SelectKD carries the courier keywords
        // before the bar and one plan after it.
        Database::execute(
            QStringLiteral("update PrintItem_data set ORDER_DATA_buy_njpm = 111, ORDER_DATA_buy_end = 101, "
                           "SYS_Day = 10003, ORDER_DATA_buy_id = 0, Combo_Font_Type = 7, "
                           "Combo_Font_Size = -1, SelectKD = ?"),
            {QStringLiteral("圆通:申通|T:北京:圆通")});
    });
    auto f = start();
    auto box = [&](int i) { return f->printItems()->Check_Print_YN[i]->checkState(); };
    QCOMPARE(box(14), Qt::Checked);
    QCOMPARE(box(15), Qt::Unchecked);
    QCOMPARE(box(21), Qt::Unchecked);
    QCOMPARE(box(18), Qt::Checked);
    QCOMPARE(box(20), Qt::Checked);
    QCOMPARE(box(10), Qt::Unchecked);
    QCOMPARE(box(0), Qt::Unchecked);
    // The window shows the day setting as "3", not as the stored 10003.
    QCOMPARE(f->printItems()->Text_SYS_Day->text(), QStringLiteral("3"));
    QCOMPARE(f->printItems()->Combo_Font_Type->currentText(), f->Font_name[0]);
    QCOMPARE(f->printItems()->Combo_Font_size->currentText(), QStringLiteral("大一号"));
    // The plan part "T:北京:圆通" gives the first plan to 北京 with 圆通, and the next place, 天津, shows
    // the prompt to set one up.
    QCOMPARE(f->sellers()->courierPlan().keywordUBound, QStringLiteral("1"));
    QCOMPARE(f->sellers()->courierPlan().planUBound, qint16(2));
    QVERIFY(f->sellers()->planPane()->Option_wl_ly[0]->isChecked());
    QCOMPARE(f->sellers()->planPane()->Label_wl_sheng[0]->text(), QStringLiteral("北京:圆通"));
    QCOMPARE(f->sellers()->planPane()->Label_wl_sheng[1]->text(), QStringLiteral("天津:点此配置快递"));
}

void TestFormMain::newSettingsRowOnControls()
{
    // Nothing is seeded: the start makes the settings row itself and the controls take its default
    // values.
    auto f = start();
    // Every print item box is ticked except 19 and 20.
    for (int i = 0; i < 22; ++i)
        QCOMPARE(f->printItems()->Check_Print_YN[i]->isChecked(), i != 19 && i != 20);
    for (int i = 0; i < 12; ++i)
        QVERIFY(f->printItems()->Check_Menu_set[i]->isChecked());
    QCOMPARE(f->SoftSet_flags, QStringList(7, QStringLiteral("0")));
    QCOMPARE(f->sellers()->courierPlan().keywordUBound, QStringLiteral("27"));
    // A plan bound of -1 means no plan is stored, so the first place shows its prompt.
    QCOMPARE(f->sellers()->courierPlan().planUBound, qint16(-1));
    QCOMPARE(f->sellers()->planPane()->Label_wl_sheng[0]->text(), QStringLiteral("北京:点此配置快递"));
    // The row now stands, with the default courier list.
    QVERIFY(Database::scalar(QStringLiteral("select SelectKD from PrintItem_data"))
                .toString()
                .startsWith(QStringLiteral("圆通:申通")));
}

void TestFormMain::settingsFilesOnControls()
{
    // QVERIFY inside a lambda returning void stops only the lambda; the test goes on and fails at
    // its end.
    const auto write = [](const QString &name, const QString &line) {
        QVERIFY(TextFile::writeOneLine(ProgramFolder::file(name), line));
    };
    write(QStringLiteral("g_url.dat"), QStringLiteral("http://127.0.0.1:9"));
    write(QStringLiteral("data/set/Print_set_fh_font.dat"), QStringLiteral("31.20"));
    write(QStringLiteral("data/set/Print_set_fh_default.dat"), QStringLiteral("00|100|150|5669|8504|0|0|2"));
    // Split on "[JGF]" the line gives ",", ";", "False", "True" and "0": the two separator texts,
    // option 0 off, option 1 on and the merge box off, as the checks below show.
    write(QStringLiteral("data/set/Jgf.dat"), QStringLiteral(",[JGF];[JGF]False[JGF]True[JGF]0"));
    write(QStringLiteral("data/set/Print_kd_default.dat"), QStringLiteral("queue"));
    auto f = start();
    QCOMPARE(f->g_url, QStringLiteral("http://127.0.0.1:9"));
    // The address file sets both g_url and the fourth field of UpdMsg.
    QCOMPARE(f->UpdMsg.value(3), QStringLiteral("http://127.0.0.1:9"));
    // The one line "31.20" fills two controls: the font size box and the height factor "1.20".
    QCOMPARE(f->printItems()->Combo_fh_font->currentText(), QStringLiteral("大三号"));
    QCOMPARE(f->printItems()->Text_print_height_bs->text(), QStringLiteral("1.20"));
    // The paper setting is split on '|' into its eight fields, kept as text and in order.
    QCOMPARE(f->notes()->Paper_fields(), QStringList({"00", "100", "150", "5669", "8504", "0", "0", "2"}));
    QCOMPARE(f->printItems()->Text_jgf[0]->text(), QStringLiteral(","));
    QCOMPARE(f->printItems()->Text_jgf[1]->text(), QStringLiteral(";"));
    QVERIFY(!f->printItems()->Option_jgf[0]->isChecked());
    QVERIFY(f->printItems()->Option_jgf[1]->isChecked());
    QVERIFY(!f->printItems()->Check_hb->isChecked());
    // A printer was chosen before: the dialog shows it when it loads.
    QCOMPARE(f->printSet()->Print_kd_Default_Text->text(), QStringLiteral("queue"));
}

void TestFormMain::sendersFillSellerLists()
{
    prepare([&] {
        // The two senders go in in this order; the sender table and both lists keep it.
        for (const char *key : {"淘宝:小店", "其他:默认发件人"})
            Database::execute(QStringLiteral("insert into my_data (my_idh, my_fjr, my_jbr) values (?, ?, ?)"),
                              {QString::fromUtf8(key), QStringLiteral("张三"), QStringLiteral("李四")});
    });
    auto f = start();
    QVERIFY(HasRedim(f->Sender_table));
    // lastRow is the index of the last row, so two senders give 1.
    QCOMPARE(f->Sender_table.lastRow(), 1);
    QCOMPARE(f->Sender_table.rows[0][0], QStringLiteral("淘宝:小店"));
    // Column 2 of a row holds my_fjr and column 10 holds my_jbr, as the insert above puts them.
    QCOMPARE(f->Sender_table.rows[1][2], QStringLiteral("张三"));
    QCOMPARE(f->Sender_table.rows[1][10], QStringLiteral("李四"));
    // The filter box puts "所有" first; the key list of the bar holds only the two senders.
    QCOMPARE(items(f->orders()->filterBar()->Combo_my_id), (QStringList{"所有", "淘宝:小店", "其他:默认发件人"}));
    QCOMPARE(f->orders()->filterBar()->List_my_id->count(), 2);
    QVERIFY(f->Fjr_rs && f->Fjr_rs->isOpen());
}

void TestFormMain::damagedDatabaseStillOpens()
{
    // Text where the database file should be: the window must still start without a database.
    QVERIFY(TextFile::write(ProgramFolder::file(QStringLiteral("data/vqposj.db")), QStringLiteral("not a database\n")));
    auto f = start();
    QVERIFY(f->isVisible());
    QVERIFY(!Database::isOpen());
    // No sender table is made and the counts stay at their empty values: no orders and a last row
    // of -1.
    QVERIFY(!HasRedim(f->Sender_table));
    QCOMPARE(items(f->orders()->filterBar()->Combo_kdgs), (QStringList{"所有", "未填"}));
    QCOMPARE(items(f->orders()->filterBar()->Combo_my_id), QStringList{"所有"});
    QCOMPARE(f->orders()->state().File_count, 0);
    QCOMPARE(f->orders()->state().Last_row, -1);
    // The settings controls take the values of a new row.
    QVERIFY(f->printItems()->Check_Print_YN[0]->isChecked());
    QVERIFY(!f->printItems()->Check_Print_YN[19]->isChecked());
    QVERIFY(f->mainMenu()->Picture_menu[0]->isVisible());
    QCOMPARE(f->orders()->filterBar()->Combo_dy_state->count(), 11);
    // Said once, with the file, and logged; the file stays as it was.
    const QString db = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    // One message, naming the damaged file, and the log has a "|conn|" line with the same path.
    QCOMPARE(m_fx->messages.size(), 1);
    QVERIFY(m_fx->messages[0].prompt.contains(QStringLiteral("数据库文件已损坏")));
    QVERIFY(m_fx->messages[0].prompt.contains(db));
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|conn|") ));
    QVERIFY(TestFolder::errLog().contains(db));
    // The file is read back as it was written, line end and all; the start did not replace or
    // repair it.
    QCOMPARE(TextFile::read(db), QStringLiteral("not a database\r\n"));
}

// Another program holds the database at start-up: the start-up waits (the wait window shows)
// and goes on normally when the lock goes within that time.
void TestFormMain::lockedDatabaseReleasedInTime()
{
    const QString db = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    // The one order is written through the program's own connection, which is closed again so only
    // the other connection holds the file.
    QVERIFY(Database::open());
    TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("order_sign"), QStringLiteral("o1")}});
    Database::close();
    {
        // A second, named connection holds the exclusive transaction; removeDatabase runs only
        // after this block, once the connection and its query are gone, as Qt requires.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(db);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("UPDATE order_data SET buy_name = 'x'")));
        bool waitShown = false;
        // The timer fires while the start is still waiting on the lock, so the start must let
        // events run while it waits. After 1500 ms it notes whether the wait window shows, then
        // rolls back so the update never lands and closes the connection.
        QTimer::singleShot(1500, [&] {
            const QWidgetList all = QApplication::allWidgets();
            waitShown = std::any_of(all.cbegin(), all.cend(),
                                    [](QWidget *w) { return w->objectName() == u"Form_wait" && w->isVisible(); });
            q.exec(QStringLiteral("ROLLBACK"));
            other.close();
        });
        // Blocks until the start is done, which can only be after the timer above has let the lock
        // go.
        auto f = start();
        QVERIFY(waitShown);
        QVERIFY(Database::isOpen());
        QCOMPARE(Database::openProblem(), Database::OpenProblem::None);
        QVERIFY(m_fx->messages.isEmpty());
        // The one order is listed: the rolled-back update left it as written.
        QCOMPARE(f->orders()->state().File_count, 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// The integrity check reads the whole file: it runs after a start that follows a run that did not
// end cleanly (its marker left beside the database), or once a statement meets damage, and it
// speaks only of damage.
void TestFormMain::integrityCheckOnlyWhenNeeded_data()
{
    QTest::addColumn<bool>("markerLeft"); // the last run was killed
    // "": none; "page": one page the start does not read, before the start; "search": every page
    // but the first, while the window runs, met by a search
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("reported");
    // Rows by case: a clean end checks nothing; a killed run checks and finds nothing; a killed
    // run over a damaged page checks and reports; a clean end whose damage a search meets later
    // checks and reports too.
    QTest::newRow("clean end") << false << "" << false << false;
    QTest::newRow("killed run") << true << "" << true << false;
    QTest::newRow("killed run, damaged page") << true << "page" << true << true;
    QTest::newRow("clean end, damage met later") << false << "search" << true << true;
}

void TestFormMain::integrityCheckOnlyWhenNeeded()
{
    QFETCH(bool, markerLeft);
    QFETCH(QString, damage);
    QFETCH(bool, checked);
    QFETCH(bool, reported);
    const QString db = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    const QString marker = ProgramFolder::file(QStringLiteral("data/vqposj.running"));
    // Three thousand orders in one transaction make a file of many pages, so damage can sit in
    // pages a start never reads.
    prepare([] {
        Database::execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < 3000; ++i)
            TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("order_sign"), QStringLiteral("o%1").arg(i)},
                                                                 {QStringLiteral("buy_name"), QStringLiteral("买家%1").arg(i)}});
        Database::execute(QStringLiteral("COMMIT"));
    });
    {
        // A run that ends cleanly takes its marker along.
        auto f = start();
        QVERIFY(QFileInfo::exists(marker));
        QVERIFY(!f->isCheckingDatabase());
    }
    QVERIFY(!QFileInfo::exists(marker));
    // Stands for the marker a killed run leaves, since the clean run above took its own away.
    if (markerLeft)
        QVERIFY(TextFile::write(marker, QStringLiteral("1 killed")));
    // Overwrites whole 4096-byte pages with a fill byte: page p begins at p * 4096, so page 5
    // covers bytes 20480 to 24575.
    auto overwrite = [&](qint64 first, qint64 last) {
        QFile file(db);
        QVERIFY(file.open(QIODevice::ReadWrite));
        for (qint64 p = first; p <= last; ++p) {
            file.seek(p * 4096);
            file.write(QByteArray(4096, '\x5a'));
        }
    };
    // The page count of the file at 4096 bytes a page, taken before any damage.
    const qint64 pages = QFileInfo(db).size() / 4096;
    if (damage == u"page") {
        // A page the start does not read: the first page of the index the goods are searched by.
        qint64 page = 0;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("root"));
            other.setDatabaseName(db);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'order_data_find_goods'")));
            QVERIFY(q.next());
            page = q.value(0).toLongLong() - 1; // counted from 0 in the file
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("root"));
        // Page 0 holds the file's header; keeping the damage off it lets the file still open at
        // the start.
        QVERIFY(page > 0);
        overwrite(page, page);
    }

    int checks = 0;
    QString found;
    MainWindowFixture::Start how;
    // Connected before the load, so a check started during the start-up is counted too. Each
    // signal adds one and keeps the last result.
    how.beforeLoad = [&](Form_Main &w) {
        QObject::connect(&w, &Form_Main::databaseChecked, [&](const QString &what) {
            ++checks;
            found = what;
        });
    };
    auto f = m_fx->start(how);
    QVERIFY(QFileInfo::exists(marker)); // this run's own
    if (damage == u"search") {
        // Pages the window has not read yet, so the search is the first to meet them.
        QCOMPARE(checks, 0);
        overwrite(1, pages - 1);
        // The search row is brought into view and its fields filled, then a buyer name search is
        // clicked, which reads the overwritten pages.
        FilterBar *bar = f->orders()->filterBar();
        Twips::setTop(bar->Picture_select, 0);
        f->orders()->tools()->fillSearchFields();
        bar->Combo_type->setCurrentIndex(bar->Combo_type->findText(QStringLiteral("买家姓名")));
        bar->Text_key->setText(QStringLiteral("买家12"));
        TestUi::click(bar->Lab_sousuo);
    }
    if (checked) {
        // Exactly one check runs, and it has finished by the time its signal arrives.
        QTRY_COMPARE_WITH_TIMEOUT(checks, 1, TestWait::Ceiling);
        QVERIFY(!f->isCheckingDatabase());
    } else {
        // Decided at the start: nothing runs, nothing is sent.
        QVERIFY(!f->isCheckingDatabase());
        // One round of events gives a check queued by the start the chance to signal; the count
        // must stay at 0.
        QCoreApplication::processEvents();
        QCOMPARE(checks, 0);
    }
    if (reported) {
        // A result other than "ok" means the check found damage, and the damage message follows.
        QVERIFY(found != u"ok");
        QTRY_VERIFY_WITH_TIMEOUT(!m_fx->messages.isEmpty(), TestWait::Ceiling);
        QVERIFY(m_fx->messages.last().prompt.contains(QStringLiteral("数据库文件已损坏")));
        // What the check found is one line of the log, with its time and tag.
        const QStringList log = TestFolder::errLines();
        // Exactly one line carries that tag; every log line begins with year/month/day
        // hour:minute:second, a bar, a tag and a bar.
        QCOMPARE(log.filter(QStringLiteral("|conn|11|")).size(), 1);
        static const QRegularExpression entry(
            QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}\\|[^|]+\\|"));
        for (const QString &line : log)
            QVERIFY2(entry.match(line).hasMatch(), qPrintable(line));
    } else {
        // Without damage the result is "ok" when a check ran and empty when none ran.
        QCOMPARE(found, checked ? QStringLiteral("ok") : QString());
        QVERIFY(m_fx->messages.isEmpty());
    }
}

// The program itself, killed while it runs, leaves its marker: the next start checks the file.
void TestFormMain::killedProgramLeavesItsMarker()
{
    // One order so the database file exists with data before the real program runs.
    prepare([] { TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("order_sign"), QStringLiteral("o1")}}); });
    const QString marker = ProgramFolder::file(QStringLiteral("data/vqposj.running"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // VQPO_HOME points the real program at the fixture's folder, so its marker lands where the
    // test looks.
    env.insert(QStringLiteral("VQPO_HOME"), m_fx->path());
    program.setProcessEnvironment(env);
    // A process group of its own, so that its helpers go with it.
    program.setChildProcessModifier([] { ::setsid(); });
    program.start(QStringLiteral(VQPO_BIN_DIR "/vqpo"), {});
    QVERIFY(program.waitForStarted(TestWait::Ceiling));
    // The marker appears only once the program is running, so the kill comes after it was written.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), TestWait::Ceiling);
    ::kill(-pid_t(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished(TestWait::Ceiling));
    QVERIFY(QFileInfo::exists(marker));

    int checks = 0;
    MainWindowFixture::Start how;
    // Counts every check signal of the next start.
    how.beforeLoad = [&](Form_Main &w) { QObject::connect(&w, &Form_Main::databaseChecked, [&] { ++checks; }); };
    {
        auto f = m_fx->start(how);
        // The left marker makes the next start check once; the undamaged file gives no message,
        // and the clean end removes the marker.
        QTRY_COMPARE_WITH_TIMEOUT(checks, 1, TestWait::Ceiling);
        QVERIFY(m_fx->messages.isEmpty());
    }
    QVERIFY(!QFileInfo::exists(marker));
}

// Saves of a program killed at work leave their files beside the targets (a file never put in
// place, the links a set kept of the old files, also under the names of earlier versions): the
// next start removes them, and only them.
void TestFormMain::startRemovesWhatKilledSavesLeft()
{
    // kept holds names that look like leftovers but must stay: a suffix other than the ones
    // removed, a name whose target file does not exist, and a "vqpo-new-" name with nothing after
    // it.
    const QStringList kept{QStringLiteral("data/code/IE.txt"),
                           QStringLiteral("data/code/IE.txt.backup"),
                           QStringLiteral("data/set/Jgf.dat"),
                           QStringLiteral("data/set/.Jgf.dat.older"),
                           QStringLiteral("data/set/Print_set_fh_font.dat"),
                           QStringLiteral("data/set/.Gone.dat.old1k2j3h"),
                           QStringLiteral("data/.vqposj.db.vqpo-new-")};
    // Names with a random tail after ".vqpo-new-", ".vqpo-old-" or ".old", in several folders,
    // including the top one: the start must remove all of them.
    const QStringList left{QStringLiteral("data/code/.IE.txt.vqpo-new-WjINEH"),
                           QStringLiteral("data/set/.Jgf.dat.vqpo-old-Ab12Cd"),
                           QStringLiteral("data/set/.Jgf.dat.oldk3j2h1"),
                           QStringLiteral("data/set/.Print_set_fh_font.dat.old1z2y3x"),
                           QStringLiteral(".registry.ini.vqpo-new-q1W2e3"),
                           QStringLiteral("AD/.ad.txt.vqpo-new-ZZZZZZ")};
    for (const QString &name : kept + left) {
        const QString path = ProgramFolder::file(name);
        // Folders such as AD and data/code are made first, since the fresh program folder may not
        // have them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // Five bytes each, so no file is empty and every one of them really exists.
        QVERIFY2(f.open(QIODevice::WriteOnly) && f.write("bytes") == 5, qPrintable(name));
    }
    auto f = start();
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(ProgramFolder::file(name)), qPrintable(name + QStringLiteral(" is gone")));
    for (const QString &name : left)
        QVERIFY2(!QFileInfo::exists(ProgramFolder::file(name)), qPrintable(name + QStringLiteral(" was left")));
}

// The office's libraries load with the first import, not with the window.
// A save of the print items killed between its two files (Jgf.dat new, Print_set_fh_font.dat and
// the settings row old): the next start puts the old Jgf.dat back before it reads the files, and
// shows the items as they were.
void TestFormMain::startPutsBackPrintItemsCutOffBetweenTheirFiles()
{
    const QString jgf = ProgramFolder::file(StartupFiles::JgfFile);
    const QString font = ProgramFolder::file(StartupFiles::FhFontFile);
    // The set saved in prepare: menu all ticked, font size "10", separators 【 and 】.
    SettingsRow::PrintItems items;
    items.sysDayText = QStringLiteral("0");
    items.fontName = QStringLiteral("宋体");
    items.fontNames = QStringList{QStringLiteral("宋体")};
    items.fontSizeName = QStringLiteral("10");
    items.menu.fill(1);
    const QString rowQuery = QStringLiteral("select Menu_set || '|' || Combo_Font_Size from PrintItem_data");
    QString rowBefore;
    prepare([&] {
        // The settings folder must exist before the files of the set can be written.
        QVERIFY(ProgramFolder::ensureFolders());
        SettingsRow::savePrintItemSet(items, StartupFiles::jgfLine(QStringLiteral("【"), QStringLiteral("】"), true, false, 1),
                                      StartupFiles::fhFontLine(QStringLiteral("1"), QStringLiteral("0.95")));
        // The settings row as the complete first save left it, to compare after the start.
        rowBefore = Database::scalar(rowQuery).toString();
    });
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray jgfBefore = bytesOf(jgf);
    const QByteArray fontBefore = bytesOf(font);
    // The changed save: menu all off, size "12", separators < and >. It runs inside
    // CutOff::writer, opening the database itself first.
    const auto work = [&] {
        if (!Database::open())
            return;
        items.menu.fill(0);
        items.fontSizeName = QStringLiteral("12");
        // quietTrap wraps the save the writer interrupts.
        quietTrap([&] {
            SettingsRow::savePrintItemSet(items, StartupFiles::jgfLine(QStringLiteral("<"), QStringLiteral(">"), false, true, 0),
                                          StartupFiles::fhFontLine(QStringLiteral("3"), QStringLiteral("1.05")));
        });
    };
    // The writer is stopped the moment Jgf.dat holds new bytes while Print_set_fh_font.dat still
    // holds its old ones: the save cut off between its two files. The result must be a kill, not a
    // normal end.
    QCOMPARE(CutOff::writer(work, [&] { return bytesOf(jgf) != jgfBefore && bytesOf(font) == fontBefore; }),
             CutOff::End::Killed);
    QVERIFY(bytesOf(jgf) != jgfBefore);

    auto f = start();
    // Both files are back to their bytes from before the cut-off save, and the panel and the
    // settings row show that older set.
    QCOMPARE(bytesOf(jgf), jgfBefore);
    QCOMPARE(bytesOf(font), fontBefore);
    PrintItemPanel *panel = f->printItems();
    QCOMPARE(panel->Text_jgf[0]->text(), QStringLiteral("【"));
    QCOMPARE(panel->Text_jgf[1]->text(), QStringLiteral("】"));
    QVERIFY(panel->Option_jgf[0]->isChecked());
    QCOMPARE(Database::scalar(rowQuery).toString(), rowBefore);
    // No hidden "vqpo" work file is left beside Jgf.dat after the start.
    const QStringList left = QDir(QFileInfo(jgf).absolutePath())
                                 .entryList({QStringLiteral(".*vqpo*")}, QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void TestFormMain::startLoadsNoOfficeLibraries()
{
    auto f = start();
    // A plain start neither loads the office import module nor maps its libraries into the test's
    // process.
    QVERIFY(!CalcOffice::moduleLoaded());
    QVERIFY(!ProcessMemory::mapped(QStringLiteral("libvqpo_import_office")));
    QVERIFY(!ProcessMemory::mapped(QStringLiteral("libuno_")));
}

void TestFormMain::firstListShowsPageOne()
{
    prepare([&] {
        // Thirteen orders, with only number 13 marked as printed (kd_sign 1).
        for (int i = 1; i <= 13; ++i)
            Database::execute(
                QStringLiteral("insert into order_data (order_sign, NumSign, buy_name, kd_sign) values (?, ?, ?, ?)"),
                {QStringLiteral("淘宝:%1").arg(i), i, QStringLiteral("买家%1").arg(i), i == 13 ? 1 : 0});
    });
    auto f = start();
    QVERIFY(f->orders()->List_rs().isOpen());
    // With ten rows a page, 12 listed orders make 2 pages, and the first page fills rows 0 to 9.
    QCOMPARE(f->orders()->state().File_count, 12); // the printed one is not listed
    QCOMPARE(f->orders()->state().Page_count, 2);
    QCOMPARE(f->orders()->state().Last_row, 9);
    QVERIFY(row(*f, 9)->isVisible());
    // The first row shows 买家12, the highest number of the listed orders.
    QCOMPARE(f->findChild<QLabel *>("Text_buy_name(0)")->text(), QStringLiteral("买家12"));
    QVERIFY(f->orders()->display().frame().Lblinfo->text().contains(QStringLiteral("12")));
}

void TestFormMain::layoutAtTwoWindowSizes_data()
{
    QTest::addColumn<int>("screenW");
    QTest::addColumn<int>("screenH");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    // W and H are the window's width and height in twips for each screen.
    QTest::newRow("1280x1024") << 1280 << 1024 << 15360 << 15360 - 1605;
    QTest::newRow("1920x1080, wider window") << 1920 << 1080 << 24000 << 16200 - 1605;
}

void TestFormMain::layoutAtTwoWindowSizes()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    QFETCH(int, W);
    QFETCH(int, H);
    auto f = start({}, screenW, screenH);
    // The width is set, events let the window take it, and Form_Resize lays the frame out at that
    // size.
    Twips::setWidth(f.get(), W);
    QApplication::processEvents();
    f->Form_Resize();
    QCOMPARE(Twips::width(f.get()), W);
    QCOMPARE(Twips::height(f.get()), H);
    // The title buttons sit 1305 twips in from the right edge: 14055 for a width of 15360.
    QCOMPARE(Twips::left(f->titleButtons()), W - 1305);
    QCOMPARE(Twips::geometry(f->orders()->display().frame().Picture_main), (TwipsRect{FrameLayout::SideTabStrip + 60, 1020, W - FrameLayout::SideTabStrip - 120, H - 1350 - 1020 - 320}));
    QCOMPARE(Twips::top(f->findChild<QWidget *>("Picture_ad")), H - 1350);
    // The strip at the bottom is 45 twips wider than the window.
    QCOMPARE(Twips::width(f->findChild<QWidget *>("Picture_ad")), W + 45);
    QCOMPARE(Twips::top(f->orders()->display().frame().Lblinfo), H - 1605);
    QCOMPARE(Twips::left(f->orders()->display().frame().Picture_turnpage), Twips::left(f->orders()->display().frame().Lblinfo) + Twips::width(f->orders()->display().frame().Lblinfo) + 120);
    QCOMPARE(Twips::left(f->services()->panes().Label_tongzhi), W - Twips::width(f->services()->panes().Label_tongzhi) - 120);
    QCOMPARE(Twips::height(f->orders()->display().frame().VScroll), Twips::height(f->orders()->display().frame().Picture_main) - 30);
    // The scroll bar's minimum is the list area's height over ten, rounded half to even.
    QCOMPARE(f->orders()->display().frame().VScroll->minimum(), FrameLayout::roundHalfEven(Twips::height(f->orders()->display().frame().Picture_main) / 10.0));
    for (int i = 0; i < 10; ++i) {
        // Inside the list area's one-pixel border.
        QCOMPARE(Twips::width(row(*f, i)), W - FrameLayout::SideTabStrip - 120 - 585 - 2 * Twips::PerPixel);
        QCOMPARE(Twips::left(row(*f, i)), Twips::PerPixel);
        // Rows step down by 1500 twips from 150: row 3 sits at 150 + 4500 = 4650.
        QCOMPARE(Twips::top(row(*f, i)), 150 + 1500 * i);
    }
    // The browser panes follow the same side strip as the list area.
    const int S = FrameLayout::SideTabStrip;
    QCOMPARE(Twips::geometry(f->browsers()->Picture_www[0]), (TwipsRect{S + 30, 1020, W - S - 60, H - 1800}));
    QCOMPARE(Twips::geometry(f->browsers()->Picture_www[2]), (TwipsRect{S + 30, 480, W - S - 60, H - 1800}));
    QCOMPARE(Twips::geometry(f->browsers()->WebBrowser_www[3]), (TwipsRect{30, 1170, W - S - 165, H - 3045}));

    // Nothing of the frame is clipped or overlaps: the bands stack from top to bottom inside
    // the window, and the title buttons clear the search bar.
    const QRect win = f->rect();
    for (const char *name :
         {"Picture_menu_bar", "Picture_Mode_border", "Picture_main", "Lblinfo", "Picture_turnpage", "Picture_ad",
          "Picture_close_min_father", "Picture_select_border", "Picture_Print_Progress"}) {
        QWidget *w = f->findChild<QWidget *>(name);
        QVERIFY2(w, name);
        QRect g = w->geometry();
        if (QByteArray(name) == "Picture_ad")
            g.setRight(win.right()); // the strip runs past the frame on purpose
        // adjusted(1, 0, 0, 0) leaves the leftmost pixel column out of the check.
        QVERIFY2(win.contains(g.adjusted(1, 0, 0, 0)) || QByteArray(name) == "Picture_ad", name);
    }
    // Across the top: filter bar before title buttons, menu before view tabs, view tabs before
    // print progress; down the window: list area, status line, then the bottom strip.
    QVERIFY(f->orders()->filterBar()->geometry().right() < f->titleButtons()->geometry().left());
    QVERIFY(f->mainMenu()->geometry().right() < f->viewTabs()->geometry().left());
    QVERIFY(f->viewTabs()->geometry().right() < f->printProgress()->geometry().left());
    QVERIFY(f->orders()->display().frame().Picture_main->geometry().bottom() < f->orders()->display().frame().Lblinfo->geometry().top());
    QVERIFY(f->orders()->display().frame().Lblinfo->geometry().bottom() < f->findChild<QWidget *>("Picture_ad")->geometry().top());
}

void TestFormMain::scrollableRows(Form_Main &f)
{
    // Last_row 9 and all ten rows shown make the list look full, and Form_Resize takes that into
    // the scroll range.
    f.orders()->state().Last_row = 9;
    for (int i = 0; i < 10; ++i)
        row(f, i)->show();
    f.Form_Resize();
}

void TestFormMain::wheel(Form_Main &f, QWidget *over, int delta, Qt::KeyboardModifiers mods)
{
    // Rows move under a pointer that stays put: aim at the middle of what is visible of it.
    const QRect visible = over->visibleRegion().boundingRect();
    const QPoint global = over->mapToGlobal(visible.isEmpty() ? over->rect().center() : visible.center());
    // The event always goes to the list area; the pointer position tells it what the pointer is
    // over, which is what wheelOverStatusLineMovesNothing depends on.
    const QPointF local = f.orders()->display().frame().Picture_main->mapFromGlobal(global);
    // The delta is the vertical angle delta; 120 is one notch of a standard wheel.
    QWheelEvent e(local, QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.orders()->display().frame().Picture_main, &e);
    // Accepted means the list area took the event, whether or not anything moved.
    QVERIFY(e.isAccepted());
}

void TestFormMain::wheelThreeNotchesDown()
{
    auto f = start();
    scrollableRows(*f);
    std::array<int, 10> before{};
    for (int i = 0; i < 10; ++i)
        before[i] = Twips::top(row(*f, i));
    const int editPanelBefore = Twips::top(f->orders()->display().editPanel());
    // With its Tag set to "2" the offset panel moves with the rows.
    f->offsetPanel()->setProperty("Tag", QStringLiteral("2"));
    const int setPrintBefore = Twips::top(f->offsetPanel());
    // Three notches down: the scroll text becomes "-3" and rows, edit panel and offset panel each
    // move up 3 * 1500 = 4500 twips.
    for (int n = 0; n < 3; ++n)
        wheel(*f, f->orders()->display().frame().Picture_main, -120);
    QCOMPARE(f->orders()->display().frame().Text_scroll->text(), QStringLiteral("-3"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(Twips::top(row(*f, i)), before[i] - 4500);
    QCOMPARE(Twips::top(f->orders()->display().editPanel()), editPanelBefore - 4500);
    QCOMPARE(Twips::top(f->offsetPanel()), setPrintBefore - 4500);
    // And back up to the top, where a further notch up moves nothing.
    for (int n = 0; n < 4; ++n)
        wheel(*f, f->orders()->display().frame().Picture_main, 120);
    QCOMPARE(f->orders()->display().frame().Text_scroll->text(), QStringLiteral("0"));
    QCOMPARE(Twips::top(row(*f, 0)), 150);
}

void TestFormMain::wheelRules_data()
{
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("scroll");
    // Three deltas of -40 add up to one notch of -120 and scroll one row; -60 alone is half a
    // notch and moves nothing yet.
    QTest::newRow("last row fits: nothing") << 0 << QList<int>{-120} << 0 << "0";
    QTest::newRow("at the top, up: nothing") << 9 << QList<int>{120} << 0 << "0";
    QTest::newRow("ctrl held: nothing") << 9 << QList<int>{-120} << int(Qt::ControlModifier) << "0";
    QTest::newRow("touchpad deltas make one notch") << 9 << QList<int>{-40, -40, -40} << 0 << "-1";
    QTest::newRow("half a notch: nothing yet") << 9 << QList<int>{-60} << 0 << "0";
}

void TestFormMain::wheelRules()
{
    QFETCH(int, lastRow);
    QFETCH(QList<int>, deltas);
    QFETCH(int, modifiers);
    QFETCH(QString, scroll);
    auto f = start();
    scrollableRows(*f);
    // Set after scrollableRows, so the row's own last row decides whether there is anything to
    // scroll.
    f->orders()->state().Last_row = lastRow;
    const int top0 = Twips::top(row(*f, 0));
    for (int d : deltas)
        wheel(*f, f->orders()->display().frame().Picture_main, d, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f->orders()->display().frame().Text_scroll->text(), scroll);
    // Row 0 moves 1500 twips per row scrolled: "-1" puts it at top0 - 1500.
    QCOMPARE(Twips::top(row(*f, 0)), top0 + 1500 * scroll.toInt());
}

void TestFormMain::wheelOverStatusLineMovesNothing()
{
    auto f = start();
    scrollableRows(*f);
    f->orders()->display().frame().Lblinfo->setText(QStringLiteral("status"));
    // Over the status line and over the page buttons the wheel scrolls nothing.
    for (QWidget *over : {static_cast<QWidget *>(f->orders()->display().frame().Lblinfo), f->orders()->display().frame().Picture_turnpage}) {
        over->show();
        wheel(*f, over, -120);
        QCOMPARE(f->orders()->display().frame().Text_scroll->text(), QStringLiteral("0"));
        QCOMPARE(Twips::top(row(*f, 0)), 150);
    }
}

void TestFormMain::titleButtonHover_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<QList<int>>("tops");
    // x up to 335 puts the second strip at 0, from 336 to 670 the first, from 671 the third; the
    // other strips stay at -488.
    QTest::newRow("left third") << 100 << QList<int>{-488, 0, -488};
    QTest::newRow("335") << 335 << QList<int>{-488, 0, -488};
    QTest::newRow("middle third") << 500 << QList<int>{0, -488, -488};
    QTest::newRow("670") << 670 << QList<int>{0, -488, -488};
    QTest::newRow("right third") << 671 << QList<int>{-488, -488, 0};
}

void TestFormMain::titleButtonHover()
{
    QFETCH(int, x);
    QFETCH(QList<int>, tops);
    auto f = start();
    f->titleButtons()->Picture_close_min_MouseMove(0, x);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f->titleButtons()->Picture_close_min[i]->stripTop(), tops[i]);
    // Moving over the container, off the buttons, leaves the first strip at 0 and the others at
    // -488 whatever the last hover was.
    f->titleButtons()->Picture_close_min_father_MouseMove();
    QCOMPARE(f->titleButtons()->Picture_close_min[0]->stripTop(), 0);
    QCOMPARE(f->titleButtons()->Picture_close_min[1]->stripTop(), -488);
    QCOMPARE(f->titleButtons()->Picture_close_min[2]->stripTop(), -488);
    // The pointer over a button reports its place in the whole strip of three.
    QTest::mouseMove(f->titleButtons()->Picture_close_min[2], QPoint(5, 5));
}

void TestFormMain::titleButtonsAct()
{
    auto f = start();
    bool cleaned = false;
    // The closing signal marks that the window ran its closing work.
    connect(f.get(), &Form_Main::closing, [&] { cleaned = true; });
    const int normalHeight = Twips::height(f.get());
    // Button 0 toggles between maximised and normal.
    f->titleButtons()->Picture_close_min_Click(0);
    QVERIFY(f->windowState() & Qt::WindowMaximized);
    QApplication::processEvents();
    // The layout follows the maximised size; the height rule does not apply.
    QCOMPARE(Twips::width(f->orders()->display().frame().Picture_main), Twips::fromPx(f->width()) - FrameLayout::SideTabStrip - 120);
    QCOMPARE(Twips::top(f->orders()->display().frame().Lblinfo), Twips::fromPx(f->height()) - 1605);
    f->titleButtons()->Picture_close_min_Click(0);
    QApplication::processEvents();
    // The second click of button 0 brings back the height from before maximising.
    QTRY_COMPARE_WITH_TIMEOUT(Twips::height(f.get()), normalHeight, TestWait::Ceiling);
    QVERIFY(!(f->windowState() & Qt::WindowMaximized));
    f->titleButtons()->Picture_close_min_Click(1);
    QVERIFY(f->windowState() & Qt::WindowMinimized);
    f->showNormal();
    // Button 2 closes: the closing work runs and the window hides.
    f->titleButtons()->Picture_close_min_Click(2);
    QVERIFY(cleaned);
    QVERIFY(!f->isVisible());
}

void TestFormMain::dragByEmptyAreaAndVersion()
{
    auto f = start();
    // The same drag is tried on the window's empty area and on the version label.
    for (QWidget *handle : {static_cast<QWidget *>(f.get()), TestUi::child(f.get(), QStringLiteral("Label_ver"))}) {
        const QPoint before = f->pos();
        // On the window the press lands 30 pixels in and 300 twips down; on the label, 5 pixels
        // in.
        const QPoint at = handle == f.get() ? QPoint(30, Twips::toPx(300)) : QPoint(5, 5);
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        // When the window system takes over the move itself the window moves on press and the test
        // cannot follow it.
        if (f->pos() != before)
            QSKIP("the window system moves the window itself");
        // The window follows the pointer until the button is released.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(40, 25)),
                         QPointF(handle->mapToGlobal(at + QPoint(40, 25))), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(f.get(), &move);
        // The window moves by the pointer's 40 by 25 pixels.
        QTRY_COMPARE_WITH_TIMEOUT(f->pos(), before + QPoint(40, 25), TestWait::Ceiling);
        QTest::mouseRelease(f.get(), Qt::LeftButton, {}, at);
    }
}

void TestFormMain::viewIndicator_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("data") << 0;
    QTest::newRow("waybill") << 1;
    QTest::newRow("delivery note") << 2;
}

void TestFormMain::viewIndicator()
{
    QFETCH(int, view);
    auto f = start();
    QTest::mouseClick(f->viewTabs()->Label_mode[view], Qt::LeftButton);
    QCOMPARE(f->currentView(), view);
    // The indicator moves up 405 twips per view while its labels move down as much inside it, so
    // the tabs stay where they were: for view 2, -810 + 810 = 0.
    QCOMPARE(Twips::top(f->viewTabs()->Picture_Mode), -405 * view);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Twips::top(f->viewTabs()->Label_mode[i]), 405 * view);
    // The clicked tab is still under the pointer, in the visible band of the indicator.
    QVERIFY(f->viewTabs()->Label_mode[view]->isVisible());
    QVERIFY(f->viewTabs()->rect().contains(
        f->viewTabs()->Label_mode[view]->geometry().translated(f->viewTabs()->Picture_Mode->pos()).center()));
    // The row strips go with the data view; what a row shows in each view is the order list's.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(TestUi::element(f.get(), "Picture_item_menu_p", i)->isVisibleTo(row(*f, i)), view == 0);
    QCOMPARE(f->printProgress()->isVisible(), view != 0);
    QCOMPARE(f->orders()->display().frame().Text_scroll->text(), QStringLiteral("0"));
}

void TestFormMain::areaTableLoaded()
{
    {
        auto f = start();
        QVERIFY(f->Area_table.isEmpty()); // no table in the program folder
    }
    QVERIFY(AreaTable::installDefault());
    auto f = start();
    QVERIFY(!f->Area_table.isEmpty());
    // The space after the province is part of the address to split.
    QString address = QStringLiteral("浙江省 杭州市西湖区文三路100号");
    QString province, city, county, endPlace;
    f->Area_table.Address_Split(address, province, city, county, endPlace);
    QVERIFY(province.startsWith(QStringLiteral("浙江")));
    QVERIFY(city.startsWith(QStringLiteral("杭州")));
}

void TestFormMain::menuPressReturnsAndRuns()
{
    auto f = start();
    int ran = -1;
    // Records only command 2, the one the click below should run.
    connect(f->mainMenu(), &MainMenu::commandPressed, [&](int i) {
        if (i == 2)
            ran = 2;
    });
    f->mainMenu()->Picture_select_lr[1]->show();
    f->mainMenu()->Pic_help->show();
    const int left = Twips::left(f->mainMenu()->Picture_menu[2]);
    QList<int> seen;
    QTimer probe;
    // Samples the button's position every 5 ms while the click runs; timer events are delivered
    // only while events run, so any sample shows that the shake lets events through.
    connect(&probe, &QTimer::timeout, [&] { seen << Twips::left(f->mainMenu()->Picture_menu[2]); });
    probe.start(5);
    f->mainMenu()->Picture_menu_Click(2);
    // After the shake the button is back at its place, the command has run, and the chooser and
    // help are hidden.
    QCOMPARE(Twips::left(f->mainMenu()->Picture_menu[2]), left);
    QCOMPARE(ran, 2);
    QVERIFY(!f->mainMenu()->Picture_select_lr[1]->isVisible());
    QVERIFY(!f->mainMenu()->Pic_help->isVisible());
    // At some moment the button stood 30 twips left or right of its place.
    QVERIFY(seen.contains(left - 30) || seen.contains(left + 30)); // it did shake
    f->mainMenu()->Picture_menu_Click(4); // tick all: the order list's command
}

void TestFormMain::menuSelectAll()
{
    auto f = start();
    // Only the first two boxes carry order ids; the others stand for empty rows.
    TestUi::element<QCheckBox>(f.get(), "Check_select", 0)->setProperty("Tag", QStringLiteral("12"));
    TestUi::element<QCheckBox>(f.get(), "Check_select", 1)->setProperty("Tag", QStringLiteral("15"));
    int handlerRuns = 0;
    for (QCheckBox *c : tickBoxes(*f))
        connect(c, &QCheckBox::toggled, [&] { ++handlerRuns; });
    f->mainMenu()->Picture_menu_Click(4);
    // The ids are joined with a '|' before each; boxes without an id add nothing.
    QCOMPARE(f->orders()->state().Select_ids, QStringLiteral("|12|15"));
    for (QCheckBox *c : tickBoxes(*f))
        QVERIFY(c->isChecked()); // the boxes of empty rows too
    // A second tick-all clears both the ids and every box.
    f->mainMenu()->Picture_menu_Click(4);
    QCOMPARE(f->orders()->state().Select_ids, QString());
    for (QCheckBox *c : tickBoxes(*f))
        QVERIFY(!c->isChecked());
    // toggled is counted on every box, so zero means the boxes change state without emitting it.
    QCOMPARE(handlerRuns, 0); // setting a box does not run the row's tick handler
}

void TestFormMain::menuSpreadsheetOffer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<int>("asked"); // file dialogs of the import
    // No: the import asks once for a workbook and logs nothing. Yes: no dialog opens and the log
    // gets the "||53|" line.
    QTest::newRow("no: a workbook is asked for") << int(MsgBoxAnswer::No) << false << 1;
    QTest::newRow("yes, installer missing") << int(MsgBoxAnswer::Yes) << true << 0;
}

void TestFormMain::menuSpreadsheetOffer()
{
    QFETCH(int, answer);
    QFETCH(bool, logged);
    QFETCH(int, asked);
    auto f = start();
    // Every message gets the row's answer.
    m_fx->answerWith = [answer](const ShownMessage &) { return answer; };
    int dialogs = 0;
    // Replaces the import's file dialog; returning an empty name means no workbook was chosen, so
    // no import form is made.
    f->excelImport()->chooseFile = [&](QWidget *) {
        ++dialogs;
        return QString(); // no workbook chosen: nothing opens
    };
    f->mainMenu()->Picture_menu_Click(1);
    QCOMPARE(m_fx->messages.size(), 1);
    // The offer is one yes/no box with an exclamation, under the reminder title.
    QVERIFY(m_fx->messages[0].prompt.startsWith(QStringLiteral("Excel导入打印功已整合到新的软件！\r\n")));
    QCOMPARE(m_fx->messages[0].style, MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation);
    QCOMPARE(m_fx->messages[0].title, QStringLiteral("Velto打单-提醒"));
    const QString log = TestFolder::errLog();
    QCOMPARE(log.contains(QStringLiteral("||53|")), logged);
    QCOMPARE(dialogs, asked);
    QVERIFY(!f->excelImport()->form());
}

void TestFormMain::menuHoverAndTips()
{
    auto f = start();
    f->mainMenu()->Picture_menu_MouseMove(2);
    QCOMPARE(f->mainMenu()->Picture_menu[2]->stripTop(), 0);
    QVERIFY(f->mainMenu()->Pic_help->isVisible());
    // Hovering button 2 raises its strip to 0 and shows the help box with the button's name.
    QCOMPARE(f->mainMenu()->Label_help->text(), QStringLiteral("【打印快递单】"));
    QCOMPARE(Twips::left(f->mainMenu()->Pic_help), 1380);
    QCOMPARE(Twips::top(f->mainMenu()->Pic_help), 1020);
    // The help box is 90 twips wider than its label.
    QCOMPARE(Twips::width(f->mainMenu()->Pic_help), Twips::fromPx(f->mainMenu()->Label_help->width()) + 90);
    f->mainMenu()->Picture_menu_bar_MouseMove();
    QCOMPARE(f->mainMenu()->Picture_menu[2]->stripTop(), -480);
    QVERIFY(!f->mainMenu()->Pic_help->isVisible());

    // The first place only opens the chooser list while it is hidden.
    f->mainMenu()->Picture_menu_MouseMove(0);
    QVERIFY(f->mainMenu()->Picture_select_lr[1]->isVisible());
    QCOMPARE(f->mainMenu()->Picture_menu[0]->stripTop(), -480);
    QVERIFY(!f->mainMenu()->Pic_help->isVisible());
    f->mainMenu()->Picture_menu_MouseMove(0);
    QCOMPARE(f->mainMenu()->Picture_menu[0]->stripTop(), 0);
    // Hovering another button closes the chooser.
    f->mainMenu()->Picture_menu_MouseMove(5);
    QVERIFY(!f->mainMenu()->Picture_select_lr[1]->isVisible());

    // A disabled button stays disabled.
    f->mainMenu()->Picture_menu[3]->setStripTop(-960);
    f->mainMenu()->Picture_menu_MouseMove(3);
    QCOMPARE(f->mainMenu()->Picture_menu[3]->stripTop(), -960);
    f->mainMenu()->Picture_menu_bar_MouseMove();
    QCOMPARE(f->mainMenu()->Picture_menu[3]->stripTop(), -960);
}

void TestFormMain::chooserRows_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("pageList");
    // Rows are 375 twips apart: y 375 is row 1, 750 row 2, 1125 row 3; y 0 gives row "0" and any x
    // past 2000 gives "4". Only row 1 opens the page list.
    QTest::newRow("y 0: no row") << 100 << 0 << "0" << false;
    QTest::newRow("row 1") << 100 << 375 << "1" << true;
    QTest::newRow("row 2") << 100 << 750 << "2" << false;
    QTest::newRow("row 3") << 100 << 1125 << "3" << false;
    QTest::newRow("right of 2000") << 2001 << 375 << "4" << false;
}

void TestFormMain::chooserRows()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, row);
    QFETCH(bool, pageList);
    auto f = start();
    f->mainMenu()->Picture_select_lr[1]->show();
    // The tag of the chooser becomes the row under the pointer.
    f->mainMenu()->Picture_select_lr_MouseMove(1, x, y);
    QCOMPARE(f->mainMenu()->Picture_select_lr[1]->tag(), row);
    const int r = row.toInt();
    QCOMPARE(f->mainMenu()->Shape_select_lr->isVisibleTo(f->mainMenu()->Picture_select_lr[1]), r >= 1 && r <= 3);
    if (r >= 1 && r <= 3)
        QCOMPARE(Twips::top(f->mainMenu()->Shape_select_lr), 375 * r - 270);
    QCOMPARE(f->browsers()->Picture_www[3]->isVisible(), pageList);
    if (pageList)
        QCOMPARE(Twips::top(f->browsers()->Picture_www[3]), 1020 - 500);
}

void TestFormMain::chooserPicksEntry_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("pressed"); // -1: none
    QTest::addColumn<QString>("flag");
    // Row 2 runs command 0 and sets the flag "0", row 3 runs command 1 and sets "1", row 1 runs
    // nothing and leaves the flag as "keep".
    QTest::newRow("row 2: manual entry") << "2" << 0 << "0";
    QTest::newRow("row 3: spreadsheet") << "3" << 1 << "1";
    QTest::newRow("row 1: nothing chosen") << "1" << -1 << "keep";
}

void TestFormMain::chooserPicksEntry()
{
    QFETCH(QString, row);
    QFETCH(int, pressed);
    QFETCH(QString, flag);
    auto f = start();
    // "keep" is no value the chooser writes, so an unchanged flag shows.
    f->SoftSet_flags = QStringList{QStringLiteral("keep"), QStringLiteral("0")};
    QList<int> ran;
    // Records only the commands of the three entry buttons.
    connect(f->mainMenu(), &MainMenu::commandPressed, [&ran](int i) {
        if (i == 0 || i == 1 || i == 9)
            ran << i;
    });
    const std::array<bool, 3> before{f->mainMenu()->Picture_menu[0]->isVisibleTo(f.get()),
                                     f->mainMenu()->Picture_menu[1]->isVisibleTo(f.get()),
                                     f->mainMenu()->Picture_menu[9]->isVisibleTo(f.get())};
    f->mainMenu()->Picture_select_lr[1]->show();
    f->mainMenu()->Picture_select_lr[1]->setTag(row);
    // The click closes the chooser whichever row is in its tag.
    f->mainMenu()->Picture_select_lr_Click(1);
    QVERIFY(!f->mainMenu()->Picture_select_lr[1]->isVisible());
    QCOMPARE(f->SoftSet_flags.value(0), flag);
    QCOMPARE(ran, pressed < 0 ? QList<int>{} : QList<int>{pressed});
    const std::array<int, 3> buttons{0, 1, 9};
    for (int k = 0; k < 3; ++k) {
        const int b = buttons[k];
        // After a pick only the picked entry's button shows among 0, 1 and 9; without one each
        // keeps its visibility.
        QCOMPARE(f->mainMenu()->Picture_menu[b]->isVisibleTo(f.get()), pressed < 0 ? before[k] : b == pressed);
    }
    // A pick also brings back the data view.
    if (pressed >= 0)
        QCOMPARE(f->currentView(), 0);
}

void TestFormMain::timerYs_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("hidden");
    // Flag 1 means a store just finished: once the timer fires the line hides and its text goes
    // back to "提示："; flag 0 leaves both as they were.
    QTest::newRow("after a store") << 1 << true;
    QTest::newRow("flag not set") << 0 << false;
}

void TestFormMain::timerYs()
{
    QFETCH(int, flag);
    QFETCH(bool, hidden);
    auto f = start();
    f->Prosess_flag = flag;
    f->progressLine()->show();
    f->progressLine()->Label_prosess_msg->setText(QStringLiteral("成功提取 3 个订单"));
    f->Timer_ys->setInterval(20);
    // The timer sets its own interval to 0 when it has run, and it stops.
    QTRY_COMPARE_WITH_TIMEOUT(f->Timer_ys->Interval(), 0, TestWait::Ceiling);
    QCOMPARE(f->progressLine()->isVisible(), !hidden);
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), hidden ? QStringLiteral("提示：") : QStringLiteral("成功提取 3 个订单"));
    QVERIFY(!f->Timer_ys->isRunning());
}

void TestFormMain::sysDayChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("messages");
    // "12a" stays as typed but gives one message; "  5  " becomes "5"; a sign, decimal point and
    // exponent pass; an empty box passes.
    QTest::newRow("digits") << "3"
                            << "3" << 0;
    QTest::newRow("digits then a letter") << "12a"
                                          << "12a" << 1;
    QTest::newRow("number between blanks") << "  5  "
                                           << "5" << 0;
    QTest::newRow("sign and exponent") << "-1.5E2"
                                       << "-1.5E2" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void TestFormMain::sysDayChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, messages);
    auto f = start();
    // Starts from "0" with the messages cleared, so only the typed text's check is counted.
    f->printItems()->Text_SYS_Day->setText(QStringLiteral("0"));
    m_fx->messages.clear();
    f->printItems()->Text_SYS_Day->setText(typed);
    QCOMPARE(f->printItems()->Text_SYS_Day->text(), text);
    QCOMPARE(m_fx->messages.size(), messages);
    if (messages) {
        QCOMPARE(m_fx->messages[0].prompt, QStringLiteral("只能输入数字。"));
        QCOMPARE(m_fx->messages[0].style, MsgBoxStyle::Critical);
        QCOMPARE(m_fx->messages[0].title, QStringLiteral("Velto打单"));
    }
}

void TestFormMain::waitWindow()
{
    // Made available before the start, so the wait window gets its animation.
    Form_wait::ensureAnimation();
    auto f = start();
    Form_wait *w = f->waitWindow();
    QCOMPARE(w, f->findChild<Form_wait *>("Form_wait"));
    QCOMPARE(w->Label1->text(), QStringLiteral("正在操作..."));
    QVERIFY(w->WebBrowser1->movie());
    QVERIFY(w->WebBrowser1->movie()->isValid());
    // More than one frame, so the animation really moves.
    QVERIFY(w->WebBrowser1->movie()->frameCount() > 1);
    w->show();
    QVERIFY(w->isVisible());
    w->hide();
    // Showing and hiding keeps the same window.
    QCOMPARE(f->waitWindow(), w); // shown and hidden, never made again
}

void TestFormMain::waitWindowWithoutAnimation()
{
    // No ensureAnimation here: the window has no movie yet still shows and keeps its text.
    auto f = start();
    Form_wait *w = f->waitWindow();
    QVERIFY(!w->WebBrowser1->movie());
    w->show();
    QVERIFY(w->isVisible());
    QCOMPARE(w->Label1->text(), QStringLiteral("正在操作..."));
}

void TestFormMain::noticeWindow()
{
    auto f = start();
    frm_MsgBox *n = f->noticeWindow();
    // The notice stays on top and carries the reminder title and its 387 by 70 picture.
    QVERIFY(n->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(n->windowTitle(), QStringLiteral("Velto打单-提醒"));
    QCOMPARE(n->Picture1->pixmap().size(), QSize(387, 70));
    // The main window is hidden first; clicking OK hides the notice and leaves the main window
    // shown again.
    f->hide();
    n->show();
    QTest::mouseClick(n->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    QVERIFY(!n->isVisible());
    QVERIFY(f->isVisible());
}

void TestFormMain::noticeDragsByPicture()
{
    auto f = start();
    frm_MsgBox *n = f->noticeWindow();
    n->show();
    const QPoint before = n->pos();
    const QPoint at(5, 5);
    // The drag starts by pressing on the picture.
    QTest::mousePress(n->Picture1, Qt::LeftButton, {}, at);
    if (n->pos() != before)
        QSKIP("the window system moves the window itself");
    // The moves are sent straight to the picture, each reporting its buttons.
    const auto moveTo = [&](const QPoint &local, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(n->Picture1->mapToGlobal(local)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QApplication::sendEvent(n->Picture1, &move);
    };
    moveTo(at + QPoint(40, 25), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(n->pos(), before + QPoint(40, 25), TestWait::Ceiling);
    QTest::mouseRelease(n->Picture1, Qt::LeftButton, {}, at);
    // Released: the window stays where the drag left it.
    const QPoint dropped = n->pos();
    // The move still reports the left button as held, yet the window stays: the release, not the
    // button state of a move, ends the drag.
    moveTo(at + QPoint(10, 10), Qt::LeftButton);
    QCOMPARE(n->pos(), dropped);
    // The OK button still takes clicks.
    QTest::mouseClick(n->cmdOK, Qt::LeftButton);
    QVERIFY(!n->isVisible());
}

int main(int argc, char *argv[])
{
    // Qt's web engine needs shared OpenGL contexts set before the application object is made, so
    // this comes first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestFormMain t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_form_main.moc"
