#pragma once

#include <QObject>
#include <QString>

class MainShell;
class ServicePanes;
class ServicesHost;

// The start-up request to the vendor's statistics page and the advert panel: the vendor's
// page in the strip at the bottom is also its channel to every running copy. A page with the
// vendor's marker says the server is reachable (g_online), hides the banner and may recall
// decoding files; a page without it makes the program ask the fallback page for a new base
// address.
class AdvertPanel : public QObject
{
    Q_OBJECT
public:
    AdvertPanel(MainShell &shell, ServicesHost &host, ServicePanes &panes);

    // The start-up request (the reply is not read), then the advert page into the panel.
    void Tj_Ad_Show();
    // A page of the panel loaded with this HTML text (from WebBrowser_AD's page-complete
    // handler, which reads the page: only loads that succeeded reach it).
    void WebBrowser_AD_DocumentComplete(const QString &url, const QString &html);

    // The page asked for a new base address, and how long a request may take.
    QString fallbackAddress;
    int timeoutMs = 10000;

signals:
    // A load of the panel ended and what it asks for is done (a failed load asks nothing).
    void pageHandled();

private:
    void fallback();

    MainShell &m_shell;
    ServicesHost &m_host;
    ServicePanes &m_panes;
};
