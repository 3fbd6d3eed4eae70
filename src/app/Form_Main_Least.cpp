// The least that the subsystems not built yet offer the main window's operations, until their
// own modules take these operations over.
#include "app/Form_Main.h"

#include "capture/BrowserPanes.h"
#include "capture/WebView.h"
#include "common/ErrLog.h"
#include "orders/ListDisplay.h"
#include "orders/OrderList.h"
#include "printing/PrintItemPanel.h"
#include "ui/MsgBox.h"
#include "ui/Twips.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

void Form_Main::IE_F_ZDY()
{
    // The favourites bar belongs to the built-in browser, which fills it.
}

void Form_Main::openPrinterSettings()
{
    // The printer window Form_PrintSet opens here once the printer settings are built.
}

void Form_Main::openPrintItemPanel()
{
    Twips::setGeometry(m_printItems, 600, 1020, 11175, 6195);
    m_printItems->show();
    m_printItems->raise();
}

void Form_Main::openInformationWindow()
{
    // The information window Form_danju opens here once the online services are built.
}

void Form_Main::Help_Show(const QString &title, const QString &address)
{
    trap("", [&] {
        BrowserPanes &www = *browsers();
        Twips::setLeft(www.scts[0], 0);
        Twips::setTop(www.scts[0], 0);
        www.Picture_www[0]->show();
        www.Picture_www[0]->raise();
        m_orders->display().frame().Picture_turnpage->hide();
        www.scts[0]->setText(title);
        WebView::navigate(www.WebBrowser_www[0], address);
    });
}

bool Form_Main::Server_Reply_Check(const QString &reply)
{
    if (!reply.contains(QStringLiteral("VERIFICATION-ERR")))
        return false;
    MsgBox(this, QStringLiteral("您需要升级到新版本才能使用！"), MsgBoxStyle::Critical, QStringLiteral("Velto打单-重要提醒"));
    // Only a web address goes to the desktop's browser.
    const QUrl page(UpdMsg.value(3));
    if (page.scheme() == QLatin1String("http") || page.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(page);
    close();
    return true;
}
