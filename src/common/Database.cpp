#include "common/Recordset.h"

#include "common/DbBinding.h"
#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/ImportedRows.h"
#include "common/ProgramFolder.h"
#include "common/Schema.h"
#include "common/TextMatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QCoreApplication>

#include <QAtomicInt>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kConnection = QStringLiteral("conn");

// A new database file is made readable and writable by its owner only: the file holds the
// seller's customers, and SQLite has no password of its own.
bool createPrivateFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

struct LastOpen
{
    Database::OpenProblem problem = Database::OpenProblem::None;
    QString file;
    QString detail;
};

LastOpen &lastOpen()
{
    static LastOpen l;
    return l;
}

// SQLite's result codes, as QSQLITE reports them in nativeErrorCode().
Database::OpenProblem problemOf(const QSqlError &e)
{
    switch (e.nativeErrorCode().toInt() & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Database::OpenProblem::Busy;
    case 8: // SQLITE_READONLY
        return Database::OpenProblem::ReadOnly;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Database::OpenProblem::NotADatabase;
    case 13: // SQLITE_FULL
        return Database::OpenProblem::DiskFull;
    default:
        if (e.databaseText().contains(QStringLiteral("database or disk is full")))
            return Database::OpenProblem::DiskFull;
        return Database::OpenProblem::CannotOpen;
    }
}

// Whether the file and the folder of its journal take a write: a table is made and rolled
// back, which needs the write lock and a journal beside the file; nothing of it stays.
QSqlError writeProbe(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return q.lastError();
    QSqlError error;
    if (!q.exec(QStringLiteral("CREATE TABLE vqpo_write_probe(x)")))
        error = q.lastError();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return error;
}

// Whether the file system of a folder has no room left: a small file cannot be written there.
// Asked only once the database failed, to tell a full disk from a damaged or locked file.
bool noRoomIn(const QString &folder)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && !disk.isReadOnly() && disk.bytesAvailable() < 64 * 1024)
        return true;
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.vqpo-room-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return errno == ENOSPC || errno == EDQUOT;
    const QByteArray block(64 * 1024, '\0');
    const ssize_t written = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
    const int why = errno;
    ::close(fd);
    ::unlink(name.constData());
    return written < block.size() && (why == ENOSPC || why == EDQUOT);
}

// A database in write-ahead mode needs room beside it for the index of its log, which a full
// disk may not have. A connection that holds the file alone (exclusive locking, set before the
// first read) keeps that index in memory: what is stored can be read, and a save fails for the
// full disk (and goes through once there is room again).
bool openHoldingTheFile(QSqlDatabase &db)
{
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open())
        return false;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) &&
        q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next() && q.value(0).toInt() > 0)
        return true;
    db.close();
    return false;
}

void runIgnoringFailures(QSqlDatabase &db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        q.exec(sql);
    }
}

// The connection's own settings, the same however the file was opened.
void settleConnection(QSqlDatabase &db)
{
    // A commit appends to the write-ahead log instead of rewriting a journal, and waits for the
    // disk only at checkpoints: the file stays whole on a crash or a power cut (which may lose
    // the last commits), and a commit takes well under a millisecond instead of twenty.
    runIgnoringFailures(db, {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")});
    // Room for the list's indexes of 100,000 orders, so a filter or a purge reads each page
    // once; and a long transaction (an import) stays in memory up to its commit instead of
    // spilling into the log on the way.
    runIgnoringFailures(db, {QStringLiteral("PRAGMA cache_size=-65536")});
    Database::upgrade();
}

} // namespace

namespace DbBinding {

QVariant toStored(const QVariant &v)
{
    if (!v.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString s = v.toString();
        return s.isNull() ? QVariant(QStringLiteral("")) : v;
    }
    default:
        return v;
    }
}

void bindAll(QSqlQuery &q, const QVariantList &values)
{
    for (const QVariant &v : values)
        q.addBindValue(toStored(v));
}

namespace {
std::atomic<qint64> closes{0};
} // namespace

qint64 connectionNumber()
{
    return closes.load();
}

} // namespace DbBinding

bool Database::open(const QString &path, int busyTimeoutMs)
{
    close();
    DbBinding::forgetKeysets();
    TextMatch::install(); // the lists' contains-match, part of the connection from its opening
    const QString file = path.isEmpty() ? ProgramFolder::file(QStringLiteral("data/vqposj.db")) : path;
    LastOpen &last = lastOpen();
    last = {OpenProblem::None, file, {}};
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(file) && !createPrivateFile(file)) {
        const int why = errno;
        last.problem = why == ENOSPC || why == EDQUOT ? OpenProblem::DiskFull : OpenProblem::CannotCreate;
        last.detail = QString::fromLocal8Bit(::strerror(why));
        return false;
    }

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        bool ok = db.open();
        QSqlError error = db.lastError();
        int tables = -1;
        if (ok) {
            // Opening is lazy: a damaged file or one that is not a database shows on the first read.
            QSqlQuery probe(db);
            ok = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next();
            if (ok)
                tables = probe.value(0).toInt();
            else
                error = probe.lastError();
        }
        if (ok) {
            // Found before anything is written, so that a file that cannot take writes is
            // reported as such rather than by the failures of every later statement.
            if (const QSqlError w = writeProbe(db); w.isValid()) {
                last.problem = problemOf(w) == OpenProblem::Busy ? OpenProblem::Busy : OpenProblem::ReadOnly;
                if (last.problem == OpenProblem::ReadOnly && (problemOf(w) == OpenProblem::DiskFull || noRoomIn(folder)))
                    last.problem = OpenProblem::DiskFull;
                last.detail = w.text();
                if (last.problem == OpenProblem::Busy)
                    ok = false;
            }
        }
        if (!ok) {
            if (last.problem == OpenProblem::None) {
                last.problem = problemOf(error);
                last.detail = error.text();
                // A file in write-ahead mode needs its folder even to be read.
                if (last.problem == OpenProblem::CannotOpen && QFileInfo(file).isFile() &&
                    ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
                    last.problem = OpenProblem::ReadOnly;
                // A sound file on a full disk fails to open too (its side files cannot grow):
                // not a file to give up on.
                if ((last.problem == OpenProblem::CannotOpen || last.problem == OpenProblem::NotADatabase) &&
                    noRoomIn(folder))
                    last.problem = OpenProblem::DiskFull;
            }
            db.close();
            // The full disk is told; what is stored is read all the same.
            if (last.problem == OpenProblem::DiskFull && openHoldingTheFile(db)) {
                settleConnection(db);
                return true;
            }
        } else {
            if (last.problem == OpenProblem::None) {
                // Restored busy handling for the program's own statements.
                if (busyTimeoutMs != 2000) {
                    db.close();
                    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
                    db.open();
                }
                if (tables == 0) {
                    db.transaction();
                    runIgnoringFailures(db, Schema::createStatements());
                    db.commit();
                }
                settleConnection(db);
            }
            return true;
        }
    }
    QSqlDatabase::removeDatabase(kConnection);
    return false;
}

Database::OpenProblem Database::openProblem()
{
    return lastOpen().problem;
}

QString Database::openFile()
{
    return lastOpen().file;
}

QString Database::openDetail()
{
    return lastOpen().detail;
}

QString Database::quickCheck(const QString &path)
{
    static QAtomicInt serial;
    const QString name = QStringLiteral("quick_check_%1").arg(serial.fetchAndAddRelaxed(1));
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        // A file that cannot be opened or read (gone, locked) is not judged: "" then.
        if (db.open()) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check(20)"))) {
                if (problemOf(q.lastError()) == OpenProblem::NotADatabase)
                    result = q.lastError().text();
            } else {
                QStringList lines;
                while (q.next())
                    lines << q.value(0).toString();
                result = lines.join(QLatin1Char('\n'));
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

namespace {

Database::UpgradeWait &upgradeWaiter()
{
    static Database::UpgradeWait wait;
    return wait;
}

// The list indexes an earlier version's file lacks, as steps.
QList<ImportedRows::Step> missingListIndexes(QSqlDatabase &db)
{
    QList<ImportedRows::Step> steps;
    qint64 orders = -1;
    for (const QString &sql : Schema::indexStatements()) {
        const QString name = sql.section(u' ', 5, 5); // CREATE INDEX IF NOT EXISTS <name> ON ...
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next() || q.value(0).toInt() > 0)
            continue;
        if (orders < 0) {
            QSqlQuery n(db);
            orders = n.exec(QStringLiteral("SELECT coalesce(max(id), 0) FROM order_data")) && n.next()
                         ? n.value(0).toLongLong()
                         : 0;
        }
        // A plain index of several columns.
        steps << ImportedRows::Step{name, orders,
                                    [sql](QSqlDatabase &on) {
                                        QSqlQuery q(on);
                                        if (!q.exec(sql))
                                            throw DbError::fromSql(q.lastError());
                                    },
                                    12, 1.5};
    }
    return steps;
}

constexpr int ProgressEvery = 1000;

// The work's share done: each step weighs its rows times its cost per row; within a step the
// engine's instructions so far, against those its rows take (short of its end).
struct UpgradeRun
{
    std::atomic<int> permille{0};
    std::atomic<bool> ended{false};
    double total = 1;
    double before = 0;       // the weight of the steps done
    double current = 0;      // the weight of the step at work
    double instructions = 1; // the instructions it is expected to run
    qint64 ran = 0;
    QString failure; // the step that failed, for the log
    int number = 0;
};

double weightOf(const ImportedRows::Step &s)
{
    return std::max<double>(double(s.rows) * s.costPerRow, 1);
}

int onProgress(void *context)
{
    auto *run = static_cast<UpgradeRun *>(context);
    run->ran += ProgressEvery;
    const double inStep = run->current * std::min(0.95, double(run->ran) / run->instructions);
    run->permille = int((run->before + inStep) * 1000 / run->total);
    return 0;
}

sqlite3 *handleOf(QSqlDatabase &db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

// The steps on the connection given, each in a transaction of its own, up to the first that fails.
void runSteps(QSqlDatabase &db, const QList<ImportedRows::Step> &steps, UpgradeRun &run)
{
    sqlite3 *engine = handleOf(db);
    for (const ImportedRows::Step &step : steps) {
        run.current = weightOf(step);
        run.instructions = std::max<double>(double(step.rows) * step.instructionsPerRow, ProgressEvery);
        run.ran = 0;
        if (engine)
            sqlite3_progress_handler(engine, ProgressEvery, &onProgress, &run);
        bool ok = db.transaction();
        QSqlError error = db.lastError();
        if (ok) {
            try {
                step.run(db);
                ok = db.commit();
                error = db.lastError();
            } catch (const VbError &e) {
                ok = false;
                run.number = e.number();
                run.failure = step.what + QStringLiteral(": ") + e.description();
            }
        }
        if (engine)
            sqlite3_progress_handler(engine, 0, nullptr, nullptr);
        if (!ok) {
            db.rollback();
            if (run.failure.isEmpty()) {
                run.number = DbError::fromSql(error).number();
                run.failure = step.what + QStringLiteral(": ") + error.text();
            }
            return;
        }
        run.before += run.current;
        run.permille = int(run.before * 1000 / run.total);
    }
}

} // namespace

void Database::setUpgradeWait(UpgradeWait wait)
{
    upgradeWaiter() = std::move(wait);
}

QString Database::upgradeMarker()
{
    return ProgramFolder::file(QStringLiteral("data/vqposj.upgrading"));
}

void Database::upgrade()
{
    QSqlDatabase db = conn();
    runIgnoringFailures(db, Schema::upgradeStatements());
    // What is missing, read from the catalogue; a file that cannot be read has nothing done.
    QList<ImportedRows::Step> steps = missingListIndexes(db);
    try {
        steps += ImportedRows::pending(db);
    } catch (const VbError &e) {
        Err_Log(QStringLiteral("conn"), e.number(), QStringLiteral("upgrade: ") + e.description());
        return;
    }
    if (steps.isEmpty())
        return;
    UpgradeRun run;
    qint64 rows = 0;
    run.total = 0;
    for (const ImportedRows::Step &s : std::as_const(steps)) {
        run.total += weightOf(s);
        rows += s.rows;
    }
    // Beside the waiter only for a file this program holds as usual (one on a full disk is held
    // alone, and takes no writes anyway).
    const bool beside = upgradeWaiter() && rows >= LongUpgradeRows && lastOpen().problem == OpenProblem::None;
    if (!beside) {
        runSteps(db, steps, run);
    } else {
        const QString file = openFile();
        QFile marker(upgradeMarker());
        const bool marked = marker.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                            marker.write(QByteArray::number(QCoreApplication::applicationPid())) > 0;
        marker.close();
        std::thread worker([&run, &steps, file] {
            const QString name = QStringLiteral("upgrade");
            {
                QSqlDatabase own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                own.setDatabaseName(file);
                own.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
                if (own.open()) {
                    // The sorts of the index builds in memory, and on more than one core.
                    runIgnoringFailures(own, {QStringLiteral("PRAGMA cache_size=-262144"),
                                              QStringLiteral("PRAGMA threads=4")});
                    runSteps(own, steps, run);
                    own.close();
                } else {
                    run.failure = QStringLiteral("upgrade: ") + own.lastError().text();
                }
            }
            QSqlDatabase::removeDatabase(name);
            run.ended = true;
        });
        upgradeWaiter()(run.permille, run.ended);
        worker.join();
        if (marked)
            QFile::remove(upgradeMarker());
    }
    if (!run.failure.isEmpty())
        Err_Log(QStringLiteral("conn"), run.number, QStringLiteral("upgrade ") + run.failure);
}

bool Database::inTransaction()
{
    if (!isOpen())
        return false;
    const QVariant h = conn().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *engine = *static_cast<sqlite3 *const *>(h.data());
    return engine && sqlite3_get_autocommit(engine) == 0;
}

void Database::close()
{
    ++DbBinding::closes;
    DbBinding::forgetKeysets();
    if (!QSqlDatabase::contains(kConnection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
}

bool Database::isOpen()
{
    return QSqlDatabase::contains(kConnection) && QSqlDatabase::database(kConnection, false).isOpen();
}

QSqlDatabase Database::conn()
{
    return QSqlDatabase::database(kConnection, false);
}

QSqlQuery Database::query(const QString &sql, const QVariantList &values)
{
    if (!isOpen())
        throw DbError::connectionClosed();
    return queryOn(conn(), sql, values);
}

QSqlQuery Database::queryOn(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError::fromSql(q.lastError());
    DbBinding::bindAll(q, values);
    if (!q.exec())
        throw DbError::fromSql(q.lastError());
    return q;
}

int Database::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(sql, values);
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(sql, values);
    if (!q.next())
        return {};
    return q.value(0);
}
