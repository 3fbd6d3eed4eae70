#include "orders/OrderDeletion.h"

#include "common/DbTransaction.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "orders/IdList.h"
#include "orders/ListCondition.h"

#include <QDate>
#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>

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
        if (IdList::linked(links).isEmpty())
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
    // Whole calendar days between the insertion date (of the stored local time) and today: the
    // orders whose date lies on or before the day `days` before today, whose Julian day starts
    // at its number less a half. Today is taken once, not for every row.
    const double lastDay = double(QDate::currentDate().toJulianDay() - days) - 0.5;
    struct Old
    {
        qint64 id;
        QVariant mark;
    };
    QVector<Old> old;
    DbTransaction transaction;
    // The table is read in its own order; sorting the few ids found is cheaper than reading
    // the rows in list order through an index.
    QSqlQuery q = Database::query(
        QStringLiteral("select id, NumSign from order_data where julianday(date(time_get)) <= ?"), {lastDay});
    while (q.next())
        old.append({q.value(0).toLongLong(), q.value(1)});
    q.finish();
    QList<qint64> deleted;
    if (old.isEmpty()) {
        transaction.commit();
        return deleted;
    }

    // Taking a row out of each of the table's indexes costs more than two index entries built
    // afresh: when a third of the orders or more go, the indexes are dropped and made again
    // over the orders that stay (inside the transaction, so a failure leaves them as they were),
    // and the rows go in table order.
    QList<QPair<QString, QString>> indexes;
    const qint64 stored = Database::scalar(QStringLiteral("select count(*) from order_data")).toLongLong();
    if (old.size() * 3 >= stored) {
        QSqlQuery list = Database::query(QStringLiteral("select name, sql from sqlite_master where type = 'index' "
                                                        "and tbl_name = 'order_data' and sql is not null"));
        while (list.next())
            indexes.append({list.value(0).toString(), list.value(1).toString()});
        list.finish();
        for (const auto &index : indexes)
            Database::execute(
                QStringLiteral("drop index \"%1\"").arg(QString(index.first).replace(u'"', QStringLiteral("\"\""))));
    }
    // With the indexes kept, newest mark first, the order of the list indexes: each is then
    // walked through once instead of being visited at random for every row (twice as fast for
    // 50,000 orders). Without them, in table order.
    if (indexes.isEmpty()) {
        std::stable_sort(old.begin(), old.end(), [](const Old &a, const Old &b) {
            // Marks descending, Null marks last, as "order by NumSign desc".
            if (a.mark.isNull() != b.mark.isNull())
                return b.mark.isNull();
            return a.mark.toDouble() > b.mark.toDouble();
        });
    }
    for (const Old &o : old)
        deleted << o.id;

    QSqlQuery remove(Database::conn());
    if (!remove.prepare(QStringLiteral("delete from order_data where id = ?")))
        throw DbError::fromSql(remove.lastError());
    for (qint64 id : deleted) {
        remove.bindValue(0, id);
        if (!remove.exec())
            throw DbError::fromSql(remove.lastError());
    }
    remove.finish();
    if (!indexes.isEmpty()) {
        // Each index is built from a scan of the whole table, and its entries sorted in the
        // page cache's room: with the usual cache a big table is read again from the file for
        // every index and the sorts spill to temporary files, so the rebuild grew faster than
        // the table (x27 for ten times the orders). For the rebuild the cache may hold the table
        // (up to a bound); the engine takes that memory only as it fills it, and gives it back
        // when the usual size returns.
        const qint64 usual = Database::scalar(QStringLiteral("pragma cache_size")).toLongLong();
        const qint64 pageKb = std::max<qint64>(1, Database::scalar(QStringLiteral("pragma page_size")).toLongLong() / 1024);
        const qint64 fileKb = Database::scalar(QStringLiteral("pragma page_count")).toLongLong() * pageKb;
        const qint64 usualKb = usual < 0 ? -usual : usual * pageKb;
        constexpr qint64 MostKb = 1024 * 1024;
        const qint64 roomKb = std::min(fileKb + fileKb / 4, MostKb);
        const bool widen = roomKb > usualKb;
        if (widen)
            Database::execute(QStringLiteral("pragma cache_size = %1").arg(-roomKb));
        const auto restore = qScopeGuard([&] {
            if (widen)
                quietTrap([&] { Database::execute(QStringLiteral("pragma cache_size = %1").arg(usual)); });
        });
        for (const auto &index : indexes)
            Database::execute(index.second);
        transaction.commit();
        return deleted;
    }
    transaction.commit();
    return deleted;
}
