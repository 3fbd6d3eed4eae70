#pragma once

#include <QString>

// The totals line of the order table that the notice line shows after an import: every stored
// order, those whose waybill is printed and the others.
namespace OrderTotals {

// "总计订单：<all>  已打印：<printed>  未打印：<rest>    ", counted now. Raises what the
// database raises.
QString line();
// Whether a text of the notice line is such a line (and so is counted again when orders go).
bool isLine(const QString &text);
// Whether the last line counted still holds: nothing was written to the database since (a
// re-query of an unchanged table need not count a million orders again).
bool upToDate();

} // namespace OrderTotals
