#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class AreaTable;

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
// A row is a repeat when it comes back unchanged: a stored order (of any seller, as a merge
// goes into any) came from the same row of the same sheet (its reference in hb_dj_id) or holds
// the row's order number (field 1 or 2) as a part of its mark or buyer field, and holds every
// other cell the row has unchanged: the name, the phones (an order several rows went into keeps
// the phones it had), the address as split and the goods whole (from a line start or join to a
// line end or join). A repeat is counted and left alone with the continuation rows that follow
// it, so that importing a sheet again, under any name, changes nothing. Rows of one sheet that
// share a mark still merge.
//
// A run is one transaction, each row inside a savepoint of its own: a row that fails leaves
// nothing behind and counts as lost, and a run that is abandoned stores nothing. Values are
// bound, never pasted into the SQL.
class OrderImporter
{
public:
    using Record = std::array<QString, 16>;
    enum class Outcome { Skipped, New, Merged, Continued, Lost, Repeat };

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
    // Stores one row (its number in the sheet and its fields as read).
    Outcome store(int rowNumber, Record f);
    // Ends the run: keeps what was stored, or drops all of it.
    void commit();
    void rollback();

    int stored() const { return m_stored; }
    int merged() const { return m_merged; }
    int lost() const { return m_lost; }
    int repeats() const { return m_repeats; }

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
    bool readTarget(QSqlQuery &q, Target &t);
    void write(int rowNumber, Outcome kind, const Target &t, Record &f);
    bool isRepeat(int rowNumber, const Record &f);
    void loadStored();
    // The row reference of this sheet up to its column letters: "path|F|sheet|S|".
    QString sheetRef() const;
    // What joins merged goods: a line break, or the chosen join text.
    QString goodsJoin() const;

    Options m_options;
    std::unique_ptr<QSqlQuery> m_find, m_byId, m_insert, m_merge, m_continue, m_receiver;
    bool m_open = false;
    qint64 m_lastTarget = 0; // the order the last order row went to, new or merged
    qint64 m_insertedId = 0;
    // Orders stored before the run: all by their order numbers, and those of this sheet by its
    // row numbers.
    QHash<QString, QVector<qint64>> m_byNumber;
    QHash<int, QVector<qint64>> m_bySheetRow;
    bool m_afterRepeat = false; // the last order row was a repeat: its continuation rows are too
    int m_repeats = 0;
    int m_stored = 0;
    int m_merged = 0;
    int m_lost = 0;
};
