#pragma once

#include <QString>
#include <optional>

class MobanItem;
struct SlotLabel;

// The layout of one shown template item on its label, after its parts have built the caption:
// line breaks at the ends, weight, font, size step, alignment, wrap, and the anchored place in the
// item's box. It sets only what the record asks for; an assignment that cannot be made is skipped
// and the label keeps that property.
namespace ItemLayout {

// The user's font in place of the templates' placeholder "楷体_GB2312" (exact); any other name
// as it stands.
QString Font_Pick(const QString &itemFont, const QString &userFont);

// The item's size (field 5) after the user's size step, for a label whose text is `caption`.
// A caption of one digit (a post-code box) keeps the size unstepped. Empty, with a line in the
// error log (tag "188"), when the size is not a number: the label then keeps its size.
std::optional<int> FontSize_ByName(const QString &itemSize, const QString &sizeName, const QString &caption);

// The ladder entry `steps` places below the size's place (negative: above); a size above 18
// points is never stepped. Empty when the size is not a number.
std::optional<int> FontSize_List(const QString &size, int steps);

// At most one CR LF removed at the start, then at most one at the end.
void trimLineBreaks(QString &caption);

// Wrap by width: the caption broken so that no line is wider than `twips` in the label's font,
// a run of digits (a phone number) never split. Each character is measured once.
QString wrapByWidth(const QString &text, const SlotLabel &label, int twips);
// Wrap by count: lines of `count` characters.
QString wrapByCount(const QString &text, int count);

// The smallest size (points) a text is made to fit its box with.
constexpr float SmallestFitPoints = 6;

// A text wider than its item's box would print over the form's neighbouring boxes: its size
// steps down by half points until its widest line is no wider than `boxWidth`, though not below
// SmallestFitPoints. A label that does not size itself, or a box without width, is left alone.
void fitToWidth(SlotLabel &label, int boxWidth);

// Whether a text wider than its box is made smaller (a barcode's text is drawn by the barcode).
enum class FitToBox { Yes, No };

// The whole layout of a shown item: steps in order, each on the label as the previous left it.
// With FitToBox::Yes the text is fitted to its box's width (fitToWidth) before it is placed.
void layout(SlotLabel &label, const MobanItem &item, const QString &userFont, const QString &sizeName,
            FitToBox fit = FitToBox::Yes);

} // namespace ItemLayout
