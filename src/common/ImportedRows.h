#pragma once

#include <QList>
#include <QString>
#include <optional>

// The worksheet rows the spreadsheet import stored, kept beside order_data in the table
// import_rows: where each came from (the workbook file, its sheet, the row), its cells as they
// were read (before any address split), and the order it went into. Nothing of the order list
// touches the table: an order's edits, merges, splits and its deletion leave it as it is, so a
// row that comes back is known whatever became of its order.
//
// A row is found again by its cells through cells_key, a number made of all its kept cells
// (cellsKey): rows of equal cells share it, and rows that share it are compared cell by cell.
//
// Rows stored by earlier versions are known only by the sheet-row reference in their order's
// hb_dj_id ("path|F|sheet|S|A/B|L|/2/5"); when the table is made they are taken over with their
// place only (cells_known 0), so that a later merge of the list, which rewrites hb_dj_id, does
// not make them unknown.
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


// Makes the table, its indexes and the rows of earlier versions' references, when the table
// is missing; a table made before rows were found by their cells gets its keys and indexes.
// Runs in the caller's transaction (one must be open); throws VbError.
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
