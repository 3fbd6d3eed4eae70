/*
 * Checks the main window's display rules with plain numbers, and needs no window. The checked
 * rules are: FrameLayout's window size and placement of each pane, in twips; WheelRules' turning
 * of wheel deltas into notches and its scroll limits; ListPage's scroll value for a step; and
 * StartupRules' menu visibility and font steps. Each test calls a static function, or a small
 * accumulator, and compares the result with the expected value. Data-driven tests take their rows
 * from the matching _data method.
 */
#include "app/FrameLayout.h"
#include "app/StartupRules.h"
#include "app/WheelRules.h"
#include "orders/ListPage.h"

#include <QTest>

class TestAppRules : public QObject
{
    Q_OBJECT
private slots:
    void windowHeight_data();
    void windowHeight();
    void narrowScreenWidth();
    void emptyListTipClearOfTheScrollBar();
    void layoutAtTwoSizes_data();
    void layoutAtTwoSizes();
    void rowsStackFromRowZero();
    void noticeLineKeepsClearOfThePageArrows_data();
    void noticeLineKeepsClearOfThePageArrows();
    void notches_data();
    void notches();
    void scrollLimits();
    void scrollValueForStep_data();
    void scrollValueForStep();
    void menuVisibility_data();
    void menuVisibility();
    void fhFontStep_data();
    void fhFontStep();
};

void TestAppRules::windowHeight_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The rows fix height = min(width, screenHeight − 1605): 11520 − 1605 = 9915. At 16665 the
    // difference equals the width, and at 16664 it is one below.
    QTest::newRow("tall screen takes the width") << 18000 << 15060 << 15060;
    QTest::newRow("short screen") << 11520 << 15060 << 9915;
    QTest::newRow("equal is not greater") << 16665 << 15060 << 15060;
    QTest::newRow("one below") << 16664 << 15060 << 15059;
}

void TestAppRules::windowHeight()
{
    QFETCH(int, screenHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(FrameLayout::windowHeight(screenHeight, width), height);
}

void TestAppRules::narrowScreenWidth()
{
    // A first argument below the second gives it less 300 (15345 → 15045). An equal or larger one
    // gives the second argument (15360 and 20000).
    QCOMPARE(FrameLayout::windowWidth(15345, 15360), 15045);
    QCOMPARE(FrameLayout::windowWidth(15360, 15360), 15360);
    QCOMPARE(FrameLayout::windowWidth(28800, 20000), 20000);
}

// On a window narrower than the design (a screen 800 pixels wide) the tip keeps left of the
// list's scroll bar.
void TestAppRules::emptyListTipClearOfTheScrollBar()
{
    FrameLayout::Input in;
    in.width = 11700;
    in.height = 9915;
    in.vscrollWidth = 255;
    const FrameLayout::Result r = FrameLayout::layout(in);
    // 11700 − 420 − 255 − 30 = 10995 is the scroll bar's left, so the tip's left is 5520 and its
    // right 10935, 60 twips short of the bar.
    QCOMPARE(r.emptyListTip, (TwipsRect{11700 - 420 - 255 - 30 - 5415 - 60, 150, 5415, 1620}));
    QVERIFY(r.emptyListTip.left + r.emptyListTip.width < r.vscrollLeft);
}

void TestAppRules::layoutAtTwoSizes_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::newRow("1024 wide") << 15360 << 13755;
    QTest::newRow("1920 x 1080 maximised") << 28800 << 16200;
}

void TestAppRules::layoutAtTwoSizes()
{
    QFETCH(int, W);
    QFETCH(int, H);
    FrameLayout::Input in;
    in.width = W;
    in.height = H;
    in.lblinfoWidth = 3000;
    in.pageArrowsRight = 3240 + 1620;
    in.vscrollWidth = 255;
    in.editTop.fill(0);
    in.editTop[0] = 150;
    in.editHeight.fill(1350);
    in.setPrintWidth = 4500;
    in.www1Width = 1500;
    in.www1Height = 600;
    in.wwwCloseWidth = 1200;
    const FrameLayout::Result r = FrameLayout::layout(in);

    QCOMPARE(r.closeMinFatherLeft, W - 1305);
    // The list area starts at 360, 1020 and ends 320 above the advert strip at H − 1350. At 1024
    // wide that is 14940 × 11065.
    QCOMPARE(r.main, (TwipsRect{360, 1020, W - 420, H - 1350 - 1020 - 320}));
    QCOMPARE(r.modeBorder.left, 7488);
    QCOMPARE(r.modeBorder.top, 630);
    QCOMPARE(r.modeBorder.height, 405);
    QCOMPARE(r.adTop, H - 1350);
    QCOMPARE(r.adWidth, W + 45);
    QCOMPARE(r.adBrowserWidth, W + 315);
    QCOMPARE(r.adPreWidth, W + 45);
    QCOMPARE(r.shapeHeight, H + 30);
    QCOMPARE(r.shapeWidth, W - 15);
    // At 1024 wide, 11065 / 10 = 1106.5 rounds half to even, to 1106.
    QCOMPARE(r.vscrollBase, FrameLayout::roundHalfEven(r.main.height / 10.0));
    QCOMPARE(r.lblinfoTop, H - 1605);
    QCOMPARE(r.lblinfoLeft, 360);
    // The page arrows follow the status label: its left 360, plus lblinfoWidth 3000, plus a 120
    // gap.
    QCOMPARE(r.turnpageLeft, 360 + 3000 + 120);
    QCOMPARE(r.turnpageTop, H - 1665);
    // With the arrows ending at 4860, well left of W − 6120, the notice line keeps its full 6000.
    QCOMPARE(r.tongzhiLeft, W - 6120);
    QCOMPARE(r.tongzhiWidth, 6000);
    QCOMPARE(r.tongzhiTop, H - 1605);
    QCOMPARE(r.vscrollHeight, r.main.height - 30);
    QCOMPARE(r.vscrollLeft, W - 420 - 255 - 30);
    // Rows start one pixel in and are W − 1005 less two pixels wide. Each row sits 1350 + 150
    // below the last, so row 9 is at 150 + 9 × 1500.
    QCOMPARE(r.edit[0], (TwipsRect{Twips::PerPixel, 150, W - 1005 - 2 * Twips::PerPixel, 1350}));
    QCOMPARE(r.edit[9].top, 150 + 9 * 1500);
    QCOMPARE(r.setPrintLeft, W - 1005 - Twips::PerPixel - 4500);
    // The panes start beside the side tabs' strip, as the list does.
    QCOMPARE(r.emptyListTip, (TwipsRect{7320, 150, 5415, 1620}));
    QCOMPARE(r.www2, (TwipsRect{330, 480, W - 360, H - 1800}));
    QCOMPARE(r.www22Left, W - 1120);
    QCOMPARE(r.userBrowser, (TwipsRect{30, 1170, W - 465, H - 3045}));
    QCOMPARE(r.www0, (TwipsRect{330, 1020, W - 360, H - 1800}));
    QCOMPARE(r.sctsWidth, W - 1560);
    QCOMPARE(r.wwwCloseLeft, W - 1560);
    QCOMPARE(r.serviceBrowser, (TwipsRect{30, 480, W - 405, H - 2235}));
    QCOMPARE(r.www1Left, W - 360 - 1850);
    QCOMPARE(r.www1Top, H - 1800 - 750);
}

void TestAppRules::rowsStackFromRowZero()
{
    FrameLayout::Input in;
    in.width = 15360;
    in.height = 13755;
    // Rows 1 to 9 are given a Top of 999, which the layout ignores: row 1 lands at −2850 + 1350 +
    // 150 = −1350. Row 2 then follows row 1's own height of 2000.
    in.editTop = {-2850, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    in.editHeight = {1350, 2000, 1350, 1350, 1350, 1350, 1350, 1350, 1350, 1350};
    const auto r = FrameLayout::layout(in);
    QCOMPARE(r.edit[0].top, -2850); // row 0 keeps its Top (the rows may be scrolled)
    QCOMPARE(r.edit[1].top, -2850 + 1350 + 150);
    QCOMPARE(r.edit[2].top, r.edit[1].top + 2000 + 150);
}

void TestAppRules::noticeLineKeepsClearOfThePageArrows_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("arrowsRight"); // 0: no arrows show
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    // The line normally sits at W − 6120 (9240 at 15360). When the arrows' right plus 120 passes
    // that, the line starts there and its width shrinks to W − 120 − left, never below 0. With
    // arrows at 11000 this gives 11120 and 15240 − 11120 = 4120.
    QTest::newRow("short status line") << 15360 << 4860 << 9240 << 6000;
    QTest::newRow("no arrows") << 15360 << 0 << 9240 << 6000;
    QTest::newRow("arrows under the line's place") << 15360 << 11000 << 11120 << 4120;
    QTest::newRow("arrows touching its left edge") << 15360 << 9120 << 9240 << 6000;
    QTest::newRow("one twip further") << 15360 << 9121 << 9241 << 5999;
    QTest::newRow("arrows at the right edge: no room") << 15360 << 15120 << 15240 << 0;
    QTest::newRow("arrows past the window") << 15360 << 16000 << 16120 << 0;
    QTest::newRow("maximised 1920") << 28800 << 11000 << 22680 << 6000;
}

void TestAppRules::noticeLineKeepsClearOfThePageArrows()
{
    QFETCH(int, W);
    QFETCH(int, arrowsRight);
    QFETCH(int, left);
    QFETCH(int, width);
    const FrameLayout::Span s = FrameLayout::noticeLine(W, arrowsRight);
    QCOMPARE(s.left, left);
    QCOMPARE(s.width, width);
    // Clear of the arrows is only required when arrows show and the line has room.
    if (arrowsRight > 0 && s.width > 0)
        QVERIFY(s.left > arrowsRight);
}

void TestAppRules::notches_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<int>>("notches");
    // One notch for each 120 of delta, with the sign kept. Four deltas of −40 reach −120 on the
    // third, which yields −1 and leaves nothing over. A turn of direction drops what was gathered,
    // so after 60 the first −60 starts afresh and the second completes the notch.
    QTest::newRow("classic notch down") << QList<int>{-120} << QList<int>{-1};
    QTest::newRow("classic notch up") << QList<int>{120} << QList<int>{1};
    QTest::newRow("fine deltas add up") << QList<int>{-40, -40, -40, -40} << QList<int>{0, 0, -1, 0};
    QTest::newRow("fast wheel, two notches") << QList<int>{240} << QList<int>{2};
    QTest::newRow("direction change drops the rest") << QList<int>{60, -60, -60} << QList<int>{0, 0, -1};
    QTest::newRow("zero") << QList<int>{0} << QList<int>{0};
}

void TestAppRules::notches()
{
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, notches);
    // A single accumulator takes all the deltas of a row, so what is left over carries from one
    // delta to the next.
    WheelRules::NotchAccumulator acc;
    QList<int> got;
    for (int d : deltas)
        got << acc.add(d);
    QCOMPARE(got, notches);
}

void TestAppRules::scrollLimits()
{
    WheelRules::Rows rows;
    rows.mainHeight = 8000;
    rows.lastRow = 9;
    // Ten rows 1350 tall, 150 apart: row 9 ends far below the 8000-high list, so the list can
    // scroll down. Row 0 sits at its resting 150, so it cannot scroll up.
    for (int i = 0; i < 10; ++i) {
        rows.top[i] = 150 + i * 1500;
        rows.height[i] = 1350;
    }
    QVERIFY(WheelRules::canScrollDown(rows));
    QVERIFY(!WheelRules::canScrollUp(rows));
    // The last row ends exactly 150 above the list's bottom: it fits.
    rows.top[9] = 8000 - 150 - 1350;
    QVERIFY(!WheelRules::canScrollDown(rows));
    rows.top[9] += 1;
    QVERIFY(WheelRules::canScrollDown(rows));
    // Row 0 above its resting 150 means the rows have been moved up, so scrolling up becomes
    // possible.
    rows.top[0] = 149;
    QVERIFY(WheelRules::canScrollUp(rows));
    rows.lastRow = -1; // no rows shown
    QVERIFY(!WheelRules::canScrollDown(rows));
}

void TestAppRules::scrollValueForStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");
    // The rows fit value = 883 − step × 150, held between 883 and 1500. For example, −1 gives
    // 1033, while −9 (2233) stops at 1500 and 2 (583) at 883.
    QTest::newRow("top") << 0 << 883;
    QTest::newRow("one down") << -1 << 1033;
    QTest::newRow("past the end") << -9 << 1500;
    QTest::newRow("above the top") << 2 << 883;
}

void TestAppRules::scrollValueForStep()
{
    QFETCH(int, step);
    QFETCH(int, value);
    QCOMPARE(ListPage::scrollValueOf({883, 1500}, step), value);
}

void TestAppRules::menuVisibility_data()
{
    QTest::addColumn<QString>("menuSet");
    QTest::addColumn<QString>("softSet0");
    QTest::addColumn<QString>("visible"); // buttons 0..9, "-" for not steered
    // In these rows buttons 0 and 1 follow the SoftSet flag and not the ticks: "0" shows 0 only,
    // "1" shows 1 only, and "2" or empty shows neither. Button 6 is never steered. With everything
    // ticked, button 9 shows only for "2" or empty.
    QTest::newRow("all ticked, manual entry") << "111111111111"
                                              << "0"
                                              << "101111-110";
    QTest::newRow("spreadsheet") << "111111111111"
                                 << "1"
                                 << "011111-110";
    QTest::newRow("browser page 2") << "111111111111"
                                    << "2"
                                    << "001111-111";
    QTest::newRow("empty flag shows the browser") << "111111111111"
                                                  << ""
                                                  << "001111-111";
    QTest::newRow("none ticked") << "000000000000"
                                 << "0"
                                 << "100000-000";
    QTest::newRow("waybill and help only") << "010000000001"
                                           << "0"
                                           << "101000-100";
}

void TestAppRules::menuVisibility()
{
    QFETCH(QString, menuSet);
    QFETCH(QString, softSet0);
    QFETCH(QString, visible);
    std::array<bool, 12> ticks{};
    for (int i = 0; i < 12; ++i)
        ticks[i] = menuSet[i] == u'1';
    const auto m = StartupRules::menuVisibility(ticks, softSet0);
    QString got;
    for (int i = 0; i < 10; ++i)
        got += !m.steered[i] ? u'-' : (m.visible[i] ? u'1' : u'0');
    QCOMPARE(got, visible);
}

void TestAppRules::fhFontStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("index");
    // In these rows "0" to "5" give their own index, while "9" and the empty string fall back to
    // 0.
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("5") << "5" << 5;
    QTest::newRow("9") << "9" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestAppRules::fhFontStep()
{
    QFETCH(QString, step);
    QFETCH(int, index);
    QCOMPARE(StartupRules::fhFontStepIndex(step), index);
    // The font step list is checked once more in each row: entry 3 is 大三号.
    QCOMPARE(StartupRules::fhFontSteps().at(3), QStringLiteral("大三号"));
}

// Runs the tests without a GUI application, which is enough because no widget is made.
QTEST_GUILESS_MAIN(TestAppRules)
#include "tst_app_rules.moc"
