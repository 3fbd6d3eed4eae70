#include "common/DbError.h"

#include "common/Recordset.h"
#include "common/WholeFile.h"

#include <QCoreApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>

namespace DbError {

VbError argumentsOutOfRange()
{
    return {ArgumentsOutOfRange, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are "
                                                "in conflict with one another.")};
}

VbError noCurrentRecord()
{
    return {NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                            "Requested operation requires a current record.")};
}

VbError itemNotFound(const QString &name)
{
    Q_UNUSED(name);
    return {ItemNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.")};
}

VbError objectClosed()
{
    return {ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")};
}

VbError objectOpen()
{
    return {ObjectOpen, QStringLiteral("Operation is not allowed when the object is open.")};
}

VbError connectionClosed()
{
    return {ConnectionClosed, QStringLiteral("The connection cannot be used to perform this operation. It is either "
                                             "closed or invalid in this context.")};
}

VbError deletedRow()
{
    return {DeletedRow, QStringLiteral("Row handle referred to a deleted row or a row marked for deletion.")};
}

VbError rowNotFoundForUpdate()
{
    return {RowNotFoundForUpdate,
            QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last "
                           "read.")};
}

VbError fieldTooSmall()
{
    return {EngineFailure, QStringLiteral("The field is too small to accept the amount of data you attempted to add. "
                                          "Try inserting or pasting less data.")};
}

VbError fromSql(const QSqlError &error)
{
    noteEngineCode(error.nativeErrorCode().toInt());
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // SQLITE_FULL: the disk (or the file system of the database) has no room left. A failed
    // commit comes without the engine's code, but with its words for it.
    if ((error.nativeErrorCode().toInt() & 0xff) == 13 ||
        error.databaseText().contains(QStringLiteral("database or disk is full")))
        return VbError(VbErr::DiskFull, QStringLiteral("Disk full: ") + text).markFromDatabase();
    // The width of a text column is a CHECK (length(...) <= n) constraint.
    if (text.contains(QStringLiteral("CHECK constraint failed"), Qt::CaseInsensitive))
        return fieldTooSmall();
    return {EngineFailure, text};
}

namespace {

QMutex &handlerMutex()
{
    static QMutex m;
    return m;
}

std::function<void()> &damageHandler()
{
    static std::function<void()> h;
    return h;
}

} // namespace

void setDamageHandler(std::function<void()> handler)
{
    QMutexLocker lock(&handlerMutex());
    damageHandler() = std::move(handler);
}

void noteEngineCode(int code)
{
    // SQLITE_CORRUPT and SQLITE_NOTADB, whatever their extended part.
    const int primary = code & 0xff;
    if (primary != 11 && primary != 26)
        return;
    std::function<void()> handler;
    {
        QMutexLocker lock(&handlerMutex());
        handler = damageHandler();
    }
    if (!handler || !QCoreApplication::instance())
        return;
    // Not from inside the failing operation: the check starts once that has unwound.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(handler), Qt::QueuedConnection);
}

bool isDiskFull(const VbError &error)
{
    return error.fromDatabase() && error.number() == VbErr::DiskFull;
}

QString diskFullMessage()
{
    return WriteFailure::diskFullMessage(Database::conn().databaseName());
}

namespace {

std::function<void(const QString &)> &diskFullTeller()
{
    static std::function<void(const QString &)> t;
    return t;
}

} // namespace

void setDiskFullTeller(std::function<void(const QString &message)> tell)
{
    diskFullTeller() = std::move(tell);
}

void tellDiskFull(const QString &lead)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (lead.isEmpty()) {
        WriteFailure f;
        f.cause = WriteFailure::Cause::DiskFull;
        f.path = Database::conn().databaseName();
        if (DiskFullNotice::taken(f))
            return;
    }
    // A box that says it is showing (its own event loop runs on): the user hears it once. What
    // comes with words of its own (an order printed but not marked) is always told.
    static bool telling = false;
    if ((telling && lead.isEmpty()) || !diskFullTeller())
        return;
    const bool outer = !telling;
    telling = true;
    const auto done = qScopeGuard([outer] {
        if (outer)
            telling = false;
    });
    const std::function<void(const QString &)> tell = diskFullTeller();
    DiskFullNotice::told();
    tell(lead + diskFullMessage());
}

} // namespace DbError
