#pragma once

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <array>
#include <memory>

class AreaTable;

// The storing half of the spreadsheet import: each order row of the sheet, read through the
// column map into a record of 16 fields (`Excel_Rec`, indexed by field code), becomes a new order
// of order_data, or is merged into a stored order of the same receiver ("HEBING"), or, having
// no address but goods, continues the order stored last by this run ("HEBING-T").
//
// A row whose order mark the seller's stored orders already hold (alone, or as one of the marks
// a merge joined with "/") is a repeat: counted, and left alone with the continuation rows that
// follow it, so that importing a sheet again changes nothing. Marks are those stored before the
// run: rows of one sheet that share a mark still merge.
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
        QString order_sign, buy_id, buy_ly, buy_goods, hb_dj_id;
    };
    bool readTarget(QSqlQuery &q, Target &t);
    void write(int rowNumber, Outcome kind, const Target &t, Record &f);

    Options m_options;
    std::unique_ptr<QSqlQuery> m_find, m_byId, m_insert, m_merge, m_continue;
    bool m_open = false;
    qint64 m_lastNew = 0;        // the order this run stored last
    QSet<QString> m_storedMarks; // the seller's order marks stored before the run
    bool m_afterRepeat = false;  // the last order row was a repeat: its continuation rows are too
    int m_repeats = 0;
    int m_stored = 0;
    int m_merged = 0;
    int m_lost = 0;
};
