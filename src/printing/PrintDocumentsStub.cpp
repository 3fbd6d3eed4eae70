#include "printing/PrintRun.h"
bool PrintRun::printNote(int) { return true; }
void PrintRun::printWaybill(int) {}
bool PrintRun::slotMatches(int, bool) const { return true; }
QString PrintRun::slotCourier(int) const { return {}; }
