/*
 * Forwards the online services' requests to Form_Main: fields it keeps (server address, update
 * record, online flag, guide step and timer) are read or written directly, and other requests go
 * to the seller setup, order list or offset panel.
 */
#include "app/MainServicesHost.h"

#include "app/Form_Main.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/OffsetPanel.h"
#include "sellers/widgets/SellerSetup.h"

QString MainServicesHost::serverUrl()
{
    return m.g_url;
}

void MainServicesHost::setServerUrl(const QString &url)
{
    m.g_url = url;
}

QString MainServicesHost::programVersion()
{
    // QStringList::value returns an empty string when the update record is shorter than the index.
    return m.UpdMsg.value(0);
}

QString MainServicesHost::vendorPage()
{
    return m.UpdMsg.value(3);
}

void MainServicesHost::setOnline()
{
    // The flag is only ever set to true here.
    m.Server_ok = true;
}

int MainServicesHost::guideStep()
{
    return m.Guide_step;
}

VbTimer &MainServicesHost::guideTimer()
{
    return *m.Timer_SoftSet;
}

void MainServicesHost::openTemplateDownload()
{
    m.openTemplateDownload();
}

void MainServicesHost::openPlanPane()
{
    m.sellers()->openPlanPane();
}

BrowserPanes &MainServicesHost::browserPanes()
{
    return *m.browsers();
}

void MainServicesHost::hidePageArrows()
{
    m.orders()->setPageArrowsVisible(false);
}

QWidget *MainServicesHost::offsetPanel()
{
    return m.offsetPanel();
}

int MainServicesHost::offsetPanelHomeLeft()
{
    return m.Set_print_Left;
}

void MainServicesHost::closeMainWindow()
{
    m.close();
}
