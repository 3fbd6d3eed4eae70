#pragma once

#include <QList>
#include <QString>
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
// The same place makes the look-ups of stored orders that the import needs: by a mark of
// order_sign (an order a merge gave several marks, joined by "/", is found by each: the table
// order_marks, kept by triggers of order_data), by a phone, and by the buyer's name as a seller
// types it (nameKey: blanks aside, the letter case by the column's NOCASE).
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

// Whether the table, its indexes and the look-ups of stored orders are all there (nothing to
// write then).
bool ready();
// Makes what is missing of them, and takes over the rows of earlier versions' references when
// the table is made. Runs in the caller's transaction (one must be open); throws VbError.
void ensure();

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
