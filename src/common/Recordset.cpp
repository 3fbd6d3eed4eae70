#include "common/Recordset.h"

#include "common/DbBinding.h"
#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/Vb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <sqlite3.h>

namespace {

struct Column
{
    int width = 0;       // declared text width, 0 when unlimited
    bool isTime = false; // DATETIME / DATE: read back as QDateTime
};

// The declared width of a text column: varchar(n), char(n), text(n).
int declaredWidth(const QString &type)
{
    static const QRegularExpression re(QStringLiteral("char\\s*\\(\\s*(\\d+)\\s*\\)|^\\s*text\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(type);
    if (!m.hasMatch())
        return 0;
    return (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
}

QVariant fromStored(const QVariant &v, const Column *col)
{
    if (col && col->isTime && !v.isNull() && v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            t = QDateTime::fromString(s, Qt::ISODate);
        if (!t.isValid())
            t = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (t.isValid())
            return t;
    }
    return v;
}

enum class Mode { None, Editing, Adding };

// The keyset of a large list is read straight from the engine: the driver's per-row work would
// otherwise dominate the time of a list of 100,000 orders. The driver uses this same library.
sqlite3 *engineHandle()
{
    const QVariant h = Database::conn().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

// Binds the values in order to the statement's parameters, as the driver would.
int bindAll(sqlite3_stmt *stmt, const QVariantList &values)
{
    int i = 1;
    for (const QVariant &raw : values) {
        const QVariant v = DbBinding::toStored(raw);
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            return rc;
        ++i;
    }
    return SQLITE_OK;
}

// Steps a prepared statement, taking the first column of each row as a key: every row, or the
// first `limit` of them when limit >= 0 (`more` then tells whether rows were left). Returns the
// engine's code: SQLITE_DONE when the rows were read.
int stepKeys(sqlite3_stmt *stmt, QVector<qint64> &keys, qsizetype limit = -1, bool *more = nullptr,
             const std::atomic<bool> *stop = nullptr)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (limit >= 0 && keys.size() >= limit) {
            if (more)
                *more = true;
            return SQLITE_DONE;
        }
        keys.append(sqlite3_column_int64(stmt, 0));
        if (stop && (keys.size() & 0xFFF) == 0 && stop->load(std::memory_order_relaxed))
            return SQLITE_INTERRUPT;
    }
    return rc;
}

// Prepares `sql` on `db` with its values bound; throws VbError as the driver would.
sqlite3_stmt *prepareKeys(sqlite3 *db, const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        DbError::noteEngineCode(sqlite3_extended_errcode(db));
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw VbError(DbError::EngineFailure, msg);
    }
    if (const int bound = bindAll(stmt, values); bound != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw VbError(DbError::EngineFailure, QString::fromUtf8(sqlite3_errstr(bound)));
    }
    if (sqlite3_bind_parameter_count(stmt) != values.size()) {
        sqlite3_finalize(stmt);
        throw VbError(DbError::EngineFailure, QStringLiteral("Parameter count mismatch"));
    }
    return stmt;
}

// Reads the first column of every row as a key (of the first `limit` rows when limit >= 0, `more`
// telling whether rows were left); false when the engine handle is not at hand.
bool scanKeys(const QString &sql, const QVariantList &values, QVector<qint64> &keys, qsizetype limit = -1,
              bool *more = nullptr)
{
    sqlite3 *db = engineHandle();
    if (!db)
        return false;
    sqlite3_stmt *stmt = prepareKeys(db, sql, values);
    const int rc = stepKeys(stmt, keys, limit, more);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        keys.clear();
        DbError::noteEngineCode(rc);
        throw VbError(DbError::EngineFailure, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return true;
}

// The rows written through this connection, as the engine reports them row by row (inserts,
// updates and deletes, triggers' included): a kept keyset whose table saw only a few of them is
// mended from those rows instead of read again.
class ChangeLog
{
public:
    // Rows logged past this many are not kept: a bigger change reads the keyset again.
    static constexpr qsizetype Cap = 2000;

    void watch(sqlite3 *db)
    {
        if (m_db == db)
            return;
        reset();
        m_db = db;
        if (db)
            sqlite3_update_hook(db, &ChangeLog::rowWritten, this);
    }

    void reset()
    {
        // Only a handle still open is told (one closed may already be freed).
        if (m_db && m_db == engineHandle())
            sqlite3_update_hook(m_db, nullptr, nullptr);
        m_db = nullptr;
        m_names.clear();
        m_rows.clear();
        m_first = m_next = 0;
    }

    sqlite3 *watched() const { return m_db; }
    // Forgets the rows before number `n`, which no kept keyset needs.
    void forgetBefore(qint64 n)
    {
        if (m_first < 0 || n <= m_first)
            return;
        n = std::min(n, m_next);
        m_rows.remove(0, n - m_first);
        m_first = n;
    }
    // Keeps rows again after some were lost (older keysets stay unmended).
    void resume()
    {
        if (m_first < 0) {
            m_rows.clear();
            m_first = m_next;
        }
    }
    // The number of the next row written.
    qint64 next() const { return m_next; }

    // The rows written from number `from` on, when all of them are at hand and in `table`.
    std::optional<QVector<qint64>> rowsSince(qint64 from, const QString &table) const
    {
        if (m_first < 0 || from < m_first || from > m_next)
            return std::nullopt;
        const QByteArray name = table.toUtf8();
        QVector<qint64> rows;
        for (qint64 i = from; i < m_next; ++i) {
            const Row &r = m_rows[i - m_first];
            if (qstricmp(m_names[r.table].constData(), name.constData()) != 0)
                return std::nullopt;
            rows << r.rowid;
        }
        return rows;
    }

private:
    struct Row
    {
        int table; // in m_names
        qint64 rowid;
    };

    static void rowWritten(void *self, int, const char *, const char *table, sqlite3_int64 rowid)
    {
        auto *log = static_cast<ChangeLog *>(self);
        ++log->m_next;
        if (log->m_first < 0)
            return; // past the cap: nothing more is kept until the log is read whole again
        if (log->m_rows.size() >= Cap) {
            // Forgotten: the keysets kept before this row are read again.
            log->m_rows.clear();
            log->m_first = -1;
            return;
        }
        int t = 0;
        while (t < log->m_names.size() && qstrcmp(log->m_names[t].constData(), table) != 0)
            ++t;
        if (t == log->m_names.size())
            log->m_names << QByteArray(table);
        log->m_rows << Row{t, rowid};
    }

    sqlite3 *m_db = nullptr;
    QList<QByteArray> m_names;
    QVector<Row> m_rows;
    qint64 m_first = 0; // the number of m_rows[0]; -1 once rows were lost
    qint64 m_next = 0;
};

// The keysets of the last queries, kept while nothing in the database changed: a view switch or a
// filter run again over an unchanged table lists the same rows in the same order, and reading
// the keys of a million orders again costs more than the rest of the page together.
//
// "Nothing changed" is the engine's own account: no row written through this connection
// (insert, update and delete, committed or not, triggers included), no commit by another
// connection or program, and no schema change (the query's plan, and with it the order of
// equal sort keys, stays the same).
//
// When only a few rows of the query's own table were written through this connection (an order
// edited, printed, stored or deleted), a list ordered by one column is mended: those rows leave
// it and, where they match now, go back at the place their sort value gives. Anything the
// mending cannot place for certain (an equal sort value beside it, a value that is not a
// number, a query of another shape, rows the log does not account for) reads the keyset again.
class KeysetCache
{
public:
    static KeysetCache &instance()
    {
        static KeysetCache c;
        return c;
    }

    struct State
    {
        qint64 changes = -1;
        qint64 dataVersion = -1;
        qint64 schemaVersion = -1;
        qint64 logged = -1; // the change log's number at this state
        bool operator==(const State &o) const
        {
            return changes == o.changes && dataVersion == o.dataVersion && schemaVersion == o.schemaVersion;
        }
    };

    bool find(const QString &table, const QString &rest, const QString &sql, const QVariantList &values,
              QVector<qint64> &keys)
    {
        if (m_entries.isEmpty())
            return false;
        const std::optional<State> now = state();
        if (!now)
            return false;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            Entry &e = m_entries[i];
            if (e.sql != sql || !sameValues(e.values, values))
                continue;
            if (e.state == *now || mend(e, *now, table, rest)) {
                e.state = *now;
                keys = e.keys;
                m_entries.move(i, 0);
                forgetUnneeded();
                return true;
            }
            m_entries.removeAt(i);
            return false;
        }
        return false;
    }

    // The state now; none inside a transaction, whose rollback would undo rows without a trace
    // in the counts (keys read there are not kept).
    static std::optional<State> state()
    {
        sqlite3 *db = engineHandle();
        if (!db || !sqlite3_get_autocommit(db))
            return std::nullopt;
        State s;
        s.changes = sqlite3_total_changes64(db);
        sqlite3_stmt *stmt = nullptr;
        static const char text[] = "SELECT (SELECT data_version FROM pragma_data_version), "
                                   "(SELECT schema_version FROM pragma_schema_version)";
        if (sqlite3_prepare_v2(db, text, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
        const bool ok = sqlite3_step(stmt) == SQLITE_ROW;
        if (ok) {
            s.dataVersion = sqlite3_column_int64(stmt, 0);
            s.schemaVersion = sqlite3_column_int64(stmt, 1);
        }
        sqlite3_finalize(stmt);
        if (!ok)
            return std::nullopt;
        ChangeLog &log = instance().m_log;
        s.logged = log.watched() == db ? log.next() : -1;
        return s;
    }

    void keep(const QString &sql, const QVariantList &values, const QVector<qint64> &keys, State at)
    {
        // From here on the rows written are logged (a read writes nothing: the state taken
        // before it holds for the log's start).
        sqlite3 *db = engineHandle();
        if (db && m_log.watched() != db) {
            m_entries.clear();
            m_log.watch(db);
            at.logged = m_log.next();
        }
        m_log.resume();
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].sql == sql && sameValues(m_entries[i].values, values)) {
                m_entries.removeAt(i);
                break;
            }
        }
        m_entries.prepend({sql, values, keys, at});
        while (m_entries.size() > Kept)
            m_entries.removeLast();
        forgetUnneeded();
    }

    void clear()
    {
        m_entries.clear();
        m_log.reset();
        ++generation;
    }

    // Logs the rows written from here on (as keep() does), for keys kept only later.
    void logFromNow()
    {
        sqlite3 *db = engineHandle();
        if (db && m_log.watched() != db) {
            m_entries.clear();
            m_log.watch(db);
        }
    }

    int fullReads = 0;   // keysets read whole since the start (the tests' check of the mending)
    int readApart = 0;   // of them, completed on a thread of their own
    int generation = 0;  // counts the clears: keys read before one are not kept

private:
    // The data view's list, a print view's and one more.
    static constexpr int Kept = 3;
    // Rows mended one by one at most; more are read again.
    static constexpr qsizetype MendLimit = 500;

    struct Entry
    {
        QString sql;
        QVariantList values;
        QVector<qint64> keys;
        State state;
    };

    // A sort value as the engine orders it: none (Null) before numbers; text and blobs are not
    // placed here.
    struct SortValue
    {
        bool ok = false;
        bool null = false;
        bool isInt = false;
        qint64 i = 0;
        double d = 0;
    };

    static SortValue sortValue(sqlite3_stmt *stmt, int col)
    {
        SortValue v;
        switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_NULL:
            v.ok = v.null = true;
            break;
        case SQLITE_INTEGER:
            v.i = sqlite3_column_int64(stmt, col);
            // Compared with reals as a double: exact only within 2^53.
            v.ok = v.i > -(qint64(1) << 53) && v.i < (qint64(1) << 53);
            v.isInt = true;
            v.d = double(v.i);
            break;
        case SQLITE_FLOAT:
            v.d = sqlite3_column_double(stmt, col);
            v.ok = true;
            break;
        default:
            break;
        }
        return v;
    }

    // -1, 0, 1 as the engine compares two numbers or Nulls.
    static int compare(const SortValue &a, const SortValue &b)
    {
        if (a.null || b.null)
            return a.null == b.null ? 0 : (a.null ? -1 : 1);
        if (a.isInt && b.isInt)
            return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
        return a.d < b.d ? -1 : (a.d > b.d ? 1 : 0);
    }

    // A prepared statement, finalized at the end of its scope.
    struct Stmt
    {
        sqlite3_stmt *s = nullptr;
        ~Stmt() { sqlite3_finalize(s); }
    };

    bool mend(Entry &e, const State &now, const QString &table, const QString &rest)
    {
        if (e.state.dataVersion != now.dataVersion || e.state.schemaVersion != now.schemaVersion ||
            e.state.logged < 0 || now.logged < 0)
            return false;
        sqlite3 *db = engineHandle();
        if (!db || m_log.watched() != db)
            return false;
        // Every change since the keyset was read is in the log, and all in the list's table.
        if (now.logged - e.state.logged != now.changes - e.state.changes)
            return false;
        QString bare = table;
        if (bare.startsWith(u'"') || bare.startsWith(u'['))
            bare = bare.mid(1, bare.size() - 2);
        std::optional<QVector<qint64>> written = m_log.rowsSince(e.state.logged, bare);
        if (!written)
            return false;
        std::sort(written->begin(), written->end());
        written->erase(std::unique(written->begin(), written->end()), written->end());
        if (written->size() > MendLimit)
            return false;

        // "where <condition> order by <column> [asc|desc]", the condition without a query of its own.
        static const QRegularExpression shape(
            QStringLiteral("^\\s+where\\s+(.+)\\s+order\\s+by\\s+([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(asc|desc))?\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = shape.match(rest);
        if (!m.hasMatch())
            return false;
        const QString condition = m.captured(1);
        if (condition.contains(QStringLiteral("select"), Qt::CaseInsensitive) ||
            condition.contains(QStringLiteral("order"), Qt::CaseInsensitive) ||
            condition.contains(QStringLiteral("limit"), Qt::CaseInsensitive))
            return false;
        const QString column = m.captured(2);
        const bool descending = m.captured(3).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;

        // The sort value of a row of the table, and of a written row that matches now.
        Stmt valueOf, matching;
        const QByteArray valueSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(column, table).toUtf8();
        const QByteArray matchSql =
            QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND %2.rowid = ?").arg(column, table, condition).toUtf8();
        if (sqlite3_prepare_v2(db, valueSql.constData(), -1, &valueOf.s, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, matchSql.constData(), -1, &matching.s, nullptr) != SQLITE_OK)
            return false;
        // The condition's own values, plain "?" each, then the row.
        const int params = sqlite3_bind_parameter_count(matching.s);
        if (params != values(e).size() + 1)
            return false;
        for (int i = 1; i <= params; ++i) {
            if (sqlite3_bind_parameter_name(matching.s, i))
                return false;
        }
        if (bindAll(matching.s, values(e)) != SQLITE_OK)
            return false;

        auto valueAt = [&](qint64 rowid) {
            sqlite3_reset(valueOf.s);
            sqlite3_bind_int64(valueOf.s, 1, rowid);
            SortValue v;
            if (sqlite3_step(valueOf.s) == SQLITE_ROW)
                v = sortValue(valueOf.s, 0);
            return v;
        };

        // The keyset without the written rows, in place (a million keys are not copied).
        QVector<qint64> kept = std::move(e.keys);
        e.keys.clear();
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](qint64 k) { return std::binary_search(written->cbegin(), written->cend(), k); }),
                   kept.end());
        // Each written row that matches now, with the place its sort value gives.
        struct Placed
        {
            qsizetype at;
            SortValue value;
            qint64 rowid;
        };
        QList<Placed> placed;
        // Whether a comes before b in the list.
        auto before = [descending](const SortValue &a, const SortValue &b) {
            const int c = compare(a, b);
            return descending ? c > 0 : c < 0;
        };
        for (qint64 rowid : std::as_const(*written)) {
            sqlite3_reset(matching.s);
            if (sqlite3_bind_int64(matching.s, params, rowid) != SQLITE_OK)
                return false;
            const int rc = sqlite3_step(matching.s);
            if (rc == SQLITE_DONE)
                continue; // it no longer matches (or is gone)
            if (rc != SQLITE_ROW)
                return false;
            const SortValue v = sortValue(matching.s, 0);
            if (!v.ok)
                return false;
            // The first kept row that comes after it.
            qsizetype lo = 0, hi = kept.size();
            while (lo < hi) {
                const qsizetype mid = (lo + hi) / 2;
                const SortValue there = valueAt(kept[mid]);
                if (!there.ok)
                    return false;
                if (compare(there, v) == 0)
                    return false; // equal sort values: the engine's order among them is its own
                if (before(there, v))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            placed << Placed{lo, v, rowid};
        }
        std::sort(placed.begin(), placed.end(), [&](const Placed &a, const Placed &b) {
            return a.at != b.at ? a.at < b.at : before(a.value, b.value);
        });
        for (qsizetype i = 1; i < placed.size(); ++i) {
            if (placed[i].at == placed[i - 1].at && compare(placed[i].value, placed[i - 1].value) == 0)
                return false;
        }
        // The placed rows go in from the end backwards, each kept row moving once.
        qsizetype from = kept.size();
        kept.resize(kept.size() + placed.size());
        qsizetype to = kept.size();
        for (qsizetype n = placed.size() - 1; n >= 0; --n) {
            while (from > placed[n].at)
                kept[--to] = kept[--from];
            kept[--to] = placed[n].rowid;
        }
        e.keys = std::move(kept);
        return true;
    }

    static const QVariantList &values(const Entry &e) { return e.values; }

    // The log keeps only the rows some kept keyset may still be mended from.
    void forgetUnneeded()
    {
        qint64 oldest = m_log.next();
        for (const Entry &e : std::as_const(m_entries)) {
            if (e.state.logged >= 0)
                oldest = std::min(oldest, e.state.logged);
        }
        m_log.forgetBefore(oldest);
    }

    // Equal as bound: the same type and the same value (1 and "1" differ).
    static bool sameValues(const QVariantList &a, const QVariantList &b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QVariant x = DbBinding::toStored(a[i]);
            const QVariant y = DbBinding::toStored(b[i]);
            if (x.typeId() != y.typeId() || x.isNull() != y.isNull() || x != y)
                return false;
        }
        return true;
    }

    QList<Entry> m_entries;
    ChangeLog m_log;
};

// Reads the keys of `sql`: all of them, or the first `limit` when limit >= 0 and the engine is
// at hand (`more` tells whether rows were left).
void queryKeys(const QString &sql, const QVariantList &values, QVector<qint64> &keys, qsizetype limit = -1,
               bool *more = nullptr)
{
    if (scanKeys(sql, values, keys, limit, more))
        return;
    QSqlQuery q = Database::query(sql, values);
    while (q.next())
        keys.append(q.value(0).toLongLong());
}

// The keys of a large list after its first ones, read on a thread of its own over a read-only
// connection of its own, so that the first page shows before a million keys are read.
//
// The thread's read sees the very data the first keys were read from: it opens its read
// transaction before anything else, and the opener checks (on the main connection, which wrote
// nothing meanwhile) that no other connection committed between its first read and that start.
// A write on the main connection afterwards is not in the keys, as it would not be in keys read
// at the open; the kept keysets take it from the change log as they take any later write.
//
// The opener's thread only reads the result once `done` is set; the thread never touches the
// recordset. When the keys are in, the opener's thread is told through its event loop.
class KeysetApart
{
public:
    enum class Phase { Starting, Reading, Done, Failed };

    // Starts the thread and waits until its read transaction holds (or failed). `path` is the
    // database file; the main connection must be in WAL mode, outside a transaction.
    static std::shared_ptr<KeysetApart> start(const QString &path, const QString &sql, const QVariantList &values)
    {
        auto a = std::make_shared<KeysetApart>();
        QVariantList stored;
        for (const QVariant &v : values)
            stored << DbBinding::toStored(v);
        a->m_thread = std::thread(&KeysetApart::run, a.get(), std::weak_ptr<KeysetApart>(a), path.toUtf8(), sql,
                                  stored);
        std::unique_lock lock(a->m_mutex);
        a->m_changed.wait(lock, [&] { return a->m_phase != Phase::Starting; });
        return a;
    }

    ~KeysetApart() { stop(); }

    // Whether the thread read its transaction's start (false: it failed, and has ended).
    bool reading() const
    {
        std::lock_guard lock(m_mutex);
        return m_phase == Phase::Reading || m_phase == Phase::Done;
    }
    bool finished() const
    {
        std::lock_guard lock(m_mutex);
        return m_phase == Phase::Done || m_phase == Phase::Failed;
    }
    // Waits for the end of the read: true with every key in `keys`, false when it failed.
    bool take(QVector<qint64> &keys)
    {
        bool done;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_phase == Phase::Done || m_phase == Phase::Failed; });
            done = m_phase == Phase::Done;
            if (done)
                keys = std::move(m_keys);
            m_keys = {};
        }
        join();
        return done;
    }
    // Ends the read (interrupting the engine) and waits for the thread.
    void stop()
    {
        m_stop = true;
        {
            std::lock_guard lock(m_mutex);
            if (m_db)
                sqlite3_interrupt(m_db);
        }
        join();
    }

    // The opener's side only (its thread): what to tell when the keys are in.
    std::function<void()> arrived;

private:
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    void setPhase(Phase p)
    {
        {
            std::lock_guard lock(m_mutex);
            m_phase = p;
        }
        m_changed.notify_all();
    }

    void run(std::weak_ptr<KeysetApart> self, QByteArray path, QString sql, QVariantList values)
    {
        sqlite3 *db = nullptr;
        sqlite3_stmt *stmt = nullptr;
        QVector<qint64> keys;
        bool ok = false;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            {
                std::lock_guard lock(m_mutex);
                m_db = db;
            }
            sqlite3_busy_timeout(db, 2000);
            // The read transaction starts at its first read and holds its data until the end.
            ok = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr) ==
                 SQLITE_OK;
        }
        if (ok) {
            setPhase(Phase::Reading);
            // As prepareKeys(), without its notes for the error log (this is not the opener's thread).
            const QByteArray text = sql.toUtf8();
            ok = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK &&
                 bindAll(stmt, values) == SQLITE_OK && sqlite3_bind_parameter_count(stmt) == values.size() &&
                 stepKeys(stmt, keys, -1, nullptr, &m_stop) == SQLITE_DONE && !m_stop;
            sqlite3_finalize(stmt);
        }
        {
            std::lock_guard lock(m_mutex);
            m_db = nullptr;
        }
        sqlite3_close_v2(db);
        {
            std::lock_guard lock(m_mutex);
            if (ok)
                m_keys = std::move(keys);
            m_phase = ok ? Phase::Done : Phase::Failed;
        }
        m_changed.notify_all();
        // Told on the opener's thread; a recordset closed meanwhile has let go of it.
        if (QCoreApplication *app = QCoreApplication::instance(); app && !m_stop) {
            QMetaObject::invokeMethod(
                app,
                [self] {
                    if (const std::shared_ptr<KeysetApart> a = self.lock(); a && a->arrived)
                        a->arrived();
                },
                Qt::QueuedConnection);
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Phase m_phase = Phase::Starting;
    QVector<qint64> m_keys;
    sqlite3 *m_db = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Lists longer than this many rows open with their first keys and read the rest apart: enough
// for the pages shown first, few enough to read at once.
constexpr qsizetype EarlyKeys = 500;

// Starts the read of a list's keys apart, the main connection's state having been `before` when
// its first keys were read; none when the rest must be read here: no file or no WAL (a reader
// apart would hold the writers back), or another connection committed meanwhile.
std::shared_ptr<KeysetApart> startApart(const QString &sql, const QVariantList &values,
                                        const KeysetCache::State &before)
{
    sqlite3 *db = engineHandle();
    if (!db)
        return {};
    const char *file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return {};
    {
        sqlite3_stmt *stmt = nullptr;
        bool wal = false;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            wal = qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "wal") == 0;
        sqlite3_finalize(stmt);
        if (!wal)
            return {};
    }
    std::shared_ptr<KeysetApart> a = KeysetApart::start(QString::fromUtf8(file), sql, values);
    const std::optional<KeysetCache::State> now = KeysetCache::state();
    if (!a->reading() || !now || !(*now == before))
        return {};
    return a;
}

// The first keys as shown, then the others of `all` in their order.
QVector<qint64> spliced(const QVector<qint64> &first, const QVector<qint64> &all)
{
    const QSet<qint64> shown(first.cbegin(), first.cend());
    QVector<qint64> out = first;
    out.reserve(std::max(first.size(), all.size()));
    for (qint64 k : all) {
        if (!shown.contains(k))
            out << k;
    }
    return out;
}

} // namespace

std::optional<DbBinding::WriteMark> DbBinding::writeMark()
{
    const std::optional<KeysetCache::State> now = KeysetCache::state();
    if (!now)
        return std::nullopt;
    return WriteMark{connectionNumber(), now->changes, now->dataVersion, now->schemaVersion};
}

void DbBinding::forgetKeysets()
{
    KeysetCache::instance().clear();
}

int DbBinding::keysetsRead()
{
    return KeysetCache::instance().fullReads;
}

int DbBinding::keysetsReadApart()
{
    return KeysetCache::instance().readApart;
}

struct Recordset::Private
{
    bool open = false;
    QString sql;
    QVariantList params;
    QString table;                  // as written in the SELECT
    QString projection;             // the field list
    QHash<QString, Column> columns; // lower-case table column name -> declared facts

    mutable QVector<qint64> keys;
    // The keys after the first ones while a thread reads them; `absorbed` once they are in keys.
    std::shared_ptr<KeysetApart> apart;
    mutable bool absorbed = false;
    QString keySql;                            // the statement of the keys
    std::optional<KeysetCache::State> keptAt; // the state the first keys were read at
    int keptGeneration = 0;
    std::function<void()> onComplete;          // kept across opens
    int pageSize = 10;
    int pos = 0;               // 1-based; 0 = BOF, keys.size() + 1 = EOF
    bool ghost = false;        // the current row was deleted by Delete(); pos is the row after it
    bool gone = false;         // the current row was deleted by someone else
    QStringList names;         // field names of the SELECT
    QHash<QString, int> index; // lower-case field name -> position in names
    QVector<QVariant> row;     // the current row as read (or being edited)
    Mode mode = Mode::None;
    QSet<int> changed;
    int posBeforeAdd = 0;

    void requireOpen() const
    {
        if (!open)
            throw DbError::objectClosed();
    }
    bool pending() const { return apart && !absorbed; }
    // Waits for the keys read apart, if any, and takes them in after the first ones.
    void complete() const
    {
        if (!pending())
            return;
        absorbed = true;
        KeysetCache &cache = KeysetCache::instance();
        QVector<qint64> all;
        if (apart->take(all)) {
            // The same statement over the same data gives the same order; should it not, the
            // keys shown stay first.
            if (all.size() >= keys.size() && std::equal(keys.cbegin(), keys.cend(), all.cbegin()))
                keys = std::move(all);
            else
                keys = spliced(keys, all);
            if (keptAt && keptGeneration == cache.generation)
                cache.keep(sql, params, keys, *keptAt);
            return;
        }
        // The thread could not read them: read here what there is now.
        try {
            queryKeys(keySql, params, all);
            keys = spliced(keys, all);
        } catch (const VbError &) {
        }
    }
    // Whether position p (1-based) is a row of the keyset, waiting for the keys only when p lies
    // past the first ones.
    bool has(int p) const
    {
        if (p >= 1 && p <= keys.size())
            return true;
        complete();
        return p >= 1 && p <= keys.size();
    }
    int count() const
    {
        complete();
        return int(keys.size());
    }
    bool bof() const { return !ghost && mode != Mode::Adding && (keys.isEmpty() || pos < 1); }
    bool eof() const { return !ghost && mode != Mode::Adding && (keys.isEmpty() || (pos >= 1 && !has(pos))); }
    bool onRow() const { return mode == Mode::Adding || (!ghost && has(pos)); }

    int fieldIndex(const QString &name) const
    {
        const auto it = index.constFind(name.toLower());
        if (it == index.constEnd())
            throw DbError::itemNotFound(name);
        return it.value();
    }

    // The field a read or a write of the current row names: the recordset open, the field
    // known, a current row that nobody else deleted.
    int currentField(const QString &name) const
    {
        requireOpen();
        const int i = fieldIndex(name);
        if (!onRow())
            throw DbError::noCurrentRecord();
        if (gone && mode == Mode::None)
            throw DbError::deletedRow();
        return i;
    }

    void setNames(const QSqlRecord &rec)
    {
        names.clear();
        index.clear();
        for (int i = 0; i < rec.count(); ++i) {
            names << rec.fieldName(i);
            index.insert(rec.fieldName(i).toLower(), i);
        }
    }

    QString rowSql() const { return QStringLiteral("SELECT %1 FROM %2 WHERE %2.rowid = ?").arg(projection, table); }

    // Reads the current row fresh from the table.
    void fetch()
    {
        gone = false;
        row.clear();
        if (ghost || !has(pos))
            return;
        QSqlQuery q = Database::query(rowSql(), {keys.at(pos - 1)});
        if (names.isEmpty())
            setNames(q.record());
        if (!q.next()) {
            gone = true;
            return;
        }
        row.resize(names.size());
        for (int i = 0; i < names.size(); ++i)
            row[i] = fromStored(q.value(i), columnOf(i));
    }

    const Column *columnOf(int field) const
    {
        const auto it = columns.constFind(names[field].toLower());
        return it == columns.constEnd() ? nullptr : &it.value();
    }

    void moveTo(int newPos)
    {
        ghost = false;
        pos = newPos;
        fetch();
    }
};

Recordset::Recordset()
    : d(new Private)
{}

Recordset::~Recordset()
{
    delete d;
}

void Recordset::Open(const QString &select, const QVariantList &values)
{
    if (d->open)
        throw DbError::objectOpen();
    if (!Database::isOpen())
        throw DbError::connectionClosed();

    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*|\"[^\"]+\"|\\[[^\\]]+\\])(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression restRe(QStringLiteral("^\\s*(;\\s*)?$|^\\s+(where|order|limit)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(select);
    if (!m.hasMatch() || !restRe.match(m.captured(3)).hasMatch())
        throw DbError::argumentsOutOfRange();

    Private p;
    p.sql = select;
    p.params = values;
    p.projection = m.captured(1);
    p.table = m.captured(2);
    p.pageSize = d->pageSize;
    const QString rest = m.captured(3);

    // Declared facts of the table's columns: text widths and time columns.
    {
        QString bare = p.table;
        if (bare.startsWith(u'"') || bare.startsWith(u'['))
            bare = bare.mid(1, bare.size() - 2);
        QSqlQuery info = Database::query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {bare});
        while (info.next()) {
            const QString type = info.value(1).toString();
            Column c;
            c.width = declaredWidth(type);
            c.isTime = type.contains(QStringLiteral("DATE"), Qt::CaseInsensitive) ||
                       type.contains(QStringLiteral("TIME"), Qt::CaseInsensitive);
            p.columns.insert(info.value(0).toString().toLower(), c);
        }
    }

    // The keyset: the rowids of the matching rows in the query's order (kept from the last run
    // of the same query while nothing changed).
    KeysetCache &cache = KeysetCache::instance();
    if (!cache.find(p.table, rest, select, values, p.keys)) {
        // Keys read apart are kept when they are in: the rows written meanwhile must be logged.
        cache.logFromNow();
        const std::optional<KeysetCache::State> before = KeysetCache::state();
        ++cache.fullReads;
        // Outside a transaction, a long list shows with its first keys and takes the others
        // from a thread of its own.
        const qsizetype limit = before ? EarlyKeys : -1;
        bool more = false;
        p.keySql = QStringLiteral("SELECT %1.rowid FROM %1%2").arg(p.table, rest);
        try {
            queryKeys(p.keySql, values, p.keys, limit, &more);
        } catch (const VbError &) {
            // An ORDER BY that names a field of the list needs the list itself.
            p.keys.clear();
            more = false;
            p.keySql = QStringLiteral("SELECT %1.rowid, %2 FROM %1%3").arg(p.table, p.projection, rest);
            queryKeys(p.keySql, values, p.keys, limit, &more);
        }
        if (more) {
            p.apart = startApart(p.keySql, values, *before);
            if (p.apart) {
                p.keptAt = before;
                p.keptGeneration = cache.generation;
                ++cache.readApart;
            } else {
                p.keys.clear();
                queryKeys(p.keySql, values, p.keys);
            }
        }
        if (before && !p.apart)
            cache.keep(select, values, p.keys, *before);
    }
    p.onComplete = std::move(d->onComplete);
    if (p.apart) {
        // Told through the event loop; a recordset closed by then has let go of the thread.
        p.apart->arrived = [this] {
            d->complete();
            if (d->onComplete)
                d->onComplete();
        };
    }

    *d = std::move(p);
    d->open = true;
    d->pos = d->keys.isEmpty() ? 0 : 1;
    d->fetch();
    if (d->names.isEmpty()) {
        // Field names of an empty list.
        QSqlQuery q = Database::query(d->rowSql(), {qint64(-1)});
        d->setNames(q.record());
    }
}

void Recordset::Close()
{
    const int pageSize = d->pageSize;
    std::function<void()> onComplete = std::move(d->onComplete);
    *d = Private();
    d->pageSize = pageSize;
    d->onComplete = std::move(onComplete);
}

bool Recordset::isComplete() const
{
    if (!d->pending())
        return true;
    if (!d->apart->finished())
        return false;
    d->complete();
    return true;
}

void Recordset::waitComplete() const
{
    d->complete();
}

void Recordset::setOnComplete(std::function<void()> done)
{
    d->onComplete = std::move(done);
}

bool Recordset::isEmpty() const
{
    d->requireOpen();
    return d->keys.isEmpty() && !d->pending();
}

bool Recordset::isOpen() const
{
    return d->open;
}

void Recordset::Requery()
{
    d->requireOpen();
    const QString sql = d->sql;
    const QVariantList params = d->params;
    Close();
    Open(sql, params);
}

int Recordset::RecordCount() const
{
    d->requireOpen();
    return d->count();
}

int Recordset::PageSize() const
{
    return d->pageSize;
}

void Recordset::setPageSize(int size)
{
    if (size < 1)
        throw DbError::argumentsOutOfRange();
    d->pageSize = size;
}

int Recordset::PageCount() const
{
    d->requireOpen();
    return (d->count() + d->pageSize - 1) / d->pageSize;
}

int Recordset::AbsolutePage() const
{
    const int position = AbsolutePosition();
    if (position < 0)
        return position;
    return (position - 1) / d->pageSize + 1;
}

void Recordset::setAbsolutePage(int page)
{
    d->requireOpen();
    // A page of the first keys needs no more of them.
    if (page < 1 || !d->has(int(qMin<qint64>(qint64(page - 1) * d->pageSize + 1, INT_MAX))))
        throw DbError::argumentsOutOfRange();
    setAbsolutePosition((page - 1) * d->pageSize + 1);
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen();
    if (d->mode == Mode::Adding)
        return -1; // position unknown
    if (d->bof())
        return -2;
    if (d->eof())
        return -3;
    return d->pos;
}

void Recordset::setAbsolutePosition(int position)
{
    d->requireOpen();
    if (!d->has(position))
        throw DbError::argumentsOutOfRange();
    Update();
    d->moveTo(position);
}

bool Recordset::isBOF() const
{
    d->requireOpen();
    return d->bof();
}

bool Recordset::isEOF() const
{
    d->requireOpen();
    return d->eof();
}

void Recordset::MoveFirst()
{
    d->requireOpen();
    Update();
    d->moveTo(d->keys.isEmpty() ? 0 : 1);
}

void Recordset::MoveNext()
{
    d->requireOpen();
    if (d->eof())
        throw DbError::noCurrentRecord();
    Update();
    if (d->ghost)
        d->moveTo(d->pos);
    else
        d->moveTo(d->pos + 1);
}

void Recordset::MovePrevious()
{
    d->requireOpen();
    if (d->bof())
        throw DbError::noCurrentRecord();
    Update();
    d->moveTo((d->has(d->pos) ? d->pos : qMin(d->pos, d->count() + 1)) - 1);
}

void Recordset::MoveLast()
{
    d->requireOpen();
    Update();
    d->moveTo(d->keys.isEmpty() ? 0 : d->count());
}

QStringList Recordset::fieldNames() const
{
    d->requireOpen();
    return d->names;
}

QVariant Recordset::value(const QString &field) const
{
    const int i = d->currentField(field);
    return i < d->row.size() ? d->row[i] : QVariant();
}

QString Recordset::text(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Vb::CStr(v.toDouble());
    case QMetaType::QDateTime:
        return logTimeText(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

bool Recordset::isNull(const QString &field) const
{
    return value(field).isNull();
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    const int i = d->currentField(field);
    if (d->mode == Mode::None)
        d->mode = Mode::Editing;
    d->row.resize(d->names.size());
    d->row[i] = value;
    d->changed.insert(i);
}

qint64 Recordset::Bookmark() const
{
    d->requireOpen();
    if (!d->onRow() || d->mode == Mode::Adding)
        throw DbError::noCurrentRecord();
    return d->keys.at(d->pos - 1);
}

void Recordset::setBookmark(qint64 key)
{
    d->requireOpen();
    qsizetype i = d->keys.indexOf(key);
    if (i < 0 && d->pending()) {
        d->complete();
        i = d->keys.indexOf(key);
    }
    if (i < 0)
        throw DbError::argumentsOutOfRange();
    Update();
    d->moveTo(int(i) + 1);
}

bool Recordset::isDeleted() const
{
    d->requireOpen();
    return d->ghost || d->gone;
}

bool Recordset::isEditing() const
{
    return d->mode != Mode::None;
}

void Recordset::AddNew()
{
    d->requireOpen();
    // The new row goes last: after every key.
    d->complete();
    Update();
    d->posBeforeAdd = d->ghost ? qMin(d->pos, d->count()) : d->pos;
    d->ghost = false;
    d->gone = false;
    d->mode = Mode::Adding;
    d->changed.clear();
    d->row = QVector<QVariant>(d->names.size());
}

void Recordset::Update()
{
    d->requireOpen();
    if (d->mode == Mode::None)
        return;

    QStringList cols;
    QVariantList vals;
    QList<int> fields = d->changed.values();
    std::sort(fields.begin(), fields.end());
    for (int i : fields) {
        const Column *c = d->columnOf(i);
        const QVariant &v = d->row[i];
        // The declared width holds for columns without the CHECK as well (older files).
        if (c && c->width > 0 && !v.isNull() && DbBinding::toStored(v).toString().size() > c->width)
            throw DbError::fieldTooSmall();
        cols << d->names[i];
        vals << v;
    }

    if (d->mode == Mode::Adding) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->table);
        } else {
            QStringList marks;
            for (qsizetype k = 0; k < cols.size(); ++k)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(d->table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        QSqlQuery q = Database::query(sql, vals);
        const qint64 key = q.lastInsertId().toLongLong();
        d->keys.append(key);
        d->mode = Mode::None;
        d->changed.clear();
        d->moveTo(d->count());
        return;
    }

    if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        vals << d->keys.at(d->pos - 1);
        const int n = Database::execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %1.rowid = ?").arg(d->table, sets.join(QStringLiteral(", "))), vals);
        if (n == 0)
            throw DbError::rowNotFoundForUpdate();
    }
    d->mode = Mode::None;
    d->changed.clear();
    d->fetch();
}

void Recordset::CancelUpdate()
{
    d->requireOpen();
    if (d->mode == Mode::None)
        return;
    const Mode was = d->mode;
    d->mode = Mode::None;
    d->changed.clear();
    if (was == Mode::Adding)
        d->moveTo(d->posBeforeAdd);
    else
        d->fetch();
}

void Recordset::Delete()
{
    d->requireOpen();
    if (d->mode == Mode::Adding) {
        CancelUpdate();
        return;
    }
    if (!d->onRow())
        throw DbError::noCurrentRecord();
    d->complete();
    const int n =
        Database::execute(QStringLiteral("DELETE FROM %1 WHERE %1.rowid = ?").arg(d->table), {d->keys.at(d->pos - 1)});
    if (n == 0)
        throw DbError::deletedRow();
    d->keys.remove(d->pos - 1);
    d->mode = Mode::None;
    d->changed.clear();
    d->row.clear();
    d->gone = false;
    d->ghost = true;
}
