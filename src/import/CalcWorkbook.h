#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// One workbook opened hidden in the office (CalcOffice): its sheets, the size of a sheet's used
// area, its cells read as text a block at a time, and the few writes the import makes (column
// width, text format, a cell's text), then a save and a close. The office module does the work.
//
// Columns and rows are counted from 1, as the sheet's letters and row numbers are. A failing
// call throws VbError (number AutomationError) with the office's reason.
class CalcWorkbook
{
public:
    static constexpr int AutomationError = 440;

    enum class Opened {
        Yes,
        NoOffice,       // the office cannot be started (or its module not loaded)
        Missing,        // no such file
        NotSpreadsheet, // damaged, or not a workbook the office reads as one
        Password,       // the workbook asks for a password
        Failed,         // the office refused it for another reason
        DiskFull,       // the office cannot be started: no room for its profile (the reason
                        // names the file or folder)
    };

    // Opens the workbook hidden, its macros never run and its links never updated. A ".csv"
    // file is read as comma-separated text in UTF-8 (GB18030 when its bytes are not UTF-8),
    // every column as text. The first open loads the office module.
    static std::unique_ptr<CalcWorkbook> open(const QString &path, Opened *result, QString *reason = nullptr);
    // Closes the workbook without saving.
    virtual ~CalcWorkbook() = default;

    virtual QStringList sheetNames() const = 0;
    virtual bool hasSheet(const QString &name) const = 0;

    // The used area from A1 to its last used cell: the number of that cell's column and row
    // (1 and 1 for an empty sheet).
    struct Used
    {
        int columns = 0;
        int rows = 0;
    };
    virtual Used used(const QString &sheet) const = 0;

    // The cells of rows first..last and columns 1..columns as text, as the spreadsheet's value
    // reads as text: texts as they are, numbers in the general form (15 digits), dates and
    // times as "yyyy/M/d", "H:mm:ss" or both, empty cells "" (a truth value reads as the
    // number it holds, 1 or 0).
    // One request for the values of the whole block.
    virtual QVector<QStringList> readRows(const QString &sheet, int first, int last, int columns) const = 0;
    virtual QString cellText(const QString &sheet, int column, int row) const = 0;

    // A column's width in characters of the standard font, as spreadsheets count it.
    virtual void setColumnWidth(const QString &sheet, int column, double characters) = 0;
    // The column's number format string, and the text format "@" for the whole column.
    virtual QString columnFormat(const QString &sheet, int column) const = 0;
    virtual void setColumnTextFormat(const QString &sheet, int column) = 0;
    virtual void setCellText(const QString &sheet, int column, int row, const QString &text) = 0;

    // Saves in the workbook's own format and file.
    virtual void store() = 0;
    // Closes the workbook, saving first when asked and it holds changes (a workbook only read is
    // never rewritten); a later call does nothing.
    virtual void close(bool save) = 0;
    virtual bool isOpen() const = 0;

protected:
    CalcWorkbook() = default;
    CalcWorkbook(const CalcWorkbook &) = delete;
    CalcWorkbook &operator=(const CalcWorkbook &) = delete;
};
