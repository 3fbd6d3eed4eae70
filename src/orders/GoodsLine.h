#pragma once

#include <QString>
#include <QStringList>

// One line of an order's goods (buy_goods): name, quantity, unit price, discount and freight,
// separated by one blank. Readers that compute count a missing or non-numeric number as 0.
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
    QString quantityText;
    QString unitPriceText;
    QString discountText;
    QString freightText;

    double quantity() const;
    double unitPrice() const;
    double discount() const;
    double freight() const;
    // The words of the line (split at each blank), for readers that take the first few.
    QStringList words;
};
