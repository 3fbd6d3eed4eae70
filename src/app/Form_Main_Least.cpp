// The least that the subsystems not built yet offer the main window's operations, until their
// own modules take these operations over.
#include "app/Form_Main.h"

void Form_Main::IE_F_ZDY()
{
    // The favourites bar belongs to the built-in browser, which fills it.
}
