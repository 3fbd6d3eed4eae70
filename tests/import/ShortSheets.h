#pragma once

// What the import tests share: short sheets of orders, and the order table as text to compare.
#include "WorkbookMaker.h"
#include "common/Recordset.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace ShortSheets {

// A sheet of the columns 订单号, 收货人, 手机, 收货地址 and 商品, a row per "number|name|phone|
// address|goods" (the phone a number, as a sheet holds it); with a sixth field in any row, a
// column 编号 of it follows.
inline QVector<WorkbookMaker::Sheet> shortBook(const QStringList &orders)
{
    QVariantList titles{QStringLiteral("订单号"), QStringLiteral("收货人"), QStringLiteral("手机"),
                        QStringLiteral("收货地址"), QStringLiteral("商品")};
    const int columns =
        std::any_of(orders.cbegin(), orders.cend(), [](const QString &o) { return o.count(u'|') >= 5; }) ? 6 : 5;
    if (columns == 6)
        titles << QStringLiteral("编号");
    QVector<QVariantList> rows{titles};
    for (const QString &o : orders) {
        const QStringList v = o.split(u'|');
        QVariantList row;
        for (int c = 0; c < columns; ++c) {
            const QString cell = c < v.size() ? v[c] : QString();
            row << (cell.isEmpty() ? QVariant() : c == 2 ? QVariant(cell.toDouble()) : QVariant(cell));
        }
        rows << row;
    }
    return {{QStringLiteral("订单"), rows}};
}

// The whole order table as SQL literals (a NULL, a text and a number told apart), a line per
// order.
inline QStringList tableDump()
{
    QStringList columns;
    QSqlQuery info = Database::query(QStringLiteral("PRAGMA table_info(order_data)"));
    while (info.next())
        columns << QStringLiteral("quote(%1)").arg(info.value(1).toString());
    QStringList out;
    QSqlQuery q = Database::query(
        QStringLiteral("SELECT %1 FROM order_data ORDER BY id").arg(columns.join(QStringLiteral(" || ',' || "))));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace ShortSheets
