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

// The whole layout of a shown item: steps in order, each on the label as the previous left it.
void layout(SlotLabel &label, const MobanItem &item, const QString &userFont, const QString &sizeName);

} // namespace ItemLayout
