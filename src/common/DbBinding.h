#pragma once

#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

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
// How many keysets recordsets have read whole (not kept, not mended) since the program started.
int keysetsRead();
// How many of them were read on a thread of their own after their first keys.
int keysetsReadApart();

} // namespace DbBinding
