#pragma once

#include <QString>
#include <QtGlobal>

class Recordset;

// An order named in a message the way the seller finds it in the list: by its order mark
// (订单标志) where it has one, else by what the list shows of its buyer: the name, the first
// phone and the address, joined by "，" (those the order has). An order with none of these is
// named by its place in the database, "编号N", as nothing else tells it apart.
namespace OrderName {

struct Shown
{
    qint64 id = 0;
    QString orderSign;
    QString buyer;
    QString phone;
    QString address; // province, city, county and street, as the list shows them side by side
};

QString of(const Shown &order);

// The fields of a stored order that name it; an order that is gone has only its id.
Shown shownOf(qint64 id);
// The same of the current row of a recordset over order_data (a list row as it was read).
Shown shownOf(const Recordset &rs);
// The order as stored now.
QString ofStored(qint64 id);

} // namespace OrderName
