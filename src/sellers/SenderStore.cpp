/*
 * Keeps my_data and the in-memory sender table in step. load rebuilds the table from the
 * recordset; save and remove write the recordset first and only then change the table row, so a
 * failed write leaves the table untouched. addRow and setDefaultCourier write the recordset alone,
 * and the static Delivery and contains touch the table alone. The kEdited pairs drive load, save
 * and addRow, so each maps the same nine columns.
 */
#include "sellers/SenderStore.h"

#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "delivery_note/DefaultFaHuoSet.h"
#include "sellers/SenderKey.h"

#include <utility>

namespace {

// Table column and my_data column of what the editor writes and the load reads.
const std::pair<int, const char *> kEdited[] = {
    {0, "my_idh"},     {1, "my_Co"},      {2, "my_fjr"},  {3, "my_phone1"}, {4, "my_phone2"},
    {5, "my_zipcode"}, {6, "my_address"}, {10, "my_jbr"}, {11, "my_start"},
};

QString field(const char *name)
{
    return QString::fromLatin1(name);
}

// Column 0 gives the whole key, not the typed ID: ID "abc" with no prefix is stored as "其他:abc".
QString fieldValue(const QString &key, const SenderFields &f, int column)
{
    switch (column) {
    case 0:
        return key;
    case 1:
        return f.my_Co;
    case 2:
        return f.my_fjr;
    case 3:
        return f.my_phone1;
    case 4:
        return f.my_phone2;
    case 5:
        return f.my_zipcode;
    case 6:
        return f.my_address;
    case 10:
        return f.my_jbr;
    case 11:
        return f.my_start;
    }
    return {};
}

QString &cell(SenderTable::Row &row, int column)
{
    // Inside Delivery this throw is caught by its trap, so a bad column is logged under "180" and
    // answers "".
    if (column < 0 || column >= SenderTable::Columns)
        throw VbError::subscript();
    return row[static_cast<size_t>(column)];
}

// The first table row that carries the key, -1 when none does.
int rowOf(const SenderTable &table, const QString &key)
{
    for (int r = 0; r <= table.lastRow(); ++r) {
        if (table.rows[r][0] == key)
            return r;
    }
    return -1;
}

} // namespace

QString SenderStore::selectText()
{
    return QStringLiteral("select * from my_data  order by id ");
}

SenderStore::SenderStore(SenderTable &table, Recordset &senders)
    : m_table(table)
    , m_rs(senders)
{}

SenderStore::Load SenderStore::load(const std::function<void(const QString &key)> &onKey)
{
    Load out;
    // With no rows at all the table is left untouched.
    if (m_rs.isBOF() && m_rs.isEOF())
        return out;
    out.hadRows = true;
    m_rs.MoveFirst();
    int i = 0;
    for (; !m_rs.isEOF(); m_rs.MoveNext()) {
        // Deleted rows take no table index, so the rows stay packed.
        if (m_rs.isDeleted())
            continue;
        // Grows one row at a time; the first row cuts a larger table back to one.
        m_table.rows.resize(i + 1);
        SenderTable::Row &row = m_table.rows[i];
        // Rows written by other parts may set only some columns: a missing value reads as "".
        for (const auto &[column, name] : kEdited)
            row[column] = m_rs.text(field(name));
        // The renderer's cache column is emptied on every load.
        row[13].clear();
        row[14] = m_rs.isNull(QStringLiteral("FaHuoSet")) ? defaultFaHuoSet() : m_rs.text(QStringLiteral("FaHuoSet"));
        out.keys << row[0];
        if (onKey)
            onKey(row[0]);
        ++i;
    }
    // When every row was deleted, i stays 0, the table is left as it was and hadRows goes back to
    // false.
    if (i == 0)
        out.hadRows = false;
    return out;
}

QString SenderStore::Delivery(SenderTable &table, QString &Key, int Col, const QString &Value,
                              const QString &firstCourier)
{
    QString result;
    const bool ok = trap("180", [&] {
        // Before any table exists the answer is "", which a read of column 12 turns into
        // firstCourier.
        if (!HasRedim(table))
            return;
        if (Key.isEmpty())
            Key = table.rows.last()[0];
        // The loop goes on after a match: with the key at rows 1 and 3, "[.INDEX]" answers "3" and
        // a write changes both rows.
        for (int r = 0; r <= table.lastRow(); ++r) {
            SenderTable::Row &row = table.rows[r];
            if (row[0] != Key)
                continue;
            if (Value.isEmpty()) {
                result = cell(row, Col);
            } else if (Value == u"[.INDEX]") {
                result = QString::number(r);
            } else {
                cell(row, Col) = Value;
                result = QStringLiteral("OK");
            }
        }
    });
    // A failed trap returns "" at once, ahead of the column-12 fallback.
    if (!ok)
        return {};
    if (result.isEmpty() && Col == 12)
        result = firstCourier;
    return result;
}

bool SenderStore::contains(const SenderTable &table, const QString &key)
{
    return rowOf(table, key) >= 0;
}

bool SenderStore::seek(const QString &key)
{
    if (m_rs.isBOF() && m_rs.isEOF())
        return false;
    // The recordset is left on the matched row, so save then edits that row in place.
    for (m_rs.MoveFirst(); !m_rs.isEOF(); m_rs.MoveNext()) {
        if (m_rs.isDeleted())
            continue;
        // Keys compare exactly; the column's own collation ignores case.
        if (m_rs.text(QStringLiteral("my_idh")) == key)
            return true;
    }
    return false;
}

QString SenderStore::save(const QString &prefix, SenderFields &fields)
{
    const SenderKey::Result k = SenderKey::forSave(prefix, fields.my_idh);
    if (k.idReset)
        fields.my_idh = SenderKey::defaultId();
    const QString &key = k.key;

    // The stored row first: a key that the table holds but my_data lacks is added, so the
    // profile is never kept in memory alone.
    try {
        if (!seek(key))
            m_rs.AddNew();
        for (const auto &[column, name] : kEdited)
            m_rs.setValue(field(name), fieldValue(key, fields, column));
        for (const char *name : {"my_address_sheng", "my_address_shi", "my_address_xian", "my_Delivery"})
            m_rs.setValue(field(name), QString());
        // A stored format is kept; only an empty one gets the default.
        if (m_rs.text(QStringLiteral("FaHuoSet")).isEmpty())
            m_rs.setValue(QStringLiteral("FaHuoSet"), defaultFaHuoSet());
        m_rs.Update();
    } catch (...) {
        // The cancel is trapped quietly so that its own failure cannot replace the first error,
        // which goes on to the caller.
        quietTrap([&] { m_rs.CancelUpdate(); });
        throw;
    }

    // Only the nine edited columns are written; an existing row keeps its format and cache.
    int found = rowOf(m_table, key);
    if (found < 0) {
        m_table.rows.append(SenderTable::Row{});
        found = m_table.lastRow();
    }
    SenderTable::Row &row = m_table.rows[found];
    for (const auto &[column, name] : kEdited) {
        Q_UNUSED(name);
        row[column] = fieldValue(key, fields, column);
    }
    return key;
}

bool SenderStore::remove(const QString &prefix, const QString &id)
{
    // The emptiness test trims, but the key below is built from the ID untrimmed.
    if (Vb::Trim(id).isEmpty())
        return false;
    const QString key = prefix + id;
    if (!seek(key))
        throw DbError::noCurrentRecord();
    m_rs.Delete();

    // The row goes and the later rows move up; the table keeps its size until the next load.
    bool removed = false;
    // Example: with keys A, B, C, removing B leaves A, C and an empty row, still three rows; a
    // later duplicate of the key is only moved up.
    for (int r = 0; r <= m_table.lastRow(); ++r) {
        SenderTable::Row &row = m_table.rows[r];
        if (!removed) {
            if (row[0] != key)
                continue;
            for (int c : {0, 1, 2, 3, 4, 5, 6, 10, 11, 13, 14})
                row[c].clear();
            removed = true;
        } else {
            m_table.rows[r - 1] = row;
            row = SenderTable::Row{};
        }
    }
    return true;
}

qint64 SenderStore::addRow(const QString &key)
{
    return addRow(key, QString());
}

qint64 SenderStore::addRow(const QString &key, const QString &courier)
{
    try {
        m_rs.AddNew();
        for (const auto &[column, name] : kEdited)
            m_rs.setValue(field(name), column <= 1 ? key : QString());
        for (const char *name : {"my_address_sheng", "my_address_shi", "my_address_xian"})
            m_rs.setValue(field(name), QString());
        m_rs.setValue(QStringLiteral("my_Delivery"), courier);
        m_rs.setValue(QStringLiteral("FaHuoSet"), defaultFaHuoSet());
        m_rs.Update();
    } catch (...) {
        quietTrap([&] { m_rs.CancelUpdate(); });
        throw;
    }
    // The Bookmark read after Update is the id returned.
    return m_rs.Bookmark();
}

void SenderStore::setDefaultCourier(const QString &key, const QString &courier)
{
    // A key missing from my_data gets a whole new row with the courier, not just the courier.
    if (!seek(key)) {
        addRow(key, courier);
        return;
    }
    try {
        m_rs.setValue(QStringLiteral("my_Delivery"), courier);
        m_rs.Update();
    } catch (...) {
        quietTrap([&] { m_rs.CancelUpdate(); });
        throw;
    }
}
