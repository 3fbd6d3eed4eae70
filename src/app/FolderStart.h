#pragma once

#include <QString>

class MainLock;

// The start of a program that opens a program folder's database (the main program, the demo):
// it takes the folder's lock before it reads or writes anything of the folder. A folder that a
// running main program holds gets this start's command instead (or the user is told that the
// program is busy), and this start ends: one main window per program folder.
namespace FolderStart {

// True: this start holds the folder (or no lock file can be written there, which the error log
// is told: then nobody else holds it either) and goes on. False: the command went to the
// program that holds the folder, or the user was told it is busy; this start ends.
bool take(MainLock &lock, const QString &command);

} // namespace FolderStart
