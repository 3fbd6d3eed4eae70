#include "orders/OrderName.h"

#include "common/Recordset.h"
#include "common/Vb.h"

#include <QSqlQuery>
#include <QStringList>

namespace OrderName {

QString of(const Shown &order)
{
    if (!Vb::Trim(order.orderSign).isEmpty())
        return order.orderSign;
    QStringList parts;
    for (const QString &p : {order.buyer, order.phone, order.address}) {
        if (!Vb::Trim(p).isEmpty())
            parts << Vb::Trim(p);
    }
    if (parts.isEmpty())
        return QStringLiteral("编号") + QString::number(order.id);
    return parts.join(QStringLiteral("，"));
}

Shown shownOf(qint64 id)
{
    Shown s;
    s.id = id;
    QSqlQuery q = Database::query(QStringLiteral("select order_sign, buy_name, buy_phone1, buy_address_sheng, "
                                                 "buy_address_shi, buy_address_xian, buy_address from order_data "
                                                 "where id = ?"),
                                  {id});
    if (q.next()) {
        s.orderSign = q.value(0).toString();
        s.buyer = q.value(1).toString();
        s.phone = q.value(2).toString();
        for (int c = 3; c <= 6; ++c)
            s.address += q.value(c).toString();
    }
    return s;
}

QString ofStored(qint64 id)
{
    return of(shownOf(id));
}

} // namespace OrderName
