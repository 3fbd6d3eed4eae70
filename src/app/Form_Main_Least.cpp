// The least that the subsystems not built yet offer the main window's operations, until their
// own modules take these operations over.
#include "app/Form_Main.h"

#include "ui/MsgBox.h"

#include <QDesktopServices>
#include <QUrl>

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
