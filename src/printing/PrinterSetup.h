#pragma once

#include <QString>

class MainShell;

// The stop message of a failed `SetDefaultPrinter` (making a printer the user's default printer,
// as "lpoptions -d" does, which the printer dialog does off the window's thread): the error's
// number and text. The default stays as it was.
void showDefaultPrinterFailure(MainShell &shell, int number, const QString &error);
