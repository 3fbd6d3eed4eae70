#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class Recordset;

// The order a waybill is rendered for: the columns of `order_data` that the item values read,
// taken from the list's current row when the page display reaches it. A copy, not the shared
// list recordset: nothing that runs while the rendering waits can change whose data lands in a
// slot. A Null column stays Null (it adds nothing, where an empty text may).
class WaybillOrder
{
public:
    // The columns read: the order's id and every column a token names.
    static const QStringList &columnNames();

    WaybillOrder() = default;
    // The current row of a recordset (a column it lacks reads as Null).
    static WaybillOrder read(const Recordset &rs);

    QString id() const { return text(QStringLiteral("id")); }
    // By column name, letter case ignored.
    bool isNull(const QString &column) const;
    QString text(const QString &column) const; // Null gives ""
    void set(const QString &column, const QVariant &value);

private:
    QHash<QString, QVariant> m_columns; // lower-case names
};
