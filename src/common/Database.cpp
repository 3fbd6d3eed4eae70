#include "common/Recordset.h"

#include "common/DbBinding.h"
#include "common/DbError.h"
#include "common/ProgramFolder.h"
#include "common/Schema.h"
#include "common/TextMatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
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

void runIgnoringFailures(QSqlDatabase &db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        q.exec(sql);
    }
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

} // namespace DbBinding

bool Database::open(const QString &path)
{
    close();
    TextMatch::install(); // the lists' contains-match, part of the connection from its opening
    const QString file = path.isEmpty() ? ProgramFolder::file(QStringLiteral("data/vqposj.db")) : path;
    if (!QFileInfo::exists(file) && !createPrivateFile(file))
        return false;

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        bool ok = db.open();
        int tables = -1;
        if (ok) {
            // Opening is lazy: a damaged file or one that is not a database shows on the first read.
            QSqlQuery probe(db);
            ok = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next();
            if (ok)
                tables = probe.value(0).toInt();
        }
        if (!ok) {
            db.close();
        } else {
            if (tables == 0) {
                db.transaction();
                runIgnoringFailures(db, Schema::createStatements());
                db.commit();
            }
            // A commit appends to the write-ahead log instead of rewriting a journal, and waits for
            // the disk only at checkpoints: the file stays whole on a crash or a power cut (which
            // may lose the last commits), and a commit takes well under a millisecond instead of
            // twenty.
            runIgnoringFailures(
                db, {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")});
            // Room for the list's indexes of 100,000 orders, so a filter or a purge reads each
            // page once.
            runIgnoringFailures(db, {QStringLiteral("PRAGMA cache_size=-65536")});
            upgrade();
            return true;
        }
    }
    QSqlDatabase::removeDatabase(kConnection);
    return false;
}

void Database::upgrade()
{
    QSqlDatabase db = conn();
    runIgnoringFailures(db, Schema::upgradeStatements());
    runIgnoringFailures(db, Schema::indexStatements());
}

void Database::close()
{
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
    QSqlQuery q(conn());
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
