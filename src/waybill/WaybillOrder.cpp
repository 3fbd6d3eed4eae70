/*
 * Copies a fixed set of order columns out of a recordset's current row into a hash keyed by
 * lower-case column name, so later reads no longer depend on the recordset. read loops over
 * columnNames and fetches each value inside quietTrap. A column the recordset lacks or cannot give
 * therefore stays an invalid QVariant, which isNull and text treat as Null.
 */
#include "waybill/WaybillOrder.h"

#include "common/ErrLog.h"
#include "common/Recordset.h"

const QStringList &WaybillOrder::columnNames()
{
    // A function-local static, built once on the first call and shared after that.
    static const QStringList names{QStringLiteral("id"),
                                   QStringLiteral("my_id"),
                                   QStringLiteral("buy_id"),
                                   QStringLiteral("buy_name"),
                                   QStringLiteral("buy_phone1"),
                                   QStringLiteral("buy_phone2"),
                                   QStringLiteral("buy_zipcode"),
                                   QStringLiteral("buy_address"),
                                   QStringLiteral("buy_address_sheng"),
                                   QStringLiteral("buy_address_shi"),
                                   QStringLiteral("buy_address_xian"),
                                   QStringLiteral("buy_goods"),
                                   QStringLiteral("buy_njpm"),
                                   QStringLiteral("buy_end"),
                                   QStringLiteral("buy_ly"),
                                   QStringLiteral("seller_mem"),
                                   QStringLiteral("delivery"),
                                   QStringLiteral("order_sign")};
    return names;
}

WaybillOrder WaybillOrder::read(const Recordset &rs)
{
    WaybillOrder o;
    for (const QString &c : columnNames()) {
        QVariant v;
        // When quietTrap swallows an error, v stays default-constructed (invalid), and the column
        // still gets an entry.
        quietTrap([&] { v = rs.isNull(c) ? QVariant() : rs.value(c); });
        o.set(c, v);
    }
    return o;
}

bool WaybillOrder::isNull(const QString &column) const
{
    // The name is lower-cased, so "Buy_Name" and "buy_name" reach the same entry; a column never
    // set reads as Null.
    const QVariant v = m_columns.value(column.toLower());
    return !v.isValid() || v.isNull();
}

QString WaybillOrder::text(const QString &column) const
{
    const QVariant v = m_columns.value(column.toLower());
    return !v.isValid() || v.isNull() ? QString() : v.toString();
}

void WaybillOrder::set(const QString &column, const QVariant &value)
{
    // Setting a column again under any letter case replaces the earlier value.
    m_columns.insert(column.toLower(), value);
}
