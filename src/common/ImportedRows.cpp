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

QString nameKey(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c != u' ' && c != u'\u3000' && c != u'\t' && c != u'\n' && c != u'\r')
            out += c;
    }
    return out;
}

QString nameKeySql(const QString &column)
{
    return QStringLiteral("replace(replace(replace(replace(replace(%1, ' ', ''), '\u3000', ''), char(9), ''), "
                          "char(10), ''), char(13), '')")
        .arg(column);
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

// The marks of an order whose order_sign joins several with "/", one row each. A mark that
// holds a control character makes no JSON text: such an order is found by its whole order_sign
// only.
QString marksOf(const QString &row)
{
    const QString json = QStringLiteral("'[\"' || replace(replace(replace(%1.order_sign, '\\', '\\\\'), '\"', '\\\"'), "
                                        "'/', '\",\"') || '\"]'")
                             .arg(row);
    return QStringLiteral("INSERT INTO order_marks(mark, order_id) SELECT value, %1.id FROM json_each(CASE WHEN "
                          "json_valid(%2) THEN %2 ELSE '[]' END) WHERE value <> ''")
        .arg(row, json);
}

struct Named
{
    const char *type;
    const char *name;
};

// What ready() looks for, and what ensure() makes.
const Named Wanted[] = {
    {"table", "import_rows"},           {"index", "import_rows_cells"},   {"index", "import_rows_order"},
    {"index", "import_rows_name"},      {"index", "import_rows_phone"},   {"table", "order_marks"},
    {"index", "order_marks_mark"},      {"index", "order_marks_order"},   {"trigger", "order_marks_insert"},
    {"trigger", "order_marks_update"},  {"trigger", "order_marks_delete"}, {"index", "order_data_name_key"},
    {"index", "order_data_phone1"},     {"index", "order_data_phone2"},
};
// The look-ups of rows by their place and numbers, which the import no longer makes.
const char *const Dropped[] = {"import_rows_place", "import_rows_order_sign", "import_rows_buy_id",
                               "import_rows_order_sign_phone", "import_rows_buy_id_phone"};

bool exists(const char *type, const char *name)
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ?"),
                            {QString::fromLatin1(type), QString::fromLatin1(name)})
               .toInt() > 0;
}

void makeMarks()
{
    Database::execute(QStringLiteral("CREATE TABLE IF NOT EXISTS order_marks(mark TEXT COLLATE NOCASE, order_id INTEGER)"));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS order_marks_mark ON order_marks(mark)"));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS order_marks_order ON order_marks(order_id)"));
    if (!exists("trigger", "order_marks_insert")) {
        Database::execute(QStringLiteral("DELETE FROM order_marks"));
        Database::execute(marksOf(QStringLiteral("order_data")).replace(QStringLiteral("json_each("),
                                                                        QStringLiteral("order_data, json_each(")) +
                          QStringLiteral(" AND instr(order_data.order_sign, '/') > 0"));
        Database::execute(QStringLiteral("CREATE TRIGGER order_marks_insert AFTER INSERT ON order_data WHEN "
                                         "instr(new.order_sign, '/') > 0 BEGIN %1; END")
                              .arg(marksOf(QStringLiteral("new"))));
    }
    if (!exists("trigger", "order_marks_update"))
        Database::execute(QStringLiteral("CREATE TRIGGER order_marks_update AFTER UPDATE OF order_sign ON order_data "
                                         "WHEN old.order_sign IS NOT new.order_sign BEGIN DELETE FROM order_marks "
                                         "WHERE order_id = old.id; %1 AND instr(new.order_sign, '/') > 0; END")
                              .arg(marksOf(QStringLiteral("new"))));
    if (!exists("trigger", "order_marks_delete"))
        Database::execute(QStringLiteral("CREATE TRIGGER order_marks_delete AFTER DELETE ON order_data WHEN "
                                         "instr(old.order_sign, '/') > 0 BEGIN DELETE FROM order_marks WHERE "
                                         "order_id = old.id; END"));
}

void makeIndexes()
{
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_cells ON import_rows(cells_key)"));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_order ON import_rows(order_id)"));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_name ON import_rows(buy_name)"));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS import_rows_phone ON import_rows(buy_phone1)"));
    for (const char *name : Dropped)
        Database::execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(name)));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_name_key ON order_data(%1 COLLATE NOCASE)")
                          .arg(nameKeySql(QStringLiteral("buy_name"))));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_phone1 ON order_data(buy_phone1)"));
    Database::execute(QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_phone2 ON order_data(buy_phone2)"));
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

bool ready()
{
    for (const Named &n : Wanted) {
        if (!exists(n.type, n.name))
            return false;
    }
    for (const char *name : Dropped) {
        if (exists("index", name))
            return false;
    }
    return hasColumn(QStringLiteral("import_rows"), QStringLiteral("cells_key"));
}

void ensure()
{
    if (ready())
        return;
    if (exists("table", "import_rows")) {
        if (!hasColumn(QStringLiteral("import_rows"), QStringLiteral("cells_key")))
            addKeys();
    } else {
        // Texts compare exactly: a cell as read is a cell as read.
        QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("order_id INTEGER"),
                            QStringLiteral("file TEXT"), QStringLiteral("sheet TEXT"), QStringLiteral("row INTEGER"),
                            QStringLiteral("cells_known INTEGER DEFAULT 1"), QStringLiteral("cells_key INTEGER")};
        for (const Cell &c : cells())
            columns << QString::fromLatin1(c.column) + QStringLiteral(" TEXT");
        columns << QStringLiteral("time_get DATETIME DEFAULT (datetime('now','localtime'))");
        Database::execute(QStringLiteral("CREATE TABLE import_rows(%1)").arg(columns.join(QStringLiteral(", "))));

        // The references earlier versions left: their orders, the cells unknown.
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
    makeIndexes();
    makeMarks();
}

} // namespace ImportedRows
