#pragma once

#include <QString>

struct SlotLabel;
struct ValueSources;

// The values of the data parts of a template item: kinds "B", "T" and "TN" (a data token) and
// "Y" (one digit of a post code). Each appends its text to the item's caption, under the user's
// print switches; a token or kind the tables do not name adds nothing.
namespace ItemValues {

// Appends a value to a label's caption (nothing for an empty value).
void PUT_VALUE(SlotLabel &label, const QString &value);

// The value step of one part.
void putPart(SlotLabel &label, const QString &kind, const QString &value, const ValueSources &sources);

// The goods simplification over a whole caption: each goods line "name quantity price ..."
// becomes "name price×quantity"; any line that does not read so leaves the caption as it was.
QString simplifyGoods(const QString &caption);

} // namespace ItemValues
