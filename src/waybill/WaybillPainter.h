#pragma once

#include <QString>
#include <functional>

class QPainter;
struct WaybillSlot;

// How a slot is drawn: on the screen (the waybill view) or on paper (a PDF or a printer page).
// The drawing is the same on both; the screen adds the form picture and the custom items that are
// not printed (opaque), and only paper moves items by the printer's offsets and scale.
struct WaybillPaintOptions
{
    enum class Target { Screen, Paper };
    Target target = Target::Screen;

    // Paper: the surface's scale origin (ScaleLeft, ScaleTop) and the run's offsets in twips
    // (a positive offset moves the print left and up).
    double scaleLeft = 0;
    double scaleTop = 0;
    int leftOffset = 0;
    int upOffset = 0;
    // Paper: the vertical scale of text lines, measured from the surface's origin; frames,
    // lines and barcodes are not scaled.
    double verticalScale = 1;

    // Paper: a line of template item `position` whose place is past the bottom of the form is
    // printed pulled up, and told here (the margin log).
    std::function<void(int position, const QString &line)> pastBottom;
    // A barcode item whose text Code 128 cannot carry; it is left out, the rest is drawn.
    std::function<void(int position, const QString &error)> barcodeFailed;
};

// Draws a waybill slot on a painter whose user units are twips: for the screen, the form's
// top-left corner at the origin (the view scales by 1/15 px per twip); for paper, the surface's
// origin as the options say (a 1440-dpi PDF needs no transform).
//
// Text is drawn line by line from the top of its cell (the baseline one ascent lower), each line
// aligned within the label's width, the line pitch the measurer's line height; a barcode item
// draws its Code 128 symbol in its box; a visible frame its four edges; a visible line itself.
void paintWaybillSlot(QPainter &painter, const WaybillSlot &slot, const WaybillPaintOptions &options = {});
