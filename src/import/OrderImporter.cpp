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

// Whether `goods` stands in `stored` whole: from a line start or a join to a line end or a join.
bool holdsWhole(const QString &stored, const QString &goods, const QString &join)
{
    const auto endsWithBreak = [&](QStringView head) {
        return head.isEmpty() || head.endsWith(CrLf) || (!join.isEmpty() && head.endsWith(join));
    };
    const auto startsWithBreak = [&](QStringView tail) {
        return tail.isEmpty() || tail.startsWith(CrLf) || (!join.isEmpty() && tail.startsWith(join));
    };
    for (qsizetype at = stored.indexOf(goods); at >= 0; at = stored.indexOf(goods, at + 1)) {
        if (endsWithBreak(QStringView(stored).left(at)) && startsWithBreak(QStringView(stored).mid(at + goods.size())))
            return true;
    }
    return false;
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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

// Each cell the row has is as it was read then (a column not read this time is no change).
bool cellsItHas(const OrderImporter::Record &row, const OrderImporter::Record &then)
{
    for (const ImportedRows::Cell &c : ImportedRows::cells()) {
        if (!row[c.code].isEmpty() && row[c.code] != then[c.code])
            return false;
    }
    return true;
}

bool hasNumbers(const OrderImporter::Record &row)
{
    return !row[1].isEmpty() || !row[2].isEmpty();
}

// The same order numbers: field 1 and field 2 each equal, one of them not empty.
bool sameNumbers(const OrderImporter::Record &row, const OrderImporter::Record &then)
{
    return hasNumbers(row) && row[1] == then[1] && row[2] == then[2];
}

// A name as a seller types it: blanks and letter case aside.
QString nameKey(const QString &name)
{
    QString out;
    for (QChar c : name) {
        if (!c.isSpace())
            out += c;
    }
    return out.toCaseFolded();
}

// The same buyer: the name, or the first phone.
bool sameBuyer(const OrderImporter::Record &row, const OrderImporter::Record &then)
{
    return (!row[3].isEmpty() && nameKey(row[3]) == nameKey(then[3])) || (!row[4].isEmpty() && row[4] == then[4]);
}

// The row's order numbers do not name another order: where both have one, they are the same.
bool numbersAgree(const OrderImporter::Record &row, const QStringList &numbers)
{
    for (int code : {1, 2}) {
        if (!row[code].isEmpty() && !numbers.isEmpty() && !numbers.contains(row[code]))
            return false;
    }
    return true;
}

} // namespace

OrderImporter::OrderImporter(Options options)
    : m_options(std::move(options))
{
    if (const std::optional<ImportedRows::Place> place = ImportedRows::placeOf(m_options.rowRefPrefix)) {
        m_file = place->file;
        m_sheet = place->sheet;
        m_hasPlace = true;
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

void OrderImporter::begin()
{
    // Printed orders and orders a merge of the list absorbed take nothing more.
    m_find = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE buy_name = ? AND buy_address_sheng = ? AND "
                                     "buy_address_shi = ? AND buy_address_xian = ? AND buy_address = ? AND "
                                     "coalesce(kd_sign, 0) = 0 AND coalesce(fh_sign, 0) = 0 AND "
                                     "coalesce(dj_type, 0) >= 0 ORDER BY id LIMIT 1")
                          .arg(Fields));
    m_byId = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(Fields));
    m_receiver = prepared(QStringLiteral("SELECT buy_name, buy_phone1, buy_phone2, buy_address_sheng, buy_address_shi, "
                                         "buy_address_xian, buy_address, buy_goods, order_sign, buy_id, dj_type "
                                         "FROM order_data WHERE id = ?"));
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
    if (!Database::conn().transaction())
        throw DbError::fromSql(Database::conn().lastError());
    m_open = true;
    // The table of stored rows, made here when the start could not (a full disk then).
    ImportedRows::ensure();
    const QString kept = keptColumns();
    const QString entry = QStringLiteral("SELECT id, order_id, cells_known, %1 FROM import_rows WHERE ").arg(kept);
    m_entriesAt = prepared(entry + QStringLiteral("file = ? AND sheet = ? AND row = ? AND id <= ? ORDER BY id"));
    m_byCells = prepared(entry + QStringLiteral("cells_key = ? AND cells_known = 1 AND id <= ? ORDER BY id"));
    m_orderRows = prepared(entry + QStringLiteral("order_id = ? AND cells_known = 1 AND id <= ? ORDER BY id"));
    // Under a number only the rows of the same buyer matter: a number many rows share (a
    // company's, a daily serial) is not read row by row.
    const char *numbers[] = {"order_sign", "buy_id"};
    for (int n = 0; n < 2; ++n) {
        m_numbered[n][0] = prepared(entry + QStringLiteral("%1 = ? AND buy_name = ? COLLATE NOCASE AND "
                                                           "cells_known = 1 AND id <= ? ORDER BY id")
                                                .arg(QLatin1String(numbers[n])));
        m_numbered[n][1] = prepared(entry + QStringLiteral("%1 = ? AND buy_phone1 = ? AND cells_known = 1 AND "
                                                           "id <= ? ORDER BY id")
                                                .arg(QLatin1String(numbers[n])));
    }
    m_orderThere = prepared(QStringLiteral("SELECT 1 FROM order_data WHERE id = ?"));
    m_record = prepared(
        QStringLiteral("INSERT INTO import_rows (order_id, file, sheet, row, cells_key, %1) VALUES (?, ?, ?, ?, ?%2)")
            .arg(kept, QStringLiteral(", ?").repeated(ImportedRows::cells().size())));
    m_lastEntry = Database::scalar(QStringLiteral("SELECT coalesce(max(id), 0) FROM import_rows")).toLongLong();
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
    if (!q.next())
        return false;
    t.id = q.value(0).toLongLong();
    QString *fields[] = {&t.my_id,      &t.order_sign, &t.buy_id,  &t.buy_phone1, &t.buy_phone2, &t.buy_zipcode,
                         &t.wuliu_code, &t.delivery,   &t.buy_end, &t.buy_ly,     &t.buy_goods,  &t.hb_dj_id};
    for (int i = 0; i < 12; ++i)
        *fields[i] = q.value(i + 1).toString();
    t.djType = q.value(13).toInt();
    q.finish();
    return true;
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
        e.known = q.value(2).toInt() != 0;
        for (qsizetype k = 0; k < cells.size(); ++k)
            e.cells[cells[k].code] = q.value(int(k) + 3).toString();
        out << e;
    }
    q.finish();
    return out;
}

QVector<OrderImporter::Entry> OrderImporter::entriesAt(int rowNumber)
{
    if (!m_hasPlace)
        return {};
    return entries(*m_entriesAt, {m_file, m_sheet, rowNumber, m_lastEntry});
}

QVector<OrderImporter::Entry> OrderImporter::entriesNumbered(const Record &asRead)
{
    // Both numbers must be the same: the first the row has finds them.
    const int n = asRead[1].isEmpty() ? 1 : 0;
    const QString &number = asRead[n + 1];
    if (number.isEmpty())
        return {};
    QVector<Entry> out;
    if (!asRead[3].isEmpty())
        out = entries(*m_numbered[n][0], {number, asRead[3], m_lastEntry});
    if (!asRead[4].isEmpty()) {
        for (const Entry &e : entries(*m_numbered[n][1], {number, asRead[4], m_lastEntry})) {
            if (std::none_of(out.cbegin(), out.cend(), [&](const Entry &o) { return o.id == e.id; }))
                out << e;
        }
    }
    return out;
}

std::optional<OrderImporter::Entry> OrderImporter::sameCells(const Record &asRead)
{
    for (const Entry &e : entries(*m_byCells, {ImportedRows::cellsKey(keptCells(asRead)), m_lastEntry})) {
        if (!m_taken.contains(e.id) && equalCells(asRead, e.cells)) {
            m_taken.insert(e.id);
            return e;
        }
    }
    return std::nullopt;
}

bool OrderImporter::orderThere(qint64 id)
{
    run(*m_orderThere, {id});
    const bool found = m_orderThere->next();
    m_orderThere->finish();
    return found;
}

OrderImporter::Known OrderImporter::repeatOf(const Entry &e)
{
    return {orderThere(e.order) ? Outcome::Repeat : Outcome::RepeatOfDeleted, e.order};
}

std::optional<OrderImporter::Stored> OrderImporter::storedOrder(qint64 id)
{
    run(*m_receiver, {id});
    if (!m_receiver->next())
        return std::nullopt;
    Stored o;
    QString *fields[] = {&o.name,    &o.phone1, &o.phone2, &o.province, &o.city,
                         &o.county,  &o.address, &o.goods, &o.marks,    &o.buyer};
    for (int c = 0; c < 10; ++c)
        *fields[c] = m_receiver->value(c).toString();
    o.djType = m_receiver->value(10).toInt();
    m_receiver->finish();
    return o;
}

bool OrderImporter::sameAddress(const Stored &o, const Record &asRead, const Record &f)
{
    if (f[8] == o.province && f[9] == o.city && f[10] == o.county && f[11] == o.address)
        return true;
    // Split when it was stored, perhaps otherwise than now: the address as read, whole, is
    // what the order holds, with or without the province the split put before it.
    const QString read = QString(asRead[8] + asRead[9] + asRead[10] + asRead[11]).remove(u' ');
    const QString held = QString(o.province + o.city + o.county + o.address).remove(u' ');
    const QString province = QString(o.province).remove(u' ');
    return !read.isEmpty() && (read == held || (!province.isEmpty() && read == held.mid(province.size())));
}

bool OrderImporter::holds(const Stored &o, const Record &asRead, const Record &f, bool lenient) const
{
    // Each cell the row has is as the order holds it. An order several rows of an earlier
    // version went into (their cells unknown) keeps the phones it had; its marks and goods hold
    // each row's whole.
    const QStringList marks = o.marks.split(u'/') + o.buyer.split(u'/');
    const auto phone = [&](int code, const QString &stored) {
        return f[code].isEmpty() || f[code] == stored || (lenient && !stored.isEmpty());
    };
    return sameText(o.name, f[3]) && phone(4, o.phone1) && phone(5, o.phone2) && sameAddress(o, asRead, f) &&
           (f[12].isEmpty() || holdsWhole(o.goods, f[12], goodsJoin())) && (f[1].isEmpty() || marks.contains(f[1])) &&
           (f[2].isEmpty() || marks.contains(f[2]));
}

OrderImporter::Known OrderImporter::recognise(int rowNumber, const Record &asRead, const Record &f)
{
    // With the cells it was imported with.
    if (m_expectedAll) {
        if (const auto e = m_expected.constFind(rowNumber); e != m_expected.cend())
            return repeatOf(*e);
    } else if (const std::optional<Entry> e = sameCells(asRead)) {
        return repeatOf(*e);
    }
    // The rows imported before that it may correct: at its place, and under its numbers with
    // its buyer; none another row of this run repeats.
    QVector<Entry> candidates;
    for (const Entry &e : entriesAt(rowNumber)) {
        if (!m_taken.contains(e.id))
            candidates << e;
    }
    const qsizetype placed = candidates.size();
    for (const Entry &e : entriesNumbered(asRead)) {
        if (!m_taken.contains(e.id) && sameNumbers(asRead, e.cells))
            candidates << e;
    }
    const auto take = [&](const Entry &e) {
        m_taken.insert(e.id);
        return repeatOf(e);
    };
    // A row that only lacks cells (a column not read this time) is the row as imported.
    for (const Entry &e : std::as_const(candidates)) {
        if (e.known && cellsItHas(asRead, e.cells))
            return take(e);
    }
    // Rows of earlier versions, their cells unknown: as their order holds them now.
    QHash<qint64, Stored> earlier;
    for (qsizetype k = 0; k < placed; ++k) {
        const Entry &e = candidates[k];
        if (e.known || earlier.contains(e.order))
            continue;
        const std::optional<Stored> o = storedOrder(e.order);
        if (!o)
            continue;
        earlier.insert(e.order, *o);
        bool lenient = o->djType > 0;
        if (lenient) {
            // Phones of several rows: those of rows known as read are not taken on trust.
            run(*m_orderRows, {e.order, m_lastEntry});
            lenient = !m_orderRows->next();
            m_orderRows->finish();
        }
        if (holds(*o, asRead, f, lenient))
            return take(e);
    }
    // With other cells: a correction.
    for (qsizetype k = 0; k < candidates.size(); ++k) {
        const Entry &e = candidates[k];
        if (k >= placed) // under its numbers, with its buyer
            return {Outcome::Correction, e.order};
        if (e.known) {
            if (hasNumbers(asRead) ? sameNumbers(asRead, e.cells) : sameBuyer(asRead, e.cells))
                return {Outcome::Correction, e.order};
        } else if (earlier.contains(e.order)) {
            const Stored &o = earlier[e.order];
            const QStringList numbers = (o.marks + u'/' + o.buyer).split(u'/', Qt::SkipEmptyParts);
            if (!o.name.isEmpty() && nameKey(o.name) == nameKey(f[3]) && numbersAgree(f, numbers))
                return {Outcome::Correction, e.order};
        }
    }
    return {};
}

OrderImporter::Known OrderImporter::recogniseContinuation(const Record &asRead, const Record &f)
{
    // A row of the same cells that went into that order.
    const QVector<Entry> rows = entries(*m_orderRows, {m_afterOrder, m_lastEntry});
    for (const Entry &e : rows) {
        if (!m_taken.contains(e.id) && equalCells(asRead, e.cells)) {
            m_taken.insert(e.id);
            return repeatOf(e);
        }
    }
    // An order of an earlier version's rows: its goods hold the row's whole.
    if (rows.isEmpty() && m_afterOrder != 0) {
        if (const std::optional<Stored> o = storedOrder(m_afterOrder)) {
            const QStringList marks = o->marks.split(u'/') + o->buyer.split(u'/');
            if (holdsWhole(o->goods, f[12], goodsJoin()) && (f[1].isEmpty() || marks.contains(f[1])) &&
                (f[2].isEmpty() || marks.contains(f[2])))
                return {Outcome::Repeat, m_afterOrder};
        }
    }
    return {Outcome::Correction, m_afterOrder};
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

void OrderImporter::expect(int firstRow, const QVector<Record> &rows)
{
    // Rows that come back with their cells first, wherever they stand now; continuation rows
    // go with the row above them and are judged as they come.
    m_expected.clear();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Record asRead = normalised(rows[i]);
        if (!hasAddress(asRead))
            continue;
        if (const std::optional<Entry> e = sameCells(asRead))
            m_expected.insert(firstRow + int(i), *e);
    }
    m_expectedAll = true;
}

OrderImporter::Outcome OrderImporter::store(int rowNumber, Record f)
{
    f = normalised(f);
    const Record asRead = f;

    const bool hasAddress = OrderImporter::hasAddress(f);
    if (!hasAddress && f[12].isEmpty())
        return Outcome::Skipped;

    // A row known from before is counted and left alone, with the continuation rows after it.
    const auto known = [&](const Known &k) {
        if (k.kind == Outcome::Repeat)
            ++m_repeats;
        else if (k.kind == Outcome::RepeatOfDeleted)
            ++m_repeatsOfDeleted;
        else
            m_correctionRows << rowNumber;
        m_lastTarget = 0;
        return k.kind;
    };
    Outcome kind = Outcome::New;
    Target t;
    try {
        if (hasAddress) {
            // The address as it will be stored: rows match the stored orders only so.
            if (f[8].isEmpty() && f[9].isEmpty() && f[10].isEmpty())
                Address_Split_Excel(m_options.areas, f[11], f);
            const Known k = recognise(rowNumber, asRead, f);
            m_after = k.kind;
            m_afterOrder = k.order;
            if (k.kind != Outcome::New)
                return known(k);
            if (m_options.mergeSameReceiver) {
                run(*m_find, {f[3], f[8], f[9], f[10], f[11]});
                if (readTarget(*m_find, t))
                    kind = Outcome::Merged;
            }
        } else {
            if (m_after != Outcome::New)
                return known(recogniseContinuation(asRead, f));
            // A continuation row belongs to the order the row above it went to, new or merged;
            // without one it would land in an order of another source.
            if (m_lastTarget == 0) {
                ++m_lost;
                return Outcome::Lost;
            }
            run(*m_byId, {m_lastTarget});
            if (!readTarget(*m_byId, t)) {
                ++m_lost;
                return Outcome::Lost;
            }
            kind = Outcome::Continued;
        }
    } catch (const VbError &e) {
        stopWhenLost(e);
        if (hasAddress) {
            m_lastTarget = 0; // its continuation rows are lost with it
            m_after = Outcome::New;
        }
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
