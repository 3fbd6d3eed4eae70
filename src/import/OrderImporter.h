#pragma once

#include <QHash>
#include <QList>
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
// cleared. An order whose waybill or delivery note is printed, whose document a print run sent
// and has not booked yet, or that a merge of the list has absorbed, is never merged into: the
// row becomes an order of its own. dj_type counts the rows merged into an order, except on a
// main of a merge of the list, whose count of own goods lines its split keeps.
//
// Before anything is stored, every row of the sheet is judged against what was stored before
// the import (classify), by one rule of three outcomes; a row's place in its file plays no part:
// - a repeat: the row has the cells of a row imported before, in any file (the n-th equal row
//   of the sheet is the n-th equal row imported), also with a cell more or fewer than then
//   (a column read one time and not the other) and every cell both have equal; or its 序号 is a
//   mark of a stored order (imported, captured or typed) that holds the row's receiver, phones,
//   address, goods and other number. An order imported by an earlier version, its rows' cells
//   unknown, is known the same way by what it holds. Counted, nothing changes; a repeat of a
//   deleted order is counted apart.
// - a near match: not a repeat, and its 序号 is a mark of a stored order; or, without 序号, a
//   stored order has one of its phones, or its receiver's name at its address. The program does
//   not decide: the seller is asked once for all of them (takeNearMatches) before the store.
// - new: everything else, stored or merged.
// Rows of one sheet are never judged against each other. A goods row without an address goes
// with the row above it: after a repeat it is a repeat when a row of its cells went into that
// order, and otherwise a near match of that order (taken, its goods go into that order when it
// can take them); after a near match or a new row it shares that row's outcome. A goods line the
// repeated order holds is a repeat whatever the order's origin (typed, captured, imported).
//
// The seller is told, for each near match, what taking it does (NearMatch::into): a row of a
// receiver with an unprinted parcel joins it, as the merge option says, and is then counted as
// merged, never as a new order.
//
// A run is one transaction (begin to commit), each row inside a savepoint of its own: a row that
// fails leaves nothing behind and counts as lost, and a run that is abandoned stores nothing. A
// full disk, or a transaction the engine ended itself, ends the run at once (store() throws), so
// that no row stores on its own. classify() only reads and holds no transaction, so that a print
// run may book its orders while the seller is asked. Values are bound, never pasted into SQL;
// every look-up goes through an index.
class OrderImporter
{
public:
    using Record = std::array<QString, 16>;
    enum class Outcome { Skipped, New, Merged, Continued, Lost, Repeat, RepeatOfDeleted, Near };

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
        // The orders whose documents a print run sent and has not booked yet (asked at begin()).
        std::function<QSet<qint64>()> sentNotBooked;
    };

    // Where a row goes when the seller takes it (answers 是).
    enum class Into {
        NewOrder,    // an order of its own
        StoredOrder, // merged into a stored order (intoOrder): its receiver's unprinted parcel
        RowsOrder,   // merged into the new order of an earlier row of the sheet (intoRow)
        Nowhere,     // a goods row whose order takes no more goods: it is lost
    };
    // A row that resembles a stored order: the sheet row, the buyer it names and the order, and
    // what taking it does.
    struct NearMatch
    {
        int row = 0;
        QString buyer;
        qint64 order = 0;
        bool printed = false; // the order's waybill or delivery note is printed
        bool goodsRow = false; // a row of goods only: the buyer is the row's above
        Into into = Into::NewOrder;
        qint64 intoOrder = 0;
        int intoRow = 0;
        QString goods;           // the row's goods line
        bool intoHolds = false;  // the order it goes into holds that line already
    };

    explicit OrderImporter(Options options);
    ~OrderImporter();

    // Judges the sheet's rows (the first at `firstRow`) before anything is stored; reads only.
    // Without it each row is judged as it is stored. Throws VbError when the database cannot be
    // read.
    void classify(int firstRow, const QVector<Record> &rows);
    // The rows classify() found to resemble a stored order, in sheet order.
    const QList<NearMatch> &nearMatches() const { return m_near; }
    // The seller's answer: store them as new rows (true) or leave them out (the default).
    void takeNearMatches(bool take) { m_takeNear = take; }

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
    int repeatsOfDeleted() const { return m_repeatsOfDeleted; }
    // The near matches met by store(): left out (their sheet rows, in order), or taken and then
    // stored as new orders, merged into an order, or lost (a goods row whose order takes none).
    const QList<int> &nearRowsLeftOut() const { return m_nearLeftOut; }
    const QList<int> &nearRowsStoredNew() const { return m_nearNew; }
    const QList<int> &nearRowsMerged() const { return m_nearMerged; }
    const QList<int> &nearRowsLost() const { return m_nearLost; }
    int nearTaken() const { return int(m_nearNew.size() + m_nearMerged.size() + m_nearLost.size()); }

    // The split of an address with no province, city and county (`Address_Split_Excel`): a
    // malformed area table ends the walk quietly with what it had found.
    static void Address_Split_Excel(const AreaTable *areas, QString &address, Record &f);

private:
    // What a row is, found before it is stored.
    struct Verdict
    {
        Outcome kind = Outcome::New; // Repeat, RepeatOfDeleted, Near or New
        qint64 order = 0;            // the stored order it repeats or resembles
        bool goodsOfOrder = false;   // a goods row that, taken, goes into that order
        bool printed = false;        // that order is printed
    };
    // A row imported before: its order and its cells as read (by field code).
    struct Entry
    {
        qint64 id = 0;
        qint64 order = 0;
        Record cells;
    };
    // A stored order as far as a row is compared with it.
    struct Held
    {
        qint64 id = 0;
        QString name, phone1, phone2, province, city, county, address, goods, marks, buyIds;
        bool printed = false;
    };
    struct Target
    {
        qint64 id = 0;
        QString my_id, order_sign, buy_id, buy_phone1, buy_phone2, buy_zipcode, wuliu_code, delivery, buy_end, buy_ly,
            buy_goods, hb_dj_id;
        int djType = 0;
    };

    // Trimmed and cut as the row is stored.
    static Record normalised(Record f);
    static bool hasAddress(const Record &f);
    // The row with its address as it will be stored.
    Record splitOf(const Record &asRead) const;
    void prepareReads();
    // The rule, for an order row and for a goods row (after the row above was judged).
    Verdict judge(const Record &asRead, const Record &f);
    Verdict judgeGoodsRow(const Record &asRead);
    // A goods line of a repeated order met in the sheet: the n-th such line of the sheet is a
    // repeat while the order holds it n times.
    void lineSeen(qint64 order, const QString &line);
    // Where each near match goes when taken, found as store() will find it (read only).
    void forecast(const QVector<Record> &asRead, int firstRow);
    Verdict repeatOf(const Entry &e);
    std::optional<Entry> sameCells(const Record &asRead);
    std::optional<Entry> sameWhereBoth(const Record &asRead);
    QVector<Entry> entries(QSqlQuery &q, const QVariantList &values);
    QVector<Held> held(QSqlQuery &q, const QVariantList &values);
    bool holds(const Held &o, const Record &asRead, const Record &f) const;
    static bool sameAddress(const Held &o, const Record &asRead, const Record &f);
    bool importedEarlier(qint64 order);
    bool orderThere(qint64 id);
    // Notes the verdict of a row of the sheet (and the near match for the question).
    void note(int rowNumber, const Verdict &v, const QString &buyer, bool goodsRow);

    // A failure that ends the run (a full disk, the transaction gone) is thrown on.
    static void stopWhenLost(const VbError &e);
    bool readTarget(QSqlQuery &q, Target &t);
    // The stored order a new row merges into: the same receiver, and it can take goods.
    bool mergeTarget(const Record &f, Target &t);
    Outcome storeRow(int rowNumber, Record f);
    bool canTakeGoods(qint64 id);
    void write(int rowNumber, Outcome kind, const Target &t, Record &f, const Record &asRead);
    // The row reference of this sheet up to its column letters: "path|F|sheet|S|".
    QString sheetRef() const;
    // What joins merged goods: a line break, or the chosen join text.
    QString goodsJoin() const;

    Options m_options;
    std::unique_ptr<QSqlQuery> m_byCells, m_byName, m_byPhone, m_orderRows, m_earlier, m_marked, m_phoned, m_named,
        m_heldById, m_orderThere;
    std::unique_ptr<QSqlQuery> m_find, m_byId, m_insert, m_merge, m_continue, m_record;
    bool m_readsReady = false;
    bool m_hasEarlier = false; // rows of earlier versions are known
    bool m_open = false;
    // The sheet's place (from the row reference), kept with each row.
    QString m_file, m_sheet;
    // The newest row and order stored before the rows are judged: nothing of the run's own is.
    qint64 m_lastEntry = 0;
    qint64 m_lastOrder = 0;
    QSet<qint64> m_sentNotBooked;
    // Each mark of the orders whose order_sign joins several, with its orders.
    QHash<QString, QList<qint64>> m_joined;
    // The rows imported before that rows of the sheet repeat.
    QSet<qint64> m_taken;
    // The verdicts by sheet row; the last order row's, for the goods rows below it.
    QHash<int, Verdict> m_verdicts;
    Verdict m_above;
    bool m_hasAbove = false;
    QList<NearMatch> m_near;
    bool m_takeNear = false;
    qint64 m_lastTarget = 0; // the order the last order row went to, new or merged
    qint64 m_insertedId = 0;
    int m_repeats = 0;
    int m_repeatsOfDeleted = 0;
    QList<int> m_nearLeftOut, m_nearNew, m_nearMerged, m_nearLost;
    bool m_rowTakenNear = false; // the row store() is at was taken at the seller's word
    // Goods lines of repeated orders met in the sheet, by order and line.
    QHash<QPair<qint64, QString>, int> m_linesSeen;
    int m_stored = 0;
    int m_merged = 0;
    int m_lost = 0;
};
