#include "common/ImportedRows.h"

#include "common/DbError.h"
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

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return Database::queryOn(db, sql, values);
}

QVariant scalarOf(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = run(db, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

bool hasColumn(QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery q = run(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next()) {
        if (q.value(1).toString() == column)
            return true;
    }
    return false;
}

bool exists(QSqlDatabase &db, const char *type, const char *name)
{
    return scalarOf(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ?"),
                    {QString::fromLatin1(type), QString::fromLatin1(name)})
               .toInt() > 0;
}

qint64 rowsOf(QSqlDatabase &db, const QString &table)
{
    // The newest id: as good as a count for a share of the wait, and read from one page.
    return scalarOf(db, QStringLiteral("SELECT coalesce(max(id), 0) FROM %1").arg(table)).toLongLong();
}

// The keys of rows stored before rows were found by their cells.
void addKeys(QSqlDatabase &db)
{
    QStringList names;
    for (const Cell &c : cells())
        names << QString::fromLatin1(c.column);
    run(db, QStringLiteral("ALTER TABLE import_rows ADD COLUMN cells_key INTEGER"));
    QList<QPair<qint64, qint64>> keys;
    QSqlQuery q = run(
        db, QStringLiteral("SELECT id, %1 FROM import_rows WHERE cells_known = 1").arg(names.join(QStringLiteral(", "))));
    while (q.next()) {
        QStringList values;
        for (qsizetype k = 0; k < names.size(); ++k)
            values << q.value(int(k) + 1).toString();
        keys.append({q.value(0).toLongLong(), cellsKey(values)});
    }
    q.finish();
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE import_rows SET cells_key = ? WHERE id = ?")))
        throw DbError::fromSql(update.lastError());
    for (const auto &[id, key] : std::as_const(keys)) {
        update.addBindValue(key);
        update.addBindValue(id);
        if (!update.exec())
            throw DbError::fromSql(update.lastError());
    }
}

void makeTable(QSqlDatabase &db)
{
    // Texts compare exactly: a cell as read is a cell as read.
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("order_id INTEGER"),
                        QStringLiteral("file TEXT"), QStringLiteral("sheet TEXT"), QStringLiteral("row INTEGER"),
                        QStringLiteral("cells_known INTEGER DEFAULT 1"), QStringLiteral("cells_key INTEGER")};
    for (const Cell &c : cells())
        columns << QString::fromLatin1(c.column) + QStringLiteral(" TEXT");
    columns << QStringLiteral("time_get DATETIME DEFAULT (datetime('now','localtime'))");
    run(db, QStringLiteral("CREATE TABLE import_rows(%1)").arg(columns.join(QStringLiteral(", "))));

    // The references earlier versions left: their orders, the cells unknown.
    QList<QPair<qint64, Place>> earlier;
    QSqlQuery q = run(db, QStringLiteral("select id, hb_dj_id from order_data where instr(hb_dj_id, '|F|') > 0 "
                                         "order by id"));
    while (q.next()) {
        if (const std::optional<Place> p = placeOf(q.value(1).toString()))
            earlier.append({q.value(0).toLongLong(), *p});
    }
    q.finish();
    for (const auto &[order, place] : std::as_const(earlier)) {
        for (int row : place.rows)
            run(db, QStringLiteral("insert into import_rows(order_id, file, sheet, row, cells_known) values (?, ?, ?, ?, 0)"),
                {order, place.file, place.sheet, row});
    }
}

struct Index
{
    const char *name;
    const char *table;
    QString definition; // what follows "ON"
    // What its build costs a row, as measured: the engine's instructions, and the time
    // against a plain index's (an expression is dearer; a partial index writes few entries).
    int instructionsPerRow = 10;
    double costPerRow = 1;
};

// The indexes the import looks up through.
const QList<Index> &indexes()
{
    static const QList<Index> list{
        {"import_rows_cells", "import_rows", QStringLiteral("import_rows(cells_key)")},
        {"import_rows_order", "import_rows", QStringLiteral("import_rows(order_id)")},
        {"import_rows_name", "import_rows", QStringLiteral("import_rows(buy_name)")},
        {"import_rows_phone", "import_rows", QStringLiteral("import_rows(buy_phone1)")},
        // The receiver's name as a seller types it; also the merge's search for a receiver's
        // parcel (by the name, then the very name).
        {"order_data_name_key", "order_data",
         QStringLiteral("order_data(%1 COLLATE NOCASE)").arg(nameKeySql(QStringLiteral("buy_name"))), 17, 3.5},
        {"order_data_phone1", "order_data", QStringLiteral("order_data(buy_phone1)"), 9, 1},
        // Most orders have no second phone: only those that have one are in it.
        {"order_data_phone2_set", "order_data", QStringLiteral("order_data(buy_phone2) WHERE buy_phone2 > ''"), 3, 0.2},
        // Only the orders a merge gave several marks.
        {"order_data_joined_marks", "order_data",
         QStringLiteral("order_data(order_sign) WHERE instr(order_sign, '/') > 0"), 4, 0.2},
    };
    return list;
}

// What earlier versions made and this one no longer has: the look-ups of rows by their place
// and numbers, the plain index of names (the name key does its work), the index of every
// order's second phone, and the table of marks kept by triggers (which made every write of an
// order dearer).
const char *const DroppedIndexes[] = {"import_rows_place",           "import_rows_order_sign",
                                      "import_rows_buy_id",          "import_rows_order_sign_phone",
                                      "import_rows_buy_id_phone",    "order_data_receiver",
                                      "order_data_phone2"};
const char *const DroppedTriggers[] = {"order_marks_insert", "order_marks_update", "order_marks_delete"};

bool anythingToDrop(QSqlDatabase &db)
{
    for (const char *name : DroppedIndexes) {
        if (exists(db, "index", name))
            return true;
    }
    for (const char *name : DroppedTriggers) {
        if (exists(db, "trigger", name))
            return true;
    }
    return exists(db, "table", "order_marks");
}

} // namespace

QList<Step> pending(QSqlDatabase db)
{
    QList<Step> steps;
    if (!exists(db, "table", "import_rows")) {
        steps << Step{QStringLiteral("import_rows"), rowsOf(db, QStringLiteral("order_data")), &makeTable};
    } else if (!hasColumn(db, QStringLiteral("import_rows"), QStringLiteral("cells_key"))) {
        steps << Step{QStringLiteral("import_rows.cells_key"), rowsOf(db, QStringLiteral("import_rows")), &addKeys};
    }
    const bool tableComing = !steps.isEmpty() && steps.first().what == u"import_rows";
    QHash<QString, qint64> rows;
    for (const Index &i : indexes()) {
        if (exists(db, "index", i.name))
            continue;
        const QString table = QString::fromLatin1(i.table);
        if (!rows.contains(table))
            rows.insert(table, table == u"import_rows" && tableComing ? 0 : rowsOf(db, table));
        const QString sql =
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2").arg(QLatin1String(i.name), i.definition);
        steps << Step{QString::fromLatin1(i.name), rows.value(table), [sql](QSqlDatabase &on) { run(on, sql); },
                      i.instructionsPerRow, i.costPerRow};
    }
    if (anythingToDrop(db)) {
        steps << Step{QStringLiteral("earlier look-ups"), 0, [](QSqlDatabase &on) {
                          for (const char *name : DroppedTriggers)
                              run(on, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(name)));
                          run(on, QStringLiteral("DROP TABLE IF EXISTS order_marks"));
                          for (const char *name : DroppedIndexes)
                              run(on, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(name)));
                      }};
    }
    return steps;
}

QString folded(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QHash<QString, QList<qint64>> joinedMarks(qint64 upTo)
{
    QHash<QString, QList<qint64>> marks;
    // The query names the index's own condition, so that it reads the index of these orders only.
    QSqlQuery q = Database::query(QStringLiteral("SELECT id, order_sign FROM order_data INDEXED BY "
                                                 "order_data_joined_marks WHERE instr(order_sign, '/') > 0 AND id <= ?"),
                                  {upTo});
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        for (const QString &m : q.value(1).toString().split(u'/', Qt::SkipEmptyParts)) {
            QList<qint64> &ids = marks[folded(m)];
            if (!ids.contains(id))
                ids << id;
        }
    }
    return marks;
}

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
    return pending(Database::conn()).isEmpty();
}

void ensure()
{
    QSqlDatabase db = Database::conn();
    for (const Step &step : pending(db))
        step.run(db);
}

} // namespace ImportedRows
