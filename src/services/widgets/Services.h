#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class AdvertPanel;
class ContactPane;
class FirstUseGuide;
class Form_danju;
class MainShell;
class NewUserPanels;
class NoticeTicker;
class QWidget;
class ServicePanes;
class ServicesHost;

// The notices, guidance and online services of the main window: the first-use guide, the
// new-user panels and help pages, the reseller notice ticker, the start-up request with the
// advert panel, the upgrade demand in server replies and the information window. Form_Main
// makes one and reaches it for the operations the system names as the main window's.
class Services : public QObject
{
    Q_OBJECT
public:
    // The panes are made in `window`; `webViews` false gives stand-ins for the web views.
    Services(MainShell &shell, ServicesHost &host, QWidget *window, bool webViews);
    ~Services() override;

    ServicePanes &panes() { return *m_panes; }
    FirstUseGuide &guide() { return *m_guide; }
    NewUserPanels &newUser() { return *m_newUser; }
    NoticeTicker &notices() { return *m_notices; }
    AdvertPanel &adverts() { return *m_adverts; }
    // The sliding service pane at the window's top.
    ContactPane &contactPane() { return *m_contact; }

    // The last step of the start-up: the reseller notices are set up, the start-up request
    // goes to the vendor's statistics page and the advert page loads.
    void startUp();
    // The same in two steps, for a start-up that gives the event loop back between them.
    void startNotices();
    void startAdverts();

    // The vendor's demand to upgrade in the reply of a server request: when the reply holds
    // the marker, the user is told, the vendor's page opens and the main window closes, and the
    // answer is true: the caller stops at once and reads nothing more of the reply. Once it has
    // fired, every later reply is refused the same way, without a second message.
    bool Server_Reply_Check(const QString &reply);

    // The information window, shown with the main window hidden (the settings menu's
    // 快递单扫描标准).
    void showDanju();
    Form_danju *danju();

private:
    MainShell &m_shell;
    ServicesHost &m_host;
    std::unique_ptr<ServicePanes> m_panes;
    std::unique_ptr<NewUserPanels> m_newUser;
    std::unique_ptr<FirstUseGuide> m_guide;
    std::unique_ptr<NoticeTicker> m_notices;
    std::unique_ptr<AdvertPanel> m_adverts;
    std::unique_ptr<ContactPane> m_contact;
    QPointer<Form_danju> m_danju;
    bool m_ending = false;
};
