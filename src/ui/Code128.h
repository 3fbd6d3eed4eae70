#pragma once

#include <QString>
#include <QVector>

class BarcodeLabel;
class QPainter;

// Code 128 symbols in code sets B and C, drawn in twips.
namespace Code128 {

constexpr int CodeC = 99;
constexpr int CodeB = 100;
constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int Stop = 106;

// Blanks removed, upper case: the text the symbol carries.
QString normalise(const QString &text);

// The modules of a symbol value, "b" a bar and "s" a space: 11 for 0 to 105, 13 for the stop.
// Raises a subscript error (9) for a value outside 0 to 106.
QString pattern(int value);

// The symbol values of a text: start, data with set switches, check, stop. Empty for a text of
// blanks. Raises a subscript error (9) for a character outside set B (control characters,
// characters outside the single-byte range of code page 936).
QVector<int> symbolValues(const QString &text);

// Module size q in twips for an item width and a normalised length: a multiple of 4, each module
// advancing 2q. Never below 4, so a narrow item still gets a readable (wider) symbol.
int moduleSize(int width, qsizetype length);

} // namespace Code128

// Where the print run draws: the surface's scale origin and the run's offsets (positive moves the
// print left and up), all in twips.
struct Code128Placement
{
    double scaleLeft = 0;
    double scaleTop = 0;
    int leftOffset = 0;
    int upOffset = 0;
};

// Draws the Code 128 symbol of an item's text on a surface whose units are twips, from the item's
// left and top, bars as high as the item (less the text line when withText is set, the text then
// printed under the bars in the label's font). The label is needed only with withText. Nothing is
// drawn for a text of blanks. Errors are raised to the caller; what was drawn before stays.
void Code128_Bars(QPainter &surface, const Code128Placement &placement, const QString &text, int left, int top,
                  int height, bool withText, int width, BarcodeLabel *label);
