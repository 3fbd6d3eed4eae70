#pragma once

#include "services/widgets/NoticeLine.h"

#include <array>

class PicturePanel;
class QLabel;
class QPushButton;
class QWidget;
class VbTimer;

// The panes of the online services in the main window: the advert strip at the bottom (a drawn
// banner until the advert page shows), the notice line with its hidden page and timer, the
// first-use guide's panel and the offset-guide picture, the two slide-out panels at the left
// edge with their links, and the empty-list tip. The main window places the strip, the notice
// line and the tip (which it puts in the list area); the rest place themselves.
class ServicePanes
{
public:
    // Made in `window`; `webViews` false gives stand-ins for the web views.
    ServicePanes(QWidget *window, bool webViews);

    // ---- advert strip and notices ------------------------------------------------------
    QWidget *Picture_ad = nullptr;
    PicturePanel *Picture_ad_pre = nullptr; // the drawn banner
    QWidget *WebBrowser_AD = nullptr;
    // The notice line: the main window gives it the room right of the status line and the page
    // arrows.
    NoticeLine *Label_tongzhi = nullptr;
    QWidget *WebBrowser_tongzhi = nullptr;
    VbTimer *Timer_tongzhi = nullptr;

    // ---- first-use guide ---------------------------------------------------------------
    // 0 the guide panel, 1 the print-offset guide picture.
    std::array<PicturePanel *, 2> Picture_SoftSet_tx{};
    // The courier-plan picture over the guide panel's own.
    PicturePanel *Image_tx = nullptr;
    // 0 the guide's message line; 22 and 40 the new-user panel's links.
    std::array<QLabel *, 41> Label_SoftSet_Msg{};
    // 0 【确定开始】, 1 做过了，不用再提醒了。, 2 看看帮助, 3 关闭.
    std::array<QPushButton *, 4> Command_SoftSet_Msg{};

    // ---- new-user panels -----------------------------------------------------------------
    // 0 the new-user panel, 1 the suggestions panel, 3 the empty-list tip.
    std::array<PicturePanel *, 4> Picture_new_user{};
    // 2 the suggestions panel's browser.
    std::array<QWidget *, 3> WebBrowser_by{};

    // Brings the panels that lie over the window's other panes to the front (after every
    // subsystem made its panes).
    void raiseOverlays();
};
