#include "printing/PrinterSetup.h"

#include "printing/Cups.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

#include <QCoreApplication>

bool SetDefaultPrinter(MainShell &shell, const QString &name)
{
    QString error;
    if (Cups::setDefaultPrinter(name, &error))
        return true;
    showDefaultPrinterFailure(shell, Cups::lastError(), error);
    return false;
}

void showDefaultPrinterFailure(MainShell &shell, int number, const QString &error)
{
    const QString crLf = QStringLiteral("\r\n");
    shell.msgBox(QStringLiteral("Error   No:   ") + QString::number(number) + crLf + error + crLf +
                     QStringLiteral("Has   occured   in   modPrinters.SetDefaultPrinter") + crLf +
                     QStringLiteral("Please   contact   Technical   Support"),
                 MsgBoxStyle::Critical, QStringLiteral("Velto打单"));
}
