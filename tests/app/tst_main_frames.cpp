// The program's windows as a window manager frames and places them (openbox, on a screen of
// 1280 x 1024 and one of 1920 x 1080), handled with the pointer and keys of the X server itself:
// the main window moves only when its title band is dragged, every dialog opens wholly on the
// screen over the main window with the desktop's title bar, and pop-ups give way to Esc and to a
// click elsewhere without taking more with them. Pictures of the screen go to $VQPO_SHOT_DIR
// when it is set, to look at.
#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainMenu.h"
#include "app/SettingsMenu.h"
#include "app/TitleButtons.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/Capture.h"
#include "app/ViewTabs.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/NotePages.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "import/widgets/ExcelImport.h"
#include "import/widgets/Form_Excel.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "import/WorkbookLock.h"
#include "common/Recordset.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "orders/ContentsNames.h"
#include "orders/EditFields.h"
#include "orders/widgets/ContentsNamePicker.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "orders/widgets/OrderRowPanel.h"
#include "printing/OffsetsFile.h"
#include "printing/TestQueues.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/PrintProgress.h"
#include "printing/widgets/PrintRun.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/widgets/SellerSetup.h"
#include "sellers/SenderKey.h"
#include "services/widgets/ContactPane.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/Form_danju.h"
#include "services/widgets/Services.h"
#include "support/Ceiling.h"
#include "support/MainWindowFixture.h"
#include "support/OrderRows.h"
#include "support/RealInput.h"
#include "support/SmallDisk.h"
#include "support/TestUi.h"
#include "support/Tools.h"
#include "ui/widgets/MsgBox.h"
#include "ui/Twips.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/widgets/ElidedComboBox.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/StripButton.h"
#include "waybill/Scrambler.h"
#include "waybill/widgets/SlotView.h"

#include <QDir>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTextLayout>
#include <QWindow>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolTip>
#include <QAbstractItemView>
#include <QtTest>

using namespace TestUi;

namespace {

const QString Seller = QStringLiteral("淘宝:qingmu_demo");
// A seller key longer than any list of the window is wide.
const QString LongSeller = QStringLiteral("淘宝:青木小铺景德镇手工陶瓷旗舰店_qingmu_pottery_2026");
const QString Courier = QStringLiteral("圆通");

void seedShop()
{
    MainWindowFixture::addSender(Seller);
    MainWindowFixture::addCouriers({Courier, QStringLiteral("申通")});
    for (int n = 1; n <= 3; ++n) {
        OrderRows::insert({{QStringLiteral("my_id"), Seller},
                           {QStringLiteral("order_sign"), QStringLiteral("淘宝:2026030100%1").arg(n)},
                           {QStringLiteral("NumSign"), n},
                           {QStringLiteral("buy_name"), QStringLiteral("欧阳青青%1").arg(n)},
                           {QStringLiteral("buy_address_sheng"), QStringLiteral("北京")},
                           {QStringLiteral("buy_address"), QStringLiteral("朝阳区望京街道%1号").arg(n)},
                           {QStringLiteral("delivery"), Courier},
                           {QStringLiteral("kd_sign"), 0},
                           {QStringLiteral("fh_sign"), 0},
                           {QStringLiteral("dj_type"), 0}});
    }
}

QScreen *screen()
{
    return QGuiApplication::primaryScreen();
}

// The middle of a control on the screen.
QPoint placeOf(QWidget *w, QPoint local = {})
{
    return w->mapToGlobal(local.isNull() ? w->rect().center() : local);
}

// A point of the title band where no control lies: the window's own surface.
QPoint bandPoint(QWidget *window)
{
    for (int x = 16; x < window->width() / 2; x += 4) {
        const QPoint at(x, 14);
        if (!window->childAt(at))
            return at;
    }
    return {};
}

// The frame the desktop draws round a top-level window, as the window manager tells it.
QRect frameOf(const QWidget *w)
{
    return w->windowHandle() ? w->windowHandle()->frameGeometry() : QRect();
}

// The window is on the screen in a frame of the desktop, with a title bar above it.
bool framed(const QWidget *w)
{
    return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
           w->windowHandle()->frameMargins().top() > 0;
}

// Counts the mouse releases a widget receives (wherever the press was).
class Releases : public QObject
{
public:
    explicit Releases(QWidget *w)
        : m_w(w)
    {
        qApp->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_w && e->type() == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }

private:
    QWidget *m_w;
};

// The output of a program, or "" when it did not run to its end.
QString outputOf(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(TestWait::Ceiling) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The windows of the screen from the bottom to the top, as the window manager stacks them.
QList<WId> stacking()
{
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400007, 0x600003"
    const QString line = outputOf(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<WId> ids;
    const qsizetype hash = line.indexOf(u'#');
    if (hash < 0)
        return ids;
    for (const QString &id : line.mid(hash + 1).split(u',', Qt::SkipEmptyParts))
        ids << id.trimmed().toULong(nullptr, 16);
    return ids;
}

// The frame round a window of another program, on the screen (the window manager's
// _NET_FRAME_EXTENTS round the window's place); empty until the window is framed.
QRect frameOnScreen(WId id)
{
    QMap<QString, int> g;
    const QString info = outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    for (const QString &l : info.split(u'\n')) {
        const qsizetype colon = l.indexOf(u':');
        if (colon > 0)
            g[l.left(colon).trimmed()] = l.mid(colon + 1).trimmed().toInt();
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 1": left, right, top, bottom
    const QString extents = outputOf(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                                QStringLiteral("_NET_FRAME_EXTENTS")});
    const qsizetype eq = extents.indexOf(u'=');
    const QStringList m = eq < 0 ? QStringList() : extents.mid(eq + 1).split(u',');
    if (m.size() != 4 || !g.contains(QStringLiteral("Width")))
        return {};
    const QRect inner(g.value(QStringLiteral("Absolute upper-left X")), g.value(QStringLiteral("Absolute upper-left Y")),
                      g.value(QStringLiteral("Width")), g.value(QStringLiteral("Height")));
    return inner.adjusted(-m[0].toInt(), -m[2].toInt(), m[1].toInt(), m[3].toInt());
}

// The window that has the keyboard, as the window manager says (_NET_ACTIVE_WINDOW).
WId activeWindow()
{
    // "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x400010"
    const QString line = outputOf(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const qsizetype hash = line.indexOf(u'#');
    return hash < 0 ? 0 : line.mid(hash + 1).trimmed().toULong(nullptr, 16);
}

// What keeps a window of the program from being in front of the others with the keyboard, as the
// window manager stacks them; "" when nothing does. Windows that stay on top by design (the wait
// window, the notices) are passed by.
QString notInFront(QWidget *w)
{
    if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
        return QStringLiteral("not on the screen");
    const QList<WId> order = stacking();
    const qsizetype at = order.indexOf(w->winId());
    if (at < 0)
        return QStringLiteral("not managed by the window manager");
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || !other->testAttribute(Qt::WA_WState_Created) ||
            (other->windowFlags() & Qt::WindowStaysOnTopHint) || other->windowType() == Qt::ToolTip ||
            other->windowType() == Qt::Popup)
            continue;
        if (order.indexOf(other->winId()) > at)
            return QStringLiteral("under %1").arg(nameOf(other));
    }
    const WId active = activeWindow();
    if (active != w->winId()) {
        QString holder = QStringLiteral("0x%1").arg(active, 0, 16);
        for (QWidget *other : QApplication::topLevelWidgets())
            if (other->testAttribute(Qt::WA_WState_Created) && other->winId() == active)
                holder = nameOf(other);
        return QStringLiteral("without the keyboard (%1 has it)").arg(holder);
    }
    return {};
}

// Message boxes as they come up, each in front of the program's other windows with the keyboard
// (read from the X server), answered by a click of the X server's pointer on the button that
// `answer` names; a box that stays behind is noted and answered without the pointer.
class BoxesInFront : public QObject
{
public:
    using Answer = std::function<QMessageBox::StandardButton(const QString &text)>;
    explicit BoxesInFront(Answer answer)
        : m_answer(std::move(answer))
    {
        setMsgBoxHandler({});
        connect(&m_look, &QTimer::timeout, this, &BoxesInFront::look);
        m_look.start(50);
    }

    QStringList said;     // the boxes, in front, answered with the pointer
    QStringList problems; // the boxes that were not

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("looked").toBool())
            return;
        if (!m_since.isValid() || m_box != box) {
            m_box = box;
            m_since.start();
        }
        const QString problem = notInFront(box);
        QAbstractButton *button = box->button(m_answer(box->text()));
        if (!problem.isEmpty()) {
            if (m_since.elapsed() < TestWait::Ceiling)
                return;
            box->setProperty("looked", true);
            problems << box->text() + QStringLiteral(": ") + problem;
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        box->setProperty("looked", true);
        said << box->text();
        if (!button || !RealInput::click(placeOf(button)))
            problems << box->text() + QStringLiteral(": no button to click");
    }

    Answer m_answer;
    QTimer m_look;
    QPointer<QMessageBox> m_box;
    QElapsedTimer m_since;
};

} // namespace

class TestMainFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bandClickNeverMovesTheWindow_data();
    void bandClickNeverMovesTheWindow();
    void dragByTheBandEndsAtTheRelease();
    void restoreReturnsTheWindowWhereItWas_data();
    void restoreReturnsTheWindowWhereItWas();
    void rowsFollowTheViewWhenThePlanIsSaved_data();
    void rowsFollowTheViewWhenThePlanIsSaved();
    void refusedFileLeavesTheViewAndItsRows_data();
    void refusedFileLeavesTheViewAndItsRows();
    void editRowKeepsItsBoxesAndTabsThroughThem();
    void senderLinesShowTheirWholeText_data();
    void senderLinesShowTheirWholeText();
    void longSellerNamesEndInAnEllipsis_data();
    void longSellerNamesEndInAnEllipsis();
    void subListGoesWithItsMenu_data();
    void subListGoesWithItsMenu();
    void viewSwitchEndsTheEdit_data();
    void viewSwitchEndsTheEdit();
    void launcherTipOpensCentredAboveTheMainWindow();
    void boxesAndWindowsOpenInFront_data();
    void boxesAndWindowsOpenInFront();
    void windowsOpenOnTheScreenWithAFrame_data();
    void windowsOpenOnTheScreenWithAFrame();
    void sellerPopUpClosesOnEscOrAClickElsewhere_data();
    void sellerPopUpClosesOnEscOrAClickElsewhere();
    void escClosesTheImportWindow();
    void escOnThePlanPickerClosesThePickerOnly();
    void escClosesTheScanStandardWindow();
    void templateItemGivesWayToTheCourierPane();
    void servicePaneStaysWholeOverTheBrowser();
    void goodsPickerOnAFullDiskTellsOnce_data();
    void goodsPickerOnAFullDiskTellsOnce();

    void waybillRunPrintsTheOrdersListed();
    void courierBoxKeepsTheFilterThroughARefill();
    void mergeNamesATickedOrderTheListNoLongerShows_data();
    void mergeNamesATickedOrderTheListNoLongerShows();

private:
    // The window on the seeded shop; `more` runs on the database after the seed.
    void start(const std::function<void()> &more = {}, bool services = false);
    void clickAt(QWidget *w, QPoint local = {});
    void clickBand();
    void openImportWindow();
    void chooseView(int view);
    // An entry of a drop-down box chosen with the pointer: its arrow, then the entry in its list.
    void chooseInBox(QComboBox *box, const QString &entry);
    // 【筛】 clicked, and the list drawn again.
    void applyFilter();
    // What the list's rows show: "notes", "waybills", "data", or "none".
    QString rowsShown() const;
    // The launcher run on a command, as a desktop starts it.
    void startLauncher(QProcess &launcher, const QString &command);
    void shot(const QString &name);
    // The sender list beside 设置's item, opened by the pointer resting on the item.
    SellerIdPopup *openSenderList(int item);
    // A text shown in `shown` (the part of a control on the screen): whole, or ending in "…"
    // with the whole text as the tooltip the pointer brings up there.
    void readsWholeOrElided(QWidget *control, const QString &text, const QRect &shown, bool elided,
                            const QString &shotName = {});

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<Form_Main> m_f;
    QTemporaryDir m_files;
};

void TestMainFrames::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("VQPO_TEST_WM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a window manager (run through CTest)");
    // The pointer and keys go through xdotool; the frames and the stacking are read with xprop
    // and xwininfo.
    VQPO_NEED_TOOLS("xdotool", "xprop", "xwininfo");
}

void TestMainFrames::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
}

void TestMainFrames::cleanup()
{
    m_f.reset();
    m_fx.reset();
}

void TestMainFrames::start(const std::function<void()> &more, bool services)
{
    m_fx->seed([&] {
        seedShop();
        if (more)
            more();
    });
    MainWindowFixture::Start how;
    how.screenW = screen()->geometry().width();
    how.screenH = screen()->geometry().height();
    how.services = services;
    m_f = m_fx->start(how);
    QVERIFY(m_f);
    QVERIFY(QTest::qWaitForWindowExposed(m_f.get(), TestWait::Ceiling));
    QVERIFY(!bandPoint(m_f.get()).isNull());
    // The pointer rests on the band: the window manager gives the window the keyboard with the
    // first click.
    QVERIFY(RealInput::moveTo(placeOf(m_f.get(), bandPoint(m_f.get()))));
}

void TestMainFrames::clickAt(QWidget *w, QPoint local)
{
    QVERIFY2(w->isVisible(), qPrintable(nameOf(w)));
    // The control is what lies at that point of the screen before the click: on a loaded machine
    // a window of the program that shows for a moment (the wait animation over the list, a tip)
    // may still cover it, or the window lay itself out again, and the click would miss.
    QWidget *at = nullptr;
    const auto there = [&] {
        at = QApplication::widgetAt(placeOf(w, local));
        return at && (at == w || w->isAncestorOf(at));
    };
    const auto lying = [&] {
        const QWidget *over = QApplication::widgetAt(placeOf(w, local));
        return nameOf(w) + QStringLiteral(" lies under ") + (over ? nameOf(over) + u' ' + nameOf(over->window()) : QStringLiteral("nothing of the program"));
    };
    // Asked of the X server: seen once, not asked again (a tip may come up over it any time).
    QVERIFY2(QTest::qWaitFor(there, TestWait::Ceiling), qPrintable(lying()));
    QVERIFY(RealInput::click(placeOf(w, local)));
}

// A click on the band, once the window has it: the release reaches the window.
void TestMainFrames::clickBand()
{
    Releases released(m_f.get());
    QVERIFY(RealInput::click(placeOf(m_f.get(), bandPoint(m_f.get()))));
    QTRY_VERIFY_WITH_TIMEOUT(released.count > 0, TestWait::Ceiling);
}

// The tab of a view, clicked, and the list drawn in it.
void TestMainFrames::chooseView(int view)
{
    clickAt(m_f->viewTabs()->Label_mode[view]);
    QTRY_COMPARE_WITH_TIMEOUT(m_f->currentView(), view, TestWait::Ceiling);
    static const char *kinds[] = {"data", "waybills", "notes"};
    QTRY_COMPARE_WITH_TIMEOUT(rowsShown(), QString::fromLatin1(kinds[view]), TestWait::Ceiling);
}

void TestMainFrames::chooseInBox(QComboBox *box, const QString &entry)
{
    const int at = box->findText(entry);
    QVERIFY2(at >= 0, qPrintable(entry));
    clickAt(box, QPoint(box->width() - 6, box->height() / 2));
    QAbstractItemView *view = box->view();
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), TestWait::Ceiling);
    const QRect item = view->visualRect(box->model()->index(at, 0));
    clickAt(view->viewport(), item.center());
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(box->currentText(), entry, TestWait::Ceiling);
}

void TestMainFrames::applyFilter()
{
    QLabel *status = m_f->orders()->display().frame().Lblinfo;
    status->clear();
    clickAt(m_f->orders()->filterBar()->Label_shaixuan[0]);
    QTRY_VERIFY_WITH_TIMEOUT(!status->text().isEmpty(), TestWait::Ceiling);
}

QString TestMainFrames::rowsShown() const
{
    OrderRowPanel *row = m_f->orders()->display().row(0);
    if (!row->isVisible())
        return QStringLiteral("none");
    if (m_f->notePages()->Picture_fahuo[0]->isVisible())
        return QStringLiteral("notes");
    if (row->Print_Picture->isVisible())
        return QStringLiteral("waybills");
    return QStringLiteral("data");
}

void TestMainFrames::startLauncher(QProcess &launcher, const QString &command)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQPO_HOME"), m_fx->path());
    launcher.setProcessEnvironment(env);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QStringLiteral(VQPO_BIN_DIR "/Vqpo_do"), {command});
    QVERIFY(launcher.waitForStarted(TestWait::Ceiling));
}

void TestMainFrames::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR");
    if (dir.isEmpty())
        return;
    // Drawn now, whatever the load: the picture is taken from the screen.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            w->repaint();
    }
    const QSize size = screen()->geometry().size();
    screen()->grabWindow(0).save(
        QDir(dir).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
}

// ---- the title band ----------------------------------------------------------------------------

void TestMainFrames::bandClickNeverMovesTheWindow_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("the band alone") << QString();
    QTest::newRow("after 【筛】") << QStringLiteral("filter");
    QTest::newRow("after the seller pop-up and a click on the list") << QStringLiteral("seller");
    QTest::newRow("after 关闭 in the service pane") << QStringLiteral("service");
}

// Controls that act on a release pass the press on to the window; the window moves only by a
// drag from its own band, never by a click on it, whatever was clicked before.
void TestMainFrames::bandClickNeverMovesTheWindow()
{
    QFETCH(QString, before);
    start();
    const QPoint placed = m_f->pos();
    if (before == u"filter") {
        FilterBar *bar = m_f->orders()->filterBar();
        if (!reachable(bar->Label_shaixuan[0]))
            clickAt(bar->Label_sosuo[0]); // the filter row
        QTRY_VERIFY_WITH_TIMEOUT(reachable(bar->Label_shaixuan[0]), TestWait::Ceiling);
        clickAt(bar->Label_shaixuan[0]);
    } else if (before == u"seller") {
        OrderRowPanel *row = m_f->orders()->display().row(2);
        clickAt(row->cell("Text_Me_id"));
        QWidget *popup = child(m_f.get(), QStringLiteral("Picture_www(23)"));
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), TestWait::Ceiling);
        // On the list: the first row's own surface, right of its cells.
        OrderRowPanel *first = m_f->orders()->display().row(0);
        QPoint empty;
        for (int x = first->width() - 8; x > first->width() / 2 && empty.isNull(); x -= 4)
            if (first->childAt(x, first->height() / 2) == nullptr)
                empty = QPoint(x, first->height() / 2);
        QVERIFY(!empty.isNull());
        clickAt(first, empty);
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), TestWait::Ceiling);
    } else if (before == u"service") {
        clickAt(m_f->mainMenu()->Picture_menu[7]);
        QLabel *help = m_f->helpMenu()->Label_help_down[2];
        QTRY_VERIFY_WITH_TIMEOUT(help->isVisible(), TestWait::Ceiling);
        clickAt(help);
        QWidget *pane = m_f->capture()->panes().Picture_www[0];
        QTRY_VERIFY_WITH_TIMEOUT(pane->isVisible(), TestWait::Ceiling);
        shot(QStringLiteral("service_pane"));
        clickAt(child(m_f.get(), QStringLiteral("Label_www_close")));
        QTRY_VERIFY_WITH_TIMEOUT(!pane->isVisible(), TestWait::Ceiling);
    }
    clickBand();
    QCOMPARE(m_f->pos(), placed);
    QVERIFY(screen()->availableGeometry().contains(m_f->frameGeometry()));
}

// A drag from the band moves the window by the pointer's way and ends with the release; a later
// click on the band moves nothing.
void TestMainFrames::dragByTheBandEndsAtTheRelease()
{
    start();
    const QPoint placed = m_f->pos();
    const QPoint from = placeOf(m_f.get(), bandPoint(m_f.get()));
    QVERIFY(RealInput::drag(from, from + QPoint(60, 40)));
    QTRY_COMPARE_WITH_TIMEOUT(m_f->pos(), placed + QPoint(60, 40), TestWait::Ceiling);
    clickBand();
    QCOMPARE(m_f->pos(), placed + QPoint(60, 40));
    // A release on a control ends the drag as well.
    const QPoint at = placeOf(m_f.get(), bandPoint(m_f.get()));
    QVERIFY(RealInput::moveTo(at));
    QVERIFY(RealInput::run({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QWidget *label = m_f->orders()->display().frame().Lblinfo;
    QVERIFY(RealInput::moveTo(placeOf(label)));
    QVERIFY(RealInput::run({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_f->pos() != placed + QPoint(60, 40), TestWait::Ceiling);
    const QPoint dropped = m_f->pos();
    QVERIFY(RealInput::moveTo(at + QPoint(30, 30)));
    clickBand();
    QCOMPARE(m_f->pos(), dropped);
}

void TestMainFrames::restoreReturnsTheWindowWhereItWas_data()
{
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("where it opened") << QPoint();
    QTest::newRow("after a drag by the band") << QPoint(-50, 30);
}

// □ fills the free area of the screen; □ again gives the window back its size and place, as
// often as it is pressed.
void TestMainFrames::restoreReturnsTheWindowWhereItWas()
{
    QFETCH(QPoint, moved);
    start();
    if (!moved.isNull()) {
        const QPoint placed = m_f->pos();
        const QPoint from = placeOf(m_f.get(), bandPoint(m_f.get()));
        QVERIFY(RealInput::drag(from, from + moved));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->pos(), placed + moved, TestWait::Ceiling);
    }
    const QRect normal = m_f->geometry();
    const QRect free = screen()->availableGeometry();
    const auto where = [&] {
        const QRect g = m_f->geometry();
        return QStringLiteral("%1 x %2 + %3 + %4, was %5 x %6 + %7 + %8")
            .arg(g.width())
            .arg(g.height())
            .arg(g.x())
            .arg(g.y())
            .arg(normal.width())
            .arg(normal.height())
            .arg(normal.x())
            .arg(normal.y());
    };
    StripButton *button = m_f->titleButtons()->Picture_close_min[0];
    for (int round = 0; round < 2; ++round) {
        clickAt(button);
        QTRY_VERIFY2_WITH_TIMEOUT(m_f->isMaximized() && m_f->frameGeometry() == free, qPrintable(where()),
                                  TestWait::Ceiling);
        shot(QStringLiteral("maximised"));
        clickAt(button);
        QTRY_VERIFY2_WITH_TIMEOUT(!m_f->isMaximized() && m_f->geometry() == normal, qPrintable(where()),
                                  TestWait::Ceiling);
    }
    shot(QStringLiteral("restored"));
    // The layout followed: the list fits the window again.
    QWidget *list = m_f->orders()->display().frame().Picture_main;
    QVERIFY(m_f->rect().contains(QRect(list->mapTo(m_f.get(), QPoint()), list->size())));
}

// ---- the view and its rows ------------------------------------------------------------------

void TestMainFrames::rowsFollowTheViewWhenThePlanIsSaved_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("发货视图") << 2;
    QTest::newRow("数据视图") << 0;
}

// 设置 → 设置快递方案 → 保存 gives the orders their couriers and draws the list again, in the view
// that is chosen.
void TestMainFrames::rowsFollowTheViewWhenThePlanIsSaved()
{
    QFETCH(int, view);
    start();
    if (view != 0)
        chooseView(view);
    SettingsMenu *settings = m_f->settingsMenu();
    clickAt(m_f->mainMenu()->Picture_menu[6]);
    QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[6]->isVisible(), TestWait::Ceiling);
    clickAt(settings->Label_set[6]);
    Picture_wlfa *plan = m_f->sellers()->planPane();
    QTRY_VERIFY_WITH_TIMEOUT(plan->isVisible(), TestWait::Ceiling);
    // 设置所有省份为 one courier, then 保存.
    clickAt(plan->Command_wl_fa[3]);
    QListWidget *list = plan->Combo_wl_kdgs;
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWait::Ceiling);
    const QList<QListWidgetItem *> found = list->findItems(Courier, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    clickAt(list->viewport(), list->visualItemRect(found.first()).center());
    QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), TestWait::Ceiling);
    clickAt(plan->Command_wl_fa[0]);
    // The save closes the pane and ends with the list drawn.
    QTRY_VERIFY_WITH_TIMEOUT(!plan->isVisible(), TestWait::Ceiling);
    QVERIFY2(m_fx->messages.isEmpty(), qPrintable(m_fx->shown.join(u'\n')));
    shot(QStringLiteral("plan_saved_view%1").arg(view));
    QCOMPARE(m_f->currentView(), view);
    static const char *kinds[] = {"data", "waybills", "notes"};
    QCOMPARE(rowsShown(), QString::fromLatin1(kinds[view]));
}

void TestMainFrames::refusedFileLeavesTheViewAndItsRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("view");
    QTest::newRow("a waybill file, in 发货视图") << QStringLiteral("big.vqk") << 2;
    QTest::newRow("a delivery-note file, in 数据视图") << QStringLiteral("big.vqf") << 0;
}

// A data file of 33 MB opened on the desktop reaches the main window through the launcher and is
// refused: nothing was opened, so the view, its rows and the status line stay as they were.
void TestMainFrames::refusedFileLeavesTheViewAndItsRows()
{
    QFETCH(QString, name);
    QFETCH(int, view);
    start();
    if (view != 0)
        chooseView(view);
    const QString rows = rowsShown();
    const QString status = m_f->orders()->display().frame().Lblinfo->text();
    const QString path = m_files.filePath(name);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(33 * 1024 * 1024)); // sparse: no disk taken
    }
    QProcess launcher;
    startLauncher(launcher, path);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fx->messages.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_fx->messages.constFirst().prompt.contains(QStringLiteral("文件超过32MB")),
             qPrintable(m_fx->shown.join(u'\n')));
    shot(QStringLiteral("refused_") + name);
    QCOMPARE(m_f->currentView(), view);
    QCOMPARE(rowsShown(), rows);
    QCOMPARE(m_f->orders()->state().Open_mode, QString());
    QCOMPARE(m_f->orders()->display().frame().Lblinfo->text(), status);
    launcher.terminate();
    QVERIFY(launcher.waitForFinished(TestWait::Ceiling));
}

// 编辑 on a row of long values: every box lies inside the row and the list, and Tab goes from box
// to box, each showing the cursor, round to the first.
void TestMainFrames::editRowKeepsItsBoxesAndTabsThroughThem()
{
    start([] {
        Database::execute(QStringLiteral("update order_data set seller_mem = ?, buy_ly = ?, buy_njpm = ?, buy_goods = ?"),
                          {QStringLiteral("周末不送货，请工作日联系收件人后再派送，谢谢配合"),
                           QStringLiteral("请用结实的纸箱包装，易碎物品多加泡沫"),
                           QStringLiteral("青花瓷茶具套装（含茶壶一只茶杯六只）"),
                           QStringLiteral("景德镇手绘青花瓷功夫茶具套装礼盒装 1 268.00 0 10\r\n"
                                          "紫砂壶宜兴原矿朱泥西施壶手工制作 2 158.50 0 0")});
    });
    OrderEditor *editor = m_f->orders()->editor();
    OrderRowPanel *row = m_f->orders()->display().row(0);
    QWidget *list = m_f->orders()->display().frame().Picture_main;
    // The window came up with the keyboard on the list, though Tab passes the list by.
    QCOMPARE(m_f->focusWidget(), list);
    clickAt(editor->buttons(0).E);
    QWidget *panel = m_f->orders()->display().editPanel();
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible() && editor->buttons(0).S->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("edit_row"));

    const QRect rowOnList(row->mapTo(list, QPoint()), row->size());
    const QRect seen = rowOnList & list->rect();
    QList<QWidget *> boxes;
    for (int k = 0; k < EditFields::Count; ++k) {
        QWidget *box = editor->editor(k);
        if (!box->isVisible())
            continue;
        boxes << box;
        const QRect at(box->mapTo(list, QPoint()), box->size());
        QVERIFY2(seen.contains(at), qPrintable(QStringLiteral("%1 at (%2, %3) %4 x %5, the row shows (%6, %7) %8 x %9")
                                                   .arg(nameOf(box))
                                                   .arg(at.x())
                                                   .arg(at.y())
                                                   .arg(at.width())
                                                   .arg(at.height())
                                                   .arg(seen.x())
                                                   .arg(seen.y())
                                                   .arg(seen.width())
                                                   .arg(seen.height())));
    }
    QVERIFY(boxes.size() >= 10);

    // Tab from the first box of the row: the boxes as the row is read (line by line, left to
    // right), then what else takes Tab on the window, every stop showing where it is, and back.
    std::sort(boxes.begin(), boxes.end(), [&](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(list, QPoint()), pb = b->mapTo(list, QPoint());
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    const auto showsFocus = [](QWidget *w) {
        return w && w->isVisible() && !w->visibleRegion().isEmpty() &&
               (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                qobject_cast<QAbstractButton *>(w));
    };
    clickAt(boxes.first());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), boxes.first(), TestWait::Ceiling);
    QWidget *was = boxes.first();
    qsizetype next = 1;
    for (int n = 1; n <= 60; ++n) {
        QVERIFY(RealInput::key(QStringLiteral("Tab")));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() != was, TestWait::Ceiling);
        was = QApplication::focusWidget();
        QVERIFY2(showsFocus(was), qPrintable(QStringLiteral("Tab %1 went to %2, which shows no focus").arg(n).arg(nameOf(was))));
        if (next < boxes.size()) {
            QVERIFY2(was == boxes.at(next),
                     qPrintable(QStringLiteral("Tab %1 went to %2, not to %3").arg(n).arg(nameOf(was), nameOf(boxes.at(next)))));
            ++next;
        }
        if (was == boxes.first())
            break;
    }
    QCOMPARE(next, boxes.size());
    QCOMPARE(was, boxes.first());
}

// ---- texts ---------------------------------------------------------------------------------------

void TestMainFrames::senderLinesShowTheirWholeText_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("发件人信息 >>") << 1;
    QTest::newRow("清空重新提取限制 >>") << 10;
    QTest::newRow("发货单格式设置 >>") << 11;
}

// The sellers listed beside 设置's items read whole: no line is lower than its text (descenders
// and the underscore of "淘宝:qingmu_demo" included), and the list holds every line.
void TestMainFrames::senderLinesShowTheirWholeText()
{
    QFETCH(int, item);
    start();
    SettingsMenu *settings = m_f->settingsMenu();
    clickAt(m_f->mainMenu()->Picture_menu[6]);
    QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[item]->isVisible(), TestWait::Ceiling);
    QVERIFY(RealInput::moveTo(placeOf(settings->Label_set[item])));
    SellerIdPopup *popup = m_f->sellers()->userList();
    QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible() && popup->Label_set_user.size() > 1, TestWait::Ceiling);
    shot(QStringLiteral("sender_lines_%1").arg(item));
    QCOMPARE(popup->Label_set_user[1]->text().trimmed(), Seller);
    for (QLabel *line : std::as_const(popup->Label_set_user)) {
        // The text as the label lays it out, with the fonts its characters fall back to.
        QTextLayout layout(line->text(), line->font());
        layout.beginLayout();
        QTextLine text = layout.createLine();
        layout.endLayout();
        const QRect shown = QRect(line->mapTo(popup, QPoint()), line->size()) & popup->rect();
        const QString what = QStringLiteral("%1 \"%2\": %3 px high on the list, its text %4 px")
                                 .arg(nameOf(line), line->text())
                                 .arg(shown.height())
                                 .arg(text.height());
        QVERIFY2(shown.height() >= std::ceil(text.height()), qPrintable(what));
        QVERIFY2(line->contentsRect().height() >= std::ceil(text.height()), qPrintable(what));
    }
}

SellerIdPopup *TestMainFrames::openSenderList(int item)
{
    SettingsMenu *settings = m_f->settingsMenu();
    if (!settings->isVisible())
        clickAt(m_f->mainMenu()->Picture_menu[6]);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[item]->isVisible(), TestWait::Ceiling); }();
    [&] { QVERIFY(RealInput::moveTo(placeOf(settings->Label_set[item]))); }();
    SellerIdPopup *popup = m_f->sellers()->userList();
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible() && popup->Label_set_user.size() > 1 &&
                                     popup->Label_set_user[0]->text() == SettingsMenu::senderListHeader(item),
                                 TestWait::Ceiling);
    }();
    return popup;
}

void TestMainFrames::readsWholeOrElided(QWidget *control, const QString &text, const QRect &shown, bool elided,
                                        const QString &shotName)
{
    const int wide = control->fontMetrics().horizontalAdvance(text);
    const QString what = QStringLiteral("%1 \"%2\": %3 px of text, %4 px shown").arg(nameOf(control), text).arg(wide).arg(shown.width());
    if (!elided) {
        QVERIFY2(wide <= shown.width(), qPrintable(what));
        return;
    }
    // Cut with a sign, and whole under the pointer.
    QVERIFY2(wide > shown.width(), qPrintable(what));
    const auto *label = qobject_cast<ElidedLabel *>(control);
    const auto *box = qobject_cast<ElidedComboBox *>(control);
    QVERIFY2((label && label->isElided()) || (box && box->isElided()), qPrintable(what + QStringLiteral(", cut without a sign")));
    QToolTip::hideText();
    QVERIFY(RealInput::moveTo(shown.topLeft() + QPoint(shown.width() / 2, shown.height() / 2)));
    QTRY_VERIFY2_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text().trimmed() == text.trimmed(),
                              qPrintable(what + QStringLiteral(", tooltip \"%1\"").arg(QToolTip::text())),
                              TestWait::Ceiling);
    if (!shotName.isEmpty())
        shot(shotName);
    // The tip goes with the test: it would lie over the next test's window.
    QToolTip::hideText();
}

void TestMainFrames::longSellerNamesEndInAnEllipsis_data()
{
    QTest::addColumn<int>("item"); // 设置's item whose sender list shows it, or -1: manual entry
    QTest::newRow("发件人信息 >>") << 1;
    QTest::newRow("清空重新提取限制 >>") << 10;
    QTest::newRow("发货单格式设置 >>") << 11;
    QTest::newRow("手工录入's sender box") << -1;
}

// A seller key too long for the list that shows it ends in "…", and the pointer resting on it
// shows it whole; a key that fits shows whole, without a tooltip.
void TestMainFrames::longSellerNamesEndInAnEllipsis()
{
    QFETCH(int, item);
    start([] { MainWindowFixture::addSender(LongSeller); });
    if (item >= 0) {
        SellerIdPopup *popup = openSenderList(item);
        QTRY_VERIFY_WITH_TIMEOUT(popup->Label_set_user.size() > 2, TestWait::Ceiling);
        shot(QStringLiteral("long_seller_list_%1").arg(item));
        for (int line = 1; line <= 2; ++line) {
            QLabel *l = popup->Label_set_user[line];
            const QString key = line == 1 ? Seller : LongSeller;
            QCOMPARE(l->text().trimmed(), key);
            // The line as far as the list shows it.
            const QRect onList = QRect(l->mapTo(popup, QPoint()), l->size()) & popup->rect();
            QVERIFY(!onList.isEmpty());
            const QRect shown(popup->mapToGlobal(onList.topLeft()), onList.size());
            readsWholeOrElided(l, l->text(), shown, line == 2, QStringLiteral("long_seller_tip_%1").arg(item));
            if (QTest::currentTestFailed())
                return;
        }
        return;
    }
    clickAt(m_f->mainMenu()->Picture_menu[0]);
    Form_sglr *form = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((form = m_f->manualEntry()->form()) && framed(form) && form->isActiveWindow(),
                             TestWait::Ceiling);
    QComboBox *box = form->Combo_fjr;
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), Seller);
    const QRect field(box->mapToGlobal(QPoint()), box->size());
    // The key shown in the box: the demo's own is cut too, the box being narrow.
    QVERIFY(qobject_cast<ElidedComboBox *>(box));
    readsWholeOrElided(box, Seller, field.adjusted(4, 0, -box->height(), 0), static_cast<ElidedComboBox *>(box)->isElided());
    // The list is as wide as its keys, within the screen; a click takes the long one.
    clickAt(box);
    QAbstractItemView *list = box->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWait::Ceiling);
    const QModelIndex longOne = box->model()->index(1, 0);
    const QRect entry = list->visualRect(longOne);
    QTRY_VERIFY_WITH_TIMEOUT(list->window()->windowHandle() && list->window()->windowHandle()->isExposed(), TestWait::Ceiling);
    shot(QStringLiteral("long_seller_entry_list"));
    QVERIFY2(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(LongSeller),
             qPrintable(QStringLiteral("the list is %1 px wide").arg(list->viewport()->width())));
    QVERIFY(screen()->availableGeometry().contains(QRect(list->mapToGlobal(QPoint()), list->size())));
    clickAt(list->viewport(), entry.center());
    QTRY_COMPARE_WITH_TIMEOUT(box->currentText(), LongSeller, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), TestWait::Ceiling);
    QCOMPARE(form->Text_Me_id_NEW->text(), LongSeller);
    // The key's field shows it from its start, the shop first.
    QCOMPARE(form->Text_Me_id_NEW->cursorPosition(), 0);
    readsWholeOrElided(box, LongSeller, field.adjusted(4, 0, -box->height(), 0), true,
                       QStringLiteral("long_seller_entry_tip"));
}

void TestMainFrames::subListGoesWithItsMenu_data()
{
    QTest::addColumn<int>("item");        // the item whose sender list opens
    QTest::addColumn<bool>("named");      // a seller of the list clicked first, and its message read
    QTest::addColumn<QString>("closing"); // how the menu closes
    QTest::newRow("发件人信息 >>, 设置 again") << 1 << false << "设置";
    QTest::newRow("清空重新提取限制 >> → a seller → its message, 设置 again") << 10 << true << "设置";
    QTest::newRow("发货单格式设置 >>, 设置 again") << 11 << false << "设置";
    QTest::newRow("发件人信息 >>, Esc") << 1 << false << "Esc";
    QTest::newRow("清空重新提取限制 >>, a click elsewhere") << 10 << false << "click";
    QTest::newRow("发件人信息 >>, 发货视图") << 1 << false << "view";
}

// The sender list beside 设置's items closes with the menu, however the menu closes, and leaves
// the rows beneath it to the pointer.
void TestMainFrames::subListGoesWithItsMenu()
{
    QFETCH(int, item);
    QFETCH(bool, named);
    QFETCH(QString, closing);
    start();
    SettingsMenu *settings = m_f->settingsMenu();
    SellerIdPopup *popup = openSenderList(item);
    if (QTest::currentTestFailed())
        return;
    if (named) {
        // The seller's capture history, which the click clears and says so.
        const QString history = SenderKey::historyFile(Seller);
        QVERIFY(TextFile::write(history, QStringLiteral("淘宝:2026030100")));
        QLabel *l = popup->Label_set_user[1];
        QVERIFY(RealInput::moveTo(placeOf(l, QPoint(30, l->height() / 2))));
        clickAt(l, QPoint(30, l->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!m_fx->messages.isEmpty(), TestWait::Ceiling);
        QVERIFY2(m_fx->messages.constFirst().prompt.contains(QStringLiteral("重新提取限制已经清除")),
                 qPrintable(m_fx->shown.join(u'\n')));
        QVERIFY(!QFile::exists(history));
        QVERIFY(settings->isVisible() && popup->isVisible());
    }
    const QRect listed(popup->mapToGlobal(QPoint()), popup->size());
    shot(QStringLiteral("sub_list_open_%1").arg(item));
    if (closing == u"设置") {
        clickAt(m_f->mainMenu()->Picture_menu[6]);
    } else if (closing == u"Esc") {
        QVERIFY(RealInput::key(QStringLiteral("Escape")));
    } else if (closing == u"click") {
        clickAt(m_f->orders()->display().frame().Lblinfo);
    } else if (closing == u"view") {
        chooseView(2);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!settings->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("sub_list_closed_%1_%2").arg(item).arg(closing));
    QVERIFY2(!popup->isVisible(), qPrintable(QStringLiteral("the list stayed at (%1, %2) %3 x %4")
                                                 .arg(listed.x())
                                                 .arg(listed.y())
                                                 .arg(listed.width())
                                                 .arg(listed.height())));
    // What lay under it takes the pointer again.
    QWidget *there = QApplication::widgetAt(listed.center());
    QVERIFY2(there && there != popup && !popup->isAncestorOf(there), qPrintable(nameOf(there)));
}

void TestMainFrames::viewSwitchEndsTheEdit_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("发货视图") << 2;
    QTest::newRow("快递视图") << 1;
}

// 数据视图 → a row's 编辑 → another view: the edit ends with nothing saved, and no edit box
// stays over the notes or the waybills; back in 数据视图 the row shows 编辑 again.
void TestMainFrames::viewSwitchEndsTheEdit()
{
    QFETCH(int, view);
    // The waybills need their courier's template.
    start([] { MainWindowFixture::installSampleTemplate(Courier); });
    OrderEditor *editor = m_f->orders()->editor();
    const QString stored = Database::scalar(QStringLiteral("select buy_name from order_data where id = ?"),
                                            {m_f->orders()->display().row(0)->tag().toLongLong()})
                               .toString();
    clickAt(editor->buttons(0).E);
    QWidget *panel = m_f->orders()->display().editPanel();
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible() && editor->buttons(0).S->isVisible(), TestWait::Ceiling);
    auto *name = child<QLineEdit>(m_f.get(), QStringLiteral("Text_buy_name_edit"));
    clickAt(name);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(name), TestWait::Ceiling);
    for (const char *key : {"End", "X", "Y", "Z"})
        QVERIFY(RealInput::key(QString::fromLatin1(key)));
    QTRY_VERIFY2_WITH_TIMEOUT(name->text().endsWith(QStringLiteral("XYZ")), qPrintable(name->text()), TestWait::Ceiling);

    chooseView(view);
    shot(QStringLiteral("edit_then_view%1").arg(view));
    for (int k = 0; k < EditFields::Count; ++k) {
        QWidget *box = editor->editor(k);
        QVERIFY2(!box->isVisible(), qPrintable(QStringLiteral("%1 shows at (%2, %3) over the %4")
                                                   .arg(nameOf(box))
                                                   .arg(box->mapToGlobal(QPoint()).x())
                                                   .arg(box->mapToGlobal(QPoint()).y())
                                                   .arg(rowsShown())));
    }
    QVERIFY(!panel->isVisible());

    chooseView(0);
    QVERIFY(!panel->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(editor->buttons(0).E->isVisible(), TestWait::Ceiling);
    QVERIFY(!editor->buttons(0).S->isVisible());
    QCOMPARE(Database::scalar(QStringLiteral("select buy_name from order_data where id = ?"),
                              {m_f->orders()->display().row(0)->tag().toLongLong()})
                 .toString(),
             stored);
    QVERIFY(m_fx->messages.isEmpty());
}

// The launcher's tip (小贴士) while it hands a file to the running main window: centred on the
// screen as the program's windows are placed, and over the main window, which comes to the front
// for the file.
void TestMainFrames::launcherTipOpensCentredAboveTheMainWindow()
{
    start();
    const QString path = m_files.filePath(QStringLiteral("今天的单据.vqk"));
    QVERIFY(TextFile::write(path, Str_Encode(QStringLiteral("圆通[Item]宋体{|}9{|}0{|}150{|}300{|}收件人"))));
    QProcess launcher;
    startLauncher(launcher, path);
    QTRY_COMPARE_WITH_TIMEOUT(m_f->orders()->state().Open_mode, QStringLiteral("KDFILE"), TestWait::Ceiling);
    // Its one window, by the program's id.
    // Asked of the X server until it is seen, then not again (the window goes with the launcher).
    WId tip = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
            tip = outputOf(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--pid"), QString::number(launcher.processId())})
                      .toULong();
            return tip != 0 || launcher.state() == QProcess::NotRunning;
        },
        TestWait::Ceiling));
    QVERIFY2(tip != 0, "the launcher ended before its window was seen");
    const QRect free = screen()->availableGeometry();
    // What was seen last while the tip was up (the launcher ends 8 s after it starts).
    QRect frame;
    bool placed = false;
    bool above = false;
    QString stack;
    const auto look = [&] {
        const QRect now = frameOnScreen(tip);
        if (!now.isValid())
            return false;
        frame = now;
        // Centred as the program's windows are, to the width of the frame's border (the window
        // manager may keep the border outside the place asked for).
        placed = (now.topLeft() - DialogPlace::frameTopLeft(now.size(), free.center(), free)).manhattanLength() <= 2;
        const QList<WId> order = stacking();
        above = order.contains(m_f->winId()) && order.indexOf(tip) > order.indexOf(m_f->winId());
        stack = outputOf(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        return placed && above;
    };
    QVERIFY(QTest::qWaitFor([&] { return look() || launcher.state() == QProcess::NotRunning; }, TestWait::Ceiling));
    shot(QStringLiteral("launcher_tip"));
    QVERIFY2(placed, qPrintable(QStringLiteral("the tip's frame was at (%1, %2) %3 x %4 on a free area of %5 x %6")
                                    .arg(frame.x())
                                    .arg(frame.y())
                                    .arg(frame.width())
                                    .arg(frame.height())
                                    .arg(free.width())
                                    .arg(free.height())));
    QVERIFY2(above, qPrintable(QStringLiteral("the tip %1 was under the main window %2: %3").arg(tip).arg(m_f->winId()).arg(stack)));
    launcher.terminate();
    QVERIFY(launcher.waitForFinished(TestWait::Ceiling));
}

// ---- the dialogs ---------------------------------------------------------------------------------

void TestMainFrames::boxesAndWindowsOpenInFront_data()
{
    QTest::addColumn<QString>("opening");
    QTest::newRow("the first-use guide") << "guide";
    QTest::newRow("the question before the import's file dialog, and the import window") << "import";
    QTest::newRow("增加成功! over manual entry") << "entry";
    QTest::newRow("the warning of a workbook in use") << "in use";
}

// Every box and window the program opens comes up in front of the program's other windows, with
// the keyboard: the pointer of the X server clicks it where it shows.
void TestMainFrames::boxesAndWindowsOpenInFront()
{
    QFETCH(QString, opening);
    const QString inUse = QStringLiteral("注意：Excel文件打开时不能提取！");
    BoxesInFront boxes([&](const QString &text) {
        if (text.startsWith(QStringLiteral("Excel导入打印功")))
            return QMessageBox::No; // not the sibling product
        if (text.startsWith(inUse))
            return QMessageBox::Cancel;
        return QMessageBox::Ok;
    });
    const auto told = [&](const QString &start) {
        return std::any_of(boxes.said.begin(), boxes.said.end(), [&](const QString &t) { return t.startsWith(start); });
    };
    const QString problems = QStringLiteral("behind: ");
    start({}, opening == u"guide");
    if (opening == u"guide") {
        QTRY_VERIFY2_WITH_TIMEOUT(told(QStringLiteral("正式使用前需")) || !boxes.problems.isEmpty(),
                                  qPrintable(boxes.said.join(u'|')), TestWait::Ceiling * 2);
    } else if (opening == u"import" || opening == u"in use") {
        const QString csv = m_files.filePath(opening == u"in use" ? QStringLiteral("in_use.csv") : QStringLiteral("front.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("收货人,地址,商品\n张三,北京市朝阳区望京街道1号,茶杯 1 10\n");
        }
        // Open in an office of another machine (the lock goes with the test).
        const QString lockFile = WorkbookLock::lockFile(csv);
        const auto unlock = qScopeGuard([lockFile] { QFile::remove(lockFile); });
        if (opening == u"in use") {
            QFile lock(lockFile);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("王五,wangwu,another-machine,01.03.2026 09:30,file:///home/wangwu/.config/libreoffice/4;");
        }
        m_f->excelImport()->chooseFile = [csv](QWidget *) { return csv; };
        MainMenu *menu = m_f->mainMenu();
        clickAt(menu->Picture_select_lr[0]);
        StripButton *chooser = menu->Picture_select_lr[1];
        QTRY_VERIFY_WITH_TIMEOUT(chooser->isVisible(), TestWait::Ceiling);
        const QPoint row3(Twips::toPx(1000), Twips::toPx(3 * 375 - 130));
        QVERIFY(RealInput::moveTo(placeOf(chooser, row3)));
        QTRY_COMPARE_WITH_TIMEOUT(chooser->tag(), QStringLiteral("3"), TestWait::Ceiling);
        clickAt(chooser, row3);
        QTRY_VERIFY2_WITH_TIMEOUT(told(QStringLiteral("Excel导入打印功")) || !boxes.problems.isEmpty(),
                                  qPrintable(boxes.said.join(u'|')), TestWait::Ceiling * 2);
        if (opening == u"in use") {
            QTRY_VERIFY2_WITH_TIMEOUT(told(inUse) || !boxes.problems.isEmpty(), qPrintable(boxes.said.join(u'|')),
                                      TestWait::Ceiling * 2);
            QTRY_VERIFY_WITH_TIMEOUT(m_f->isVisible(), TestWait::Ceiling);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(m_f->excelImport()->form() && m_f->excelImport()->form()->isVisible(),
                                     TestWait::Ceiling * 3);
            Form_Excel *form = m_f->excelImport()->form();
            QTRY_VERIFY2_WITH_TIMEOUT(notInFront(form).isEmpty(), qPrintable(nameOf(form) + u' ' + notInFront(form)),
                                      TestWait::Ceiling);
            shot(QStringLiteral("import_window_in_front"));
            // Where it shows, it takes the pointer: its sheet list opens.
            QComboBox *sheets = form->Combo_ExcelSheet;
            clickAt(sheets, QPoint(sheets->width() - 6, sheets->height() / 2));
            QTRY_VERIFY_WITH_TIMEOUT(sheets->view()->isVisible(), TestWait::Ceiling);
            QVERIFY(RealInput::key(QStringLiteral("Escape")));
            QTRY_VERIFY_WITH_TIMEOUT(!sheets->view()->isVisible(), TestWait::Ceiling);
        }
    } else if (opening == u"entry") {
        clickAt(m_f->mainMenu()->Picture_menu[0]);
        Form_sglr *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = m_f->manualEntry()->form()) && form->isVisible(), TestWait::Ceiling);
        QTRY_VERIFY2_WITH_TIMEOUT(notInFront(form).isEmpty(), qPrintable(nameOf(form) + u' ' + notInFront(form)),
                                  TestWait::Ceiling);
        form->Text_buy_name_NEW->setText(QStringLiteral("新买家"));
        form->Text_buy_address_NEW->setText(QStringLiteral("浙江省杭州市西湖区文三路100号"));
        form->Combo_kdgs->setEditText(Courier);
        clickAt(form->Command_save_cont);
        QTRY_VERIFY2_WITH_TIMEOUT(told(QStringLiteral("增加成功")) || !boxes.problems.isEmpty(),
                                  qPrintable(boxes.said.join(u'|')), TestWait::Ceiling * 2);
        // The entry is in front again for the next order.
        QTRY_VERIFY2_WITH_TIMEOUT(notInFront(form).isEmpty(), qPrintable(nameOf(form) + u' ' + notInFront(form)),
                                  TestWait::Ceiling);
    }
    QVERIFY2(boxes.problems.isEmpty(), qPrintable(problems + boxes.problems.join(QStringLiteral(" / "))));
}

void TestMainFrames::windowsOpenOnTheScreenWithAFrame_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("mainHidden");
    QTest::addColumn<bool>("mainInTheCorner");
    for (const char *w :
         {"format editor", "sender editor", "printer dialog", "manual entry", "import window", "information window"}) {
        QTest::newRow(w) << QString::fromUtf8(w) << false << false;
        QTest::addRow("%s, the main window in the bottom-right corner", w) << QString::fromUtf8(w) << false << true;
    }
    QTest::newRow("sender editor, the main window hidden") << QStringLiteral("sender editor") << true << false;
    QTest::newRow("printer dialog, the main window hidden") << QStringLiteral("printer dialog") << true << false;
}

// Each window opens over the main window, centred on it (on the screen while the main window is
// hidden), wholly inside the screen's free area, title bar and border included, wherever the main
// window stands, with the title bar of the desktop by which it is moved.
void TestMainFrames::windowsOpenOnTheScreenWithAFrame()
{
    QFETCH(QString, window);
    QFETCH(bool, mainHidden);
    QFETCH(bool, mainInTheCorner);
    start();
    const QRect free = screen()->availableGeometry();
    if (mainInTheCorner) {
        // Dragged by its band into the bottom-right corner and past it, as far as its menus and
        // the settings' seller list stay on the screen: its centre lies near the screen's corner.
        const QPoint placed = m_f->pos();
        const QPoint by = free.bottomRight() - QPoint(860, 460) - m_f->frameGeometry().topLeft();
        const QPoint from = placeOf(m_f.get(), bandPoint(m_f.get()));
        QVERIFY(RealInput::drag(from, from + by));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->pos(), placed + by, TestWait::Ceiling);
    }
    const QPoint centre = mainHidden ? free.center() : m_f->frameGeometry().center();
    if (mainHidden)
        m_f->hideMainWindow();

    SettingsMenu *settings = m_f->settingsMenu();
    const auto settingsItem = [&](int index) {
        clickAt(m_f->mainMenu()->Picture_menu[6]);
        QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[index]->isVisible(), TestWait::Ceiling);
    };
    const auto popupLine = [&](int item, int line) {
        settingsItem(item);
        QVERIFY(RealInput::moveTo(placeOf(settings->Label_set[item])));
        SellerIdPopup *popup = m_f->sellers()->userList();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible() && popup->Label_set_user.size() > line, TestWait::Ceiling);
        QLabel *l = popup->Label_set_user[line];
        QVERIFY(RealInput::moveTo(placeOf(l, QPoint(30, l->height() / 2))));
        clickAt(l, QPoint(30, l->height() / 2));
    };

    QWidget *dialog = nullptr;
    if (window == u"format editor") {
        popupLine(11, 1);
        QTRY_VERIFY_WITH_TIMEOUT(dialog = m_f->findChild<Form_fh_set *>(), TestWait::Ceiling);
    } else if (window == u"sender editor") {
        if (mainHidden) {
            m_f->sellers()->openSenderEditor(QString());
        } else {
            popupLine(1, 0);
        }
        dialog = m_f->sellers()->myinfo();
    } else if (window == u"printer dialog") {
        if (mainHidden) {
            m_f->openPrinterSettings();
        } else {
            settingsItem(0);
            clickAt(settings->Label_set[0]);
        }
        dialog = m_f->printSet();
    } else if (window == u"manual entry") {
        clickAt(m_f->mainMenu()->Picture_menu[0]);
        QTRY_VERIFY_WITH_TIMEOUT(dialog = m_f->manualEntry()->form(), TestWait::Ceiling);
    } else if (window == u"import window") {
        openImportWindow();
        dialog = m_f->excelImport()->form();
    } else if (window == u"information window") {
        settingsItem(9);
        clickAt(settings->Label_set[9]);
        dialog = m_f->services()->danju();
    }
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(framed(dialog), TestWait::Ceiling);
    QCOMPARE(dialog->parentWidget(), m_f.get());
    QCOMPARE(dialog->windowType(), Qt::Dialog);
    // Placed again once its frame is known: centred, and kept inside the free area.
    const QPoint expected = DialogPlace::frameTopLeft(frameOf(dialog).size(), centre, free);
    const auto where = [&] {
        const QRect r = frameOf(dialog);
        return QStringLiteral("%1: frame (%2, %3) %4 x %5, expected at (%6, %7) on a free area of %8 x %9")
            .arg(nameOf(dialog))
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(expected.x())
            .arg(expected.y())
            .arg(free.width())
            .arg(free.height());
    };
    QTRY_VERIFY2_WITH_TIMEOUT(frameOf(dialog).topLeft() == expected, qPrintable(where()), TestWait::Ceiling);
    QVERIFY2(free.contains(frameOf(dialog)), qPrintable(where()));
    // The same as the X server has it: the window's place with the window manager's frame round it.
    const QRect onScreen = frameOnScreen(dialog->winId());
    QVERIFY2(onScreen == frameOf(dialog), qPrintable(where() + QStringLiteral("; on the screen (%1, %2) %3 x %4")
                                                                   .arg(onScreen.x())
                                                                   .arg(onScreen.y())
                                                                   .arg(onScreen.width())
                                                                   .arg(onScreen.height())));
    shot(QString(window).replace(u' ', u'_') + (mainHidden        ? QStringLiteral("_main_hidden")
                                                : mainInTheCorner ? QStringLiteral("_main_in_the_corner")
                                                                  : QString()));
    // The title bar moves it, as the desktop moves any window.
    const QRect frame = frameOf(dialog);
    const QPoint title(frame.center().x(), frame.top() + dialog->windowHandle()->frameMargins().top() / 2);
    QVERIFY(RealInput::drag(title, title + QPoint(-40, 30)));
    QTRY_COMPARE_WITH_TIMEOUT(frameOf(dialog).topLeft(), frame.topLeft() + QPoint(-40, 30), TestWait::Ceiling);
}

// 导入Excel订单 from the chooser of the first menu place; the sibling product is declined and a
// worksheet of two orders is chosen.
void TestMainFrames::openImportWindow()
{
    const QString csv = m_files.filePath(QStringLiteral("orders.csv"));
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("收货人,地址,商品\n张三,北京市朝阳区望京街道1号,茶杯 1 10\n李四,上海市浦东新区世纪大道2号,茶壶 1 20\n");
    }
    m_fx->answer = MsgBoxAnswer::No;
    m_f->excelImport()->chooseFile = [csv](QWidget *) { return csv; };
    MainMenu *menu = m_f->mainMenu();
    clickAt(menu->Picture_select_lr[0]);
    StripButton *chooser = menu->Picture_select_lr[1];
    QTRY_VERIFY_WITH_TIMEOUT(chooser->isVisible(), TestWait::Ceiling);
    // The third row of the chooser: the spreadsheet.
    const QPoint row3(Twips::toPx(1000), Twips::toPx(3 * 375 - 130));
    QVERIFY(RealInput::moveTo(placeOf(chooser, row3)));
    QTRY_COMPARE_WITH_TIMEOUT(chooser->tag(), QStringLiteral("3"), TestWait::Ceiling);
    clickAt(chooser, row3);
    QTRY_VERIFY_WITH_TIMEOUT(m_f->excelImport()->form() && m_f->excelImport()->form()->isVisible(),
                             TestWait::Ceiling * 3);
}

// ---- pop-ups and Esc -----------------------------------------------------------------------------

void TestMainFrames::sellerPopUpClosesOnEscOrAClickElsewhere_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("a click elsewhere") << false;
}

// The sellers of a row's 我的ID close as a pop-up does, and the window stays where it was.
void TestMainFrames::sellerPopUpClosesOnEscOrAClickElsewhere()
{
    QFETCH(bool, escape);
    start();
    const QPoint placed = m_f->pos();
    clickAt(m_f->orders()->display().row(2)->cell("Text_Me_id"));
    QWidget *popup = child(m_f.get(), QStringLiteral("Picture_www(23)"));
    QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("seller_popup"));
    if (escape)
        QVERIFY(RealInput::key(QStringLiteral("Escape")));
    else
        clickAt(m_f->orders()->display().frame().Lblinfo);
    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), TestWait::Ceiling);
    QVERIFY(m_fx->messages.isEmpty()); // closed, no seller chosen
    clickBand();
    QCOMPARE(m_f->pos(), placed);
}

void TestMainFrames::escClosesTheImportWindow()
{
    start();
    openImportWindow();
    Form_Excel *form = m_f->excelImport()->form();
    QVERIFY(form);
    QTRY_VERIFY_WITH_TIMEOUT(framed(form) && form->isActiveWindow(), TestWait::Ceiling);
    QVERIFY(!m_f->isVisible());
    QVERIFY(RealInput::key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), TestWait::Ceiling);
    QVERIFY(m_f->isVisible());
}

// Esc on the courier list of the plan closes the list; the plan stays open with the couriers
// chosen so far.
void TestMainFrames::escOnThePlanPickerClosesThePickerOnly()
{
    start();
    SettingsMenu *settings = m_f->settingsMenu();
    clickAt(m_f->mainMenu()->Picture_menu[6]);
    QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[6]->isVisible(), TestWait::Ceiling);
    clickAt(settings->Label_set[6]);
    Picture_wlfa *plan = m_f->sellers()->planPane();
    QTRY_VERIFY_WITH_TIMEOUT(plan->isVisible(), TestWait::Ceiling);

    clickAt(plan->Label_wl_sheng[0]);
    QListWidget *list = plan->Combo_wl_kdgs;
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWait::Ceiling);
    const QList<QListWidgetItem *> found = list->findItems(Courier, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    clickAt(list->viewport(), list->visualItemRect(found.first()).center());
    QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), TestWait::Ceiling);
    QCOMPARE(plan->captions().at(0), QStringLiteral("北京:") + Courier);

    clickAt(plan->Label_wl_sheng[1]);
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("plan_picker"));
    QVERIFY(RealInput::key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), TestWait::Ceiling);
    QVERIFY(plan->isVisible());
    QCOMPARE(plan->captions().at(0), QStringLiteral("北京:") + Courier);
    // A second Esc closes the plan itself, as its X does.
    QVERIFY(RealInput::key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!plan->isVisible(), TestWait::Ceiling);
}

// Esc closes the information window 快递单扫描标准 as its close box does; the main window comes
// back.
void TestMainFrames::escClosesTheScanStandardWindow()
{
    start();
    SettingsMenu *settings = m_f->settingsMenu();
    clickAt(m_f->mainMenu()->Picture_menu[6]);
    QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[9]->isVisible(), TestWait::Ceiling);
    clickAt(settings->Label_set[9]);
    QWidget *window = m_f->services()->danju();
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(framed(window) && window->isActiveWindow(), TestWait::Ceiling);
    shot(QStringLiteral("scan_standard"));
    QVERIFY(RealInput::key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(m_f->isVisible(), TestWait::Ceiling);
}

// 设置 → 操作快递模板: the courier pane opens beside the first row and the menu closes; nothing of
// it stays under the pane.
void TestMainFrames::templateItemGivesWayToTheCourierPane()
{
    start();
    SettingsMenu *settings = m_f->settingsMenu();
    clickAt(m_f->mainMenu()->Picture_menu[6]);
    QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[12]->isVisible(), TestWait::Ceiling);
    const QRect menu(settings->mapToGlobal(QPoint()), settings->size());
    clickAt(settings->Label_set[12]);
    CourierPicker *picker = m_f->sellers()->courierPicker();
    QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("template_item_courier_pane"));
    QTRY_VERIFY_WITH_TIMEOUT(!settings->isVisible(), TestWait::Ceiling);
    QWidget *there = QApplication::widgetAt(menu.center());
    QVERIFY2(there && there != settings && !settings->isAncestorOf(there), qPrintable(nameOf(there)));
}

// 在线客服 slid down, then a page of the page list opened in the browser: the pane stays whole
// over the browser, its page and its tab 收起客服 on view and taking the pointer, and the tab
// slides it up again.
void TestMainFrames::servicePaneStaysWholeOverTheBrowser()
{
    start();
    ContactPane &pane = m_f->services()->contactPane();
    QWidget *kf = pane.Picture_kf;
    const QPoint tab(Twips::toPx(ContactPane::TabWidth) / 2, kf->height() - 5);
    clickAt(kf, tab);
    QTRY_VERIFY_WITH_TIMEOUT(pane.isOpen(), TestWait::Ceiling);

    // The page list beside the first place's chooser (its first row), and a page of it.
    MainMenu *menu = m_f->mainMenu();
    clickAt(menu->Picture_select_lr[0]);
    StripButton *chooser = menu->Picture_select_lr[1];
    QTRY_VERIFY_WITH_TIMEOUT(chooser->isVisible(), TestWait::Ceiling);
    QVERIFY(RealInput::moveTo(placeOf(chooser, QPoint(Twips::toPx(1000), Twips::toPx(375 - 130)))));
    BrowserPanes &www = *m_f->browsers();
    QTRY_VERIFY_WITH_TIMEOUT(www.Picture_www[3]->isVisible(), TestWait::Ceiling);
    QLabel *entry = www.Label_ie[12];
    QVERIFY2(!entry->text().isEmpty(), "no page in the list");
    clickAt(entry, QPoint(4, entry->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(www.Picture_www[2]->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("service_pane_over_the_browser"));

    QVERIFY(pane.isOpen());
    for (const QPoint &p : {tab, QPoint(kf->width() / 2, kf->height() / 2), QPoint(kf->width() / 2, 4)}) {
        QWidget *there = QApplication::widgetAt(placeOf(kf, p));
        QVERIFY2(there == kf || kf->isAncestorOf(there),
                 qPrintable(QStringLiteral("(%1, %2) of the pane lies under %3").arg(p.x()).arg(p.y()).arg(nameOf(there))));
    }
    clickAt(kf, tab);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.isOpen(), TestWait::Ceiling);
}

namespace {

const QString OtherCourier = QStringLiteral("申通");

// The sample form of the stand-in server under a courier's name; the orders keep their couriers.
void installForm(const QString &courier)
{
    MainWindowFixture::installSampleForm(courier);
}

int unprintedWaybills()
{
    return Database::scalar(QStringLiteral("select count(*) from order_data where kd_sign = 0")).toInt();
}

} // namespace

void TestMainFrames::goodsPickerOnAFullDiskTellsOnce_data()
{
    QTest::addColumn<bool>("byTheTab"); // the picker is closed by a click on 快递视图, else on the list
    QTest::newRow("closed by a click on the list") << false;
    QTest::newRow("closed by a click on 快递视图") << true;
}

// The goods picker on a full disk: the pick cannot be written, and one box says so, closed with
// the pointer. While the list still shows the order the picker shows the pick again; the next
// click elsewhere closes it without another try and does what it was for (快递视图 shows the
// waybills, with no picker over them). The pick waits: with room again, the next opening of the
// picker for the order shows it, and its close writes it. The one box was all that was said.
void TestMainFrames::goodsPickerOnAFullDiskTellsOnce()
{
    QFETCH(bool, byTheTab);
    if (!ownMounts())
        QSKIP(noOwnMounts());
    SmallDisk disk;
    QVERIFY(disk.mount(m_fx->path()));
    QVERIFY(ProgramFolder::ensureFolders());
    BoxesInFront boxes([](const QString &) { return QMessageBox::Ok; });
    start([] {
        ContentsNameFile::writeLine(Seller, QStringLiteral("0") + ContentsNameLine::Marker + QStringLiteral("青花茶杯"));
        installForm(Courier);
    });
    OrderRowPanel *row = m_f->orders()->display().row(0);
    const qint64 order = row->tag().toLongLong();
    const QString stored =
        Database::scalar(QStringLiteral("select buy_njpm from order_data where id = ?"), {order}).toString();
    ContentsNamePicker *picker = m_f->orders()->editor()->contentsPicker();
    const auto pick = [&] {
        clickAt(row->Label_buy_njpm);
        QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), TestWait::Ceiling);
    };
    pick();
    QLabel *names = picker->Text_buy_njpm_bx1[0];
    clickAt(names, QPoint(4, names->height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(picker->Text_buy_njpm_edit->text().trimmed(), QStringLiteral("青花茶杯"), TestWait::Ceiling);

    disk.fill();
    QLabel *status = m_f->orders()->display().frame().Lblinfo;
    if (byTheTab) {
        chooseView(1);
    } else {
        clickAt(status);
        // The list still shows the order: the picker shows the pick again.
        QTRY_VERIFY_WITH_TIMEOUT(boxes.said.size() + boxes.problems.size() == 1, TestWait::Ceiling);
        QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible() && !QApplication::activeModalWidget(), TestWait::Ceiling);
        shot(QStringLiteral("goods_picker_full_disk"));
        QCOMPARE(picker->Text_buy_njpm_edit->text().trimmed(), QStringLiteral("青花茶杯"));
        // The next click closes it, with no other try, and shows the waybills.
        chooseView(1);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(boxes.said.size() + boxes.problems.size() == 1 && !QApplication::activeModalWidget(),
                              qPrintable(boxes.said.join(QStringLiteral(" / ")) + QStringLiteral(" | ") +
                                         boxes.problems.join(QStringLiteral(" / "))),
                              TestWait::Ceiling);
    shot(QStringLiteral("goods_picker_full_disk_waybill_view"));
    QVERIFY(!picker->isVisible());
    // Nothing of it stays: further clicks tell nothing.
    clickAt(status);
    chooseView(0);
    QCOMPARE(boxes.said.size() + boxes.problems.size(), 1);
    QCOMPARE(Database::scalar(QStringLiteral("select buy_njpm from order_data where id = ?"), {order}).toString(),
             stored);

    // With room again, the pick comes back with the picker and its close writes it.
    disk.free();
    pick();
    QCOMPARE(picker->Text_buy_njpm_edit->text().trimmed(), QStringLiteral("青花茶杯"));
    clickAt(status);
    QTRY_VERIFY_WITH_TIMEOUT(!picker->isVisible(), TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(
        Database::scalar(QStringLiteral("select buy_njpm from order_data where id = ?"), {order}).toString(),
        QStringLiteral("青花茶杯"), TestWait::Ceiling);
    QVERIFY2(boxes.problems.isEmpty(), qPrintable(boxes.problems.join(QStringLiteral(" / "))));
    QVERIFY2(boxes.said.size() == 1, qPrintable(boxes.said.join(QStringLiteral(" / "))));
    QVERIFY2(boxes.said.first().contains(QStringLiteral("磁盘已满")) &&
                 boxes.said.first().contains(QStringLiteral("data/vqposj.db")),
             qPrintable(boxes.said.first()));
}

// ---- what the list shows is what a run prints and a merge takes ---------------------------------

// Unprinted orders of two couriers, all listed (快递单据 所有, 【筛】): the waybill view keeps the
// box at 所有 as the list, and 打快递单 prints every order listed, asking for the other forms once
// at the change of courier; none stays unprinted.
void TestMainFrames::waybillRunPrintsTheOrdersListed()
{
    TestQueues::isolateUserSettings();
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    BoxesInFront boxes([](const QString &) { return QMessageBox::Ok; });
    start([] {
        installForm(Courier);
        installForm(OtherCourier);
        // The newest order, listed first, is of the other courier.
        OrderRows::insert({{QStringLiteral("my_id"), Seller},
                           {QStringLiteral("order_sign"), QStringLiteral("淘宝:20260301009")},
                           {QStringLiteral("NumSign"), 9},
                           {QStringLiteral("buy_name"), QStringLiteral("司马长风")},
                           {QStringLiteral("buy_address_sheng"), QStringLiteral("上海")},
                           {QStringLiteral("buy_address"), QStringLiteral("浦东新区世纪大道9号")},
                           {QStringLiteral("delivery"), OtherCourier},
                           {QStringLiteral("kd_sign"), 0},
                           {QStringLiteral("fh_sign"), 0},
                           {QStringLiteral("dj_type"), 0}});
        QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/Print_kd_default.dat")),
                                       TestQueues::Pdf));
        QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    });
    m_f->SoftSet_flags[5] = QStringLiteral("1"); // the offset guide was shown before
    FilterBar *bar = m_f->orders()->filterBar();
    QLabel *status = m_f->orders()->display().frame().Lblinfo;
    QCOMPARE(bar->Combo_kdgs->currentText(), QStringLiteral("所有"));
    applyFilter();
    QVERIFY2(status->text().contains(QStringLiteral("总计4条")), qPrintable(status->text()));

    chooseView(1);
    shot(QStringLiteral("waybill_view_two_couriers"));
    QCOMPARE(bar->Combo_kdgs->currentText(), QStringLiteral("所有"));
    QVERIFY2(status->text().contains(QStringLiteral("总计4条")), qPrintable(status->text()));

    QSignalSpy ended(m_f->printRun(), &PrintRun::runEnded);
    clickAt(m_f->mainMenu()->Picture_menu[2]);
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling * 4);
    QVERIFY2(boxes.problems.isEmpty(), qPrintable(boxes.problems.join(QStringLiteral(" / "))));
    QCOMPARE(unprintedWaybills(), 0);
    QCOMPARE(m_f->printProgress()->Label_print_state->text(), PrintRun::finishedText(4));
    const QString change = QStringLiteral("请将快递单打印纸更换成[") + Courier + QStringLiteral("]");
    QCOMPARE(boxes.said.filter(change).size(), 1);
    QCOMPARE(boxes.said.size(), 1);
    QCOMPARE(bar->Combo_kdgs->currentText(), QStringLiteral("所有"));
}

// 快递单据 圆通 and 【筛】; a template download marks the courier lists for refilling, and the
// next 选择物流 refills them: the box goes on saying 圆通, as the list does.
void TestMainFrames::courierBoxKeepsTheFilterThroughARefill()
{
    start();
    FilterBar *bar = m_f->orders()->filterBar();
    chooseInBox(bar->Combo_kdgs, Courier);
    applyFilter();
    const QString filtered = QStringLiteral("单据为[") + Courier + QStringLiteral("]");
    QVERIFY2(m_f->orders()->state().List_caption.contains(filtered), qPrintable(m_f->orders()->state().List_caption));

    // What the download leaves: one more template, the lists marked.
    const QString added = QStringLiteral("青禾快运冷链生鲜专线（华东华南次日达）");
    Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values (?)"), {added});
    m_f->Kdgs_loaded = QStringLiteral("0");
    clickAt(m_f->orders()->editor()->buttons(0).W);
    CourierPicker *picker = m_f->sellers()->courierPicker();
    QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), TestWait::Ceiling);
    QCOMPARE(m_f->Kdgs_loaded, QStringLiteral("1"));
    QVERIFY(bar->Combo_kdgs->findText(added) >= 0);
    shot(QStringLiteral("courier_box_after_refill"));
    QCOMPARE(bar->Combo_kdgs->currentText(), Courier);
    QVERIFY(m_f->orders()->state().List_caption.contains(filtered));
}

void TestMainFrames::mergeNamesATickedOrderTheListNoLongerShows_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("given another courier, named by its 订单号") << false;
    QTest::newRow("deleted behind the list's back, without 订单号") << true;
}

// 快递单据 圆通 and 【筛】; 选择物流 gives the first order the other courier (it stays on the
// page), or another program deletes it; ticked with an order of 圆通, 合并订单 merges nothing and
// says which order it cannot take, as the list showed it (its 订单号, else its buyer and address),
// and why; the ticks stay.
void TestMainFrames::mergeNamesATickedOrderTheListNoLongerShows()
{
    QFETCH(bool, deleted);
    start([deleted] {
        if (deleted)
            Database::execute(QStringLiteral("update order_data set order_sign = ''"));
    });
    OrderList *list = m_f->orders();
    chooseInBox(list->filterBar()->Combo_kdgs, Courier);
    applyFilter();
    OrderRowPanel *first = list->display().row(0);
    const QString gone = first->tag();
    const QString named = deleted ? first->cell("Text_buy_name")->text() + QStringLiteral("，") +
                                        first->cell("Text_buy_sheng")->text() + first->cell("Text_buy_address")->text()
                                  : first->cell("Text_order_sign")->text();
    QVERIFY(!named.isEmpty() && named != u"，");
    if (!deleted) {
        clickAt(list->editor()->buttons(0).W);
        CourierPicker *picker = m_f->sellers()->courierPicker();
        QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), TestWait::Ceiling);
        QListWidget *names = picker->Kdgs_List;
        const QList<QListWidgetItem *> found = names->findItems(OtherCourier, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QPoint at = names->visualItemRect(found.first()).center();
        clickAt(names->viewport(), at);
        QVERIFY(RealInput::run(
            {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(!picker->isVisible(), TestWait::Ceiling);
        QTRY_COMPARE_WITH_TIMEOUT(first->cell("Text_delivery")->text(), OtherCourier, TestWait::Ceiling);
    }

    for (int r : {0, 1}) {
        QCheckBox *tick = list->display().row(r)->Check_select;
        clickAt(tick, QPoint(6, tick->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(tick->isChecked(), TestWait::Ceiling);
    }
    const QString chosen = list->state().Select_ids;
    QCOMPARE(chosen.count(u'|'), 2);
    if (deleted)
        QCOMPARE(Database::execute(QStringLiteral("delete from order_data where id = ?"), {gone.toLongLong()}), 1);
    m_fx->messages.clear();
    clickAt(m_f->mainMenu()->Picture_menu[3]);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fx->messages.isEmpty(), TestWait::Ceiling);
    const QString told = m_fx->messages.first().prompt;
    const QString why = deleted ? QStringLiteral("已被删除") : QStringLiteral("已不符合当前列表的筛选或查找条件");
    QVERIFY2(told.split(QStringLiteral("\r\n")).contains(QStringLiteral("[") + named + QStringLiteral("]") + why),
             qPrintable(told));
    QCOMPARE(Database::scalar(QStringLiteral("select count(*) from order_data where dj_type <> 0")).toInt(), 0);
    QCOMPARE(list->state().Select_ids, chosen);
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMainFrames test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_frames.moc"
