#pragma once

#include <QByteArray>

// The contains-match of the list's filters and searches as one function of the engine:
// vqpo_contains(k, t1, t2, ...) is 1 when one of the texts holds k, the letters A-Z matched
// without regard to case, exactly as "t like '%k%'" matches for a k without "%" or "_" (the
// engine's LIKE folds only those letters too); 0 otherwise, a Null text holding nothing. A Null k
// gives Null. One call reads every column of a search (the address search tests four), at a
// fraction of the cost of four LIKE patterns.
namespace TextMatch {

// Makes the function part of every database connection opened from now on. Idempotent.
void install();

// The match on UTF-8 texts, as the function makes it.
bool holds(const QByteArray &text, const QByteArray &keyword);

} // namespace TextMatch
