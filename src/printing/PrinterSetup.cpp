/*
 * Shows the critical message box for a failed attempt to make a printer the default: the error
 * number and its text, each ending in CR LF, then fixed wording.
 */
#include "printing/PrinterSetup.h"

#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

void showDefaultPrinterFailure(MainShell &shell, int number, const QString &error)
{
    const QString crLf = QStringLiteral("\r\n");
    shell.msgBox(QStringLiteral("Error   No:   ") + QString::number(number) + crLf + error + crLf +
                     QStringLiteral("Has   occured   in   modPrinters.SetDefaultPrinter") + crLf +
                     QStringLiteral("Please   contact   Technical   Support"),
                 MsgBoxStyle::Critical, QStringLiteral("Velto打单"));
}
