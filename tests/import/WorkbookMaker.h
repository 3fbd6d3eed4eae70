#pragma once

// Workbooks for the import tests, made by the office itself: one call writes a workbook of
// any number of sheets in the format its name ends with (.xlsx, .ods, .xls, .csv), optionally
// with a password.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace WorkbookMaker {

struct Sheet
{
    QString name;
    // Cells by row: a QString is stored as text, a number as a number, a QDate or QDateTime
    // as a date value with a date format, a bool as a truth value, an invalid QVariant stays
    // empty.
    QVector<QVariantList> rows;
};

// False (with the reason in `why`) when the office cannot make it.
bool make(const QString &path, const QVector<Sheet> &sheets, const QString &password = {}, QString *why = nullptr);

// The office's own conversion of a workbook's first sheet into comma-separated text, in the
// office the import runs (started when it is not).
bool convertToCsv(const QString &path, const QString &csv, QString *why = nullptr);

} // namespace WorkbookMaker
