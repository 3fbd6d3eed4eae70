/*
 * Builds and owns the main window's online-service parts and guards them against the vendor's
 * upgrade demand. The constructor makes the shared panes first, then hands them to each subsystem.
 * startUp or its two halves start the notice ticker and the advert panel. Server_Reply_Check sets
 * m_ending, and from then on the start-up steps do nothing and every later reply counts as
 * refused. The information window is made on first use and reached through danju().
 */
#include "services/widgets/Services.h"

#include "common/VbTimer.h"
#include "services/widgets/AdvertPanel.h"
#include "services/widgets/ContactPane.h"
#include "services/widgets/FirstUseGuide.h"
#include "services/widgets/Form_danju.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/NoticeTicker.h"
#include "services/ServerReply.h"
#include "services/widgets/ServicePanes.h"
#include "services/ServicesHost.h"
#include "services/widgets/WebPages.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

// Members are initialised in their declaration order, which is also the order written here:
// m_panes comes first because every subsystem takes *m_panes, and m_newUser comes before m_guide
// because the guide is given it.
Services::Services(MainShell &shell, ServicesHost &host, QWidget *window, bool webViews)
    : m_shell(shell)
    , m_host(host)
    , m_panes(std::make_unique<ServicePanes>(window, webViews))
    , m_newUser(std::make_unique<NewUserPanels>(shell, host, *m_panes))
    , m_guide(std::make_unique<FirstUseGuide>(shell, host, *m_panes, *m_newUser))
    , m_notices(std::make_unique<NoticeTicker>(shell, host, *m_panes))
    , m_adverts(std::make_unique<AdvertPanel>(shell, host, *m_panes))
    , m_contact(std::make_unique<ContactPane>(host, window, webViews))
{
}

Services::~Services()
{
    // m_danju is a QPointer, so if the window was already destroyed elsewhere it reads null here
    // and the delete does nothing.
    delete m_danju;
}

void Services::startUp()
{
    startNotices();
    startAdverts();
}

void Services::startNotices()
{
    // Once an upgrade demand has fired, a start-up step that arrives later loads nothing.
    if (!m_ending)
        m_notices->OEMAD_Load();
}

void Services::startAdverts()
{
    if (!m_ending)
        m_adverts->Tj_Ad_Show();
}

bool Services::Server_Reply_Check(const QString &reply)
{
    // After the first demand, every call returns true at once: the caller still stops, but no
    // second message is shown.
    if (m_ending)
        return true;
    if (!ServerReply::demandsUpgrade(reply))
        return false;
    // Nothing else reaches the user while the window closes.
    m_ending = true;
    m_guide->stop();
    m_panes->Timer_tongzhi->setInterval(0);
    m_shell.msgBox(QStringLiteral("您需要升级到新版本才能使用！"), MsgBoxStyle::Critical | MsgBoxStyle::OKOnly,
                   QStringLiteral("Velto打单-重要提醒"));
    WebPages::openInBrowser(m_host.vendorPage());
    m_host.closeMainWindow();
    return true;
}

Form_danju *Services::danju()
{
    // Made on the first call with the main window as parent. If it is deleted later, the QPointer
    // clears and the next call makes a new one.
    if (!m_danju)
        m_danju = new Form_danju(m_shell, m_shell.mainWindow());
    return m_danju;
}

void Services::showDanju()
{
    // Both calls go through danju(), so a window deleted in between is remade rather than
    // dereferenced.
    danju()->show();
    danju()->raise();
    m_shell.hideMainWindow();
}
