#pragma once

#include <QString>
#include <QStringList>

// One line of an order's goods (buy_goods): a title, then its numbers separated by one blank:
// quantity, unit price, discount, a word no reader uses, freight. A line laid out that way with
// a title of one word is read place by place (an empty word is an empty place); any other line
// is read from its end, so that a title may hold blanks ("北欧风 棉麻收纳筐 大号 2 35"). A
// reading whose discount is more than the line's price (quantity x unit price) is not taken:
// the title keeps its first number ("手机壳 iPhone 15 1 19.9" is one piece at 19.9). A line
// without numbers is a title of quantity 1. Readers that compute count a missing or
// non-numeric number as 0.
class GoodsLine
{
public:
    static GoodsLine parse(const QString &line);

    // The non-empty lines of a goods text (lines joined by CR LF; a lone LF is accepted).
    static QStringList lines(const QString &goods);
    // A main order's own goods: its first dj_type non-empty lines; the rest came from the orders
    // absorbed into it. For dj_type 0 or less, all lines are its own.
    static QStringList ownLines(const QString &goods, int djType);
    static QStringList absorbedLines(const QString &goods, int djType);
    // Lines joined as the column stores them.
    static QString join(const QStringList &lines);

    QString name;
    // Each number as written, "" where the line has none ("1" for the quantity of a line
    // without numbers); an empty word between two numbers stays "".
    QString quantityText;
    QString unitPriceText;
    QString discountText;
    QString freightText;

    double quantity() const;
    double unitPrice() const;
    double discount() const;
    double freight() const;
};
