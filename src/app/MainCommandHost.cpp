/*
 * Implements CommandHost by forwarding to Form_Main: list state and row hiding go to the order
 * list, the page command is written into g_cmd, and a server path opens in the browser appended to
 * g_url.
 */
#include "app/MainCommandHost.h"

#include "app/Form_Main.h"
#include "orders/widgets/OrderList.h"

#include "services/widgets/WebPages.h"

ListState &MainCommandHost::listState()
{
    return m.orders()->state();
}

void MainCommandHost::hideRowPanels()
{
    m.orders()->hideRows();
}

void MainCommandHost::showinfo_fh(int page)
{
    m.showinfo_fh(page);
}

void MainCommandHost::setPageCommand(const QString &command)
{
    m.g_cmd = command;
}

void MainCommandHost::openServerPage(const QString &path)
{
    WebPages::openInBrowser(m.g_url + path);
}

void MainCommandHost::setCaptureTimerInterval(int ms)
{
    m.Timer_tq->setInterval(ms);
}
