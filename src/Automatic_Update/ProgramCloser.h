#pragma once

#include <QString>

// Ending the programs an installer replaces. Nothing is ended by name or window title: every
// program of the system listens on the user's command socket folder under its own name
// ("Vqpo.Form_Main.<user>" the main program, "Vqpo_door.Form_door.<user>.<pid>" each running
// launcher), and each is asked to quit over its socket (only the same user can ask) and waited
// for until its process has ended.
namespace ProgramCloser {

// Asks every program listening under the name `caption` to quit, again while it is too busy to
// answer, for up to waitMs, and then waits up to waitMs for its process to end; window events
// other than input go on meanwhile. Returns how many took the request.
int CloseWindowByCaption(const QString &caption, int waitMs = 10000);

} // namespace ProgramCloser
