#include "common/ImportedRows.h"

#include "common/Recordset.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QStringList>
#include <QtEndian>

namespace ImportedRows {

const QList<Cell> &cells()
{
    static const QList<Cell> list{
        {1, "order_sign"},         {2, "buy_id"},           {3, "buy_name"},          {4, "buy_phone1"},
        {5, "buy_phone2"},         {6, "buy_zipcode"},      {7, "wuliu_code"},        {8, "buy_address_sheng"},
        {9, "buy_address_shi"},    {10, "buy_address_xian"}, {11, "buy_address"},     {12, "buy_goods"},
        {13, "buy_ly"},            {15, "buy_end"},
    };
    return list;
}

qint64 cellsKey(const QStringList &values)
{
    // The cells as UTF-8, each closed by a unit separator: no two rows of other cells join
    // to the same text.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &v : values) {
        hash.addData(v.toUtf8());
        hash.addData(QByteArrayView("\x1f", 1));
    }
    return qFromBigEndian<qint64>(hash.result().constData());
}

namespace {

bool hasColumn(const QString &table, const QString &column)
{
    QSqlQuery q = Database::query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next()) {
        if (q.value(1).toString() == column)
            return true;
    }
    return false;
}

// The keys of rows stored before rows were found by their cells.
void addKeys()
{
    QStringList names;
    for (const Cell &c : cells())
        names << QString::fromLatin1(c.column);
    Database::execute(QStringLiteral("ALTER TABLE import_rows ADD COLUMN cells_key INTEGER"));
    QList<QPair<qint64, qint64>> keys;
    QSqlQuery q = Database::query(
        QStringLiteral("SELECT id, %1 FROM import_rows WHERE cells_known = 1").arg(names.join(QStringLiteral(", "))));
    while (q.next()) {
        QStringList values;
        for (qsizetype k = 0; k < names.size(); ++k)
            values << q.value(int(k) + 1).toString();
        keys.append({q.value(0).toLongLong(), cellsKey(values)});
    }
    q.finish();
    for (const auto &[id, key] : std::as_const(keys))
        Database::execute(QStringLiteral("UPDATE import_rows SET cells_key = ? WHERE id = ?"), {key, id});
}

// The look-ups of a row that comes back: by its cells, and by its order numbers with its
// buyer's phone (those with the name are made with the table).
void addIndexes()
{
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_cells ON import_rows(cells_key)"));
    Database::execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS import_rows_order_sign_phone ON import_rows(order_sign, buy_phone1)"));
    Database::execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_buy_id_phone ON import_rows(buy_id, buy_phone1)"));
}

} // namespace

std::optional<Place> placeOf(const QString &reference)
{
    const qsizetype f = reference.indexOf(QStringLiteral("|F|"));
    const qsizetype s = reference.lastIndexOf(QStringLiteral("|S|"));
    if (f <= 0 || s < f + 3)
        return std::nullopt;
    const qsizetype l = reference.indexOf(QStringLiteral("|L|"), s + 3);
    if (l < 0)
        return std::nullopt;
    Place p{reference.left(f), reference.mid(f + 3, s - f - 3), {}};
    for (const QString &n : reference.mid(l + 3).split(u'/', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int row = n.toInt(&ok);
        if (ok && row > 0 && !p.rows.contains(row))
            p.rows << row;
    }
    return p;
}

void ensure()
{
    if (Database::scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                        "name = 'import_rows'"))
            .toInt() > 0) {
        if (!hasColumn(QStringLiteral("import_rows"), QStringLiteral("cells_key"))) {
            addKeys();
            addIndexes();
        }
        return;
    }
    // Texts compare exactly: a cell as read is a cell as read.
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("order_id INTEGER"),
                        QStringLiteral("file TEXT"), QStringLiteral("sheet TEXT"), QStringLiteral("row INTEGER"),
                        QStringLiteral("cells_known INTEGER DEFAULT 1"), QStringLiteral("cells_key INTEGER")};
    for (const Cell &c : cells())
        columns << QString::fromLatin1(c.column) + QStringLiteral(" TEXT");
    columns << QStringLiteral("time_get DATETIME DEFAULT (datetime('now','localtime'))");
    Database::execute(QStringLiteral("CREATE TABLE import_rows(%1)").arg(columns.join(QStringLiteral(", "))));
    Database::execute(QStringLiteral("CREATE INDEX import_rows_place ON import_rows(file, sheet, row)"));
    // A number comes back with its buyer's name: a number many rows share (a company) is
    // looked up with the name, not row by row.
    Database::execute(
        QStringLiteral("CREATE INDEX import_rows_order_sign ON import_rows(order_sign, buy_name COLLATE NOCASE)"));
    Database::execute(QStringLiteral("CREATE INDEX import_rows_buy_id ON import_rows(buy_id, buy_name COLLATE NOCASE)"));
    Database::execute(QStringLiteral("CREATE INDEX import_rows_order ON import_rows(order_id)"));
    addIndexes();

    // The references earlier versions left: their places, the cells unknown.
    QList<QPair<qint64, Place>> earlier;
    QSqlQuery q = Database::query(
        QStringLiteral("select id, hb_dj_id from order_data where instr(hb_dj_id, '|F|') > 0 order by id"));
    while (q.next()) {
        if (const std::optional<Place> p = placeOf(q.value(1).toString()))
            earlier.append({q.value(0).toLongLong(), *p});
    }
    q.finish();
    for (const auto &[order, place] : std::as_const(earlier)) {
        for (int row : place.rows)
            Database::execute(QStringLiteral("insert into import_rows(order_id, file, sheet, row, cells_known) "
                                             "values (?, ?, ?, ?, 0)"),
                              {order, place.file, place.sheet, row});
    }
}

} // namespace ImportedRows
