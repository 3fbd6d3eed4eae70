#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

// The browser panel `Picture_www(2)`: its toolbar picture (favourites, refresh, go, extract at
// fixed places along the top) drawn under the title line, the address box and the option.
class BrowserPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserPanel(QWidget *parent);

    // The toolbar command under the pointer, drawn raised ("" for none).
    void setHoverCommand(const QString &command);

    // The toolbar's buttons: command, left and right edge in twips (the hover map's ranges).
    struct Button
    {
        const char *command;
        int left, right;
        const char *caption;
    };
    static const std::array<Button, 4> &buttons();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_hover;
};

// A button of the service panel whose caption is also its property "Caption".
class ServiceButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
public:
    using QPushButton::QPushButton;
};

// The panes of the built-in browser in the main window: the service panel with its tab, the
// user browser panel with its nine tabs, their headers and close boxes, the favourites panel,
// and the `Label_ie` labels (title line, favourites, the browser button's caption, the tab
// labels). The main window places the panels (its layout).
class BrowserPanes
{
public:
    // Made hidden in `window`; `webViews` false gives stand-ins for the web views.
    BrowserPanes(QWidget *window, bool webViews);
    ~BrowserPanes();

    static constexpr int Tabs = 9;

    // 0 the service panel, 1 its strip, 2 the user browser panel, 3 the favourites panel,
    // 2n+2 the header and 2n+3 the close box of tab n (n = 1..9), 22 the panel's hide button,
    // 23 the seller popup of the list rows (made by the order list).
    std::array<QWidget *, 24> Picture_www{};
    BrowserPanel *browserPanel() const { return static_cast<BrowserPanel *>(Picture_www[2]); }
    // 0 the service tab, 1..9 the user tabs.
    std::array<QWidget *, 10> WebBrowser_www{};
    QWidget *WWW_Command_CLOSE = nullptr;
    // The service panel's title bar (0), which is also a download button, and the download
    // button in the panel's strip (1); their captions say whether they are armed.
    std::array<QPushButton *, 2> scts{};
    // 0 title line, 1 favourites close mark, 4-6 the browser button's caption, 7 "[删除]",
    // 8 "[编辑]", 9 measures texts (sizes itself to its caption), 10 hover marker, 11 "＋收藏当前网页",
    // 12-18 fixed favourites, 19-23 spares, 24-33 kept pages, 2n+32 close mark and 2n+33 title
    // of tab n.
    std::array<QLabel *, 52> Label_ie{};
    QComboBox *Combo_ie = nullptr;
    QCheckBox *Check_ie = nullptr;

    // The user tabs as the start-up leaves them: every tab blank and sized to the panel (which
    // the main window's layout places), tab 1 and its header showing.
    void openUserTabs();

    // Places a tab header's close box and title for the header's width.
    void placeHeaderParts(int tab);

    static int headerIndex(int tab) { return 2 * tab + 2; }
    static int closeBoxIndex(int tab) { return 2 * tab + 3; }
    static int closeMarkIndex(int tab) { return 2 * tab + 32; }
    static int tabTitleIndex(int tab) { return 2 * tab + 33; }

private:
    void makeFavourites(QWidget *panel);
    void makeTabHeaders();

    QObject *m_profile = nullptr;
    std::array<QPointer<QWidget>, 10> m_views;
};
