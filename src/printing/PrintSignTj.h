#pragma once

#include <QString>

// The document a print run sent last, as the booking needs it: kept when the document was sent,
// so the booking marks the order that was printed whatever row the list stands on.
struct PrintedDocument
{
    QString kind;        // "快递单" (waybill) or "发货单" (delivery note)
    QString job;         // its job name; "" before the first document of a run
    qint64 orderId = 0;  // the order it was printed for
    QString courier;     // the waybill's courier template name
    bool fileRun = false; // printed to a courier file
};

namespace PrintKind {
inline const QString Waybill = QStringLiteral("快递单");
inline const QString DeliveryNote = QStringLiteral("发货单");
// A job as messages name it. Its name names the order by its mark ("快递单-<mark>",
// "发货单-<id>-<mark>"), and stays so on the queue (the statistics read the shop from it); the
// name of an order without a mark names nothing, and `order` (the order as the list shows it)
// follows it.
QString shownJob(const QString &kind, qint64 orderId, const QString &job, const QString &order);
} // namespace PrintKind

// The names the print statistics count under.
namespace PrintStats {
// The shop of a waybill job name: the text between its first "-" and its first ":";
// "其他店铺" when it has no ":" or no "-" (a ":" before the "-" raises 5, as the name can then
// not be cut).
QString shopName(const QString &job);
// The courier of a template name: the text before its first "("; "其他快递" without one.
QString courierName(const QString &courier);
} // namespace PrintStats

// Books a printed document (`Print_Sign_Tj`): nothing while its job name is empty; a delivery
// note marks its order's note printed (fh_sign 1, fh_print 0 -> 1); a waybill marks its order's
// waybill printed (kd_sign 1) and, the first time (kd_print 0 -> 1; a Null kd_print is left and
// not counted), counts it in VqpoTj under its shop (Type 0) and its courier (Type 1), also as a
// file print in a courier-file run. The names are bound values; the lowest id of a key counts.
// Everything of one booking is written together or not at all; a failure is raised as VbError.
void Print_Sign_Tj(const PrintedDocument &document);
