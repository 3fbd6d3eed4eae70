// The main road as a seller meets it, in the real window and clicked at the places on the
// screen: after a capture the page arrows take their clicks whatever the status line and the
// notice line hold, no pane lies over a control of the frame that is meant to be clicked, and
// the service pane at the top slides down with the contact page and back up.
#include "DemoFolder.h"
#include "VendorServer.h"
#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "app/TitleButtons.h"
#include "app/ViewTabs.h"
#include "capture/AreaTable.h"
#include "capture/widgets/Capture.h"
#include "ui/widgets/WebView.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/StartupFiles.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderList.h"
#include "services/widgets/ContactPane.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/Ceiling.h"
#include "support/MainWindowFixture.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Captured orders of one seller, each of its own buyer (so that none merge).
QString capturedOrders(const QString &seller, int count)
{
    QString text;
    for (int i = 1; i <= count; ++i) {
        QStringList f(15);
        f[0] = seller;
        f[1] = QStringLiteral("2026030100%1").arg(i, 2, 10, QLatin1Char('0'));
        f[2] = QStringLiteral("buyer%1").arg(i);
        f[3] = QStringLiteral("买家%1").arg(i);
        f[11] = QStringLiteral("北京市朝阳区望京街道%1号").arg(i);
        f[12] = QStringLiteral("商品甲 1 10");
        text += QStringLiteral("{|D|}") + f.join(QStringLiteral("{|B|}"));
    }
    return text;
}

// The point at the middle of a control, in the window.
QPoint placeOf(QWidget *window, QWidget *control)
{
    return control->mapTo(window, control->rect().center());
}

// Whether the control (or one of its own children) is what the pointer meets at its place.
bool reachable(QWidget *window, QWidget *control, QPoint local)
{
    QWidget *under = window->childAt(control->mapTo(window, local));
    return under && (under == control || control->isAncestorOf(under));
}

bool reachable(QWidget *window, QWidget *control)
{
    return reachable(window, control, control->rect().center());
}

// A click where the control shows, on whatever lies there.
void clickAtPlace(QWidget *window, QWidget *control, QPoint local)
{
    const QPoint at = control->mapTo(window, local);
    QWidget *under = window->childAt(at);
    QVERIFY2(under, qPrintable(control->objectName()));
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, at));
}

void clickAtPlace(QWidget *window, QWidget *control)
{
    clickAtPlace(window, control, control->rect().center());
}

QString nameOf(const QWidget *w)
{
    return w ? w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) + u')'
             : QStringLiteral("nothing");
}

} // namespace

class TestMainRoad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageArrowsAfterACapture_data();
    void pageArrowsAfterACapture();
    void servicePaneSlides_data();
    void servicePaneSlides();
    void servicePaneIsSilent();

private:
    std::unique_ptr<MainWindowFixture> m_fx;
};

void TestMainRoad::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
}

void TestMainRoad::cleanup()
{
    m_fx.reset();
}

void TestMainRoad::pageArrowsAfterACapture_data()
{
    QTest::addColumn<int>("screenW");
    QTest::addColumn<int>("screenH");
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("notice"); // what the notice line shows
    const QString shop = QStringLiteral("淘宝:青木小铺家居生活馆官方旗舰店直营总店");
    const QString notice = QStringLiteral("欢迎使用演示代理版Velto打单，新用户首月免费，详情请点击这里");
    QTest::newRow("1280x1024, no notice") << 1280 << 1024 << shop << QString();
    QTest::newRow("1280x1024, a notice") << 1280 << 1024 << shop << notice;
    QTest::newRow("1920x1080, a notice") << 1920 << 1080 << shop << notice;
    // The longest seller key a row holds: the status line is wider than the window.
    QTest::newRow("1920x1080, longest seller key") << 1920 << 1080 << QStringLiteral("淘宝:") + QString(47, QChar(0x5E97))
                                                   << notice;
}

void TestMainRoad::pageArrowsAfterACapture()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    QFETCH(QString, seller);
    QFETCH(QString, notice);
    // The seller's sender profile and the courier templates are in place (or the capture would
    // ask for them first).
    m_fx->seed([&] {
        MainWindowFixture::addSender(seller);
        DemoFolder::installCouriers(QStringLiteral(VQPO_DEMO_CONTENT));
    });
    MainWindowFixture::Start how;
    how.screenW = screenW;
    how.screenH = screenH;
    auto f = m_fx->start(how);
    f->services()->panes().Label_tongzhi->showNotice(notice);

    // Twelve orders: two pages.
    QCOMPARE(f->capture()->RuKU(capturedOrders(seller, 12)), 12);
    QApplication::processEvents();
    const ListDisplay::Frame &list = f->orders()->display().frame();
    QCOMPARE(f->orders()->state().Page_count, 2);
    QCOMPARE(f->orders()->state().Page_now, 1);
    QVERIFY(list.Lblinfo->text().endsWith(QStringLiteral("的未打快递单的数据  总计12条 共2页 第1页")));

    // The arrows lie inside the window, and nothing lies over them.
    QWidget *bar = list.Picture_turnpage;
    QVERIFY(bar->isVisible());
    QVERIFY2(bar->geometry().right() < f->width(), qPrintable(QString::number(bar->geometry().right())));
    NoticeLine *line = f->services()->panes().Label_tongzhi;
    QVERIFY(!line->isVisible() || !line->geometry().intersects(bar->geometry()));
    for (QLabel *arrow : {list.Lab_nextpage, list.Lab_prepage})
        QVERIFY2(reachable(f.get(), arrow), qPrintable(nameOf(f->childAt(placeOf(f.get(), arrow)))));

    clickAtPlace(f.get(), list.Lab_nextpage);
    QCOMPARE(f->orders()->state().Page_now, 2);
    QVERIFY(list.Lblinfo->text().endsWith(QStringLiteral("第2页")));
    clickAtPlace(f.get(), list.Lab_prepage);
    QCOMPARE(f->orders()->state().Page_now, 1);

    // The notice itself still takes the pointer where it shows its text, and only there.
    if (!notice.isEmpty() && line->isVisible()) {
        const QRect text = line->textArea();
        QVERIFY(!text.isEmpty());
        QVERIFY(reachable(f.get(), line, text.center()));
        if (text.left() > 2)
            QVERIFY(!reachable(f.get(), line, QPoint(1, line->height() / 2)));
    } else if (notice.isEmpty()) {
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // No pane lies over the controls of the frame that take clicks.
    QList<QWidget *> controls;
    for (StripButton *b : f->titleButtons()->Picture_close_min)
        controls << b;
    for (StripButton *b : f->mainMenu()->Picture_menu)
        if (b->isVisible())
            controls << b;
    for (QLabel *l : f->viewTabs()->Label_mode)
        controls << l;
    FilterBar *filter = f->orders()->filterBar();
    for (QWidget *w : std::initializer_list<QWidget *>{filter->Combo_my_id, filter->Combo_kdgs, filter->Combo_dy_state,
                                                       filter->Label_shaixuan[0], filter->Label_shaixuan[1],
                                                       filter->Label_sosuo[Twips::top(filter->Picture_select) == 0 ? 0 : 1]})
        if (w->isVisible())
            controls << w;
    controls << f->services()->contactPane().Picture_kf;
    for (QWidget *w : controls) {
        // The service pane's tab is what shows of it.
        const QPoint at = w == f->services()->contactPane().Picture_kf
                              ? QPoint(Twips::toPx(ContactPane::TabWidth) / 2, w->height() - 5)
                              : w->rect().center();
        QVERIFY2(reachable(f.get(), w, at),
                 qPrintable(nameOf(w) + QStringLiteral(" under ") + nameOf(f->childAt(w->mapTo(f.get(), at)))));
    }
    QVERIFY(m_fx->shown.isEmpty());
}

void TestMainRoad::servicePaneSlides_data()
{
    QTest::addColumn<int>("screenW");
    QTest::addColumn<int>("screenH");
    QTest::newRow("1280x1024") << 1280 << 1024;
    QTest::newRow("1920x1080") << 1920 << 1080;
}

void TestMainRoad::servicePaneSlides()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    MainWindowFixture::Start how;
    how.screenW = screenW;
    how.screenH = screenH;
    auto f = m_fx->start(how);
    ContactPane &pane = f->services()->contactPane();
    PicturePanel *kf = pane.Picture_kf;
    // Up: only its tab shows, in the title band; the page waits for the pane's first descent.
    QCOMPARE(Twips::top(kf), ContactPane::ClosedTop);
    QVERIFY(kf->isVisible());
    QCOMPARE(WebView::locationUrl(pane.WebBrowser_kf), QString());
    const QPoint tab(Twips::toPx(ContactPane::TabWidth) / 2, kf->height() - Twips::toPx(ContactPane::TabHeight) / 2);
    QVERIFY(kf->mapTo(f.get(), tab).y() < Twips::toPx(525));
    QVERIFY(reachable(f.get(), kf, tab));
    // Beside the tab the pane takes no clicks.
    QVERIFY(!reachable(f.get(), kf, QPoint(kf->width() - 5, kf->height() - 5)));

    clickAtPlace(f.get(), kf, tab);
    QCOMPARE(Twips::top(kf), ContactPane::OpenTop);
    QCOMPARE(WebView::locationUrl(pane.WebBrowser_kf), f->g_url + QStringLiteral("/vqpo/help/help_kf.html"));
    QVERIFY(reachable(f.get(), pane.WebBrowser_kf));
    // Down, it lies inside the window, left of the title buttons.
    QVERIFY(kf->geometry().right() < f->titleButtons()->geometry().left());
    QVERIFY(kf->geometry().bottom() < f->height());

    clickAtPlace(f.get(), kf, tab);
    QCOMPARE(Twips::top(kf), ContactPane::ClosedTop);
    QVERIFY(TestFolder::errLog().isEmpty());
}

void TestMainRoad::servicePaneIsSilent()
{
    // The contact page asks the user things; in the service pane nothing shows of them.
    QTemporaryDir content;
    QVERIFY(QDir(content.path()).mkpath(QStringLiteral("vqpo/help")));
    QFile page(content.filePath(QStringLiteral("vqpo/help/help_kf.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><meta charset=\"utf-8\"></head><body><script>alert('a'); var c = confirm('b');"
               "var p = prompt('c', 'd'); document.title = 'asked:' + c + ':' + p;</script>客服</body></html>");
    page.close();
    VendorServer server(content.path());
    QVERIFY(server.listen() != 0);
    QVERIFY(StartupFiles::writeGUrl(server.baseUrl().toString()));
    MainWindowFixture::Start how;
    how.browsers = true;
    auto f = m_fx->start(how);

    // A dialog that showed would be closed here (and counted), so that the test goes on.
    QStringList dialogs;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogs << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    watch.start(50);

    ContactPane &pane = f->services()->contactPane();
    clickAtPlace(f.get(), pane.Picture_kf,
                 QPoint(Twips::toPx(ContactPane::TabWidth) / 2, pane.Picture_kf->height() - 5));
    QCOMPARE(Twips::top(pane.Picture_kf), ContactPane::OpenTop);
    QTRY_COMPARE_WITH_TIMEOUT(WebView::title(pane.WebBrowser_kf), QStringLiteral("asked:false:null"), TestWait::Ceiling);
    QCOMPARE(dialogs, QStringList());
    QCOMPARE(server.requests().filter(QStringLiteral("help_kf.html")).size(), 1);
}

QTEST_MAIN(TestMainRoad)
#include "tst_main_road.moc"
