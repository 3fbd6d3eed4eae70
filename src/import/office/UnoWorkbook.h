/*
 * Declares the CalcWorkbook implementation backed by a hidden office document. Its constructor is
 * private, so instances come only from open(), which also reports why an open failed. Its state
 * lives in Private, defined alongside the UNO code, so this header needs no UNO headers.
 */
#pragma once

#include "import/CalcWorkbook.h"

#include <memory>

// A workbook opened hidden in the office (CalcWorkbook's work, inside the office module).
class UnoWorkbook final : public CalcWorkbook
{
public:
    static std::unique_ptr<CalcWorkbook> open(const QString &path, Opened *result, QString *reason);
    ~UnoWorkbook() override;

    QStringList sheetNames() const override;
    bool hasSheet(const QString &name) const override;
    Used used(const QString &sheet) const override;
    QVector<QStringList> readRows(const QString &sheet, int first, int last, int columns) const override;
    QString cellText(const QString &sheet, int column, int row) const override;
    void setColumnWidth(const QString &sheet, int column, double characters) override;
    QString columnFormat(const QString &sheet, int column) const override;
    void setColumnTextFormat(const QString &sheet, int column) override;
    void setCellText(const QString &sheet, int column, int row, const QString &text) override;
    void store() override;
    void close(bool save) override;
    bool isOpen() const override;

    struct Private;

private:
    UnoWorkbook();
    std::unique_ptr<Private> d;
};
