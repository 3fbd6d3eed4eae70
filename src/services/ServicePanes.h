#pragma once

#include <array>

class QLabel;
class QWidget;

// The panes of the online services in the main window: the advert strip at the bottom (a
// painted banner until the advert page shows), the notice line with its page, and the panel
// of the first-use guide. The main window places them (its layout).
class ServicePanes
{
public:
    // Made in `window`; `webViews` false gives stand-ins for the web views.
    ServicePanes(QWidget *window, bool webViews);

    QWidget *Picture_ad = nullptr;
    QWidget *Picture_ad_pre = nullptr; // the painted banner
    QWidget *WebBrowser_AD = nullptr;
    QLabel *Label_tongzhi = nullptr;
    QWidget *WebBrowser_tongzhi = nullptr;
    std::array<QWidget *, 1> Picture_SoftSet_tx{};
};
