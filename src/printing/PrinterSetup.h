#pragma once

#include <QString>

class MainShell;

// Makes a printer the user's default printer, as "lpoptions -d" does (`SetDefaultPrinter`).
// A failure shows the stop message that names the error and returns false; the default stays.
bool SetDefaultPrinter(MainShell &shell, const QString &name);

// The stop message of a failed SetDefaultPrinter: the error's number and text.
void showDefaultPrinterFailure(MainShell &shell, int number, const QString &error);
