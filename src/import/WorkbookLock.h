#pragma once

#include <QString>

// Whether a workbook is open in another office: such an office keeps the lock file
// ".~lock.<name>#" beside it, whose last field names the profile of the office holding it.
// The program's own office (a lock left by it) does not count.
namespace WorkbookLock {

QString lockFile(const QString &workbook);
bool heldElsewhere(const QString &workbook, const QString &ownProfileUrl);

} // namespace WorkbookLock
