#include "orders/OrderDeletion.h"

#include "common/DbTransaction.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "orders/IdList.h"
#include "orders/ListCondition.h"

#include <QSqlQuery>

namespace {

// Whole calendar days between the insertion date and today, on the stored local time.
const QString OldEnough =
    QStringLiteral(" from order_data where julianday(date('now', 'localtime')) - julianday(date(time_get)) >= ?");

} // namespace

QList<qint64> OrderDeletion::deleteChosen(Recordset &list, const QList<qint64> &chosen)
{
    QList<qint64> deleted;
    if (chosen.isEmpty() || !list.isOpen())
        return deleted;
    DbTransaction transaction;
    for (qint64 id : chosen) {
        try {
            list.setBookmark(id);
        } catch (const VbError &) {
            continue; // not in the list
        }
        if (list.isDeleted())
            continue;
        const QString links = list.text(QStringLiteral("hb_dj_id"));
        list.Delete();
        deleted << id;
        // The orders merged into a main go with it; hidden, they could never be reached again.
        if (IdList::ids(links).isEmpty())
            continue;
        const ListCondition merged = ListCondition::chosenOrders(links);
        const QString from = QStringLiteral(" from order_data where dj_type = -1") + merged.sql();
        QSqlQuery q = Database::query(QStringLiteral("select id") + from, merged.values());
        while (q.next())
            deleted << q.value(0).toLongLong();
        q.finish();
        Database::execute(QStringLiteral("delete") + from, merged.values());
    }
    transaction.commit();
    return deleted;
}

std::optional<qint64> OrderDeletion::dayCount(const QString &typed)
{
    const QString t = Vb::Trim(typed);
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return t.toLongLong();
}

QList<qint64> OrderDeletion::purgeOlderThan(qint64 days)
{
    QList<qint64> deleted;
    DbTransaction transaction;
    // Newest mark first, the order of the list indexes: each index is then walked through
    // once instead of being visited at random for every row (twice as fast for 50,000 orders).
    QSqlQuery q =
        Database::query(QStringLiteral("select id") + OldEnough + QStringLiteral(" order by NumSign desc"), {days});
    while (q.next())
        deleted << q.value(0).toLongLong();
    q.finish();
    QSqlQuery remove(Database::conn());
    if (!remove.prepare(QStringLiteral("delete from order_data where id = ?")))
        throw DbError::fromSql(remove.lastError());
    for (qint64 id : deleted) {
        remove.bindValue(0, id);
        if (!remove.exec())
            throw DbError::fromSql(remove.lastError());
    }
    transaction.commit();
    return deleted;
}
