#include "orders/GoodsLine.h"

#include "common/Vb.h"

namespace {

double numberOf(const QString &text)
{
    return Vb::IsNumeric(text) ? Vb::CDbl(text) : 0.0;
}

} // namespace

GoodsLine GoodsLine::parse(const QString &line)
{
    // The numbers' places after the title: quantity, unit price, discount, one unread, freight.
    constexpr qsizetype Places = 5;
    auto numberOrEmpty = [](const QString &w) { return w.isEmpty() || Vb::IsNumeric(w); };
    const QStringList words = Vb::Split(Vb::Trim(line), QStringLiteral(" "));
    // The line read with its numbers starting at word `start` (none when start is past the end).
    auto reading = [&](qsizetype start) {
        GoodsLine g;
        g.name = Vb::Trim(words.mid(0, start).join(u' '));
        const QStringList numbers = words.mid(start);
        if (numbers.isEmpty()) {
            g.quantityText = QStringLiteral("1"); // a title alone is one piece
            return g;
        }
        QString *fields[] = {&g.quantityText, &g.unitPriceText, &g.discountText, nullptr, &g.freightText};
        for (qsizetype i = 0; i < numbers.size() && i < Places; ++i) {
            if (fields[i])
                *fields[i] = numbers.at(i);
        }
        return g;
    };
    // Blanks between the title and its first number are no places.
    auto skipBlanks = [&](qsizetype start) {
        while (start < words.size() && words.at(start).isEmpty())
            ++start;
        return start;
    };

    // A line laid out as the capture writes it (a title of one word, then the places, the
    // unread one may hold anything) is read place by place, empty places included.
    bool byPlace = words.size() >= 2 && words.size() <= 1 + Places;
    for (qsizetype k = 1; byPlace && k < words.size(); ++k)
        byPlace = k == 4 || numberOrEmpty(words.at(k));
    qsizetype start = 1;
    if (!byPlace) {
        // Otherwise the numbers are read from the end and the title keeps its blanks.
        start = words.size();
        while (start > 1 && words.size() - start < Places && numberOrEmpty(words.at(start - 1)))
            --start;
        start = skipBlanks(start);
    }
    // A title may end in a number of its own ("iPhone 15"). A reading whose discount is more
    // than the line's price (a negative line total) took it for a quantity: the title keeps
    // one number more, until the line reads soundly. Half a fen absorbs the rounding of
    // a discount equal to the price.
    for (;;) {
        GoodsLine g = reading(start);
        if (g.quantity() * g.unitPrice() - g.discount() >= -0.005 || start >= words.size())
            return g;
        start = skipBlanks(start + 1);
    }
}

QStringList GoodsLine::lines(const QString &goods)
{
    QStringList out;
    for (QString l : QString(goods).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (!l.isEmpty())
            out << l;
    }
    return out;
}

QStringList GoodsLine::ownLines(const QString &goods, int djType)
{
    const QStringList all = lines(goods);
    return djType > 0 ? all.mid(0, djType) : all;
}

QStringList GoodsLine::absorbedLines(const QString &goods, int djType)
{
    return djType > 0 ? lines(goods).mid(djType) : QStringList();
}

QString GoodsLine::join(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

double GoodsLine::quantity() const
{
    return numberOf(quantityText);
}

double GoodsLine::unitPrice() const
{
    return numberOf(unitPriceText);
}

double GoodsLine::discount() const
{
    return numberOf(discountText);
}

double GoodsLine::freight() const
{
    return numberOf(freightText);
}
