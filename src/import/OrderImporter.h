#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class AreaTable;
class VbError;

// The storing half of the spreadsheet import: each order row of the sheet, read through the
// column map into a record of 16 fields (`Excel_Rec`, indexed by field code), becomes a new order
// of order_data, or is merged into a stored order of the same receiver ("HEBING"), or, having
// no address but goods, continues the order the row above it went to, new or merged
// ("HEBING-T"); the continuation's own order number joins that order's marks.
//
// An address without province, city and county is split before anything else, so that a row
// matches the orders as they are stored: rows of one receiver become one parcel. A merge only
// adds: its goods and message are joined on, its order marks joined with "/" (two marks, neither
// empty), and only fields the stored order has empty are filled; nothing stored is replaced or
// cleared. An order whose waybill or delivery note is printed, or that a merge of the list has
// absorbed, is never merged into: the row becomes an order of its own. dj_type counts the rows
// merged into an order, except on a main of a merge of the list, whose count of own goods lines
// its split keeps.
//
// Every row stored is kept in import_rows (common/ImportedRows.h): its place (file, sheet,
// row), its cells as read and its order, whatever the seller does to the order afterwards. A
// row that comes back is known:
// - a repeat, counted and left alone, when each cell it has is as it was read (a row stored
//   before at its place or under one of its order numbers, field 1 or 2), or as its order holds
//   it now (any order holding its number, as a hand-typed one, and the orders of earlier
//   versions, known by their sheet-row reference only);
// - different, counted apart and neither stored nor merged, when other cells come back under
//   the same buyer name at the place of a row stored before (its order numbers, where both
//   have one, the same), or under one of its order numbers to the same receiver with the same
//   goods: the seller corrects the order by hand. Order numbers recur (a serial number, a
//   buyer's account or company): under a number, other goods or another address are a new
//   order.
// Continuation rows after a repeat or a different row are repeats when they come back as read
// (or as its order holds them), else different. So importing a sheet again, under any name,
// changes nothing, and a sheet grown by new rows adds them. Rows of one sheet that share a mark
// still merge (only rows stored before the run are known).
//
// Goods merged into the main of a merge of the list go on a line of their own, whatever the
// join: a line the main took from a folded order stays that order's line, for its split.
//
// A run is one transaction, each row inside a savepoint of its own: a row that fails leaves
// nothing behind and counts as lost, and a run that is abandoned stores nothing. A full disk,
// or a transaction the engine ended itself, ends the run at once (store() throws), so that no
// row stores on its own. Values are bound, never pasted into the SQL.
class OrderImporter
{
public:
    using Record = std::array<QString, 16>;
    enum class Outcome { Skipped, New, Merged, Continued, Lost, Repeat, Different };

    struct Options
    {
        QString sender;                // my_id of every imported order
        bool mergeSameReceiver = true; // Check_hb ticked
        bool goodsOnNewLine = false;   // Option_jgf(0): merged goods go on a line of their own ...
        QString goodsJoin;             // ... else they are joined with Text_jgf(1), a line break when empty
        // The row reference of an order up to its row number: path "|F|" sheet "|S|" columns "|L|".
        QString rowRefPrefix;
        const AreaTable *areas = nullptr;
        // The courier of an order the map gives no template, from its buyer message and its
        // address after the split (the courier plan); none: no courier.
        std::function<QString(const QString &message, const QString &address)> courier;
    };

    explicit OrderImporter(Options options);
    ~OrderImporter();

    // Opens the run's transaction; throws VbError.
    void begin();
    // Stores one row (its number in the sheet and its fields as read). Throws VbError when the
    // run cannot go on (a full disk): roll it back.
    Outcome store(int rowNumber, Record f);
    // Ends the run: keeps what was stored, or drops all of it.
    void commit();
    void rollback();

    int stored() const { return m_stored; }
    int merged() const { return m_merged; }
    int lost() const { return m_lost; }
    int repeats() const { return m_repeats; }
    int different() const { return m_different; }

    // The split of an address with no province, city and county (`Address_Split_Excel`): a
    // malformed area table ends the walk quietly with what it had found.
    static void Address_Split_Excel(const AreaTable *areas, QString &address, Record &f);

private:
    struct Target
    {
        qint64 id = 0;
        QString my_id, order_sign, buy_id, buy_phone1, buy_phone2, buy_zipcode, wuliu_code, delivery, buy_end, buy_ly,
            buy_goods, hb_dj_id;
        int djType = 0;
    };
    // A row stored before the run: the order it went into, and its cells as read (by field
    // code) when they are known (not for rows of earlier versions).
    struct Entry
    {
        qint64 order = 0;
        bool known = false;
        Record cells;
    };
    // An order as it is stored now, as far as a row is compared with it.
    struct Stored
    {
        QString name, phone1, phone2, province, city, county, address, goods, marks, buyer;
        int djType = 0;
    };
    // What a row is, found before anything is stored: a repeat or different (of the order), or
    // unknown (Outcome::New).
    struct Known
    {
        Outcome kind = Outcome::New;
        qint64 order = 0;
    };
    Known recognise(int rowNumber, const Record &asRead, const Record &f);
    Known recogniseContinuation(int rowNumber, const Record &asRead, const Record &f);
    QVector<Entry> entriesAt(int rowNumber);
    QVector<Entry> entriesNumbered(const Record &asRead);
    QVector<Entry> entries(QSqlQuery &q, const QVariantList &values);
    std::optional<Stored> storedOrder(qint64 id);
    bool hasRowsAsRead(qint64 order);
    bool holds(const Stored &o, const Record &asRead, const Record &f, bool lenient) const;
    static bool sameAddress(const Stored &o, const Record &asRead, const Record &f);
    // A failure that ends the run (a full disk, the transaction gone) is thrown on.
    static void stopWhenLost(const VbError &e);
    bool readTarget(QSqlQuery &q, Target &t);
    void write(int rowNumber, Outcome kind, const Target &t, Record &f, const Record &asRead);
    void loadStored();
    // The row reference of this sheet up to its column letters: "path|F|sheet|S|".
    QString sheetRef() const;
    // What joins merged goods: a line break, or the chosen join text.
    QString goodsJoin() const;

    Options m_options;
    std::unique_ptr<QSqlQuery> m_find, m_byId, m_insert, m_merge, m_continue, m_receiver, m_entriesAt,
        m_entriesNumbered, m_rowsAsRead, m_record;
    bool m_open = false;
    // The sheet's place (from the row reference); rows are known by it only when there is one.
    QString m_file, m_sheet;
    bool m_hasPlace = false;
    qint64 m_lastEntry = 0;  // the newest row stored before the run
    qint64 m_lastTarget = 0; // the order the last order row went to, new or merged
    qint64 m_insertedId = 0;
    // Orders stored before the run by their order numbers (the marks and buyer fields) with
    // their buyer's name.
    QHash<QString, QVector<qint64>> m_byNumber;
    // The last order row was a repeat or different (of m_afterOrder): its continuation rows go
    // with it.
    Outcome m_after = Outcome::New;
    qint64 m_afterOrder = 0;
    int m_repeats = 0;
    int m_different = 0;
    int m_stored = 0;
    int m_merged = 0;
    int m_lost = 0;
};
