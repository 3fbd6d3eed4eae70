#include "orders/OrderMerge.h"

#include "common/DbTransaction.h"
#include "common/Recordset.h"
#include "orders/IdList.h"

#include <QSqlQuery>

namespace {

const QString CrLf = QStringLiteral("\r\n");

struct Row
{
    qint64 id = 0;
    int djType = 0;
    QString goods; // Null reads as ""
    QString links; // hb_dj_id
    QString buyId;
    // The orders this one folds in (a main of a merge of the list).
    QList<qint64> folded() const { return IdList::linked(links); }
    // A main of a merge of the list: its goods begin with its own djType lines, the rest are
    // its folded orders'. An order that the import merged rows into (dj_type raised, its row
    // reference in hb_dj_id) holds only goods of its own.
    bool isListMain() const { return djType > 0 && !folded().isEmpty(); }
};

// The rows are found by id; "not indexed" keeps the engine from walking a list index instead
// (it would rather read them in NumSign order than sort the few it needs).
const QString RowColumns =
    QStringLiteral("select id, dj_type, buy_goods, hb_dj_id, buy_id from order_data not indexed where ");

QVector<Row> rowsOf(const QString &sql, const QVariantList &values)
{
    QVector<Row> rows;
    QSqlQuery q = Database::query(sql, values);
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString()});
    return rows;
}

// Folds `absorbed` (in list order) into `main`; `tickOrder` gives the order of the main's new id
// list. Runs inside the caller's transaction.
void mergeRows(const Row &main, const QVector<Row> &absorbed, const QList<qint64> &tickOrder)
{
    QString collected;
    QString carried;
    for (const Row &r : absorbed) {
        collected += CrLf + r.goods;
        if (r.isListMain()) {
            // A main absorbed in turn keeps its own goods; its orders join the new main's list.
            carried += r.links;
            Database::execute(QStringLiteral("update order_data set buy_goods = ?, hb_dj_id = ?, dj_type = -1 "
                                             "where id = ?"),
                              {OrderMerge::firstLines(r.goods, r.djType), QString::number(main.id), r.id});
        } else {
            Database::execute(QStringLiteral("update order_data set hb_dj_id = ?, dj_type = -1 where id = ?"),
                              {QString::number(main.id), r.id});
        }
    }

    QString links;
    for (qint64 id : tickOrder) {
        for (const Row &r : absorbed) {
            if (r.id == id) {
                links = IdList::append(links, id);
                break;
            }
        }
    }
    links += carried;
    int djType = main.djType;
    if (!main.isListMain())
        djType = int(OrderMerge::goodsLines(main.goods).size());
    else
        links += main.links; // new ids first
    Database::execute(QStringLiteral("update order_data set dj_type = ?, buy_goods = ?, hb_dj_id = ? where id = ?"),
                      {djType, OrderMerge::joinGoods(main.goods, collected), links, main.id});
}

// The condition "id in (...)" on the ids of a list, bound.
ListCondition idsIn(const QList<qint64> &ids)
{
    QString list;
    for (qint64 id : ids)
        list = IdList::append(list, id);
    return ListCondition::chosenOrders(list);
}

} // namespace

QStringList OrderMerge::goodsLines(const QString &goods)
{
    QStringList lines;
    for (const QString &piece : goods.split(CrLf)) {
        if (!piece.isEmpty())
            lines << piece;
    }
    return lines;
}

QString OrderMerge::firstLines(const QString &goods, int k)
{
    return goodsLines(goods).mid(0, std::max(0, k)).join(CrLf);
}

QString OrderMerge::joinGoods(const QString &mainGoods, const QString &collected)
{
    QString joined = mainGoods + CrLf + collected;
    return joined.replace(CrLf + CrLf, CrLf);
}

OrderMerge::Result OrderMerge::merge(qint64 mainId, const QList<qint64> &absorbIds, const ListCondition &where)
{
    Result result;
    QList<qint64> absorb;
    for (qint64 id : absorbIds) {
        if (id != mainId && !absorb.contains(id))
            absorb << id;
    }
    if (absorb.isEmpty())
        return result;

    DbTransaction transaction;
    const QString shown = RowColumns + QStringLiteral("dj_type >= 0") + where.sql();
    const QVector<Row> mains = rowsOf(shown + QStringLiteral(" and id = ?"), where.values() << mainId);
    if (mains.isEmpty())
        return result;
    const ListCondition absorbable = idsIn(absorb);
    const QVector<Row> absorbed = rowsOf(shown + absorbable.sql() + QStringLiteral(" order by NumSign desc"),
                                         where.values() + absorbable.values());
    if (absorbed.isEmpty())
        return result;
    mergeRows(mains.first(), absorbed, absorb);
    transaction.commit();

    result.done = true;
    for (const Row &r : absorbed)
        result.orders << r.id;
    return result;
}

OrderMerge::Result OrderMerge::split(qint64 mainId)
{
    Result result;
    DbTransaction transaction;
    const QVector<Row> mains = rowsOf(RowColumns + QStringLiteral("id = ? and dj_type > 0"), {mainId});
    if (mains.isEmpty())
        return result;
    const Row &main = mains.first();
    // An order the import merged rows into folds in no order: it keeps all its goods and its
    // sheet row reference, so that a later import of the sheet knows its rows.
    if (!main.isListMain()) {
        Database::execute(QStringLiteral("update order_data set dj_type = 0, cf_sign = 1 where id = ?"), {main.id});
        transaction.commit();
        result.done = true;
        return result;
    }
    const ListCondition listed = ListCondition::chosenOrders(main.links);
    const QVector<Row> restored =
        rowsOf(RowColumns + QStringLiteral("dj_type = -1") + listed.sql() + QStringLiteral(" order by NumSign desc"),
               listed.values());
    // The main keeps its own lines, and every line after them that no restored order holds
    // (goods an import merged in later, say): each goods line ends in exactly one order.
    const QStringList lines = goodsLines(main.goods);
    const qsizetype own = std::min<qsizetype>(main.djType, lines.size());
    QStringList rest = lines.mid(own);
    for (const Row &r : restored) {
        result.orders << r.id;
        for (const QString &line : goodsLines(r.goods)) {
            const qsizetype at = rest.indexOf(line);
            if (at >= 0)
                rest.removeAt(at);
        }
    }
    Database::execute(QStringLiteral("update order_data set buy_goods = ?, hb_dj_id = '', dj_type = 0, cf_sign = 1 "
                                     "where id = ?"),
                      {(lines.mid(0, own) + rest).join(CrLf), main.id});
    Database::execute(
        QStringLiteral("update order_data set dj_type = 0, cf_sign = 1, hb_dj_id = '' where dj_type = -1") +
            listed.sql(),
        listed.values());
    transaction.commit();
    result.done = true;
    return result;
}

int OrderMerge::mergeBuyerGroups(const QString &sellerKey, const QString &address)
{
    // The candidates are found through the seller and address indexes (an "or" of the two
    // would walk every unprinted order).
    QStringList picks;
    QVariantList values;
    if (!sellerKey.isEmpty()) {
        picks << QStringLiteral("select id from order_data where my_id = ? and my_id = ? collate binary");
        values << sellerKey << sellerKey;
    }
    if (!address.isEmpty()) {
        picks << QStringLiteral("select id from order_data where buy_address = ?");
        values << address;
    }
    if (picks.isEmpty())
        return 0;

    DbTransaction transaction;
    const QVector<Row> rows = rowsOf(RowColumns + QStringLiteral("id in (") + picks.join(QStringLiteral(" union ")) +
                                         QStringLiteral(") and dj_type >= 0 and cf_sign = 0 and kd_sign = 0 "
                                                        "order by NumSign desc"),
                                     values);
    // Rows come newest first, so each group starts with its newest order.
    QVector<QVector<Row>> groups;
    QHash<QString, qsizetype> groupOf;
    for (const Row &r : rows) {
        if (r.buyId.isEmpty())
            continue;
        const auto at = groupOf.constFind(r.buyId);
        if (at == groupOf.constEnd()) {
            groupOf.insert(r.buyId, groups.size());
            groups.append({r});
        } else {
            groups[*at].append(r);
        }
    }
    int merged = 0;
    for (const QVector<Row> &g : groups) {
        if (g.size() < 2)
            continue;
        const QVector<Row> absorbed = g.mid(1);
        QList<qint64> order;
        for (const Row &r : absorbed)
            order << r.id;
        mergeRows(g.first(), absorbed, order);
        ++merged;
    }
    transaction.commit();
    return merged;
}
