#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class BrowserPanes;
class BrowserTabs;
class CaptureHost;
class Favourites;
class MainShell;
class OrderStore;
class Picture_my_id_select;
class ServiceTab;
class QWidget;

// The web-page capture of the main window: the built-in browser with its favourites, the
// capture run of `Timer_tq` (page key, decoding file, page script, storing), the seller-ID
// confirmation and the service tab's upload form.
class Capture : public QObject
{
    Q_OBJECT
public:
    Capture(MainShell &shell, CaptureHost &host, QWidget *window, bool webViews, QObject *parent = nullptr);
    ~Capture() override;

    BrowserPanes &panes() { return *m_panes; }
    BrowserTabs &tabs() { return *m_tabs; }
    Favourites &favourites() { return *m_favourites; }
    OrderStore &store() { return *m_store; }
    ServiceTab &serviceTab() { return *m_serviceTab; }
    // The seller-ID confirmation panel, made on first use.
    Picture_my_id_select *sellerPanel();

    // Extract's page text, "[MYIE]" & the text of the page (empty once a run took it).
    QString IE_Text;
    // The page text of the last run (the upload form sends it).
    QString Text_Source;
    // The decoding script of the current page key, without line breaks.
    QString Code_Script;

    // The tick of the capture timer: one run. A start while a run waits for the user becomes
    // the one pending run, started when the first ends.
    void Timer_tq_Timer();
    bool isBusy() const { return m_busy; }
    // How long the decoding-file request may take.
    void setRequestTimeout(int ms) { m_timeoutMs = ms; }

    // Stores the orders of a record text (`RuKU`); returns how many were stored.
    int RuKU(const QString &recordText);

    // Every `Label_ie` click and hover: favourites, browser button and tab labels.
    void Label_ie_Click(int index);

    // The page-source upload form in the service tab (the run's [NO] reply, an over-length value).
    void openUploadForm();
    // A page other than the re-fetch and the id list completed whole in the service tab.
    void WebBrowser_www0_DocumentComplete(const QString &url);
    // The service panel's "关闭".
    void WWW_Command_CLOSE_Click();

private:
    struct Start
    {
        QString command;
        QString text;
    };
    void startRun(const Start &start);
    void run(const Start &start);
    QString fetchScript(const QString &key, const QString &page, bool *endRun);

    MainShell &m_shell;
    CaptureHost &m_host;
    std::unique_ptr<BrowserPanes> m_panes;
    std::unique_ptr<BrowserTabs> m_tabs;
    std::unique_ptr<Favourites> m_favourites;
    std::unique_ptr<OrderStore> m_store;
    std::unique_ptr<ServiceTab> m_serviceTab;
    QPointer<Picture_my_id_select> m_sellerPanel;
    QWidget *m_window;
    bool m_busy = false;
    std::optional<Start> m_pending;
    int m_timeoutMs = 30000;
};
