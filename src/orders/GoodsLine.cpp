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
    GoodsLine g;
    g.words = Vb::Split(line, QStringLiteral(" "));
    QString *fields[] = {&g.name, &g.quantityText, &g.unitPriceText, &g.discountText, &g.freightText};
    for (qsizetype i = 0; i < 5 && i < g.words.size(); ++i)
        *fields[i] = g.words[i];
    return g;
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
