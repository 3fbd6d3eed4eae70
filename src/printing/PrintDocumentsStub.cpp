/*
 * printNote reports success without printing anything, and noteSlotMatches never matches a slot.
 */
#include "printing/PrintRun.h"
bool PrintRun::printNote(int) { return true; }
bool PrintRun::noteSlotMatches(const NoteSlot &) const { return false; }
