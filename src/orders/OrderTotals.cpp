#include "orders/OrderTotals.h"

#include "common/Recordset.h"

namespace {

const QString Lead = QStringLiteral("总计订单：");

} // namespace

QString OrderTotals::line()
{
    const qint64 all = Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toLongLong();
    const qint64 printed =
        Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign <> 0")).toLongLong();
    return Lead + QStringLiteral("%1  已打印：%2  未打印：%3    ").arg(all).arg(printed).arg(all - printed);
}

bool OrderTotals::isLine(const QString &text)
{
    return text.startsWith(Lead);
}
