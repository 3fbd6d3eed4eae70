/*
 * Chooses an order's courier from the courier plan and the installed couriers, and gives stored
 * orders without a courier one. `missing` says what setup is absent, and `choose` tries message
 * keywords before address regions. `fillMissing` gathers its candidates with `missingSelect`, asks
 * the caller's `kdfa` about each one and writes the answers in one transaction. `anyMissing` runs
 * the same test as `fillMissing` but without writing anything.
 */
#include "sellers/CourierChoice.h"

#include "common/DbError.h"
#include "common/Recordset.h"
#include "common/Schema.h"
#include "common/Vb.h"
#include "common/VbError.h"

#include <QSqlQuery>
#include <vector>

namespace {

// Any index outside the list throws the subscript error rather than reading past the end; a plan
// too short to answer fails here.
const QString &element(const QStringList &list, qsizetype i)
{
    if (i < 0 || i >= list.size())
        throw VbError::subscript();
    return list[i];
}

} // namespace

CourierChoice::Missing CourierChoice::missing(const QStringList &couriers, const CourierPlan &plan)
{
    if (couriers.isEmpty())
        return Missing::Couriers;
    // A plan upper bound of -1 means the plan holds no element at all.
    if (plan.planUBound == -1)
        return Missing::Plan;
    return Missing::Nothing;
}

QString CourierChoice::choose(QString &message, const QString &address, const CourierPlan &plan,
                              const QStringList &couriers)
{
    message = Vb::UCase(message);
    const QStringList &p = plan.plan;
    // On an empty plan this throws. Only the flag "T" turns on the keyword search.
    if (element(p, 0) == u"T") {
        const int last = Vb::CInt(plan.keywordUBound);
        for (int k = 0; k <= last; ++k) {
            const QString &keyword = element(plan.keywords, k);
            // InStr answers 0 when the keyword is absent, so the next keyword is tried.
            if (Vb::InStr(message, keyword) == 0)
                continue;
            // The couriers are scanned from the end, so the last name containing the keyword wins;
            // the break below stops the keyword search even when no courier matched.
            for (qsizetype c = couriers.size() - 1; c >= 0; --c)
                if (Vb::InStr(couriers[c], keyword) > 0)
                    return couriers[c];
            break;
        }
    }
    // After the flag the plan holds region and courier pairs. For example, with
    // ["T","A","X","B","Y"] and upper bound 4, i=1 tests "A" and gives "X", and i=3 tests "B" and
    // gives "Y". The bound i <= planUBound-1 keeps i+1 inside the plan.
    for (int i = 1; i <= plan.planUBound - 1; i += 2)
        if (Vb::InStr(address, element(p, i)) > 0)
            return element(p, i + 1);
    // When no region matches, the courier of the first region is the answer, here "X".
    return element(p, 2);
}

QString CourierChoice::missingSelect()
{
    // Every order without a courier sorts below "!" (blank, or nothing at all) or is Null: a
    // range of the courier index. Each candidate is checked whole before it is filled.
    return QStringLiteral("select id, buy_ly, Seller_mem, delivery, buy_address_sheng, buy_address_shi, "
                          "buy_address_xian, buy_address from order_data where delivery is null or delivery < '!' "
                          "order by id");
}

bool CourierChoice::anyMissing()
{
    QSqlQuery q = Database::query(
        QStringLiteral("select delivery from order_data where delivery is null or delivery < '!'"));
    while (q.next()) {
        // The index range also returns couriers below "!" that are not blank, so only those that
        // trim to empty count; a Null reads as "".
        if (Vb::Trim(q.value(0).toString()).isEmpty())
            return true;
    }
    return false;
}

int CourierChoice::fillMissing(const Kdfa &kdfa)
{
    struct Candidate
    {
        qint64 id;
        QString message;
        QString address;
    };
    std::vector<Candidate> candidates;
    {
        QSqlQuery q = Database::query(missingSelect());
        while (q.next()) {
            // Rows whose courier is non-blank after trimming are skipped, as anyMissing skips
            // them.
            if (!Vb::Trim(q.value(3).toString()).isEmpty())
                continue;
            // Null parts count as "".
            candidates.push_back({q.value(0).toLongLong(), q.value(1).toString() + q.value(2).toString(),
                                  q.value(4).toString() + q.value(5).toString() + q.value(6).toString() +
                                      q.value(7).toString()});
        }
    }
    if (candidates.empty())
        return 0;

    // One transaction for the pass; the orders before a failure keep their courier, as each
    // was written when it was chosen.
    QSqlDatabase db = Database::conn();
    if (!db.transaction())
        throw DbError::fromSql(db.lastError());
    int written = 0;
    try {
        QSqlQuery update(db);
        if (!update.prepare(QStringLiteral("update order_data set delivery = ? where id = ?")))
            throw DbError::fromSql(update.lastError());
        for (Candidate &c : candidates) {
            // kdfa gets the message by reference and may change it; choose, for example,
            // upper-cases it.
            const std::optional<QString> courier = kdfa(c.message, c.address);
            if (!courier)
                break; // the same answer for every order: the pass ends
            if (courier->isEmpty())
                continue; // no courier chosen: the order stays as it is
            // A courier wider than the column throws before that order is written.
            if (courier->size() > Schema::CourierWidth)
                throw DbError::fieldTooSmall();
            update.addBindValue(*courier);
            update.addBindValue(c.id);
            if (!update.exec())
                throw DbError::fromSql(update.lastError());
            ++written;
        }
    } catch (...) {
        db.commit();
        throw;
    }
    if (!db.commit())
        throw DbError::fromSql(db.lastError());
    return written;
}
