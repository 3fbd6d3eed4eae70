#include "app/MainCommandHost.h"

#include "app/Form_Main.h"
#include "orders/OrderList.h"

#include <QDesktopServices>
#include <QUrl>

ListState &MainCommandHost::listState()
{
    return m.orders()->state();
}

void MainCommandHost::hideRowPanels()
{
    m.orders()->display().hideRows();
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
    // Only web addresses go to the desktop's browser.
    const QUrl url(m.g_url + path);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void MainCommandHost::setCaptureTimerInterval(int ms)
{
    m.Timer_tq->setInterval(ms);
}
