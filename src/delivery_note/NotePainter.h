#pragma once

#include <QPointF>

class QPainter;
struct NoteSlot;

// The one routine that draws a delivery note: the preview on the screen (a painter scaled to
// 1/15 pixel per twip) and the print on a PDF or printer page (a painter in twips) both draw
// through it, so what is previewed is what prints.
namespace NotePainter {

struct Options
{
    // Moves everything by this many twips (the print's content shift, negated).
    QPointF offset;
    // Rule width in twips; 0 draws the finest line the device has.
    double ruleWidth = 0;
};

// Draws the visible labels and rules of the slot, in the painter's current units taken as the
// sheet's twips (origin at the sheet's top left). Text stands from the top of its label.
void paint(QPainter &painter, const NoteSlot &slot, const Options &options = {});

} // namespace NotePainter
