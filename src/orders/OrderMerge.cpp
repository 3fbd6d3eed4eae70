#include "orders/OrderMerge.h"

#include "common/DbTransaction.h"
#include "common/Recordset.h"
#include "orders/IdList.h"

#include <QSqlQuery>
#include <optional>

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

QList<OrderMerge::Untakable> OrderMerge::untakable(const QList<qint64> &ids, const ListCondition &where)
{
    QList<Untakable> found;
    QList<qint64> seen;
    for (qint64 id : ids) {
        if (seen.contains(id))
            continue;
        seen << id;
        QSqlQuery row = Database::query(QStringLiteral("select dj_type from order_data where id = ?"), {id});
        if (!row.next()) {
            Untakable gone;
            gone.id = gone.shown.id = id;
            gone.why = Untakable::Why::Deleted;
            found.append(gone);
            continue;
        }
        if (row.value(0).toInt() < 0) {
            found.append({id, OrderName::shownOf(id), Untakable::Why::Absorbed});
            continue;
        }
        QVariantList values = where.values();
        values << id;
        const QString listed =
            QStringLiteral("select count(*) from order_data where dj_type >= 0") + where.sql() + QStringLiteral(" and id = ?");
        if (Database::scalar(listed, values).toInt() == 0)
            found.append({id, OrderName::shownOf(id), Untakable::Why::NotListed});
    }
    return found;
}

QString OrderMerge::untakableMessage(const QList<Untakable> &orders)
{
    QString text = QStringLiteral("下列选中的订单不能合并：");
    for (const Untakable &u : orders) {
        text += CrLf + QStringLiteral("[") + OrderName::of(u.shown) + QStringLiteral("]");
        switch (u.why) {
        case Untakable::Why::Deleted:
            text += QStringLiteral("已被删除");
            break;
        case Untakable::Why::Absorbed:
            text += QStringLiteral("已被合并到其他订单中");
            break;
        case Untakable::Why::NotListed:
            text += QStringLiteral("已不符合当前列表的筛选或查找条件");
            break;
        }
    }
    return text + CrLf + QStringLiteral("请重新筛选，或取消这些订单的选择后再合并！");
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

namespace {

// An edit as a walk through the stored lines and the edited ones: a line kept (both indexes),
// a stored line removed (edited -1) or an edited line added (stored -1).
struct Step
{
    int stored;
    int edited;
};

QVector<Step> editSteps(const QStringList &a, const QStringList &b)
{
    // The lines the ends share are kept; between them the longest common run of lines (for a
    // goods text of a few hundred lines at most; beyond, all of it counts as replaced).
    int head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    int tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const int n = int(a.size()) - head - tail;
    const int m = int(b.size()) - head - tail;
    QVector<Step> steps;
    for (int i = 0; i < head; ++i)
        steps.append({i, i});
    if (qint64(n) * m <= 1000000) {
        QVector<int> common((n + 1) * (m + 1), 0); // common[i][j]: of a[i..] and b[j..]
        const auto at = [&](int i, int j) -> int & { return common[i * (m + 1) + j]; };
        for (int i = n - 1; i >= 0; --i)
            for (int j = m - 1; j >= 0; --j)
                at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        int i = 0;
        int j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[head + i] == b[head + j]) {
                steps.append({head + i++, head + j++});
            } else if (j < m && (i == n || at(i, j + 1) >= at(i + 1, j))) {
                steps.append({-1, head + j++});
            } else {
                steps.append({head + i++, -1});
            }
        }
    } else {
        for (int i = 0; i < n; ++i)
            steps.append({head + i, -1});
        for (int j = 0; j < m; ++j)
            steps.append({-1, head + j});
    }
    for (int k = 0; k < tail; ++k)
        steps.append({int(a.size()) - tail + k, int(b.size()) - tail + k});
    return steps;
}

} // namespace

OrderMerge::GoodsEdit OrderMerge::editOfGoods(const QString &stored, int own,
                                              const QList<QPair<qint64, QString>> &folded, const QString &edited)
{
    const QStringList old = goodsLines(stored);
    const QStringList now = goodsLines(edited);
    own = std::clamp(own, 0, int(old.size()));
    // Whose each stored line is: the main's own, a folded order's (claimed as its split claims
    // them), or the main's though after its own (merged in later, no folded order holds it).
    constexpr int Own = -1;
    constexpr int Main = -2;
    struct Origin
    {
        int owner = Main;
        int line = -1; // among its folded order's lines
    };
    QVector<Origin> was(old.size());
    for (int i = 0; i < own; ++i)
        was[i].owner = Own;
    QVector<QStringList> lines;
    for (qsizetype k = 0; k < folded.size(); ++k) {
        lines << goodsLines(folded[k].second);
        for (qsizetype b = 0; b < lines[k].size(); ++b) {
            for (qsizetype i = own; i < old.size(); ++i) {
                if (was[i].owner == Main && old[i] == lines[k][b]) {
                    was[i] = {int(k), int(b)};
                    break;
                }
            }
        }
    }

    // Each edited line takes the place of a stored one (kept, or edited in its place) or is
    // added: after the main's own lines, or among them.
    QVector<Origin> is(now.size());
    QVector<QVector<std::optional<QString>>> change(folded.size()); // per folded line: its new text
    QVector<QVector<bool>> gone(folded.size());
    for (qsizetype k = 0; k < folded.size(); ++k) {
        change[k].resize(lines[k].size());
        gone[k].fill(false, lines[k].size());
    }
    const QVector<Step> steps = editSteps(old, now);
    int storedBefore = 0; // stored lines before the current run of changes
    for (qsizetype s = 0; s < steps.size();) {
        if (steps[s].stored >= 0 && steps[s].edited >= 0) {
            is[steps[s].edited] = was[steps[s].stored];
            storedBefore = steps[s].stored + 1;
            ++s;
            continue;
        }
        QVector<int> removed;
        QVector<int> added;
        for (; s < steps.size() && (steps[s].stored < 0 || steps[s].edited < 0); ++s) {
            if (steps[s].stored >= 0)
                removed << steps[s].stored;
            else
                added << steps[s].edited;
        }
        for (qsizetype k = 0; k < std::max(removed.size(), added.size()); ++k) {
            if (k < removed.size()) {
                const Origin o = was[removed[k]];
                if (o.owner >= 0) {
                    if (k < added.size())
                        change[o.owner][o.line] = now[added[k]];
                    else
                        gone[o.owner][o.line] = true;
                }
                if (k < added.size())
                    is[added[k]] = o;
            } else {
                is[added[k]].owner = storedBefore <= own ? Own : Main;
            }
        }
        if (!removed.isEmpty())
            storedBefore = removed.last() + 1;
    }

    // The main's own lines lead its goods. A main left with none of its own takes the first
    // line (from the folded order it was, which then no longer has it): it stays a main its
    // split can undo.
    GoodsEdit result;
    while (result.own < now.size() && is[result.own].owner == Own)
        ++result.own;
    if (result.own == 0 && !now.isEmpty()) {
        const Origin first = is[0];
        if (first.owner >= 0)
            gone[first.owner][first.line] = true;
        result.own = 1;
    }
    for (qsizetype k = 0; k < folded.size(); ++k) {
        QStringList kept;
        bool changed = false;
        for (qsizetype b = 0; b < lines[k].size(); ++b) {
            if (gone[k][b]) {
                changed = true;
            } else if (change[k][b]) {
                changed = changed || *change[k][b] != lines[k][b];
                kept << *change[k][b];
            } else {
                kept << lines[k][b];
            }
        }
        if (changed)
            result.folded.append({folded[k].first, kept.join(CrLf)});
    }
    return result;
}

void OrderMerge::followGoodsEdit(qint64 id, const QString &edited)
{
    const QVector<Row> mains = rowsOf(RowColumns + QStringLiteral("id = ? and dj_type > 0"), {id});
    if (mains.isEmpty() || !mains.first().isListMain())
        return;
    const Row &main = mains.first();
    if (goodsLines(main.goods) == goodsLines(edited))
        return;
    // The folded orders in the order the split claims their lines.
    const ListCondition listed = ListCondition::chosenOrders(main.links);
    QList<QPair<qint64, QString>> folded;
    for (const Row &r : rowsOf(RowColumns + QStringLiteral("dj_type = -1") + listed.sql() +
                                   QStringLiteral(" order by NumSign desc"),
                               listed.values()))
        folded.append({r.id, r.goods});
    const GoodsEdit edit = editOfGoods(main.goods, main.djType, folded, edited);
    for (const auto &[order, goods] : edit.folded)
        Database::execute(QStringLiteral("update order_data set buy_goods = ? where id = ?"), {goods, order});
    if (edit.own != main.djType)
        Database::execute(QStringLiteral("update order_data set dj_type = ? where id = ?"), {edit.own, id});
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
