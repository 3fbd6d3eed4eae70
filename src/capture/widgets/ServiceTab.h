#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class BrowserPanes;
class CaptureHost;
class MainShell;
class QPushButton;

// The service tab of the built-in browser (`WebBrowser_www(0)` in the service panel): what the
// program does when a page of the vendor's server completes there (the decoding-file id list
// here; any other page is handed on, the upload form is filled by the capture), and the
// refresh of the current page key's decoding file.
class ServiceTab : public QObject
{
    Q_OBJECT
public:
    ServiceTab(MainShell &shell, CaptureHost &host, BrowserPanes &panes, QObject *parent = nullptr);

    // "刷新解码文件": runs Code_Refresh; made hidden and nothing shows it.
    QPushButton *Command_refrshcode = nullptr;

    // A page load in the service tab ended; only a page that arrived whole (status 200) counts.
    // `text` is the page's body text (line breaks CR LF), taken when it completed.
    void pageCompleted(const QString &url, bool succeeded, const QString &text);
    // The id list of the current decoding files: when it differs from the one last stored in
    // data/code/CODE_id.txt, the page decoding files go (if the server answered) and the list
    // is stored.
    void idListPage(const QString &text);
    // Asks the server for a newer decoding file of the current page key and stores it; "OK"
    // when one was stored.
    QString Code_Refresh();

    // The decoding files of web-page keys, data/code/http*, letter case aside, but those of the
    // keys in `keep`.
    static void deletePageDecodingFiles(const QSet<QString> &keep = {});
    // A decoding file of `key` was fetched in this run of the program: it is current, and the id
    // list's refresh keeps it.
    void fileFetched(const QString &key) { m_fetched.insert(key); }

    void setRequestTimeout(int ms) { m_timeoutMs = ms; }

signals:
    // A page other than the re-fetch and the id list completed whole (the upload form's turn).
    void otherPageCompleted(const QString &url);
    // Code_Refresh stored a newer script (line breaks removed).
    void decodingScriptRefreshed(const QString &script);
    // A completed page was handled (tests wait for it).
    void pageHandled(const QString &url);

private:
    MainShell &m_shell;
    CaptureHost &m_host;
    BrowserPanes &m_panes;
    int m_timeoutMs = 30000;
    QSet<QString> m_fetched;            // keys whose decoding file came in this run
};
