#pragma once

#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>
#include <optional>

// How values are handed to the engine, shared by the statements of Database and the
// recordset's own key scan.
namespace DbBinding {

// Values as the engine stores them: times as "yyyy-MM-dd HH:mm:ss" text in local time (what the
// column default writes and the date functions read), booleans as 0/1, and a null QString as ""
// rather than Null, so that "" written is "" read.
QVariant toStored(const QVariant &v);

// Binds the values in order to the statement's "?" placeholders.
void bindAll(QSqlQuery &q, const QVariantList &values);

// Forgets the keysets the recordsets keep for queries run again (the connection opens or closes).
void forgetKeysets();
// The number of the connection: it changes each time the connection is closed (an open closes
// first), so that what was read on one connection is never taken for another's.
qint64 connectionNumber();

// A mark of what the database holds: two marks are equal only when nothing was written between
// them (through this connection, committed by another, or to the schema) and the same
// connection stayed open. None without a connection or inside a transaction (whose rollback
// leaves no trace in the engine's counts).
struct WriteMark
{
    qint64 connection = -1;
    qint64 changes = -1;
    qint64 dataVersion = -1;
    qint64 schemaVersion = -1;
    bool operator==(const WriteMark &) const = default;
};
std::optional<WriteMark> writeMark();
// How many keysets recordsets have read whole (not kept, not mended) since the program started.
int keysetsRead();
// How many of them were read on a thread of their own after their first keys.
int keysetsReadApart();

} // namespace DbBinding
