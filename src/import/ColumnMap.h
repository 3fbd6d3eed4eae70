#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// The column map of the spreadsheet import (`Excel_Map`): which worksheet columns feed which of
// the sixteen order fields, kept as one line of text per column layout in
// data/code/<key>.dat (with "1" in <key>.ver), where the key is the MD5 of "Excel" and the
// sheet's titles. The text is the sender, then one record per mapping row:
//   "|||" row " Notes:" caption " " mapping "///" code tail
// e.g. "|||4 Notes:买家姓名 = B-姓名 + D-称呼///3 = B + D".
namespace ColumnMap {

constexpr int Rows = 16;
// The last column a mapping item can name ("ZZ"): items are told from literal values by
// their length (one or two characters are column letters).
constexpr int MaxColumns = 702;
// Mapping rows with a meaning of their own.
constexpr int EndPlaceRow = 0;
constexpr int AddressRow = 8;
constexpr int ProvinceRow = 10;
constexpr int CityRow = 11;
constexpr int CountyRow = 12;
constexpr int TemplateRow = 13;
constexpr int TrackingBackRow = 14;
constexpr int CourierBackRow = 15;
// The field code of the template row: its only item is the template name, never letters.
constexpr int TemplateCode = 14;

struct Row
{
    QString caption; // "买家姓名 ="
    QString code;    // "3 = "
    QString unset;   // the box text when read: "", "请选择..." or "默认不用选择"
};
const std::array<Row, Rows> &rows();

// Texts the mapping lists use.
QString choose();        // "请选择..."
QString notNeeded();     // "默认不用选择"
QString courierTitle();  // "快递公司"
QString trackingTitle(); // "快递单号"

// Column number (from 1) as letters: 1 "A", 26 "Z", 27 "AA", 702 "ZZ".
QString letters(int column);
// Letters as a column number; 0 when they are not one or two letters A-Z (any case).
int columnOf(const QString &letters);
// The entry of a mapping list: letters, "-", title ("C-收货人").
QString item(int column, const QString &title);
// MD5 of "Excel" and the header list ("|title1|title2...").
QString mapKey(const QString &headers);
// AtoN: the letters of the first header equal to name in a header list, or of the column
// after the last header when none is.
QString AtoN(const QString &headers, const QString &name);
// Whether a title holds one of the map's separators ("|||", "///", " + ", "="): such a column
// cannot be kept in a map.
bool hasSeparator(const QString &text);

// The record of one mapping row; the tail is the mapping's column letters, or the mapping
// itself for the template row and for a mapping without "-".
QString record(int row, const QString &mapping);
// The whole map text: the sender and the sixteen records.
QString text(const QString &sender, const std::array<QString, Rows> &mappings);

// A saved map as the import window restores it: the sender, and per record its row and
// mapping (records whose row is no number from 0 to 15 are left out).
struct Saved
{
    QString sender;
    QVector<QPair<int, QString>> mappings;
};
Saved readSaved(const QString &text);

// The map as the import run reads it: the sender, and per record its field code and items.
struct Field
{
    int code = -1;
    QStringList items;
};
struct RunMap
{
    QString sender;
    QVector<Field> fields;
};
RunMap readForRun(const QString &text);
// Whether an item of a record names a literal value rather than column letters.
bool isLiteral(const Field &field, const QString &item);
// One sheet row read through the map, indexed by field code: each field's items from the last
// to the first, a literal value being the whole field, else the cells of the named columns
// joined with `join` (a column beyond the row reads as "").
std::array<QString, Rows> recordOf(const RunMap &map, const QStringList &cells, const QString &join);

// The map files of a key. A save writes both whole; a failure is logged under the tag and
// returns false. load() joins the non-empty lines of the .dat; "" when there is none.
QString datPath(const QString &key);
bool save(const QString &key, const QString &text, const char *tag);
bool exists(const QString &key);
QString load(const QString &key);

} // namespace ColumnMap
