#pragma once

#include "import/OrderImporter.h"

#include <QList>
#include <QString>

// What an import says to the seller: the question about the rows that only resemble stored
// orders, and the result line of a run.
namespace ImportReport {

// The rows (the first ten, then how many more), each with its buyer, the stored order it
// resembles as the list names that order, whether that order is printed, and what 是 does with
// the row (a new order, merged into which order, and whether that order holds its goods line
// already); then the question whether to import them so.
QString nearQuestion(const QList<OrderImporter::NearMatch> &rows);

// Sheet rows as a seller reads them: "第3、5行", the first ten and "等" after them.
QString rowsText(const QList<int> &rows);

// The result line of a run over `orderCount` order rows: the orders stored and merged, then the
// rows counted apart (repeats, repeats of deleted orders, near matches left out or taken, rows
// that went into no order); near matches taken are said as what became of them (new orders,
// merged, lost).
QString resultLine(const QString &orderCount, const OrderImporter &run);

} // namespace ImportReport
