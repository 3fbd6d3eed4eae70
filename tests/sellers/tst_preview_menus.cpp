// The preview menus on real widgets: where they open, the mark under the pointer, the drag, the
// copies box, and what each entry reaches.
#include "TestHost.h"
#include "common/VbError.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/PreviewMenuHost.h"
#include "sellers/widgets/PreviewMenus.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/TestFolder.h"
#include "ui/widgets/PictureMenu.h"
#include "ui/widgets/TwipsGeometry.h"
#include "support/Ceiling.h"

#include <QFrame>
#include <QLineEdit>
#include <QtTest>

namespace {

// Fake PreviewMenuHost. It records each action as a text line in calls, gets per-slot ids and keys
// from the slot number, and uses widgets that init creates on the test window for the rows and the
// offset panel.
class MenuHost : public PreviewMenuHost
{
public:
    QStringList calls;
    int orders = 3;
    bool printed = false;
    bool failRows = false;
    QWidget *panel = nullptr;
    // Value-initialised to nullptr; rows.at throws std::out_of_range for a slot of 10 or more.
    std::array<QWidget *, 10> rows{};

    QString rowOrderId(int s) override
    {
        if (failRows)
            throw VbError::subscript();
        return QStringLiteral("o%1").arg(s);
    }
    QString rowSellerKey(int s) override { return QStringLiteral("淘宝:s%1").arg(s); }
    QWidget *rowBlock(int s) override { return rows.at(s); }
    QString noteSenderKey(int s) override { return QStringLiteral("淘宝:n%1").arg(s); }
    int listOrderCount() override { return orders; }
    void printWaybills() override { calls << QStringLiteral("print"); }
    bool waybillPrintedSinceStart() override { return printed; }
    QWidget *offsetPanel() override { return panel; }
    int offsetPanelHomeLeft() override { return 9000; }
    // Beside the row's waybill: here, under the row.
    int placeOffsetPanel(int s) override
    {
        // Puts the panel 60 twips under row s and returns 9000 as its left. For row 2 that is 600
        // + 3000 + 1402 + 60 = 5062.
        Twips::setTop(panel, Twips::top(rows.at(s)) + Twips::height(rows.at(s)) + 60);
        return 9000;
    }
    void markWaybillUnprinted(int s) override { calls << QStringLiteral("unprinted %1").arg(s); }
    QString printer = QStringLiteral("queue");
    QString waybillPrinterName() override { return printer; }
    void showSpacingButtons(bool shown) override { calls << QStringLiteral("spacing %1").arg(shown); }
    void showOffsetExample() override { calls << QStringLiteral("example"); }
    void openPrintItems() override { calls << QStringLiteral("print items"); }
    void openNoteFormat(const QString &key) override { calls << QStringLiteral("format ") + key; }
    void openNotePrinterSettings() override { calls << QStringLiteral("printer settings"); }
};

// A mouse move to a point of a widget, delivered whether or not the pointer is there already.
void moveTo(QWidget *w, const QPoint &at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // Sent directly so it arrives even when the pointer is already there; buttons lets a drag
    // carry the held left button.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

class TstPreviewMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void markRows_data();
    void markRows();
    void markSteps();
    void opensWithinTheWindow();
    void dragMovesTheMenu();
    void waybillEntries();
    void copies_data();
    void copies();
    void offsetAdjustment();
    void noteEntries();
    void copiesBoxKeepsTheMenu();
    void failuresAreLogged();

private:
    void clickEntry(PictureMenu *m, int y);
    QPoint global(int xTwips, int yTwips) const;

    std::unique_ptr<TestFolder> m_db;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<SellerSetup> m_setup;
    MenuHost m_menuHost;
    std::unique_ptr<PreviewMenus> m_menus;
};

void TstPreviewMenus::init()
{
    m_db = std::make_unique<TestFolder>();
    m_host = std::make_unique<TestHost>();
    m_setup = std::make_unique<SellerSetup>(*m_host, *m_host);
    // Resets the fake's state and drops pointers to widgets of the window destroyed in cleanup.
    m_menuHost = MenuHost{};
    m_menuHost.panel = new QWidget(&m_host->main);
    m_menuHost.panel->hide();
    for (int i = 0; i < 10; ++i) {
        m_menuHost.rows[i] = new QWidget(&m_host->main);
        // Row i starts at 600 + 1500 * i twips and is 1400 + i high, so each row's height differs;
        // row 2's 1402 appears in offsetAdjustment.
        Twips::setGeometry(m_menuHost.rows[i], 0, 600 + 1500 * i, 14000, 1400 + i);
    }
    m_menus = std::make_unique<PreviewMenus>(*m_host, *m_setup, m_menuHost);
    m_host->main.show();
    // Waits, up to TestWait::Ceiling, until the window is exposed, because focus and visibility
    // checks need a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->main, TestWait::Ceiling));
}

void TstPreviewMenus::cleanup()
{
    m_menus.reset();
    m_setup.reset();
    m_host.reset();
    m_db.reset();
}

QPoint TstPreviewMenus::global(int xTwips, int yTwips) const
{
    // The MouseUp handlers take a global point, so window twips are turned into px and then mapped
    // to global coordinates.
    return m_host->main.mapToGlobal(QPoint(Twips::toPx(xTwips), Twips::toPx(yTwips)));
}

// A move to Y (twips) over an entry and a click there.
void TstPreviewMenus::clickEntry(PictureMenu *m, int y)
{
    // The move comes first so the mark follows the pointer before the click; x 1000 twips is past
    // the left strip.
    const QPoint at(Twips::toPx(1000), Twips::toPx(y));
    moveTo(m, at);
    QTest::mouseClick(m, Qt::LeftButton, {}, at);
}

void TstPreviewMenus::markRows_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("top");
    // Entries are 360 twips apart from y 90: 105 to 450 is entry 0, 465 to 810 is entry 1, 1905 is
    // entry 5. The mark top is 90 + 345 * entry, so it is -255 for entry -1 and 1815 for entry 5.
    QTest::newRow("0") << 0 << -1 << false << -255;
    QTest::newRow("90") << 90 << -1 << false << -255;
    QTest::newRow("105") << 105 << 0 << true << 90;
    QTest::newRow("450") << 450 << 0 << true << 90;
    QTest::newRow("465") << 465 << 1 << true << 435;
    QTest::newRow("810") << 810 << 1 << true << 435;
    QTest::newRow("825") << 825 << 2 << true << 780;
    QTest::newRow("1530") << 1530 << 3 << true << 1125;
    QTest::newRow("1545") << 1545 << 4 << true << 1470;
    QTest::newRow("1890") << 1890 << 4 << true << 1470;
    QTest::newRow("1905") << 1905 << 5 << false << 1815;
}

void TstPreviewMenus::markRows()
{
    QFETCH(int, y);
    QFETCH(int, entry);
    QFETCH(bool, shown);
    QFETCH(int, top);
    QCOMPARE(PictureMenu::entryAt(y), entry);
    PictureMenu *m = m_menus->menu(1);
    m->openAt(0, 0);
    // Set to "x" first so the comparison proves markAt overwrote it.
    m->setMarkTag(QStringLiteral("x"));
    m->markAt(QPointF(600, y));
    QCOMPARE(m->markTag(), QString::number(entry));
    QCOMPARE(m->Shape_yjcd->isVisible(), shown);
    QCOMPARE(Twips::top(m->Shape_yjcd), top);
}

void TstPreviewMenus::markSteps()
{
    PictureMenu *m = m_menus->menu(1);
    m->openAt(0, 0);
    m->markAt({600, 450});
    QCOMPARE(Twips::top(m->Shape_yjcd), 90);
    m->markAt({600, 465});
    QCOMPARE(Twips::top(m->Shape_yjcd), 435);
    QCOMPARE(m->markTag(), QStringLiteral("1"));
    // The left strip marks nothing.
    m->markAt({470, 465});
    QCOMPARE(m->markTag(), QStringLiteral("-1"));
    QVERIFY(!m->Shape_yjcd->isVisible());
    // The delivery-note menu shows its mark for its two entries only.
    PictureMenu *n = m_menus->menu(2);
    n->openAt(0, 0);
    n->markAt({600, 465});
    QVERIFY(n->Shape_yjcd->isVisible());
    // Entry 2 of the delivery-note menu sets the tag but hides the mark.
    n->markAt({600, 825});
    QCOMPARE(n->markTag(), QStringLiteral("2"));
    QVERIFY(!n->Shape_yjcd->isVisible());
}

void TstPreviewMenus::opensWithinTheWindow()
{
    PictureMenu *m = m_menus->menu(1);
    // Window: 15000 x 9000 twips. Near the bottom-right corner: up and to the left.
    m_menus->Print_Picture_MouseUp(3, global(14700, 8700));
    QVERIFY(m->isVisible());
    QCOMPARE(m->tag(), QStringLiteral("3"));
    // Near the bottom-right the menu opens up and to the left by its own size: 2760 by 1965 twips
    // for the waybill menu, and 2775 by 930 for the delivery-note menu below.
    QCOMPARE(Twips::left(m), 14700 - 2760);
    QCOMPARE(Twips::top(m), 8700 - 1965);
    QCOMPARE(m_host->main.focusWidget(), m);
    // Near the top-left: below and to the right of the pointer; the slot opened last counts.
    m_menus->Print_Picture_MouseUp(7, global(300, 600));
    QCOMPARE(m->tag(), QStringLiteral("7"));
    QCOMPARE(Twips::left(m), 300);
    QCOMPARE(Twips::top(m), 600);
    // The delivery-note menu alike.
    PictureMenu *n = m_menus->menu(2);
    m_menus->Picture_fahuo_MouseUp(2, global(14700, 8700));
    QCOMPARE(n->tag(), QStringLiteral("2"));
    QCOMPARE(Twips::left(n), 14700 - 2775);
    QCOMPARE(Twips::top(n), 8700 - 930);
}

void TstPreviewMenus::dragMovesTheMenu()
{
    PictureMenu *m = m_menus->menu(1);
    // The menu opens with its corner at 1500,1500 twips, and the press falls on entry 1.
    m_menus->Print_Picture_MouseUp(0, global(1500, 1500));
    const QPoint at(Twips::toPx(1000), Twips::toPx(600));
    moveTo(m, at);
    QTest::mousePress(m, Qt::LeftButton, {}, at);
    moveTo(m, at + QPoint(20, 0), Qt::LeftButton);
    // A 20 px drag moves it 300 twips, from 1500 to 1800, which means 15 twips per px here.
    QCOMPARE(Twips::left(m), 1800);
    QTest::mouseRelease(m, Qt::LeftButton, {}, at);
    // The release clicks the entry under the pointer: entry 1, the courier plan.
    QVERIFY(m_setup->planPane()->isVisible());
    QVERIFY(!m->isVisible());
}

void TstPreviewMenus::waybillEntries()
{
    PictureMenu *m = m_menus->menu(1);
    m_menus->Print_Picture_MouseUp(4, global(3000, 3000));
    // y 200 is entry 0. The picker opens for slot 4 with the host's order id and seller key, at
    // the point where the menu was opened, and the menu closes.
    clickEntry(m, 200);
    CourierPicker *picker = m_setup->courierPicker();
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->row(), QStringLiteral("4"));
    QCOMPARE(picker->orderId(), QStringLiteral("o4"));
    QCOMPARE(picker->sellerKey(), QStringLiteral("淘宝:s4"));
    QCOMPARE(QPoint(Twips::left(picker), Twips::top(picker)), QPoint(3000, 3000));
    QVERIFY(!m->isVisible());

    m_menus->Print_Picture_MouseUp(4, global(3000, 3000));
    // y 1200 is entry 3, the print items.
    clickEntry(m, 1200);
    QCOMPARE(m_menuHost.calls, QStringList{QStringLiteral("print items")});
    QVERIFY(!m->isVisible());
    // Below the last entry the menu stays.
    m_menus->Print_Picture_MouseUp(4, global(3000, 3000));
    clickEntry(m, 1920);
    QVERIFY(m->isVisible());
}

void TstPreviewMenus::copies_data()
{
    QTest::addColumn<QString>("copies");
    QTest::addColumn<int>("orders");
    QTest::addColumn<QString>("message");
    // Several copies need a single order (icon 16); the count must be a whole number above 0 (icon
    // 48). y 1600 is entry 4, the print entry.
    const QString several = QStringLiteral("打印多份快递单，每次只能选择一个快递！|16|Velto打单");
    const QString whole = QStringLiteral("快递单的打印份数只能填大于0的整数！|48|Velto打单");
    QTest::newRow("2 of three orders") << "2" << 3 << several;
    QTest::newRow("2 of one order") << "2" << 1 << QString();
    QTest::newRow("1 of three orders") << "1" << 3 << QString();
    QTest::newRow("abc") << "abc" << 1 << whole;
    QTest::newRow("2.5") << "2.5" << 1 << whole;
    QTest::newRow("0") << "0" << 1 << whole;
    QTest::newRow("empty") << "" << 1 << whole;
}

void TstPreviewMenus::copies()
{
    QFETCH(QString, copies);
    QFETCH(int, orders);
    QFETCH(QString, message);
    m_menuHost.orders = orders;
    PictureMenu *m = m_menus->menu(1);
    m_menus->Print_Picture_MouseUp(0, global(3000, 3000));
    m_menus->Text_print_fs->setText(copies);
    clickEntry(m, 1600);
    if (message.isEmpty()) {
        QVERIFY(m_host->messages.isEmpty());
        QCOMPARE(m_menuHost.calls, QStringList{QStringLiteral("print")});
        QVERIFY(!m->isVisible());
    } else {
        QCOMPARE(m_host->messages, QStringList{message});
        QVERIFY(m_menuHost.calls.isEmpty());
        QVERIFY(m->isVisible());
    }
    // A refused count is a message and not a logged error.
    QVERIFY(TestFolder::errLog().isEmpty());
}

void TstPreviewMenus::offsetAdjustment()
{
    PictureMenu *m = m_menus->menu(1);
    m_menus->Print_Picture_MouseUp(2, global(3000, 3000));
    // y 900 is entry 2. Before any waybill has been printed since start, only a message appears
    // and the panel stays hidden.
    clickEntry(m, 900);
    QCOMPARE(m_host->messages, QStringList{QStringLiteral("打印一张快递单之后，再来调整偏移。|48|Velto打单")});
    QVERIFY(!m->isVisible());
    QVERIFY(!m_menuHost.panel->isVisible());

    m_host->messages.clear();
    m_menuHost.printed = true;
    m_menus->Print_Picture_MouseUp(2, global(3000, 3000));
    clickEntry(m, 900);
    QWidget *panel = m_menuHost.panel;
    QVERIFY(panel->isVisible());
    // The panel is tagged with the slot, put where placeOffsetPanel chose, and the calls come in
    // this order: spacing, unprinted, example.
    QCOMPARE(panel->property("Tag").toString(), QStringLiteral("2"));
    QCOMPARE(Twips::top(panel), 600 + 1500 * 2 + 1402 + 60); // where the host placed it
    QCOMPARE(Twips::left(panel), 9000);                     // at its place
    QCOMPARE(m_menuHost.calls,
             (QStringList{QStringLiteral("spacing 0"), QStringLiteral("unprinted 2"), QStringLiteral("example")}));
    QCOMPARE(m_host->messages, QStringList{QStringLiteral("调整成什么样的呢？看看示例吧。|64|Velto打单")});
    QVERIFY(!m->isVisible());
    // A printer shared over the network gets the two spacing buttons.
    m_menuHost.calls.clear();
    // The name starts with two backslashes, which the menu takes as a shared network printer, so
    // the spacing buttons are shown.
    m_menuHost.printer = QStringLiteral("\\\\office\\label");
    m_menus->Print_Picture_MouseUp(2, global(3000, 3000));
    clickEntry(m, 900);
    QCOMPARE(m_menuHost.calls.first(), QStringLiteral("spacing 1"));
}

void TstPreviewMenus::noteEntries()
{
    PictureMenu *n = m_menus->menu(2);
    m_menus->Picture_fahuo_MouseUp(6, global(3000, 3000));
    // y 200 is entry 0 (the note format for slot 6's note key) and y 500 is entry 1 (the printer
    // settings).
    clickEntry(n, 200);
    m_menus->Picture_fahuo_MouseUp(6, global(3000, 3000));
    clickEntry(n, 500);
    QCOMPARE(m_menuHost.calls, (QStringList{QStringLiteral("format 淘宝:n6"), QStringLiteral("printer settings")}));
    QVERIFY(!n->isVisible());
}

void TstPreviewMenus::copiesBoxKeepsTheMenu()
{
    PictureMenu *m = m_menus->menu(1);
    m_menus->Print_Picture_MouseUp(0, global(3000, 3000));
    moveTo(m, QPoint(Twips::toPx(1000), Twips::toPx(1600)));
    QTest::mouseClick(m_menus->Text_print_fs, Qt::LeftButton);
    // A click in the copies box sets the mark tag to "-2", hides the mark, keeps the menu open and
    // gives the box the focus.
    QCOMPARE(m->markTag(), QStringLiteral("-2"));
    QVERIFY(!m->Shape_yjcd->isVisible());
    QVERIFY(m->isVisible());
    QCOMPARE(m_host->main.focusWidget(), m_menus->Text_print_fs);
    // Any menu losing the focus brings the waybill menu back while the mark is "-2".
    m_menus->Picture_right_mouse_LostFocus(2);
    QVERIFY(m->isVisible());
    // A click on the menu with that mark keeps it open.
    m_menus->Picture_right_mouse_Click(1);
    QVERIFY(m->isVisible());
    // Elsewhere, after the pointer moved over the menu: the menu closes.
    moveTo(m, QPoint(Twips::toPx(1000), Twips::toPx(200)));
    // The focus leaving the menu (also sent: the window need not be the active one).
    m_host->main.setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(m, &out);
    QVERIFY(!m->isVisible());
}

void TstPreviewMenus::failuresAreLogged()
{
    m_menuHost.failRows = true;
    PictureMenu *m = m_menus->menu(1);
    m_menus->Print_Picture_MouseUp(1, global(3000, 3000));
    // rowOrderId throws, the handler logs its name with "9" in the error log, and the menu stays
    // open.
    clickEntry(m, 200);
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|Picture_right_mouse_Click|9|")));
    QVERIFY(m->isVisible());
}

QTEST_MAIN(TstPreviewMenus)
#include "tst_preview_menus.moc"
