#pragma once

#include "ui/Twips.h"

#include <array>

// The main window's layout arithmetic, in twips, apart from any widget: the window size
// rules and the panel placement that runs on every resize.

namespace FrameLayout {

constexpr int Rows = 10;
constexpr int MinScreenWidth = 15360; // 1024 pixels at 15 twips a pixel
constexpr int NoticeWidth = 6000;     // the notice line at its widest
// The closed side tabs (新手入门, 改进建议) show this much at the window's left edge; the list,
// the browser panel and the service panel start beside them, so that no tab lies over a row's
// tick box or marks, a pane's heading or a page.
constexpr int SideTabStrip = 300;
// The tip of an empty filtered list ("订单到哪里去了？"), in the list area where the first row
// would be: under the filter bar it speaks of, over nothing that takes a click.
constexpr int EmptyListTipWidth = 5415;
constexpr int EmptyListTipHeight = 1620;

// A window narrower than the screen allows keeps its width; on a screen narrower than 15360
// twips the window takes the screen width less 300.
int windowWidth(int screenWidth, int width);

// The window's height: its width when the screen height less 1605 is greater than the width,
// else the screen height less 1605.
int windowHeight(int screenHeight, int width);

// What the layout reads from the controls as they stand.
struct Input
{
    int width = 0;  // W
    int height = 0; // H
    int lblinfoWidth = 0;
    // The right edge of the page arrows that show (the list's or the delivery notes'), 0 when
    // none shows: the notice line keeps to the right of them.
    int pageArrowsRight = 0;
    int vscrollWidth = 0;
    std::array<int, Rows> editTop{};
    std::array<int, Rows> editHeight{};
    int setPrintWidth = 0;
    int www1Width = 0;
    int www1Height = 0;
    int wwwCloseWidth = 0;
};

// Where the layout puts each panel (fields not set by the rules are left as they were by the
// widget code: only the values below are applied).
struct Result
{
    int closeMinFatherLeft = 0;
    TwipsRect main;                      // Picture_main
    TwipsRect modeBorder;                // Picture_Mode_border (Left, Top, Height; width unchanged)
    int adTop = 0, adWidth = 0;          // Picture_ad
    int adBrowserWidth = 0;              // WebBrowser_AD
    int adPreWidth = 0;                  // Picture_ad_pre
    int shapeWidth = 0, shapeHeight = 0; // the frame line around the window
    int selectBorderLeft = 0, selectBorderTop = 0;
    int vscrollBase = 0;     // VScroll base value, in tens of twips
    TwipsRect printProgress; // Left, Top, Width (height unchanged)
    // The status line starts where the list does, beside the side tabs' strip (which no pane
    // covers).
    int lblinfoLeft = 0, lblinfoTop = 0;
    int turnpageLeft = 0, turnpageTop = 0;
    int tongzhiLeft = 0, tongzhiTop = 0, tongzhiWidth = 0; // width 0: no room for it
    int vscrollLeft = 0, vscrollHeight = 0;
    std::array<TwipsRect, Rows> edit{}; // Left, Top, Width (height unchanged)
    int setPrintLeft = 0;
    TwipsRect emptyListTip; // in the list area
    TwipsRect www2; // user browser panel
    int www22Left = 0;
    TwipsRect userBrowser; // WebBrowser_www(1..9)
    TwipsRect www0;        // service panel
    int wwwCloseLeft = 0, wwwCloseHeight = 0;
    int sctsWidth = 0, sctsHeight = 0;
    TwipsRect serviceBrowser; // WebBrowser_www(0)
    int www1Left = 0, www1Top = 0;
};

// The panel rules, applied with W and H as they are after the width and height rules.
Result layout(const Input &in);

// The notice line: right-aligned 120 twips from the window's right edge, at most NoticeWidth
// wide, and never over the page arrows (it starts 120 twips right of them).
struct Span
{
    int left = 0;
    int width = 0;
};
Span noticeLine(int windowWidth, int pageArrowsRight);

// Integer nearest to x, halves to even.
int roundHalfEven(double x);

} // namespace FrameLayout
