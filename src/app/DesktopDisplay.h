#pragma once

#include <QString>

// The desktop's display that the program's windows open on. Without one, Qt's window system
// plugin ends the program with an abort; a start from a console without a desktop is told so in
// one line instead, before the program makes anything.
namespace DesktopDisplay {

// Empty when the windows can open there (or when the check cannot tell: a window system the
// user chose, a Wayland session); otherwise what is missing, for a line of the form
// "<program> needs a desktop display: <what>".
QString missing();

} // namespace DesktopDisplay
