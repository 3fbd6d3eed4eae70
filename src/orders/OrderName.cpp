/*
 * Builds the name an order gets in messages, from its stored row or from a list row already read.
 * shownFrom is the one place that maps positions in Columns onto a Shown. shownOf(id) selects
 * those columns in that order, and shownOf(Recordset) reads them by name, so both fill it the same
 * way. ofStored chains the query and the naming.
 */
#include "orders/OrderName.h"

#include "common/Recordset.h"
#include "common/Vb.h"

#include <QSqlQuery>
#include <QStringList>

namespace OrderName {

QString of(const Shown &order)
{
    // A mark of only blanks counts as none, but a non-blank mark is returned as stored, untrimmed.
    if (!Vb::Trim(order.orderSign).isEmpty())
        return order.orderSign;
    QStringList parts;
    // Each part is trimmed and blank ones are skipped, so an order with only a phone is named by
    // that phone alone.
    for (const QString &p : {order.buyer, order.phone, order.address}) {
        if (!Vb::Trim(p).isEmpty())
            parts << Vb::Trim(p);
    }
    if (parts.isEmpty())
        return QStringLiteral("编号") + QString::number(order.id);
    return parts.join(QStringLiteral("，"));
}

namespace {

// The columns that name an order, the address's four last, as the list shows them side by side.
const char *const Columns[] = {"order_sign",      "buy_name",         "buy_phone1", "buy_address_sheng",
                               "buy_address_shi", "buy_address_xian", "buy_address"};

// read(c) must yield the value of Columns[c]; positions 3 to 6 are the address columns,
// concatenated with no separator.
template <typename Read> Shown shownFrom(qint64 id, Read read)
{
    Shown s;
    s.id = id;
    s.orderSign = read(0);
    s.buyer = read(1);
    s.phone = read(2);
    for (int c = 3; c <= 6; ++c)
        s.address += read(c);
    return s;
}

} // namespace

Shown shownOf(qint64 id)
{
    QStringList columns;
    for (const char *c : Columns)
        columns << QLatin1String(c);
    QSqlQuery q = Database::query(
        QStringLiteral("select %1 from order_data where id = ?").arg(columns.join(QStringLiteral(", "))), {id});
    // A missing row gives a Shown with only the id, so of() falls back to the "编号N" form.
    if (!q.next())
        return shownFrom(id, [](int) { return QString(); });
    return shownFrom(id, [&q](int c) { return q.value(c).toString(); });
}

Shown shownOf(const Recordset &rs)
{
    return shownFrom(rs.value(QStringLiteral("id")).toLongLong(),
                     [&rs](int c) { return rs.text(QLatin1String(Columns[c])); });
}

QString ofStored(qint64 id)
{
    return of(shownOf(id));
}

} // namespace OrderName
