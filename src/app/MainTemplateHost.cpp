/*
 * Lets the waybill template list reach the courier recordset and picker, the seller and filter
 * courier lists, the settings menu and the service browser pane, all through Form_Main. Marking
 * the lists stale writes Kdgs_loaded, which MainOrderListHost checks when the courier picker
 * opens.
 */
#include "app/MainTemplateHost.h"

#include "app/Form_Main.h"
#include "app/SettingsMenu.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/Capture.h"
#include "ui/widgets/WebView.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/SellerSetup.h"
#include "waybill/widgets/TemplateList.h"

#include <QListWidget>
#include <QPushButton>

Recordset *MainTemplateHost::courierRecordset()
{
    return m.Kdgs_rs.get();
}

QWidget *MainTemplateHost::courierPanel()
{
    return m.sellers()->courierPicker();
}

QString MainTemplateHost::selectedTemplate()
{
    const QListWidgetItem *item = m.sellers()->courierPicker()->Kdgs_List->currentItem();
    // Empty when there is no current item or when the current item is not selected.
    return item && item->isSelected() ? item->text() : QString();
}

void MainTemplateHost::showCourierLists(const QStringList &names)
{
    m.sellers()->setCouriers(names);
    // The filter list gets a leading "all" entry before the courier names; the seller list gets
    // the names alone.
    m.orders()->setCourierFilterEntries(QStringList{QStringLiteral("所有")} + names);
}

void MainTemplateHost::markCourierListsStale()
{
    // "0" makes the next courier-picker open refill the lists.
    m.Kdgs_loaded = QStringLiteral("0");
}

void MainTemplateHost::Label_set_Click(int index)
{
    m.settingsMenu()->Label_set_Click(index);
}

ServicePanelParts MainTemplateHost::servicePanel()
{
    BrowserPanes &www = *m.browsers();
    // The panel parts are the first two browser panes, the first web view and the first two scts
    // entries.
    return {www.Picture_www[0], www.Picture_www[1], www.WebBrowser_www[0], {www.scts[0], www.scts[1]}};
}

void MainTemplateHost::navigateServiceTab(const QString &url)
{
    WebView::navigate(m.browsers()->WebBrowser_www[0], url);
}

void MainTemplateHost::hidePageArrows()
{
    m.orders()->setPageArrowsVisible(false);
}

void MainTemplateHost::closeServicePanel()
{
    m.capture()->WWW_Command_CLOSE_Click();
}

QString MainTemplateHost::serverUrl()
{
    return m.g_url;
}

QStringList MainTemplateHost::updateRecord()
{
    return m.UpdMsg;
}

bool MainTemplateHost::Server_Reply_Check(const QString &reply)
{
    return m.Server_Reply_Check(reply);
}
