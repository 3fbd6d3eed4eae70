#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// The worksheet rows the spreadsheet import stored, kept beside order_data in the table
// import_rows: where each came from (the workbook file, its sheet, the row; kept for the record,
// never looked up), its cells as they were read (before any address split), and the order it
// went into. Nothing of the order list touches the table: an order's edits, merges, splits and
// its deletion leave it as it is, so a row that comes back is known whatever became of its order.
//
// A row is found again by its cells through cells_key, a number made of all its kept cells
// (cellsKey): rows of equal cells share it, and rows that share it are compared cell by cell. A
// row with a cell more or fewer is found by its buyer's name (or first phone).
//
// Rows stored by earlier versions are known only by the sheet-row reference in their order's
// hb_dj_id ("path|F|sheet|S|A/B|L|/2/5"); when the table is made they are taken over with their
// order only (cells_known 0), so that a later merge of the list, which rewrites hb_dj_id, does
// not make them unknown.
//
// The same place makes the look-ups of stored orders that the import needs: by order_sign, by
// the marks of an order a merge gave several (joined by "/": the partial index of such orders,
// which the import reads once a run), by a phone, and by the buyer's name as a seller types it
// (nameKey: blanks aside, the letter case by the column's NOCASE). No trigger keeps them: a
// write of an order costs what its indexes cost.
//
// A database of an earlier version gets what it lacks in steps (pending), each in a
// transaction of its own, so that a start killed meanwhile leaves every step made or not made,
// and the next start makes the rest.
namespace ImportedRows {

// The fields of a row kept as read: the field code of the import record and its column here
// (named as in order_data). The courier template (code 14) is no cell and is not kept.
struct Cell
{
    int code;
    const char *column;
};
const QList<Cell> &cells();

// The key of a row's kept cells, given in the order of cells().
qint64 cellsKey(const QStringList &values);

// A buyer's name as the look-up compares it: without blanks (spaces, ideographic spaces, tabs
// and line breaks); compared with COLLATE NOCASE.
QString nameKey(const QString &name);
// The same of a column, in SQL (the expression the index of names is made on).
QString nameKeySql(const QString &column);

// One step of what an earlier version's database lacks: what it does (for the log), about how
// many rows it reads, what a row costs it (in the engine's instructions, and in time relative to
// a plain index's build: its share of the wait), and the work, on the connection given, inside a
// transaction the caller holds; it throws VbError.
struct Step
{
    QString what;
    qint64 rows = 0;
    std::function<void(QSqlDatabase &db)> run;
    int instructionsPerRow = 10;
    double costPerRow = 1;
};
// What is missing of the table, its indexes and the look-ups of stored orders, and what
// earlier versions made that goes (the catalogue is read, nothing else).
QList<Step> pending(QSqlDatabase db);

// Whether nothing is missing.
bool ready();
// Makes what is missing, in the caller's transaction on the program's connection (one must be
// open); throws VbError.
void ensure();

// The orders whose order_sign joins several marks with "/", read from their index: each mark
// (folded) with its orders, up to order `upTo`.
QHash<QString, QList<qint64>> joinedMarks(qint64 upTo);
// A text as the NOCASE columns compare it: the letters A to Z folded, nothing else.
QString folded(const QString &text);

// The place a sheet-row reference names ("path|F|sheet|S|letters|L|/2/5"): its file, its sheet
// and its row numbers (none when the reference ends at "|L|"). Nothing when it is no such
// reference.
struct Place
{
    QString file;
    QString sheet;
    QList<int> rows;
};
std::optional<Place> placeOf(const QString &reference);

} // namespace ImportedRows
