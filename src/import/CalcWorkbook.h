#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// One workbook opened hidden in the office (CalcOffice): its sheets, the size of a sheet's used
// area, its cells read as text a block at a time, and the few writes the import makes (column
// width, text format, a cell's text), then a save and a close.
//
// Columns and rows are counted from 1, as the sheet's letters and row numbers are. A failing
// call throws VbError (number AutomationError) with the office's reason.
class CalcWorkbook
{
public:
    static constexpr int AutomationError = 440;

    enum class Opened {
        Yes,
        NoOffice,       // the office cannot be started
        Missing,        // no such file
        NotSpreadsheet, // damaged, or not a workbook the office reads as one
        Password,       // the workbook asks for a password
        Failed,         // the office refused it for another reason
    };

    // Opens the workbook hidden, its macros never run and its links never updated. A ".csv"
    // file is read as comma-separated text in UTF-8 (GB18030 when its bytes are not UTF-8),
    // every column as text.
    static std::unique_ptr<CalcWorkbook> open(const QString &path, Opened *result, QString *reason = nullptr);
    ~CalcWorkbook();

    QStringList sheetNames() const;
    bool hasSheet(const QString &name) const;

    // The used area from A1 to its last used cell: the number of that cell's column and row
    // (1 and 1 for an empty sheet).
    struct Used
    {
        int columns = 0;
        int rows = 0;
    };
    Used used(const QString &sheet) const;

    // The cells of rows first..last and columns 1..columns as text, as the spreadsheet's value
    // reads as text: texts as they are, numbers in the general form (15 digits), dates and
    // times as "yyyy/M/d", "H:mm:ss" or both, empty cells "" (a truth value reads as the
    // number it holds, 1 or 0).
    // One request for the values of the whole block.
    QVector<QStringList> readRows(const QString &sheet, int first, int last, int columns) const;
    QString cellText(const QString &sheet, int column, int row) const;

    // A column's width in characters of the standard font, as spreadsheets count it.
    void setColumnWidth(const QString &sheet, int column, double characters);
    // The column's number format string, and the text format "@" for the whole column.
    QString columnFormat(const QString &sheet, int column) const;
    void setColumnTextFormat(const QString &sheet, int column);
    void setCellText(const QString &sheet, int column, int row, const QString &text);

    // Saves in the workbook's own format and file.
    void store();
    // Closes the workbook, saving first when asked and it holds changes (a workbook only read is
    // never rewritten); a later call does nothing.
    void close(bool save);
    bool isOpen() const;

    struct Private;

private:
    CalcWorkbook();
    std::unique_ptr<Private> d;
};
