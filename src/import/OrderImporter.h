#pragma once

#include <QHash>
#include <QSet>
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
// row that comes back is, by one rule:
// - a repeat, counted and left alone, when it has the cells a row was imported with, in any
//   file and at any place (the n-th equal row of the sheet is the n-th equal row imported
//   before); a repeat whose order was deleted is counted apart;
// - else a correction, counted apart with its row number and neither stored nor merged, when
//   it has the order numbers of a row imported before (each of field 1 and 2 equal, one of
//   them not empty) of the same buyer (name or first phone), or stands at that row's place
//   with the same numbers, or with no numbers and of the same buyer. A row that only lacks
//   cells of the row imported there (a column not read this time) is a repeat. A row
//   imported before that another row of the sheet repeats has no correction;
// - else new: stored or merged.
// Rows of earlier versions are known by their place only, compared with their order as it
// holds them now. Continuation rows after a repeat or a correction are repeats when a row of
// the same cells went into that order, else corrections. Rows of one sheet that share a mark
// still merge (only rows stored before the run are known). Every look-up goes through an
// index of import_rows.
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
    enum class Outcome { Skipped, New, Merged, Continued, Lost, Repeat, RepeatOfDeleted, Correction };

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
    // Reads the run's rows (the first at `firstRow`) before any is stored, so that a row that
    // comes back further down is known as a repeat before a row at its old place is judged.
    // Optional: without it each row is judged by the rows before it.
    void expect(int firstRow, const QVector<Record> &rows);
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
    int repeatsOfDeleted() const { return m_repeatsOfDeleted; }
    int corrections() const { return int(m_correctionRows.size()); }
    // The sheet rows of the corrections, in order.
    const QList<int> &correctionRows() const { return m_correctionRows; }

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
        qint64 id = 0;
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
    // What a row is, found before anything is stored: a repeat, a correction (of the order),
    // or unknown (Outcome::New).
    struct Known
    {
        Outcome kind = Outcome::New;
        qint64 order = 0;
    };
    // Trimmed and cut as the row is stored.
    static Record normalised(Record f);
    static bool hasAddress(const Record &f);
    Known recognise(int rowNumber, const Record &asRead, const Record &f);
    Known recogniseContinuation(const Record &asRead, const Record &f);
    // A repeat of this entry: counted apart when its order is gone.
    Known repeatOf(const Entry &e);
    // The row imported before with the same cells, not yet taken by a row of this run.
    std::optional<Entry> sameCells(const Record &asRead);
    QVector<Entry> entriesAt(int rowNumber);
    QVector<Entry> entriesNumbered(const Record &asRead);
    QVector<Entry> entries(QSqlQuery &q, const QVariantList &values);
    std::optional<Stored> storedOrder(qint64 id);
    bool orderThere(qint64 id);
    bool holds(const Stored &o, const Record &asRead, const Record &f, bool lenient) const;
    static bool sameAddress(const Stored &o, const Record &asRead, const Record &f);
    // A failure that ends the run (a full disk, the transaction gone) is thrown on.
    static void stopWhenLost(const VbError &e);
    bool readTarget(QSqlQuery &q, Target &t);
    void write(int rowNumber, Outcome kind, const Target &t, Record &f, const Record &asRead);
    // The row reference of this sheet up to its column letters: "path|F|sheet|S|".
    QString sheetRef() const;
    // What joins merged goods: a line break, or the chosen join text.
    QString goodsJoin() const;

    Options m_options;
    std::unique_ptr<QSqlQuery> m_find, m_byId, m_insert, m_merge, m_continue, m_receiver, m_entriesAt, m_byCells,
        m_orderRows, m_orderThere, m_record;
    // By field 1 or 2 (first index) with the buyer's name or phone (second).
    std::unique_ptr<QSqlQuery> m_numbered[2][2];
    bool m_open = false;
    // The sheet's place (from the row reference); rows are known by it only when there is one.
    QString m_file, m_sheet;
    bool m_hasPlace = false;
    qint64 m_lastEntry = 0;  // the newest row stored before the run
    qint64 m_lastTarget = 0; // the order the last order row went to, new or merged
    qint64 m_insertedId = 0;
    // The rows imported before that rows of this run repeat; those found by expect(), by row.
    QSet<qint64> m_taken;
    QHash<int, Entry> m_expected;
    bool m_expectedAll = false;
    // The last order row was a repeat or a correction (of m_afterOrder): its continuation rows go
    // with it.
    Outcome m_after = Outcome::New;
    qint64 m_afterOrder = 0;
    int m_repeats = 0;
    int m_repeatsOfDeleted = 0;
    QList<int> m_correctionRows;
    int m_stored = 0;
    int m_merged = 0;
    int m_lost = 0;
};
