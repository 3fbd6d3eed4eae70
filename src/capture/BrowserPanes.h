#pragma once

#include <QPushButton>
#include <array>

class QLabel;
class QWidget;

// A button of the service panel whose caption is also its property "Caption".
class ServiceButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
public:
    using QPushButton::QPushButton;
};

// The panes of the built-in browser in the main window: the service panel with its tab, the
// user browser panel with its nine tabs and their headers, and the page list. The main window
// places them (its layout).
class BrowserPanes
{
public:
    // Made hidden in `window`; `webViews` false gives stand-ins for the web views.
    BrowserPanes(QWidget *window, bool webViews);

    // 0 the service panel, 1 its picture, 2 the user browser panel, 3 the page list, 4..20 the
    // tab headers (2i + 2 for tab i), 22 the tab bar's right end.
    std::array<QWidget *, 23> Picture_www{};
    // 0 the service tab, 1..9 the user tabs.
    std::array<QWidget *, 10> WebBrowser_www{};
    QWidget *WWW_Command_CLOSE = nullptr;
    // The service panel's title bar (0), which is also a download button, and the download
    // button in the panel's strip (1); their captions say whether they are armed.
    std::array<QPushButton *, 2> scts{};
    // The page list's entries; element 9 measures texts (it sizes itself to its caption).
    std::array<QLabel *, 10> Label_ie{};

    // The user tabs as the start-up leaves them: the panel over the window's free area, every
    // tab blank and placed, tab 1 and its header showing.
    void openUserTabs(int windowWidth, int windowHeight);
};
