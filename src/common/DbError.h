#pragma once

#include "common/VbError.h"

#include <QSqlError>
#include <functional>

// The errors the database layer raises, with the numbers and texts the data objects gave them,
// so that the failure log reads as it always did.
namespace DbError {

constexpr int ArgumentsOutOfRange = 3001;
constexpr int NoCurrentRecord = 3021;
constexpr int ItemNotFound = 3265;
constexpr int ObjectClosed = 3704;
constexpr int ObjectOpen = 3705;
constexpr int ConnectionClosed = 3709;
// The engine's own failures (syntax, missing table or column, constraint).
constexpr int EngineFailure = -2147467259;
// A row of the keyset that was deleted by another statement since the recordset was opened.
constexpr int DeletedRow = -2147217885;
// An update of a row that no longer exists.
constexpr int RowNotFoundForUpdate = -2147217864;

VbError argumentsOutOfRange();
VbError noCurrentRecord();
VbError itemNotFound(const QString &name);
VbError objectClosed();
VbError objectOpen();
VbError connectionClosed();
VbError deletedRow();
VbError rowNotFoundForUpdate();
VbError fieldTooSmall();
// An engine failure; a width check that failed reads as the field-too-small error, a full disk
// as the run time's "Disk full" (VbErr::DiskFull).
VbError fromSql(const QSqlError &error);

// Called, from the event loop of the program's main thread, after a statement met a damaged
// file (the engine's codes SQLITE_CORRUPT or SQLITE_NOTADB): the program then checks the file.
// An empty function stops the calls.
void setDamageHandler(std::function<void()> handler);
// Tells the handler when an engine result code (primary or extended) means damage.
void noteEngineCode(int code);

// A failure of the database because the disk (of the database file) has no room left.
bool isDiskFull(const VbError &error);
// What the user is told when the full disk kept the database from saving: the words of the
// program's file writers, naming the database file.
QString diskFullMessage();
// Who tells the user (the program sets its message box; an empty function: only the log).
void setDiskFullTeller(std::function<void(const QString &message)> tell);
// Tells the user that the full disk kept the database from saving, once: `lead` (what was
// not saved) goes before the words. Every trap calls this for such a failure, and so do those
// that say more (the print run's booking). Without a lead, a DiskFullNotice living on this
// thread takes it and tells it when it goes, with the files of the same save. Only the window's
// thread tells, and a box already saying it is not stacked by another without a lead.
void tellDiskFull(const QString &lead = {});


} // namespace DbError
