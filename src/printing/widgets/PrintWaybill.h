#pragma once

#include "waybill/WaybillPainter.h"

class PrintSurface;
struct WaybillSlot;

// The waybill print's drawing, shared by the print run and the benchmark.
namespace WaybillPrint {

// The surface set for one waybill: the paper of the form picture's size (tenths of a
// millimetre from twips, halves to even), the scale's origin 5 mm inside the printable corner
// and the form's size as the scale's units.
void prepare(PrintSurface &surface, const WaybillSlot &slot);

// Paper drawing with the run's offsets (twips; positive moves the print left and up) and the
// vertical scale of text lines, from the surface's origin.
WaybillPaintOptions paperOptions(const PrintSurface &surface, int leftOffset, int upOffset, double verticalScale);

} // namespace WaybillPrint
