#pragma once

#include <QString>

class MainShell;

// Makes a printer the user's default printer, as "lpoptions -d" does (`SetDefaultPrinter`).
// A failure shows the stop message that names the error and returns false; the default stays.
bool SetDefaultPrinter(MainShell &shell, const QString &name);
