#include "import/OrderImporter.h"

#include "capture/AreaTable.h"
#include "common/DbBinding.h"
#include "common/ErrLog.h"
#include "common/DbError.h"
#include "common/ImportedRows.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "orders/IdList.h"

#include <QSqlError>
#include <algorithm>

namespace {

QString cut(const QString &s, int n)
{
    return s.size() > n ? s.left(n) : s;
}

void run(QSqlQuery &q, const QVariantList &values)
{
    DbBinding::bindAll(q, values);
    if (!q.exec())
        throw DbError::fromSql(q.lastError());
}

std::unique_ptr<QSqlQuery> prepared(const QString &sql)
{
    auto q = std::make_unique<QSqlQuery>(Database::conn());
    if (!q->prepare(sql))
        throw DbError::fromSql(q->lastError());
    return q;
}

const QString Fields = QStringLiteral("id, my_id, order_sign, buy_id, buy_phone1, buy_phone2, buy_zipcode, "
                                      "wuliu_code, delivery, buy_end, buy_ly, buy_goods, hb_dj_id, dj_type");

const QString CrLf = QStringLiteral("\r\n");

bool blank(const QString &s)
{
    return Vb::Trim(s).isEmpty();
}

// A stored value stays; an empty one is filled.
QString kept(const QString &stored, const QString &value)
{
    return blank(stored) ? value : stored;
}

// Order marks (and buyer fields) are joined with "/", each mark once.
QString joinMark(const QString &stored, const QString &mark)
{
    if (mark.isEmpty() || stored.split(u'/').contains(mark))
        return stored;
    return stored.isEmpty() ? mark : stored + u'/' + mark;
}

QString joinMessage(const QString &stored, const QString &message)
{
    if (message.isEmpty() || stored.contains(message))
        return stored;
    return stored.isEmpty() ? message : stored + u' ' + message;
}

// How often `goods` stands in `stored` whole: from a line start or a join to a line end or a join.
int wholeCount(const QString &stored, const QString &goods, const QString &join)
{
    if (goods.isEmpty())
        return 0;
    const auto endsWithBreak = [&](QStringView head) {
        return head.isEmpty() || head.endsWith(CrLf) || (!join.isEmpty() && head.endsWith(join));
    };
    const auto startsWithBreak = [&](QStringView tail) {
        return tail.isEmpty() || tail.startsWith(CrLf) || (!join.isEmpty() && tail.startsWith(join));
    };
    int n = 0;
    for (qsizetype at = stored.indexOf(goods); at >= 0; at = stored.indexOf(goods, at + 1)) {
        if (endsWithBreak(QStringView(stored).left(at)) && startsWithBreak(QStringView(stored).mid(at + goods.size())))
            ++n;
    }
    return n;
}

bool holdsWhole(const QString &stored, const QString &goods, const QString &join)
{
    return wholeCount(stored, goods, join) > 0;
}



// The receiver as the merge finds a stored order of it (the columns compare without regard to
// the case of A to Z).
QString receiverKey(const OrderImporter::Record &f)
{
    return ImportedRows::folded(QStringList{f[3], f[8], f[9], f[10], f[11]}.join(QChar(0x1f)));
}

// One buyer's name as a seller types it: blanks and the case of A to Z aside.
bool sameName(const QString &a, const QString &b)
{
    return ImportedRows::folded(ImportedRows::nameKey(a)) == ImportedRows::folded(ImportedRows::nameKey(b));
}

// Whether a number is one of the marks joined with "/" (the case of A to Z aside).
bool isMark(const QString &number, const QString &marks)
{
    const QString wanted = ImportedRows::folded(number);
    for (const QString &m : marks.split(u'/')) {
        if (ImportedRows::folded(m) == wanted)
            return true;
    }
    return false;
}

// The kept cells of a row as columns of import_rows: "order_sign, buy_id, ...".
QString keptColumns()
{
    QStringList names;
    for (const ImportedRows::Cell &c : ImportedRows::cells())
        names << QString::fromLatin1(c.column);
    return names.join(QStringLiteral(", "));
}

// The row's kept cells in the order of import_rows' columns.
QStringList keptCells(const OrderImporter::Record &row)
{
    QStringList values;
    for (const ImportedRows::Cell &c : ImportedRows::cells())
        values << row[c.code];
    return values;
}

// Every kept cell as it was read then.
bool equalCells(const OrderImporter::Record &row, const OrderImporter::Record &then)
{
    for (const ImportedRows::Cell &c : ImportedRows::cells()) {
        if (row[c.code] != then[c.code])
            return false;
    }
    return true;
}

// Every cell both have is as it was read then (a column read one time and not the other is no
// change).
bool equalWhereBoth(const OrderImporter::Record &row, const OrderImporter::Record &then)
{
    for (const ImportedRows::Cell &c : ImportedRows::cells()) {
        if (!row[c.code].isEmpty() && !then[c.code].isEmpty() && row[c.code] != then[c.code])
            return false;
    }
    return true;
}

const QString HeldFields = QStringLiteral("id, buy_name, buy_phone1, buy_phone2, buy_address_sheng, buy_address_shi, "
                                          "buy_address_xian, buy_address, buy_goods, order_sign, buy_id, kd_sign, "
                                          "fh_sign");

} // namespace

OrderImporter::OrderImporter(Options options)
    : m_options(std::move(options))
{
    if (const std::optional<ImportedRows::Place> place = ImportedRows::placeOf(m_options.rowRefPrefix)) {
        m_file = place->file;
        m_sheet = place->sheet;
    }
}

OrderImporter::~OrderImporter()
{
    if (m_open)
        rollback();
}

QString OrderImporter::sheetRef() const
{
    const qsizetype s = m_options.rowRefPrefix.lastIndexOf(QStringLiteral("|S|"));
    return s < 0 ? m_options.rowRefPrefix : m_options.rowRefPrefix.left(s + 3);
}

// ---- the judgement of the rows -----------------------------------------------------------------

void OrderImporter::prepareReads()
{
    if (m_readsReady)
        return;
    // The table of stored rows and the look-ups of stored orders, made here when the start could
    // not (a full disk then): a short transaction of its own, before the rows are judged.
    if (!ImportedRows::ready()) {
        QSqlDatabase db = Database::conn();
        const bool own = !Database::inTransaction();
        if (own && !db.transaction())
            throw DbError::fromSql(db.lastError());
        try {
            ImportedRows::ensure();
            if (own && !db.commit())
                throw DbError::fromSql(db.lastError());
        } catch (...) {
            if (own && Database::inTransaction())
                db.rollback();
            throw;
        }
    }
    const QString entry = QStringLiteral("SELECT id, order_id, %1 FROM import_rows WHERE ").arg(keptColumns());
    const QString known = QStringLiteral(" AND cells_known = 1 AND id <= ? ORDER BY id");
    m_byCells = prepared(entry + QStringLiteral("cells_key = ?") + known);
    m_byName = prepared(entry + QStringLiteral("buy_name = ?") + known);
    m_byPhone = prepared(entry + QStringLiteral("buy_phone1 = ?") + known);
    m_orderRows = prepared(entry + QStringLiteral("order_id = ?") + known);
    m_earlier = prepared(QStringLiteral("SELECT 1 FROM import_rows WHERE order_id = ? AND cells_known = 0 LIMIT 1"));
    const QString order = QStringLiteral("SELECT %1 FROM order_data WHERE ").arg(HeldFields);
    m_marked = prepared(order + QStringLiteral("order_sign = ? AND id <= ? ORDER BY id"));
    // The buyer's latest order of that phone is the one shown.
    m_phoned = prepared(order + QStringLiteral("(buy_phone1 = ? OR (buy_phone2 = ? AND buy_phone2 > '')) AND id <= ? "
                                               "ORDER BY id DESC LIMIT 1"));
    m_named = prepared(order + QStringLiteral("%1 = ? COLLATE NOCASE AND id <= ? ORDER BY id")
                                   .arg(ImportedRows::nameKeySql(QStringLiteral("buy_name"))));
    m_heldById = prepared(order + QStringLiteral("id = ?"));
    // The unprinted parcel of a receiver, which a new row of that receiver joins.
    m_find = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE %2 = ? COLLATE NOCASE AND buy_name = ? AND "
                                     "buy_address_sheng = ? AND "
                                     "buy_address_shi = ? AND buy_address_xian = ? AND buy_address = ? AND "
                                     "coalesce(kd_sign, 0) = 0 AND coalesce(fh_sign, 0) = 0 AND "
                                     "coalesce(dj_type, 0) >= 0 ORDER BY id")
                          .arg(Fields, ImportedRows::nameKeySql(QStringLiteral("buy_name"))));
    m_orderThere = prepared(QStringLiteral("SELECT 1 FROM order_data WHERE id = ?"));
    // Only what was stored before the rows are judged counts.
    m_lastEntry = Database::scalar(QStringLiteral("SELECT coalesce(max(id), 0) FROM import_rows")).toLongLong();
    m_lastOrder = Database::scalar(QStringLiteral("SELECT coalesce(max(id), 0) FROM order_data")).toLongLong();
    m_joined = ImportedRows::joinedMarks(m_lastOrder);
    // The rows of earlier versions were taken over when the table was made: its first rows.
    const QVariant first = Database::scalar(QStringLiteral("SELECT cells_known FROM import_rows ORDER BY id LIMIT 1"));
    m_hasEarlier = first.isValid() && !first.isNull() && first.toInt() == 0;
    m_readsReady = true;
}

QVector<OrderImporter::Entry> OrderImporter::entries(QSqlQuery &q, const QVariantList &values)
{
    QVector<Entry> out;
    run(q, values);
    const QList<ImportedRows::Cell> &cells = ImportedRows::cells();
    while (q.next()) {
        Entry e;
        e.id = q.value(0).toLongLong();
        e.order = q.value(1).toLongLong();
        for (qsizetype k = 0; k < cells.size(); ++k)
            e.cells[cells[k].code] = q.value(int(k) + 2).toString();
        out << e;
    }
    q.finish();
    return out;
}

QVector<OrderImporter::Held> OrderImporter::held(QSqlQuery &q, const QVariantList &values)
{
    QVector<Held> out;
    run(q, values);
    while (q.next()) {
        Held o;
        o.id = q.value(0).toLongLong();
        QString *fields[] = {&o.name,   &o.phone1,  &o.phone2, &o.province, &o.city,
                             &o.county, &o.address, &o.goods,  &o.marks,    &o.buyIds};
        for (int c = 0; c < 10; ++c)
            *fields[c] = q.value(c + 1).toString();
        o.printed = q.value(11).toInt() >= 1 || q.value(12).toInt() == 1;
        out << o;
    }
    q.finish();
    return out;
}

bool OrderImporter::orderThere(qint64 id)
{
    run(*m_orderThere, {id});
    const bool found = m_orderThere->next();
    m_orderThere->finish();
    return found;
}

bool OrderImporter::importedEarlier(qint64 order)
{
    run(*m_earlier, {order});
    const bool found = m_earlier->next();
    m_earlier->finish();
    return found;
}

OrderImporter::Verdict OrderImporter::repeatOf(const Entry &e)
{
    m_taken.insert(e.id);
    return {orderThere(e.order) ? Outcome::Repeat : Outcome::RepeatOfDeleted, e.order};
}

std::optional<OrderImporter::Entry> OrderImporter::sameCells(const Record &asRead)
{
    for (const Entry &e : entries(*m_byCells, {ImportedRows::cellsKey(keptCells(asRead)), m_lastEntry})) {
        if (!m_taken.contains(e.id) && equalCells(asRead, e.cells))
            return e;
    }
    return std::nullopt;
}

std::optional<OrderImporter::Entry> OrderImporter::sameWhereBoth(const Record &asRead)
{
    // A row with a cell more or fewer has its buyer still: found by the name, else the phone.
    QSqlQuery *by = !asRead[3].isEmpty() ? m_byName.get() : !asRead[4].isEmpty() ? m_byPhone.get() : nullptr;
    if (!by)
        return std::nullopt;
    for (const Entry &e : entries(*by, {asRead[3].isEmpty() ? asRead[4] : asRead[3], m_lastEntry})) {
        if (!m_taken.contains(e.id) && equalWhereBoth(asRead, e.cells))
            return e;
    }
    return std::nullopt;
}

bool OrderImporter::sameAddress(const Held &o, const Record &asRead, const Record &f)
{
    if (f[8] == o.province && f[9] == o.city && f[10] == o.county && f[11] == o.address)
        return true;
    // Split when it was stored, perhaps otherwise than now: the address as read, whole, is
    // what the order holds, with or without the province the split put before it.
    const QString read = ImportedRows::nameKey(asRead[8] + asRead[9] + asRead[10] + asRead[11]);
    const QString heldText = ImportedRows::nameKey(o.province + o.city + o.county + o.address);
    const QString province = ImportedRows::nameKey(o.province);
    return !read.isEmpty() &&
           (read == heldText || (!province.isEmpty() && heldText.startsWith(province) &&
                                 read == heldText.mid(province.size())));
}

bool OrderImporter::holds(const Held &o, const Record &asRead, const Record &f) const
{
    // The receiver (name and every phone the row has), the address, the goods (a line of the
    // order's goods) and the numbers the row has.
    const QString numbers = o.marks + u'/' + o.buyIds;
    return sameName(o.name, f[3]) && (f[4].isEmpty() || f[4] == o.phone1 || f[4] == o.phone2) &&
           (f[5].isEmpty() || f[5] == o.phone1 || f[5] == o.phone2) && sameAddress(o, asRead, f) &&
           (f[12].isEmpty() || holdsWhole(o.goods, f[12], goodsJoin())) && (f[1].isEmpty() || isMark(f[1], o.marks)) &&
           (f[2].isEmpty() || isMark(f[2], numbers));
}

OrderImporter::Verdict OrderImporter::judge(const Record &asRead, const Record &f)
{
    const auto nearOf = [](const Held &o) { return Verdict{Outcome::Near, o.id, false, o.printed}; };
    // A stored order under its 序号 that holds the row is the row's.
    QVector<Held> marked;
    if (!asRead[1].isEmpty()) {
        marked = held(*m_marked, {asRead[1], m_lastOrder});
        // Orders a merge gave several marks, this one among them.
        for (qint64 id : m_joined.value(ImportedRows::folded(asRead[1]))) {
            if (std::none_of(marked.cbegin(), marked.cend(), [id](const Held &o) { return o.id == id; }))
                marked += held(*m_heldById, {id});
        }
        std::sort(marked.begin(), marked.end(), [](const Held &a, const Held &b) { return a.id < b.id; });
        for (const Held &o : std::as_const(marked)) {
            if (holds(o, asRead, f))
                return {Outcome::Repeat, o.id};
        }
    }
    // So is an order an earlier version imported (its rows' cells unknown) that holds it.
    QVector<Held> named;
    if (!f[3].isEmpty() && (m_hasEarlier || asRead[1].isEmpty()))
        named = held(*m_named, {ImportedRows::nameKey(f[3]), m_lastOrder});
    for (const Held &o : std::as_const(named)) {
        if (m_hasEarlier && importedEarlier(o.id) && holds(o, asRead, f))
            return {Outcome::Repeat, o.id};
    }
    // What only resembles a stored order is the seller's to decide.
    if (!marked.isEmpty())
        return nearOf(marked.first());
    if (asRead[1].isEmpty()) {
        for (int code : {4, 5}) {
            if (f[code].isEmpty())
                continue;
            const QVector<Held> phoned = held(*m_phoned, {f[code], f[code], m_lastOrder});
            if (!phoned.isEmpty())
                return nearOf(phoned.first());
        }
        for (const Held &o : std::as_const(named)) {
            if (sameAddress(o, asRead, f))
                return nearOf(o);
        }
    }
    return {};
}

void OrderImporter::lineSeen(qint64 order, const QString &line)
{
    if (!line.isEmpty())
        ++m_linesSeen[{order, line}];
}

OrderImporter::Verdict OrderImporter::judgeGoodsRow(const Record &asRead)
{
    if (!m_hasAbove)
        return {};
    const Verdict &above = m_above;
    if (above.kind != Outcome::Repeat && above.kind != Outcome::RepeatOfDeleted)
        return {above.kind, above.order, false, above.printed};
    // After a repeat: a row of its cells that went into that order, else a line the order holds
    // (typed, captured or imported by any version: the order's goods are what it holds), else
    // goods new to it.
    for (const Entry &e : entries(*m_orderRows, {above.order, m_lastEntry})) {
        if (!m_taken.contains(e.id) && equalCells(asRead, e.cells)) {
            m_taken.insert(e.id);
            lineSeen(above.order, asRead[12]);
            return {above.kind, above.order};
        }
    }
    if (above.kind == Outcome::RepeatOfDeleted)
        return above;
    const QVector<Held> order = held(*m_heldById, {above.order});
    if (!order.isEmpty() &&
        wholeCount(order.first().goods, asRead[12], goodsJoin()) > m_linesSeen.value({above.order, asRead[12]})) {
        lineSeen(above.order, asRead[12]);
        return {Outcome::Repeat, above.order};
    }
    return {Outcome::Near, above.order, true, !order.isEmpty() && order.first().printed};
}

void OrderImporter::note(int rowNumber, const Verdict &v, const QString &buyer, bool goodsRow)
{
    m_verdicts.insert(rowNumber, v);
    if (v.kind != Outcome::Near)
        return;
    NearMatch m;
    m.row = rowNumber;
    m.buyer = buyer;
    m.order = v.order;
    m.printed = v.printed;
    m.goodsRow = goodsRow;
    m_near << m;
}

OrderImporter::Record OrderImporter::splitOf(const Record &asRead) const
{
    Record f = asRead;
    if (f[8].isEmpty() && f[9].isEmpty() && f[10].isEmpty())
        Address_Split_Excel(m_options.areas, f[11], f);
    return f;
}

void OrderImporter::classify(int firstRow, const QVector<Record> &rows)
{
    prepareReads();
    m_sentNotBooked = m_options.sentNotBooked ? m_options.sentNotBooked() : QSet<qint64>();
    QVector<Record> asRead(rows.size());
    QVector<std::optional<Verdict>> found(rows.size());
    // Rows with the cells of rows imported before first, then rows with a cell more or fewer,
    // wherever they stand: a row further down is never taken for another's.
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (pass == 0)
                asRead[i] = normalised(rows[i]);
            if (!hasAddress(asRead[i]) || found[i])
                continue;
            if (const std::optional<Entry> e = pass == 0 ? sameCells(asRead[i]) : sameWhereBoth(asRead[i]))
                found[i] = repeatOf(*e);
        }
    }
    QString buyer;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Record &r = asRead[i];
        const int row = firstRow + int(i);
        if (hasAddress(r)) {
            m_above = found[i] ? *found[i] : judge(r, splitOf(r));
            m_hasAbove = true;
            if (m_above.kind == Outcome::Repeat)
                lineSeen(m_above.order, r[12]);
            buyer = r[3];
            note(row, m_above, buyer, false);
        } else if (!r[12].isEmpty()) {
            note(row, judgeGoodsRow(r), buyer, true);
        }
    }
    forecast(asRead, firstRow);
}

void OrderImporter::forecast(const QVector<Record> &asRead, int firstRow)
{
    // The rows are walked as store() will walk them had the seller taken every near match: an
    // order row of a receiver with an unprinted parcel joins it, else the order an earlier row
    // of that receiver makes, else it makes one; a goods row goes with the row above it, or into
    // the order it adds goods to.
    QHash<QString, int> makers;  // a receiver's order made by the sheet: its row
    NearMatch above;             // where the last order row goes
    bool aboveStored = false;    // it is stored (not a repeat, not left out)
    qsizetype next = 0;          // the next near match, in sheet order
    for (qsizetype i = 0; i < asRead.size() && next < m_near.size(); ++i) {
        const Record &r = asRead[i];
        const int row = firstRow + int(i);
        const auto v = m_verdicts.constFind(row);
        if (v == m_verdicts.cend())
            continue;
        NearMatch *m = m_near[next].row == row ? &m_near[next] : nullptr;
        if (m)
            ++next;
        if (hasAddress(r)) {
            aboveStored = v->kind == Outcome::New || v->kind == Outcome::Near;
            if (!aboveStored)
                continue;
            const Record f = splitOf(r);
            above = NearMatch{};
            above.intoRow = row;
            Target t;
            if (m_options.mergeSameReceiver && mergeTarget(f, t)) {
                above.into = Into::StoredOrder;
                above.intoOrder = t.id;
                above.intoHolds = holdsWhole(t.buy_goods, f[12], goodsJoin());
            } else if (const auto made = makers.constFind(receiverKey(f));
                       m_options.mergeSameReceiver && made != makers.cend()) {
                above.into = Into::RowsOrder;
                above.intoRow = *made;
            } else {
                above.into = Into::NewOrder;
                makers.insert(receiverKey(f), row);
            }
            if (m) {
                m->into = above.into;
                m->intoOrder = above.intoOrder;
                m->intoRow = above.into == Into::RowsOrder ? above.intoRow : 0;
                m->intoHolds = above.intoHolds;
                m->goods = r[12];
            }
            continue;
        }
        if (!m)
            continue;
        m->goods = r[12];
        if (v->goodsOfOrder) {
            // Goods new to a repeated order: into that order, when it takes goods.
            m->into = canTakeGoods(v->order) ? Into::StoredOrder : Into::Nowhere;
            m->intoOrder = v->order;
        } else if (aboveStored && above.into == Into::StoredOrder) {
            m->into = Into::StoredOrder;
            m->intoOrder = above.intoOrder;
            m->intoHolds = holdsWhole(held(*m_heldById, {above.intoOrder}).value(0).goods, r[12], goodsJoin());
        } else if (aboveStored) {
            // Into the order the row above makes (or joins).
            m->into = Into::RowsOrder;
            m->intoRow = above.intoRow;
        } else {
            m->into = Into::Nowhere;
        }
    }
}

// ---- the store ------------------------------------------------------------------------------------

void OrderImporter::begin()
{
    prepareReads();
    // Printed orders, orders whose documents were sent and not booked, and orders a merge of the
    // list absorbed take nothing more.
    m_sentNotBooked = m_options.sentNotBooked ? m_options.sentNotBooked() : QSet<qint64>();
    m_byId = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(Fields));
    m_insert = prepared(QStringLiteral(
        "INSERT INTO order_data (my_id, order_sign, buy_id, buy_name, buy_phone1, buy_phone2, buy_zipcode, wuliu_code, "
        "buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, delivery, buy_end, buy_goods, buy_njpm, "
        "buy_ly, hb_dj_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Name, address and contents name stay as stored: the name and address are the row's own.
    m_merge = prepared(QStringLiteral(
        "UPDATE order_data SET dj_type = coalesce(dj_type, 0) + ?, my_id = ?, order_sign = ?, buy_id = ?, "
        "buy_phone1 = ?, buy_phone2 = ?, buy_zipcode = ?, wuliu_code = ?, delivery = ?, buy_end = ?, buy_goods = ?, "
        "buy_ly = ?, hb_dj_id = ? WHERE id = ?"));
    m_continue = prepared(QStringLiteral("UPDATE order_data SET dj_type = coalesce(dj_type, 0) + ?, order_sign = ?, "
                                         "buy_id = ?, buy_goods = ?, buy_ly = ?, hb_dj_id = ? WHERE id = ?"));
    m_record = prepared(
        QStringLiteral("INSERT INTO import_rows (order_id, file, sheet, row, cells_key, %1) VALUES (?, ?, ?, ?, ?%2)")
            .arg(keptColumns(), QStringLiteral(", ?").repeated(ImportedRows::cells().size())));
    if (!Database::conn().transaction())
        throw DbError::fromSql(Database::conn().lastError());
    m_open = true;
}

void OrderImporter::commit()
{
    if (!m_open)
        return;
    QSqlDatabase db = Database::conn();
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        if (Database::inTransaction())
            db.rollback();
        m_open = false;
        throw DbError::fromSql(error);
    }
    m_open = false;
}

void OrderImporter::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    Database::conn().rollback();
}

void OrderImporter::stopWhenLost(const VbError &e)
{
    // After a full disk the engine may have rolled the whole transaction back itself: every
    // later row would then be stored on its own.
    if (DbError::isDiskFull(e) || !Database::inTransaction())
        throw e;
}

bool OrderImporter::readTarget(QSqlQuery &q, Target &t)
{
    // The first row the query gives whose documents are not on their way to the printer.
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (m_sentNotBooked.contains(id))
            continue;
        t.id = id;
        QString *fields[] = {&t.my_id,      &t.order_sign, &t.buy_id,  &t.buy_phone1, &t.buy_phone2, &t.buy_zipcode,
                             &t.wuliu_code, &t.delivery,   &t.buy_end, &t.buy_ly,     &t.buy_goods,  &t.hb_dj_id};
        for (int i = 0; i < 12; ++i)
            *fields[i] = q.value(i + 1).toString();
        t.djType = q.value(13).toInt();
        q.finish();
        return true;
    }
    q.finish();
    return false;
}

bool OrderImporter::mergeTarget(const Record &f, Target &t)
{
    run(*m_find, {ImportedRows::nameKey(f[3]), f[3], f[8], f[9], f[10], f[11]});
    return readTarget(*m_find, t);
}

bool OrderImporter::canTakeGoods(qint64 id)
{
    if (m_sentNotBooked.contains(id))
        return false;
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE id = ? AND coalesce(kd_sign, 0) = 0 "
                                           "AND coalesce(fh_sign, 0) = 0 AND coalesce(dj_type, 0) >= 0"),
                            {id})
               .toInt() > 0;
}

QString OrderImporter::goodsJoin() const
{
    // Goods glued without a separator would read as one title.
    return m_options.goodsOnNewLine || m_options.goodsJoin.isEmpty() ? CrLf : m_options.goodsJoin;
}

OrderImporter::Record OrderImporter::normalised(Record f)
{
    for (QString &v : f)
        v = Vb::Trim(v);
    for (int i : {3, 8, 9, 10, 11})
        f[i].replace(u'\'', u'‘');
    for (int i : {1, 2, 3, 4, 5, 6, 8, 9, 10})
        f[i] = cut(f[i], 100);
    f[7] = cut(f[7], 20);
    f[11] = cut(f[11], 255);
    return f;
}

bool OrderImporter::hasAddress(const Record &f)
{
    return !(f[8] + f[9] + f[10] + f[11]).isEmpty();
}

OrderImporter::Outcome OrderImporter::store(int rowNumber, Record f)
{
    m_rowTakenNear = false;
    const Outcome outcome = storeRow(rowNumber, std::move(f));
    if (m_rowTakenNear) {
        if (outcome == Outcome::New)
            m_nearNew << rowNumber;
        else if (outcome == Outcome::Lost)
            m_nearLost << rowNumber;
        else
            m_nearMerged << rowNumber;
    }
    return outcome;
}

OrderImporter::Outcome OrderImporter::storeRow(int rowNumber, Record f)
{
    f = normalised(f);
    const Record asRead = f;
    const bool hasAddress = OrderImporter::hasAddress(f);
    if (!hasAddress && f[12].isEmpty())
        return Outcome::Skipped;
    // The address as it will be stored: rows match the stored orders only so.
    if (hasAddress)
        f = splitOf(asRead);

    Outcome kind = Outcome::New;
    Target t;
    try {
        Verdict v;
        if (const auto known = m_verdicts.constFind(rowNumber); known != m_verdicts.cend()) {
            v = *known;
        } else {
            // Not judged beforehand: judged now, against what was stored before the run.
            prepareReads();
            if (hasAddress) {
                std::optional<Entry> e = sameCells(asRead);
                if (!e)
                    e = sameWhereBoth(asRead);
                v = e ? repeatOf(*e) : judge(asRead, f);
                m_above = v;
                m_hasAbove = true;
                if (v.kind == Outcome::Repeat)
                    lineSeen(v.order, asRead[12]);
            } else {
                v = judgeGoodsRow(asRead);
            }
        }
        // A row known from before, or left out at the seller's word, is counted and left alone,
        // with the goods rows after it.
        const auto apart = [&](Outcome outcome) {
            if (hasAddress)
                m_lastTarget = 0;
            return outcome;
        };
        switch (v.kind) {
        case Outcome::Repeat:
            ++m_repeats;
            return apart(Outcome::Repeat);
        case Outcome::RepeatOfDeleted:
            ++m_repeatsOfDeleted;
            return apart(Outcome::RepeatOfDeleted);
        case Outcome::Near:
            if (!m_takeNear) {
                m_nearLeftOut << rowNumber;
                return apart(Outcome::Near);
            }
            m_rowTakenNear = true;
            break;
        default:
            break;
        }
        if (hasAddress) {
            if (m_options.mergeSameReceiver && mergeTarget(f, t))
                kind = Outcome::Merged;
        } else {
            // A goods row belongs to the order the row above it went to, new or merged (or, taken
            // at the seller's word, to the stored order it adds goods to); without one it would
            // land in an order of another source.
            const qint64 into = v.goodsOfOrder ? v.order : m_lastTarget;
            if (into == 0 || (v.goodsOfOrder && !canTakeGoods(into))) {
                ++m_lost;
                return Outcome::Lost;
            }
            run(*m_byId, {into});
            if (!readTarget(*m_byId, t)) {
                ++m_lost;
                return Outcome::Lost;
            }
            kind = Outcome::Continued;
        }
    } catch (const VbError &e) {
        stopWhenLost(e);
        if (hasAddress)
            m_lastTarget = 0; // its goods rows are lost with it
        ++m_lost;
        return Outcome::Lost;
    }

    Database::execute(QStringLiteral("SAVEPOINT import_row"));
    const auto undoRow = [&] {
        // Only this row's changes go; a savepoint that cannot be undone ends the run.
        Database::execute(QStringLiteral("ROLLBACK TO import_row"));
        Database::execute(QStringLiteral("RELEASE import_row"));
        if (hasAddress)
            m_lastTarget = 0;
        ++m_lost;
        return Outcome::Lost;
    };
    try {
        write(rowNumber, kind, t, f, asRead);
        Database::execute(QStringLiteral("RELEASE import_row"));
    } catch (const VbError &e) {
        stopWhenLost(e);
        return undoRow();
    } catch (const std::exception &) {
        if (!Database::inTransaction())
            throw;
        return undoRow();
    }
    if (kind == Outcome::New)
        ++m_stored;
    else
        ++m_merged;
    if (kind != Outcome::Continued)
        m_lastTarget = kind == Outcome::New ? m_insertedId : t.id;
    return kind;
}

void OrderImporter::write(int rowNumber, Outcome kind, const Target &t, Record &f, const Record &asRead)
{
    const QString &sender = m_options.sender;
    const QString row = QString::number(rowNumber);
    // A main of a merge of the list: its goods begin with its own lines, the rest are its
    // folded orders' lines (which its split gives back), so goods merged in go on a line of
    // their own. Its count of own lines stays; any other order counts the rows merged in.
    const bool foldsOrders = t.djType > 0 && !IdList::linked(t.hb_dj_id).isEmpty();
    QString goods = f[12];
    QString message = f[13];
    if (kind != Outcome::New) {
        message = joinMessage(t.buy_ly, f[13]);
        const QString join = foldsOrders ? CrLf : goodsJoin();
        if (f[12].isEmpty())
            goods = t.buy_goods;
        else if (!t.buy_goods.isEmpty())
            goods = t.buy_goods + join + f[12];
    }
    // The stored order's reference lists the row when it is one of this sheet's; an order of
    // another source or sheet keeps its own (a merge of the list keeps its ids there).
    const QString rowRef = m_options.rowRefPrefix + u'/' + row;
    QString ref = t.hb_dj_id;
    if (blank(ref))
        ref = rowRef;
    else if (ref.startsWith(sheetRef()))
        ref += u'/' + row;
    const int raise = foldsOrders ? 0 : 1;
    const auto keep = [&](qint64 order) {
        QVariantList values{order, m_file, m_sheet, rowNumber, ImportedRows::cellsKey(keptCells(asRead))};
        for (const ImportedRows::Cell &c : ImportedRows::cells())
            values << asRead[c.code];
        run(*m_record, values);
    };
    if (kind == Outcome::Continued) {
        // A continuation row's own order number (a cell below merged cells) joins the marks.
        run(*m_continue, {raise, cut(joinMark(t.order_sign, f[1]), 100), cut(joinMark(t.buy_id, f[2]), 100), goods,
                          message, ref, t.id});
        keep(t.id);
        return;
    }

    if (blank(f[15]))
        f[15] = f[8] + u' ' + f[9] + u' ' + f[10];
    // Without a template of the map the courier plan chooses, as for a captured order.
    const auto courier = [&] {
        if (!f[14].isEmpty() || !m_options.courier)
            return f[14];
        return m_options.courier(f[13], f[8] + f[9] + f[10] + f[11]);
    };
    if (kind == Outcome::New) {
        run(*m_insert, {sender, f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], courier(), f[15],
                        goods, QString(), message, rowRef});
        m_insertedId = m_insert->lastInsertId().toLongLong();
        keep(m_insertedId);
        return;
    }
    run(*m_merge,
        {raise, kept(t.my_id, sender), cut(joinMark(t.order_sign, f[1]), 100), cut(joinMark(t.buy_id, f[2]), 100),
         kept(t.buy_phone1, f[4]), kept(t.buy_phone2, f[5]), kept(t.buy_zipcode, f[6]), kept(t.wuliu_code, f[7]),
         blank(t.delivery) ? courier() : t.delivery, kept(t.buy_end, f[15]), goods, message, ref, t.id});
    keep(t.id);
}

void OrderImporter::Address_Split_Excel(const AreaTable *areas, QString &address, Record &f)
{
    if (!areas) {
        address.remove(u' ');
        return;
    }
    QString endPlace;
    quietTrap([&] { areas->walk(address, f[8], f[9], f[10], endPlace); });
}
