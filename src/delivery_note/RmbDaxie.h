#pragma once

#include <QString>

// The grand total of a delivery note in figures and in Chinese capital numerals.

// The figures and the capitals of one amount.
struct RmbAmount
{
    QString figures;  // "69.70": cut, not rounded, to two decimals
    QString capitals; // "陆拾玖元柒角整"; empty when the amount is too large to be written
};

// The amount in figures: the general number form of a, cut after two decimals. An amount the
// general form writes with an exponent is written out in full first, so it still reads to the
// fen; a negative amount that is 0.00 once cut reads "0.00". Raises overflow for an amount
// that is not finite.
QString Rmb_Figures(double amount);

// The capitals of a figures text as Rmb_Figures writes it: "负" in front of a negative amount;
// integer parts of up to 16 digits (亿 and 万亿 groups). Raises overflow beyond that.
QString Rmb_Daxie(const QString &figures);

// Figures and capitals of the note's total T + F; capitals left empty when they cannot be written.
RmbAmount Rmb_Amount(double total, double freight);

// The note's amount line with "[zjrmbxx]" replaced by the figures and then "[zjrmbdx]" by the capitals.
QString Rmb_FillLine(const QString &line, double total, double freight);
