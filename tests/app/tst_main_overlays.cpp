// What lies over what in the main window, as a seller meets it at 1280 x 1024 and 1920 x 1080 with
// long Chinese values: the empty-list tip and the side tabs 新手入门/改进建议 lie over no control
// meant to be clicked (the rectangles read back from the window, the clicks made at the control's
// place, 提取 included), the waybill view keeps each text inside its box, the form beside the
// row's marks and a saved custom text off the next one's hint, and what the pointer lights (a
// button, a tip) goes when the pointer goes, however it goes. Pictures of each screen go to
// $VQPO_SHOT_DIR when set, to look at.
#include "BrowserToolbar.h"
#include "DemoFolder.h"
#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainMenu.h"
#include "app/ViewTabs.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/widgets/Capture.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/VbTimer.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/ListState.h"
#include "orders/widgets/OrderList.h"
#include "orders/widgets/OrderRowPanel.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/Ceiling.h"
#include "support/MainWindowFixture.h"
#include "support/TestUi.h"
#include "ui/BgrColor.h"
#include "ui/TextMeasurer.h"
#include "ui/Twips.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/MobanItem.h"
#include "waybill/TemplateFiles.h"
#include "waybill/widgets/Picture_zdy_menu.h"
#include "waybill/widgets/SlotView.h"
#include "waybill/widgets/TemplateEditor.h"
#include "waybill/widgets/WaybillTemplates.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace TestUi;

namespace {

const QString Seller = QStringLiteral("淘宝:青木山货专营店旗舰店_官方直营");
const QString Destination = QStringLiteral("内蒙古自治区 呼和浩特市 新城区");
// The stand-in server's sample that draws every kind of item, with no custom-item file: the ten
// custom items show their hints.
const QString Courier = QStringLiteral("山竹快递");

// `count` orders of one buyer far north, with long values; the newest (on row 0) is the main
// order of a merge, so that its row shows the 合并 mark.
void addOrders(int count, int printed)
{
    MainWindowFixture::addSender(Seller);
    for (int n = 1; n <= count; ++n) {
        OrderRows::insert({{QStringLiteral("my_id"), Seller},
                           {QStringLiteral("order_sign"), QStringLiteral("淘宝:20260301%1").arg(n, 4, 10, QLatin1Char('0'))},
                           {QStringLiteral("NumSign"), n},
                           {QStringLiteral("buy_id"), QStringLiteral("买家账号_呼和浩特_%1").arg(n)},
                           {QStringLiteral("buy_name"), QStringLiteral("欧阳青青%1").arg(n)},
                           {QStringLiteral("buy_phone1"), QStringLiteral("1391234%1").arg(n, 4, 10, QLatin1Char('0'))},
                           {QStringLiteral("buy_zipcode"), QStringLiteral("010050")},
                           {QStringLiteral("buy_address_sheng"), QStringLiteral("内蒙古自治区")},
                           {QStringLiteral("buy_address_shi"), QStringLiteral("呼和浩特市")},
                           {QStringLiteral("buy_address_xian"), QStringLiteral("新城区")},
                           {QStringLiteral("buy_address"), QStringLiteral("兴安北路阳光花园小区十二号楼三单元五零二室")},
                           {QStringLiteral("buy_end"), Destination},
                           {QStringLiteral("buy_goods"), QStringLiteral("北欧风棉麻收纳筐 大号 2 35.00")},
                           {QStringLiteral("buy_ly"), QStringLiteral("请周末送货，谢谢！")},
                           {QStringLiteral("kd_sign"), printed},
                           {QStringLiteral("fh_sign"), 0},
                           {QStringLiteral("dj_type"), n == count ? 1 : 0}});
    }
}


void addSizes()
{
    QTest::addColumn<int>("screenW");
    QTest::addColumn<int>("screenH");
    QTest::newRow("1280x1024") << 1280 << 1024;
    QTest::newRow("1920x1080") << 1920 << 1080;
}

// The part of a control that shows in its window: its rectangle cut by every panel it lies in.
QRect shownRect(const QWidget *w)
{
    QRect r = placeInWindow(w);
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        r &= placeInWindow(p);
    return r & w->window()->rect();
}

// A control a seller clicks, types into or scrolls.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const StripButton *>(w) ||
           qobject_cast<const ClickLabel *>(w) || w->objectName().startsWith(QStringLiteral("WebBrowser_")) ||
           (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
}

// The controls of the window that `cover` lies over: where the two meet, the pointer meets the
// cover (or what it holds), not the control.
QList<QWidget *> coveredBy(QWidget *cover)
{
    QWidget *window = cover->window();
    const QRect c = shownRect(cover);
    QList<QWidget *> under;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w == cover || cover->isAncestorOf(w) || w->isAncestorOf(cover) || !w->isVisibleTo(window) || !isControl(w))
            continue;
        const QRect meet = shownRect(w) & c;
        if (meet.width() < 2 || meet.height() < 2)
            continue;
        const QRect inner = meet.adjusted(0, 0, -1, -1);
        for (const QPoint p : {inner.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
            QWidget *at = window->childAt(p);
            if (at && (at == cover || cover->isAncestorOf(at))) {
                under << w;
                break;
            }
        }
    }
    return under;
}

QString names(const QList<QWidget *> &widgets)
{
    QStringList n;
    for (const QWidget *w : widgets)
        n << nameOf(w);
    return n.join(QStringLiteral(", "));
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// 提取 on the browser panel's toolbar (a place of its drawing, not a control of its own).
QPoint extractPlace()
{
    const BrowserPanel::Button &b = BrowserPanel::buttons()[3];
    return QPoint(Twips::toPx((b.left + b.right) / 2), Twips::toPx(600));
}

} // namespace

class TestMainOverlays : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyListTipOverNoControl_data();
    void emptyListTipOverNoControl();
    void extractTakesItsClickAfterAFailedCapture_data();
    void extractTakesItsClickAfterAFailedCapture();
    void sideTabsLeaveThePanesFree_data();
    void sideTabsLeaveThePanesFree();
    void destinationInsideItsBox_data();
    void destinationInsideItsBox();
    void formBesideTheRowMarks_data();
    void formBesideTheRowMarks();
    void customTextLeavesTheNextHintFree_data();
    void customTextLeavesTheNextHintFree();
    void hoverGoesWithThePointer_data();
    void hoverGoesWithThePointer();

private:
    std::unique_ptr<Form_Main> start(int screenW, int screenH, bool browsers = false);
    void shot(const QString &name);
    // The waybill view of `orders` orders on the sample form with every kind of item.
    void showWaybills(int screenW, int screenH, int orders);
    OrderRowPanel *row(int i) const { return m_f->orders()->display().row(i); }

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<Form_Main> m_f;
};

void TestMainOverlays::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
}

void TestMainOverlays::cleanup()
{
    m_f.reset();
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestMainOverlays::start(int screenW, int screenH, bool browsers)
{
    MainWindowFixture::Start how;
    how.screenW = screenW;
    how.screenH = screenH;
    how.browsers = browsers;
    auto f = m_fx->start(how);
    // Maximised, as a seller with a large screen works.
    if (screenW > 1280)
        f->resize(screenW, screenH);
    QApplication::processEvents();
    return f;
}

void TestMainOverlays::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR");
    if (dir.isEmpty() || !m_f)
        return;
    QApplication::processEvents();
    m_f->grab().save(QDir(dir).filePath(name + QStringLiteral("_") + QString::fromLatin1(QTest::currentDataTag()) +
                                        QStringLiteral(".png")));
}

// ---- the empty-list tip ---------------------------------------------------------------------

void TestMainOverlays::emptyListTipOverNoControl_data()
{
    addSizes();
}

// The tip "订单到哪里去了？" over an empty filtered list covers none of the window's controls (the
// view tabs, the filter bar, the scroll bar): 快递视图 takes its click at its place.
void TestMainOverlays::emptyListTipOverNoControl()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    m_fx->seed([] {
        SettingsRow::saveColumn(QStringLiteral("SoftSet"), QStringLiteral("0|0|0|1|1|0|1"));
        addOrders(3, 1); // printed: the start-up's list of unprinted waybills is empty
    });
    m_f = start(screenW, screenH);
    QWidget *tip = m_f->services()->panes().Picture_new_user[3];
    QVERIFY(tip->isVisible());
    shot(QStringLiteral("empty_list_tip"));

    const QList<QWidget *> under = coveredBy(tip);
    QVERIFY2(under.isEmpty(), qPrintable(QStringLiteral("the tip at %1 lies over %2").arg(rectText(shownRect(tip)), names(under))));
    QLabel *waybills = m_f->viewTabs()->Label_mode[1];
    QVERIFY2(!shownRect(waybills).intersects(shownRect(tip)), qPrintable(rectText(shownRect(waybills))));
    clickAtPlace(waybills);
    QCOMPARE(m_f->viewTabs()->viewTop(), viewTop(ListView::Waybill));
    // The tip stays the user's to close, at its place.
    QVERIFY(tip->isVisible());
    clickAtPlace(tip);
    QVERIFY(!tip->isVisible());
    QCOMPARE(m_f->SoftSet_flags.value(6), QStringLiteral("2"));
}

void TestMainOverlays::extractTakesItsClickAfterAFailedCapture_data()
{
    addSizes();
}

// A capture that stored nothing (a page without addresses) lists the seller's empty list and
// shows the tip; the browser panel comes back for the next page, and its 提取 and 提取订单后关闭
// lie under no tip: a click at 提取's place starts a capture.
void TestMainOverlays::extractTakesItsClickAfterAFailedCapture()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    QProcess server;
    server.start(QStringLiteral(VQPO_VENDOR_SERVER), {QStringLiteral("--content"), QStringLiteral(VQPO_DEMO_CONTENT)});
    QVERIFY(server.waitForStarted());
    QVERIFY(server.waitForReadyRead(TestWait::Ceiling));
    const QByteArray first = server.readLine().trimmed();
    QVERIFY(first.startsWith("port "));
    const QString url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(first.mid(5));
    struct Stop
    {
        QProcess &p;
        ~Stop()
        {
            p.terminate();
            if (!p.waitForFinished(10000))
                p.kill();
        }
    } stop{server};

    m_fx->seed([&] {
        DemoFolder::prepare(url, QStringLiteral(VQPO_DEMO_CONTENT)); // the empty-list tip still offered
        addOrders(2, 1);
    });
    m_f = start(screenW, screenH, true);
    BrowserPanes &p = *m_f->browsers();
    QWidget *tip = m_f->services()->panes().Picture_new_user[3];
    QWidget *panel = p.Picture_www[2];

    // The demo's page without addresses, from the favourites.
    constexpr int NoAddresses = 26;
    panel->show();
    pressBrowserToolbar(*m_f, 1000);
    QVERIFY(p.Picture_www[3]->isVisible());
    QTest::mouseClick(p.Label_ie[NoAddresses], Qt::LeftButton, {}, QPoint(2, 2));
    const int tab = m_f->capture()->tabs().currentTab();
    QTRY_VERIFY_WITH_TIMEOUT(m_f->capture()->tabs().record(tab).contains(QStringLiteral("[IE]http")), TestWait::Ceiling);
    QSignalSpy runs(m_f->Timer_tq, &VbTimer::Timer);
    QTest::mouseMove(panel, extractPlace());
    QTRY_COMPARE_WITH_TIMEOUT(p.Combo_ie->property("Tag").toString(), QStringLiteral("IE_Extract"), TestWait::Ceiling);
    clickWindowAt(m_f.get(), panel->mapTo(m_f.get(), extractPlace()));
    QTRY_COMPARE_WITH_TIMEOUT(runs.size(), 1, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fx->shown.isEmpty() && !m_f->capture()->isBusy(), TestWait::Ceiling);
    QVERIFY2(m_fx->shown.first().startsWith(QStringLiteral("您提取的网页没有买家的地址信息！")), qPrintable(m_fx->shown.first()));
    QVERIFY(panel->isVisible());
    QVERIFY(tip->isVisible());
    shot(QStringLiteral("browser_after_failed_capture"));

    // Nothing lies over the toolbar's 提取 or the option beside it.
    const QPoint at = panel->mapTo(m_f.get(), extractPlace());
    QVERIFY2(reachable(panel, extractPlace()), qPrintable(nameOf(m_f->childAt(at))));
    QVERIFY2(!shownRect(tip).contains(at), qPrintable(rectText(shownRect(tip))));
    QVERIFY2(coveredBy(tip).isEmpty(), qPrintable(names(coveredBy(tip))));
    QVERIFY(reachable(p.Check_ie));

    // The click at 提取's place is 提取's: a capture starts, the tip stays as it was.
    QTest::mouseMove(panel, extractPlace() + QPoint(1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(p.Combo_ie->property("Tag").toString(), QStringLiteral("IE_Extract"), TestWait::Ceiling);
    clickWindowAt(m_f.get(), at);
    QTRY_COMPARE_WITH_TIMEOUT(runs.size(), 2, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!m_f->capture()->isBusy(), TestWait::Ceiling);
    QCOMPARE(m_f->SoftSet_flags.value(6), QStringLiteral("1"));
}

// ---- the side tabs ------------------------------------------------------------------------

void TestMainOverlays::sideTabsLeaveThePanesFree_data()
{
    addSizes();
}

// The closed tabs 新手入门 and 改进建议 at the window's left edge lie over nothing of the service
// pane (its heading, its 关闭, its page) or of the browser panel (its toolbar, tabs and page).
void TestMainOverlays::sideTabsLeaveThePanesFree()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    m_f = start(screenW, screenH);
    const ServicePanes &panes = m_f->services()->panes();
    BrowserPanes &www = *m_f->browsers();
    QWidget *tabs[] = {panes.Picture_new_user[0], panes.Picture_new_user[1]};

    // 帮助, then 使用帮助: the help page in the service pane under its heading.
    clickAtPlace(m_f->mainMenu()->Picture_menu[7]);
    HelpMenu *help = m_f->helpMenu();
    QTRY_VERIFY_WITH_TIMEOUT(help->isVisible(), TestWait::Ceiling);
    clickAtPlace(help->Label_help_down[2]);
    QTRY_VERIFY_WITH_TIMEOUT(www.Picture_www[0]->isVisible(), TestWait::Ceiling);
    QCOMPARE(www.scts[0]->text(), QStringLiteral("Velto打单 -  典型帮助"));
    shot(QStringLiteral("service_pane"));
    for (QWidget *tab : tabs) {
        QVERIFY(!shownRect(tab).isEmpty());
        for (QWidget *part : {static_cast<QWidget *>(www.scts[0]), www.WWW_Command_CLOSE, www.WebBrowser_www[0]})
            QVERIFY2(!shownRect(part).intersects(shownRect(tab)),
                     qPrintable(QStringLiteral("%1 at %2 under %3 at %4")
                                    .arg(nameOf(part), rectText(shownRect(part)), nameOf(tab), rectText(shownRect(tab)))));
        QVERIFY2(coveredBy(tab).isEmpty(), qPrintable(names(coveredBy(tab))));
    }
    // The heading's start takes its click (a press on the heading goes to the heading).
    QVERIFY(reachable(www.scts[0], QPoint(2, www.scts[0]->height() / 2)));
    clickAtPlace(www.WWW_Command_CLOSE);
    QTRY_VERIFY_WITH_TIMEOUT(!www.Picture_www[0]->isVisible(), TestWait::Ceiling);

    // A favourite opens the browser panel: its page and toolbar lie beside the tabs too.
    m_f->capture()->Label_ie_Click(18); // 空白网页
    QVERIFY(www.Picture_www[2]->isVisible());
    shot(QStringLiteral("browser_panel"));
    for (QWidget *tab : tabs) {
        QVERIFY2(!shownRect(www.Picture_www[2]).intersects(shownRect(tab)),
                 qPrintable(QStringLiteral("browser panel at %1, %2 at %3")
                                .arg(rectText(shownRect(www.Picture_www[2])), nameOf(tab), rectText(shownRect(tab)))));
        QVERIFY2(coveredBy(tab).isEmpty(), qPrintable(names(coveredBy(tab))));
    }
    // The tabs themselves still open at a click on the part that shows.
    clickWindowAt(m_f.get(), shownRect(tabs[0]).center());
    QTRY_COMPARE_WITH_TIMEOUT(Twips::left(tabs[0]), 0, TestWait::Ceiling);
}

// ---- the waybill view ---------------------------------------------------------------------------

void TestMainOverlays::showWaybills(int screenW, int screenH, int orders)
{
    m_fx->seed([orders] {
        addOrders(orders, 0);
        MainWindowFixture::installSampleTemplate(Courier);
    });
    m_f = start(screenW, screenH);
    clickAtPlace(m_f->viewTabs()->Label_mode[1]);
    QTRY_VERIFY_WITH_TIMEOUT(row(orders - 1)->Print_Picture->isVisible(), TestWait::Ceiling);
}

void TestMainOverlays::destinationInsideItsBox_data()
{
    addSizes();
}

// The destination "内蒙古自治区 呼和浩特市 新城区" (黑体 22 points in a box of 6060 twips) is
// measured no wider than its box and lies inside it, on the slot as on the screen.
void TestMainOverlays::destinationInsideItsBox()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    showWaybills(screenW, screenH, 3);
    shot(QStringLiteral("waybill_view"));
    for (int i = 0; i < 3; ++i) {
        SlotView *view = row(i)->Print_Picture;
        const WaybillSlot &slot = view->slot();
        int k = -1;
        for (int j = 0; j < WaybillSlot::Labels && k < 0; ++j) {
            if (MobanItem(slot.Print_Label[j].Tag.section(u'|', 1)).field(MobanItem::Name) == u"目的地")
                k = j;
        }
        QVERIFY(k >= 0);
        const SlotLabel &l = slot.Print_Label[k];
        const MobanItem::ItemBox box = MobanItem(l.Tag.section(u'|', 1)).box();
        QCOMPARE(l.Caption, Destination);
        const qreal width = TextMeasurer::of(l.font()).size(l.Caption).width();
        const QString what = QStringLiteral("row %1: %2 twips wide at %3 in a box from %4, %5 wide, %6 points")
                                 .arg(i)
                                 .arg(width)
                                 .arg(l.Left)
                                 .arg(*box.left)
                                 .arg(*box.width)
                                 .arg(l.FontSize);
        QVERIFY2(width <= *box.width, qPrintable(what));
        QVERIFY2(l.Left >= *box.left && l.Left + width <= *box.left + *box.width, qPrintable(what));
        // Centred, as its anchor asks.
        QVERIFY2(qAbs((l.Left - *box.left) - (*box.left + *box.width - l.Left - l.Width)) <= 1, qPrintable(what));
        // On the screen: the item's place lies inside the box's.
        const QRect boxOnScreen(view->mapTo(m_f.get(), QPoint(Twips::toPx(*box.left), Twips::toPx(*box.top))),
                                QSize(Twips::toPx(*box.width), Twips::toPx(*box.height)));
        QWidget *item = element(m_f.get(), "Print_Label", i * WaybillSlot::Labels + k);
        QVERIFY2(boxOnScreen.adjusted(-1, -1, 1, 1).contains(placeInWindow(item)),
                 qPrintable(rectText(placeInWindow(item)) + QStringLiteral(" in ") + rectText(boxOnScreen)));
    }
}

void TestMainOverlays::formBesideTheRowMarks_data()
{
    addSizes();
}

// Each row's form lies beside the row's tick box, 合并 mark and colour squares, which take their
// clicks: the merge mark of row 0 splits its parcel.
void TestMainOverlays::formBesideTheRowMarks()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    showWaybills(screenW, screenH, 3);
    for (int i = 0; i < 3; ++i) {
        OrderRowPanel *r = row(i);
        for (QWidget *mark : {static_cast<QWidget *>(r->Check_select), static_cast<QWidget *>(r->Picture_hb_pic),
                              static_cast<QWidget *>(r->Shape_kd), static_cast<QWidget *>(r->Shape_fh)}) {
            if (shownRect(mark).isEmpty())
                continue; // scrolled out of the list
            QVERIFY2(!shownRect(r->Print_Picture).intersects(shownRect(mark)),
                     qPrintable(QStringLiteral("row %1: the form at %2 over %3 at %4")
                                    .arg(i)
                                    .arg(rectText(shownRect(r->Print_Picture)), nameOf(mark), rectText(shownRect(mark)))));
            QVERIFY2(reachable(mark, mark->mapFrom(m_f.get(), shownRect(mark).center())), qPrintable(nameOf(mark)));
        }
    }
    QCOMPARE(row(0)->mergeMarkLeft(), -570);
    clickWindowAt(m_f.get(), shownRect(row(0)->Picture_hb_pic).center());
    QTRY_COMPARE_WITH_TIMEOUT(Database::scalar(QStringLiteral("select count(*) from order_data where dj_type > 0")).toInt(), 0,
                              TestWait::Ceiling);
}

void TestMainOverlays::customTextLeavesTheNextHintFree_data()
{
    addSizes();
}

// The unused custom items lie on one another with their hints at the form's top left. A text
// written into the top one and saved where it stands lies over none of them: the next hint shows
// whole and takes its double-click, also after the page is drawn again.
void TestMainOverlays::customTextLeavesTheNextHintFree()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    showWaybills(screenW, screenH, 1);
    SlotView *view = row(0)->Print_Picture;
    Picture_zdy_menu *panel = m_f->waybills()->editor()->customPanel();

    // The hint on top at the form's corner: item 9 of slot 0.
    QWidget *top = m_f->childAt(view->mapTo(m_f.get(), QPoint(5, 5)));
    QCOMPARE(top, element(m_f.get(), "Label_zdy", 9));
    QTest::mouseDClick(top, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->property("Tag").toString(), QStringLiteral("9"));
    panel->Text_zdy_neirong->setFocus();
    panel->Text_zdy_neirong->selectAll();
    // Typed through the input method: the text goes in, the key's release applies it.
    panel->Text_zdy_neirong->insertPlainText(QStringLiteral("易碎品 请轻拿轻放 山竹快递专用"));
    QTest::keyClick(panel->Text_zdy_neirong, Qt::Key_End);
    QTest::mouseClick(panel->Check_dy, Qt::LeftButton);
    QTest::mouseClick(panel->Command_xgkjsx, Qt::LeftButton);
    QVERIFY(!panel->isVisible());

    for (int pass = 0; pass < 2; ++pass) {
        shot(pass == 0 ? QStringLiteral("custom_text_saved") : QStringLiteral("custom_text_redrawn"));
        QWidget *saved = element(m_f.get(), "Label_zdy", 9);
        QWidget *next = element(m_f.get(), "Label_zdy", 8);
        QCOMPARE(view->slot().Label_zdy[9].Caption, QStringLiteral("易碎品 请轻拿轻放 山竹快递专用"));
        QVERIFY2(view->slot().Label_zdy[8].Caption.endsWith(QStringLiteral("当前第09项。")),
                 qPrintable(view->slot().Label_zdy[8].Caption));
        QVERIFY2(!placeInWindow(saved).intersects(placeInWindow(next)),
                 qPrintable(QStringLiteral("the text at %1 over the next hint at %2")
                                .arg(rectText(placeInWindow(saved)), rectText(placeInWindow(next)))));
        QVERIFY(view->rect().contains(QRect(next->pos(), next->size())));
        // The next hint opens at a double-click at its place.
        const QPoint at = next->mapTo(m_f.get(), next->rect().center());
        QWidget *under = m_f->childAt(at);
        QCOMPARE(under, next);
        QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFrom(m_f.get(), at));
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->property("Tag").toString(), QStringLiteral("8"));
        QTest::mouseClick(panel->Command_zdy_close, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        // The page drawn again from the stored items.
        clickAtPlace(m_f->viewTabs()->Label_mode[1]);
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), TestWait::Ceiling);
    }
}

// ---- hover states -----------------------------------------------------------------------------

void TestMainOverlays::hoverGoesWithThePointer_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("away");
    QTest::newRow("设置, off to another window") << "设置" << "window";
    QTest::newRow("帮助, up onto the title band") << "帮助" << "title";
    QTest::newRow("打发货单, down onto the list") << "打发货单" << "list";
    QTest::newRow("【所有】, onto the print-state box") << "【所有】" << "box";
    QTest::newRow("【所有】, off to another window") << "【所有】" << "window";
}

// The real pointer over a menu button lights it and shows its tip; over 【所有】 the label takes
// its hover colour and the tip "点击这里立即查找所有的订单". Gone at once (one jump of the
// pointer, onto another control or another window), the button is at rest, the label green and
// the tip hidden.
void TestMainOverlays::hoverGoesWithThePointer()
{
    QFETCH(QString, control);
    QFETCH(QString, away);
    m_fx->seed([] { addOrders(3, 0); });
    m_f = start(1280, 1024);
    MainMenu *menu = m_f->mainMenu();
    FilterBar *bar = m_f->orders()->filterBar();
    QWidget *tip = menu->Pic_help;

    // Another window of the desktop, beside the main window.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    const QRect main = m_f->frameGeometry();
    other.setGeometry(main.right() + 20 < 1500 ? main.right() + 20 : 0, 0, 60, 60);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other, TestWait::Ceiling));
    QVERIFY2(!main.intersects(other.frameGeometry()), qPrintable(rectText(other.frameGeometry())));

    StripButton *button = nullptr;
    QLabel *label = nullptr;
    QString tipText;
    if (control == u"设置") {
        button = menu->Picture_menu[6];
        tipText = QStringLiteral("【软件相关设置】");
    } else if (control == u"帮助") {
        button = menu->Picture_menu[7];
        tipText = QStringLiteral("【获得帮助】");
    } else if (control == u"打发货单") {
        button = menu->Picture_menu[8];
        tipText = QStringLiteral("【打印发货单】");
    } else {
        label = bar->Label_shaixuan[1];
        tipText = QStringLiteral("点击这里立即查找所有的订单");
    }
    QWidget *hovered = button ? static_cast<QWidget *>(button) : label;
    QVERIFY(hovered->isVisible());
    const QColor green = colorFromBgr(0x8000);

    QTest::mouseMove(hovered, hovered->rect().center());
    if (button)
        QTRY_COMPARE_WITH_TIMEOUT(button->stripTop(), 0, TestWait::Ceiling);
    else
        QTRY_VERIFY_WITH_TIMEOUT(label->palette().color(QPalette::WindowText) != green, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), TestWait::Ceiling);
    QCOMPARE(menu->Label_help->text(), tipText);
    shot(QStringLiteral("hover"));

    if (away == u"window") {
        QTest::mouseMove(&other, other.rect().center());
    } else if (away == u"title") {
        // A place of the band where no control lies (the window's own surface).
        QPoint band(0, Twips::toPx(200));
        while (band.x() < m_f->width() && m_f->childAt(band))
            band.rx() += 5;
        QVERIFY(band.x() < m_f->width());
        QTest::mouseMove(m_f.get(), band);
    } else if (away == u"list") {
        QWidget *list = m_f->orders()->display().frame().Picture_main;
        QTest::mouseMove(list, QPoint(list->width() / 2, list->height() - 10));
    } else {
        QTest::mouseMove(bar->Combo_dy_state, bar->Combo_dy_state->rect().center());
    }
    if (button)
        QTRY_COMPARE_WITH_TIMEOUT(button->stripTop(), -480, TestWait::Ceiling);
    else
        QTRY_COMPARE_WITH_TIMEOUT(label->palette().color(QPalette::WindowText), green, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("hover_gone"));
}

QTEST_MAIN(TestMainOverlays)
#include "tst_main_overlays.moc"
