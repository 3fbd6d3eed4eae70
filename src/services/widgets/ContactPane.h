#pragma once

#include <QObject>

class PicturePanel;
class ServicesHost;
class QWidget;

// The sliding service pane of the main window: the panel `Picture_kf`, hanging from the top
// edge with only its tab 在线客服 showing (Top -7905, in the title band between the version and
// the filter bar), and down (Top 0) showing the vendor's contact page in its silent browser
// `WebBrowser_kf`. A click on the pane moves it between the two. The page loads when the pane
// first comes down. The pane is its page and its tab: beside the tab it takes no clicks.
class ContactPane : public QObject
{
    Q_OBJECT
public:
    static constexpr int OpenTop = 0;
    static constexpr int ClosedTop = -7905;
    static constexpr int Left = 3330;
    static constexpr int Width = 7200;
    static constexpr int Height = 8235; // the page and the 330-twip tab under its left end
    static constexpr int TabHeight = Height + ClosedTop;
    static constexpr int TabWidth = 2400;

    ContactPane(ServicesHost &host, QWidget *window, bool webViews);

    PicturePanel *Picture_kf = nullptr;
    QWidget *WebBrowser_kf = nullptr;

    void Picture_kf_Click();
    bool isOpen() const;
    // A panel of the window that opens where the pane hangs (the browser's): whenever it shows or
    // is raised, the pane is raised over it, so that the pane stays whole with its tab.
    void keepOver(QWidget *panel);

    // The contact page's server path.
    static QString pagePath();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ServicesHost &m_host;
    bool m_loaded = false;
};
