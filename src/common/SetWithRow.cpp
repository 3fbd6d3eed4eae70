/*
 * Keeps a FileSet and a row of the table file_sets together. save runs the caller's change, writes
 * the files, and stores the set's mark in one synced transaction. At a start, rowOf answers
 * whether a mark found in a leftover set was committed, and removeLeftovers hands that answer to
 * WholeFile::removeLeftovers for each of the program's folders.
 */
#include "common/SetWithRow.h"

#include "common/DbTransaction.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace SetWithRow {

// The steps run in order: transaction, change, files written up to Kept, mark stored, commit, then
// keep(). A failed file write returns false before anything is committed.
bool save(FileSet &files, const QString &name, const std::function<void()> &change, WriteFailure *why)
{
    // Synced: the commit is on the disk before the set's record goes (keep()), so that a power
    // cut never leaves the files new without a record while the change is lost.
    DbTransaction transaction(DbTransaction::Sync::Synced);
    change();
    if (!files.write(why, FileSet::Until::Kept))
        return false;
    try {
        Database::execute(
            QStringLiteral("CREATE TABLE IF NOT EXISTS file_sets(name TEXT PRIMARY KEY, mark TEXT NOT NULL)"));
        // name is the primary key, so OR REPLACE leaves one row for each set, and a later save
        // overwrites its mark.
        Database::execute(QStringLiteral("INSERT OR REPLACE INTO file_sets(name, mark) VALUES(?, ?)"),
                          {name, QString::fromLatin1(files.mark())});
        transaction.commit();
    } catch (...) {
        files.undo();
        throw;
    }
    files.keep();
    return true;
}

WholeFile::SetRow rowOf(const QString &databaseFile, const QByteArray &mark)
{
    if (!QFileInfo::exists(databaseFile))
        return WholeFile::SetRow::NotCommitted;
    // Each call takes a fresh connection name from an atomic counter, so calls never share a Qt
    // connection, not even from several threads.
    static QAtomicInt serial;
    const QString connection = QStringLiteral("file_sets_%1").arg(serial.fetchAndAddRelaxed(1));
    WholeFile::SetRow row = WholeFile::SetRow::Unknown;
    {
        // A connection of its own, before the program's: it reads the log a killed program left
        // as every later reader does.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(
                    QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'file_sets'")) &&
                q.next()) {
                // When the table is missing, no mark was ever committed. When a query fails, the
                // result stays Unknown.
                if (q.value(0).toInt() == 0) {
                    row = WholeFile::SetRow::NotCommitted;
                } else {
                    q.finish();
                    q.prepare(QStringLiteral("select count(*) from file_sets where mark = ?"));
                    q.addBindValue(QString::fromLatin1(mark));
                    if (q.exec() && q.next())
                        row = q.value(0).toInt() > 0 ? WholeFile::SetRow::Committed : WholeFile::SetRow::NotCommitted;
                }
            }
            q.finish();
            db.close();
        }
    }
    // The braces end db's scope first, because Qt warns when a connection is removed while a
    // handle to it is still alive.
    QSqlDatabase::removeDatabase(connection);
    return row;
}

QStringList removeLeftovers()
{
    // The root folder, each folder that ProgramFolder::folders lists, and office/user.
    QStringList folders{ProgramFolder::root()};
    for (const QString &folder : ProgramFolder::folders() + QStringList{QStringLiteral("office/user")})
        folders << ProgramFolder::file(folder);
    const QString database = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    return WholeFile::removeLeftovers(folders, [&](const QByteArray &mark) { return rowOf(database, mark); });
}

} // namespace SetWithRow
