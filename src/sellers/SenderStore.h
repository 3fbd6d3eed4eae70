#pragma once

#include "common/Shared.h"
#include "sellers/SenderFields.h"

#include <QString>
#include <QStringList>
#include <functional>

class Recordset;

// The sender profiles: the table my_data, read and written through the sender recordset that
// stays open for the program's life, and its mirror, the in-memory sender table.
//
// Columns of the sender table: 0 key, 1 company, 2 sender, 3 and 4 phones, 5 postal code,
// 6 address, 7-9 address parts (never loaded), 10 handler, 11 place of dispatch, 12 default
// courier (never loaded), 13 the waybill renderer's cache, 14 delivery-note format.
class SenderStore
{
public:
    // The sender recordset's query.
    static QString selectText(); // "select * from my_data  order by id "

    SenderStore(SenderTable &table, Recordset &senders);

    // Rebuilds the table from the recordset, in its order, and returns the keys in that order.
    // A missing value reads as "" and a Null format as the default one. With no rows the table
    // is left as it is (hadRows false). Leaves the recordset at its end. Throws VbError.
    struct Load
    {
        bool hadRows = false;
        QStringList keys;
    };
    // onKey hears each key as its row is filled, so that a failure leaves the keys before it.
    Load load(const std::function<void(const QString &key)> &onKey = {});

    // One cell by seller key. Key "" stands for the last sender's key (written back into Key).
    // Value "" reads, "[.INDEX]" gives the row number, anything else is written ("OK"). Where two
    // rows carry the key, a read answers the later one and a write changes both. "" when the key
    // is in no row; a read of column 12 that gives "" answers firstCourier. A column outside
    // 0-14 is logged (tag "180") and answers "".
    static QString Delivery(SenderTable &table, QString &Key, int Col, const QString &Value,
                            const QString &firstCourier = {});

    // The save of the sender editor: the key rules, then the my_data row of the key (added when
    // my_data lacks it) and the table row (appended when the table lacks it). The address parts
    // and the default courier are stored empty; a missing delivery-note format gets the default.
    // Returns the key; fields.my_idh becomes "默认发件人" when the rules say so. Throws VbError;
    // a failed write leaves the table and the recordset without a pending change.
    QString save(const QString &prefix, SenderFields &fields);

    // The delete: the key is prefix & id, as typed. Returns false, changing nothing, when the
    // trimmed id is empty. The my_data row must exist (VbError 3021 when it does not); the table
    // row is emptied and the later rows move up, the table keeping its size.
    bool remove(const QString &prefix, const QString &id);

    // A row for a seller key met elsewhere (captured orders, the courier picker): my_idh and
    // my_Co hold the key, the format is the default one and every other text column is "".
    // Returns the new row's id.
    qint64 addRow(const QString &key);

    // The seller's default courier (my_Delivery), as the courier picker stores it: the key's
    // row gets the courier; a key without a row gets one as addRow makes it, with the courier.
    // The table in memory is not reloaded. Throws VbError.
    void setDefaultCourier(const QString &key, const QString &courier);

    // Whether the table holds the key (a read of column 0).
    static bool contains(const SenderTable &table, const QString &key);

private:
    // Moves the recordset onto the first live row whose my_idh is the key; false at the end.
    bool seek(const QString &key);
    qint64 addRow(const QString &key, const QString &courier);

    SenderTable &m_table;
    Recordset &m_rs;
};
