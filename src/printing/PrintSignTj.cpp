/*
 * Books printed documents in the database and derives the shop and courier names the print
 * statistics count under. Print_Sign_Tj picks the booking by the document's kind and runs it in
 * one transaction. A delivery note only updates its order's flags. A waybill marks its order and,
 * on its first print only, has count add to VqpoTj under its shop and its courier; count finds or
 * creates the row for each type and name.
 */
#include "printing/PrintSignTj.h"

#include "common/DbTransaction.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "common/VbError.h"

QString PrintKind::shownJob(const QString &kind, qint64 orderId, const QString &job, const QString &order)
{
    // A delivery note's unmarked name also carries the order id: e.g. kind 发货单 and id 42 give
    // "发货单-42-". Only a job equal to that name gets the order text appended.
    const QString unmarked = kind == DeliveryNote ? kind + u'-' + QString::number(orderId) + u'-' : kind + u'-';
    return job == unmarked ? job + order : job;
}

namespace PrintStats {

QString shopName(const QString &job)
{
    const qsizetype dash = Vb::InStr(job, QStringLiteral("-"));
    const qsizetype colon = Vb::InStr(job, QStringLiteral(":"));
    if (dash == 0 || colon == 0)
        return QStringLiteral("其他店铺");
    // InStr positions start at 1 and are 0 when absent; e.g. "快递单-Shop:1" has its dash at 4 and
    // its colon at 9, so Mid takes 4 characters from 5, giving "Shop".
    return Vb::Mid(job, dash + 1, colon - dash - 1);
}

QString courierName(const QString &courier)
{
    const qsizetype paren = Vb::InStr(courier, QStringLiteral("("));
    if (paren == 0)
        return QStringLiteral("其他快递");
    // Left takes paren - 1 characters, everything before the "("; e.g. "ABC(x)" has its paren at 4
    // and gives "ABC".
    return Vb::Left(courier, paren - 1);
}

} // namespace PrintStats

namespace {

void count(int type, const QString &name, bool fileRun)
{
    // The lowest id is taken when several rows share a type and name, so every count goes to one
    // row.
    const QVariant id = Database::scalar(
        QStringLiteral("SELECT id FROM VqpoTj WHERE Type = ? AND Type_Name = ? ORDER BY id LIMIT 1"), {type, name});
    qint64 row = 0;
    if (id.isValid()) {
        row = id.toLongLong();
    } else {
        Database::execute(QStringLiteral("INSERT INTO VqpoTj(Type, Type_Name) VALUES (?, ?)"), {type, name});
        row = Database::scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // The total columns always rise by one, and the file columns only in a courier-file run;
    // coalesce counts a Null counter as 0.
    const int file = fileRun ? 1 : 0;
    Database::execute(QStringLiteral("UPDATE VqpoTj SET print_zs = coalesce(print_zs, 0) + 1, "
                                     "print_zs_df = coalesce(print_zs_df, 0) + 1, "
                                     "print_file = coalesce(print_file, 0) + ?, "
                                     "print_file_df = coalesce(print_file_df, 0) + ? WHERE id = ?"),
                      {file, file, row});
}

void bookNote(qint64 orderId)
{
    Database::execute(QStringLiteral("UPDATE order_data SET fh_sign = 1, "
                                     "fh_print = CASE WHEN fh_print = 0 THEN 1 ELSE fh_print END WHERE id = ?"),
                      {orderId});
}

void bookWaybill(const PrintedDocument &d)
{
    const QVariant printed = Database::scalar(QStringLiteral("SELECT kd_print FROM order_data WHERE id = ?"), {d.orderId});
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1 WHERE id = ?"), {d.orderId});
    // Only a kd_print that reads as 0 counts: for a missing order or a Null value kd_sign is still
    // set but nothing is counted, and a reprint adds nothing.
    if (printed.isValid() && !printed.isNull() && printed.toLongLong() == 0) {
        Database::execute(QStringLiteral("UPDATE order_data SET kd_print = 1 WHERE id = ?"), {d.orderId});
        count(0, PrintStats::shopName(d.job), d.fileRun);
        count(1, PrintStats::courierName(d.courier), d.fileRun);
    }
}

} // namespace

void Print_Sign_Tj(const PrintedDocument &document)
{
    if (document.job.isEmpty())
        return;
    const bool note = document.kind == PrintKind::DeliveryNote;
    if (!note && document.kind != PrintKind::Waybill)
        return;
    // Both bookings run inside this transaction, and commit is reached only after every statement
    // has run.
    DbTransaction transaction;
    if (note)
        bookNote(document.orderId);
    else
        bookWaybill(document);
    transaction.commit();
}
