#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One row of order_data: its states, their row-mark colours, the sort key and the length rules
// every writer keeps. Column names are the table's; SQL compares them without regard to case.
class OrderRecord
{
public:
    // Waybill state kd_sign.
    enum KdSign { KdNotPrinted = 0, KdPrinted = 1, KdShipped = 2, KdSmsSent = 3 };
    // Delivery-note state fh_sign.
    enum FhSign { FhNotPrinted = 0, FhPrinted = 1 };
    // Merge state dj_type: -1 absorbed into a main order, 0 ordinary, n > 0 main order whose own
    // goods are its first n non-empty goods lines.
    enum DjType { DjAbsorbed = -1, DjNormal = 0 };

    // Every column of the table, in its order.
    static const QStringList &columns();
    // The declared width of a text column, 0 for long texts and non-text columns.
    static int width(const QString &column);

    // Row marks, as &HBBGGRR& colour values.
    static quint32 kdMarkColour(int kdSign); // 0 green &HC000&, 1 grey &HC0C0C0, others white
    static quint32 fhMarkColour(int fhSign); // 0 orange &H80FF&, others white
    static QString kdMarkTip();

    // The sort key NumSign: the number formed by the digits 0-9 of a text, or none when it holds
    // no digit. Long digit strings keep their leading significant digits (a Double).
    static std::optional<double> numSignOf(const QString &text);
    // The sort key of a captured order record (fields joined by "{|B|}" already split): the digits
    // of field 14 when it exists and holds one, else those of the order mark (field 1).
    static std::optional<double> numSignOfCapture(const QStringList &fields);

    // Whether an order mark is a Taobao order's.
    static bool isTaobaoMark(const QString &orderSign);

    // Length rules at the writers. 0 means no limit.
    // The capture store leaves a longer value unwritten and reports it.
    static int captureLimit(const QString &column);
    // The import refuses a longer value of some columns (and reports it) ...
    static int importRefuseLimit(const QString &column);
    // ... and cuts others to this length.
    static int importCutLimit(const QString &column);
    // The line a refused value adds to the report: CR LF, "[", the column, "]超长", the length.
    static QString overLengthNote(const QString &column, qsizetype length);
};
