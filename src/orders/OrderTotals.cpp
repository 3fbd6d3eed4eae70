/*
 * Builds the totals line and tells whether it still matches the database. line() counts all orders
 * and those with kd_sign not 0, then records the DbBinding write mark taken before counting.
 * upToDate compares the current mark with that recorded one, and isLine recognises the line by its
 * lead text.
 */
#include "orders/OrderTotals.h"

#include "common/DbBinding.h"
#include "common/Recordset.h"

#include <optional>

namespace {

const QString Lead = QStringLiteral("总计订单：");

// The database as it was when the last line was counted.
std::optional<DbBinding::WriteMark> &counted()
{
    static std::optional<DbBinding::WriteMark> mark;
    return mark;
}

} // namespace

QString OrderTotals::line()
{
    // Taken before the counts, which write nothing.
    const std::optional<DbBinding::WriteMark> mark = DbBinding::writeMark();
    // Cleared first, so a count that throws leaves no mark and upToDate reports false.
    counted().reset();
    const qint64 all = Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toLongLong();
    const qint64 printed =
        Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign <> 0")).toLongLong();
    counted() = mark;
    // Unprinted is derived rather than counted: 120 orders with 45 printed give 75.
    return Lead + QStringLiteral("%1  已打印：%2  未打印：%3    ").arg(all).arg(printed).arg(all - printed);
}

bool OrderTotals::isLine(const QString &text)
{
    return text.startsWith(Lead);
}

bool OrderTotals::upToDate()
{
    const std::optional<DbBinding::WriteMark> now = DbBinding::writeMark();
    // False when either mark is absent, whether none is available now or no line has completed, so
    // an unknown state reads as stale.
    return now && counted() && *now == *counted();
}
