/*
 * Checks how Print_Sign_Tj marks an order as printed and books that print into the VqpoTj
 * statistics, and how PrintStats derives shop and courier names. Each test inserts orders with
 * addOrder and passes a PrintedDocument to Print_Sign_Tj. It then reads order_data back through
 * column and VqpoTj through stats. The expectations show that a print is counted only when the
 * order's print count was 0, and that a failed call leaves the order unchanged.
 */
#include "printing/PrintSignTj.h"

#include "common/Recordset.h"
#include "common/VbError.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// Inserts an order with the given mark and print counts and returns the largest id in order_data
// as its id, which is right only if no other insert happens in between. The default counts of 0
// make the order countable; pass QVariant() for a NULL count.
qint64 addOrder(const QString &mark, const QVariant &kdPrint = 0, const QVariant &fhPrint = 0)
{
    OrderRows::insert({{QStringLiteral("order_sign"), mark},
                       {QStringLiteral("kd_print"), kdPrint},
                       {QStringLiteral("fh_print"), fhPrint},
                       {QStringLiteral("dj_type"), 0}});
    return Database::scalar(QStringLiteral("SELECT max(id) FROM order_data")).toLongLong();
}

QString column(qint64 id, const char *name)
{
    // The column name is spliced into the SQL text, so only the fixed names these tests use belong
    // here; the id is bound.
    const QVariant v =
        Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(QLatin1String(name)), {id});
    // NULL is shown as "<null>" so it can be told apart from "0".
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// The statistics as "type,name,zs,zs_df,file,file_df" lines, by id.
QStringList stats()
{
    QStringList out;
    // Ordering by id keeps the rows in insertion order, which the expected lists depend on.
    QSqlQuery q = Database::query(QStringLiteral(
        "SELECT Type, Type_Name, print_zs, print_zs_df, print_file, print_file_df FROM VqpoTj ORDER BY id"));
    while (q.next())
        out << QStringLiteral("%1,%2,%3,%4,%5,%6")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString());
    return out;
}

PrintedDocument waybill(qint64 id, const QString &mark, const QString &courier, bool fileRun = false)
{
    // The job name is the waybill kind, a dash and the mark, the form shopName parses; for
    // example, mark "淘宝:1" gives the kind followed by "-淘宝:1".
    return {PrintKind::Waybill, PrintKind::Waybill + QLatin1Char('-') + mark, id, courier, fileRun};
}

} // namespace

class TstPrintSign : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void nothingBeforeTheFirstDocument();
    void waybillCountsOnce();
    void waybillNullPrintIsNotCounted();
    void fileRunCountsFilePrints();
    void quotesInNames();
    void noteBooksExactlyItsOrder();
    void failureWritesNothing();
};

void TstPrintSign::names_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("shop");
    // shopName takes the text between the first dash and the colon; with no colon it gives the
    // default shop name, and with the colon right after the dash it gives an empty name.
    QTest::newRow("marketplace") << "快递单-淘宝:123" << "淘宝";
    QTest::newRow("no colon") << "快递单-12345" << "其他店铺";
    QTest::newRow("colon first") << "快递单-:123" << "";
    // Only the first dash counts, so the dashes in "2010-7-5" still leave "X".
    QTest::newRow("dash in mark") << "快递单-X:2010-7-5" << "X";
}

void TstPrintSign::names()
{
    QFETCH(QString, job);
    QFETCH(QString, shop);
    QCOMPARE(PrintStats::shopName(job), shop);
    // courierName drops a trailing "(n)"; a name without one maps to the default courier name.
    QCOMPARE(PrintStats::courierName(QStringLiteral("ABC(2)")), QStringLiteral("ABC"));
    QCOMPARE(PrintStats::courierName(QStringLiteral("ABC")), QStringLiteral("其他快递"));
}

void TstPrintSign::nothingBeforeTheFirstDocument()
{
    TestFolder folder;
    const qint64 id = addOrder(QStringLiteral("淘宝:1"));
    // An empty job name makes the call do nothing: kd_sign stays 0 and no statistics are written.
    Print_Sign_Tj({PrintKind::Waybill, QString(), id, QStringLiteral("圆通(1)"), false});
    QCOMPARE(column(id, "kd_sign"), QStringLiteral("0"));
    QVERIFY(stats().isEmpty());
}

void TstPrintSign::waybillCountsOnce()
{
    TestFolder folder;
    const qint64 first = addOrder(QStringLiteral("淘宝:1"));
    const qint64 second = addOrder(QStringLiteral("拍拍:2"));
    Print_Sign_Tj(waybill(first, QStringLiteral("淘宝:1"), QStringLiteral("圆通(1)")));
    QCOMPARE(column(first, "kd_sign"), QStringLiteral("1"));
    QCOMPARE(column(first, "kd_print"), QStringLiteral("1"));
    QCOMPARE(column(second, "kd_sign"), QStringLiteral("0"));
    // One print adds 1 to print_zs and print_zs_df for the shop (Type 0) and for the courier (Type
    // 1); the file columns stay 0 because fileRun is false.
    QCOMPARE(stats(), QStringList({"0,淘宝,1,1,0,0", "1,圆通,1,1,0,0"}));

    // Printed again: marked again, counted once.
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 0 WHERE id = ?"), {first});
    Print_Sign_Tj(waybill(first, QStringLiteral("淘宝:1"), QStringLiteral("圆通(1)")));
    QCOMPARE(column(first, "kd_sign"), QStringLiteral("1"));
    QCOMPARE(stats(), QStringList({"0,淘宝,1,1,0,0", "1,圆通,1,1,0,0"}));

    Print_Sign_Tj(waybill(second, QStringLiteral("拍拍:2"), QStringLiteral("圆通(2)")));
    // "圆通(2)" reduces to the same courier as "圆通(1)", so that row goes to 2, while the new shop
    // gets its own row.
    QCOMPARE(stats(), QStringList({"0,淘宝,1,1,0,0", "1,圆通,2,2,0,0", "0,拍拍,1,1,0,0"}));
}

void TstPrintSign::waybillNullPrintIsNotCounted()
{
    TestFolder folder;
    // With a NULL kd_print the order is marked but not counted, and the count stays NULL.
    const qint64 id = addOrder(QStringLiteral("淘宝:1"), QVariant());
    Print_Sign_Tj(waybill(id, QStringLiteral("淘宝:1"), QStringLiteral("圆通(1)")));
    QCOMPARE(column(id, "kd_sign"), QStringLiteral("1"));
    QCOMPARE(column(id, "kd_print"), QStringLiteral("<null>"));
    QVERIFY(stats().isEmpty());
}

void TstPrintSign::fileRunCountsFilePrints()
{
    TestFolder folder;
    // Two rows of one key: the lowest id counts.
    TestFolder::insertRow(QStringLiteral("VqpoTj"), {{QStringLiteral("Type"), 1}, {QStringLiteral("Type_Name"), QStringLiteral("圆通")}});
    TestFolder::insertRow(QStringLiteral("VqpoTj"), {{QStringLiteral("Type"), 1}, {QStringLiteral("Type_Name"), QStringLiteral("圆通")}});
    const qint64 id = addOrder(QStringLiteral("12345"));
    // The mark has no colon, so the default shop name is booked; fileRun adds 1 to the file
    // columns as well.
    Print_Sign_Tj(waybill(id, QStringLiteral("12345"), QStringLiteral("圆通(1)"), true));
    // Only the first of the two preexisting rows receives the counts; the second keeps zeros.
    QCOMPARE(stats(), QStringList({"1,圆通,1,1,1,1", "1,圆通,0,0,0,0", "0,其他店铺,1,1,1,1"}));
}

void TstPrintSign::quotesInNames()
{
    TestFolder folder;
    const qint64 id = addOrder(QStringLiteral("O'Neil's:7"));
    // Apostrophes reach both tables unchanged.
    Print_Sign_Tj(waybill(id, QStringLiteral("O'Neil's:7"), QStringLiteral("D'Express(1)")));
    QCOMPARE(column(id, "kd_print"), QStringLiteral("1"));
    QCOMPARE(stats(), QStringList({"0,O'Neil's,1,1,0,0", "1,D'Express,1,1,0,0"}));
}

void TstPrintSign::noteBooksExactlyItsOrder()
{
    TestFolder folder;
    // Order 7 would be marked too if the booking looked for "-7-" in the job name.
    qint64 seven = 0;
    // Adds orders until the returned id reaches 7; the literal ids 7 and 12 used below match these
    // orders only when the table starts empty and ids rise by one.
    while (seven < 7)
        seven = addOrder(QStringLiteral("X:%1").arg(seven + 1));
    qint64 twelve = 0;
    while (twelve < 12)
        twelve = addOrder(QStringLiteral("X:2010-7-5"));
    // For a delivery note, only fh_sign and fh_print of the given id change, kd_sign stays, and
    // nothing is written to the statistics.
    Print_Sign_Tj({PrintKind::DeliveryNote, QStringLiteral("发货单-12-X:2010-7-5"), twelve, QString(), false});
    QCOMPARE(column(12, "fh_sign"), QStringLiteral("1"));
    QCOMPARE(column(12, "fh_print"), QStringLiteral("1"));
    QCOMPARE(column(7, "fh_sign"), QStringLiteral("0"));
    QCOMPARE(column(12, "kd_sign"), QStringLiteral("0"));
    QVERIFY(stats().isEmpty());

    // An order booked before keeps its print count.
    Database::execute(QStringLiteral("UPDATE order_data SET fh_sign = 0, fh_print = 3 WHERE id = 12"));
    Print_Sign_Tj({PrintKind::DeliveryNote, QStringLiteral("发货单-12-X:2010-7-5"), twelve, QString(), false});
    QCOMPARE(column(12, "fh_sign"), QStringLiteral("1"));
    // A nonzero fh_print is left as it is.
    QCOMPARE(column(12, "fh_print"), QStringLiteral("3"));
}

void TstPrintSign::failureWritesNothing()
{
    TestFolder folder;
    const qint64 id = addOrder(QStringLiteral("淘宝:1"));
    // The statistics cannot be written: the order is not marked either.
    Database::execute(QStringLiteral("DROP TABLE VqpoTj"));
    bool raised = false;
    try {
        // Print_Sign_Tj is expected to raise VbError here.
        Print_Sign_Tj(waybill(id, QStringLiteral("淘宝:1"), QStringLiteral("圆通(1)")));
    } catch (const VbError &) {
        raised = true;
    }
    QVERIFY(raised);
    // Neither the mark nor the count changed, so the order update and the statistics write succeed
    // or fail together.
    QCOMPARE(column(id, "kd_sign"), QStringLiteral("0"));
    QCOMPARE(column(id, "kd_print"), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TstPrintSign)
#include "tst_print_sign.moc"
