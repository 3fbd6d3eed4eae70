/*
 * Computes the main window's panel positions in twips from the window size and a few control sizes
 * read at resize time, without touching any widget. windowWidth and windowHeight settle W and H
 * first, then layout derives every rectangle from them. The list area ends 320 twips above the ad
 * strip, the status line sits under the list, and the page arrows follow the status label's width.
 * The notice line comes from noticeLine so it keeps right of the page arrows. The list rows are
 * stacked from the first row's current top, and the caller applies the results.
 */
#include "app/FrameLayout.h"

#include <algorithm>
#include <cmath>

namespace FrameLayout {

int roundHalfEven(double x)
{
    // nearbyint follows the current floating-point rounding mode, which by default sends halves to
    // even: 632.5 gives 632 and 633.5 gives 634.
    return static_cast<int>(std::nearbyint(x));
}

int windowWidth(int screenWidth, int width)
{
    // Example: a screen of 14400 twips (960 pixels) gives a window 14100 wide; at 15360 or more
    // the given width stands.
    return screenWidth < MinScreenWidth ? screenWidth - 300 : width;
}

int windowHeight(int screenHeight, int width)
{
    // Compared with the width, not the height, as the window always did.
    return screenHeight - 1605 > width ? width : screenHeight - 1605;
}

Span noticeLine(int windowWidth, int pageArrowsRight)
{
    Span s;
    // Example: W 12000 with page arrows ending at 7000 starts at 5880, is raised to 7120, and gets
    // width 12000 - 120 - 7120 = 4760; arrows past W - 240 clamp the width to 0.
    s.left = windowWidth - NoticeWidth - 120;
    if (pageArrowsRight > 0)
        s.left = std::max(s.left, pageArrowsRight + 120);
    s.width = std::max(0, windowWidth - 120 - s.left);
    return s;
}

Result layout(const Input &in)
{
    const int W = in.width;
    const int H = in.height;
    Result r;
    r.closeMinFatherLeft = W - 1305;

    r.main.top = 1020;
    r.modeBorder = {7488, r.main.top - 390, 0, 405};

    r.adTop = H - 1350;
    r.adWidth = W + 45;
    r.adBrowserWidth = r.adWidth + 270;
    r.adPreWidth = r.adWidth;
    r.shapeHeight = H - 15 + 45;
    r.shapeWidth = W - 15;

    r.main.left = SideTabStrip + 60;
    r.main.width = W - SideTabStrip - 120;
    // Example: H 9000 puts the ad strip at 7650, so the list is 7650 - 1020 - 320 = 6310 twips
    // high.
    r.main.height = r.adTop - r.main.top - 320;

    r.selectBorderTop = 105;
    r.selectBorderLeft = 5950;
    // Example: a list 6310 high gives a base of 631.
    r.vscrollBase = roundHalfEven(r.main.height / 10.0);
    r.printProgress = {10980, 705, 3850, 0};

    r.lblinfoTop = r.adTop - 255;
    r.lblinfoLeft = r.main.left;
    r.turnpageLeft = r.lblinfoLeft + in.lblinfoWidth + 120;
    r.turnpageTop = r.lblinfoTop - 60;
    r.tongzhiTop = r.lblinfoTop;
    const Span notice = noticeLine(W, in.pageArrowsRight);
    r.tongzhiLeft = notice.left;
    r.tongzhiWidth = notice.width;

    r.vscrollHeight = r.main.height - 30;
    r.vscrollLeft = r.main.width - in.vscrollWidth - 30;

    const int rowWidth = r.main.width - 585;
    for (int i = 0; i < Rows; ++i) {
        TwipsRect &e = r.edit[i];
        // Inside the list area's one-pixel border, which the rows would cover.
        e.width = rowWidth - 2 * Twips::PerPixel;
        e.left = Twips::PerPixel;
        e.height = in.editHeight[i];
        // Each later row starts 150 twips below the previous one's bottom: a first row at 100 with
        // height 600 puts the second at 850.
        e.top = i == 0 ? in.editTop[0] : r.edit[i - 1].top + r.edit[i - 1].height + 150;
    }
    // Right-aligns the set-print control with the first row's right edge.
    r.setPrintLeft = r.edit[0].left + r.edit[0].width - in.setPrintWidth;
    // Below the filter bar as the window was designed (7680 twips from the window's left), but
    // never over the scroll bar of a narrow list.
    r.emptyListTip = {std::max(0, std::min(7680 - r.main.left, r.vscrollLeft - EmptyListTipWidth - 60)), 150,
                      EmptyListTipWidth, EmptyListTipHeight};

    r.www2 = {SideTabStrip + 30, 480, W - SideTabStrip - 60, H - 1800};
    r.www22Left = r.www2.width - 760;
    r.userBrowser = {30, 1170, r.www2.width - 105, r.www2.height - 1245};
    r.www0 = {SideTabStrip + 30, 1020, W - SideTabStrip - 60, H - 1800};
    r.wwwCloseHeight = 480;
    r.wwwCloseLeft = r.www0.width - in.wwwCloseWidth; // = scts(0).Width
    r.sctsWidth = r.www0.width - in.wwwCloseWidth;
    r.sctsHeight = 480;
    r.serviceBrowser = {30, r.sctsHeight, r.www0.width - 45, r.www0.height + 45 - r.sctsHeight};
    r.www1Left = r.www0.width - in.www1Width - 350;
    r.www1Top = r.www0.height - in.www1Height - 150;
    return r;
}

} // namespace FrameLayout
