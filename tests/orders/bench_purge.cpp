// Speed of the purge of old orders: of ORDERS stored orders every other one was stored 40 days
// ago, and the purge of orders older than 20 days deletes them (half the table, spread over all
// of it). Each run starts from a copy of the same database, once with this version's look-ups of
// order_data and once with those of the version before them (e21d4ff, support/SchemaShapes.h),
// in turns. Prints the time of each run, on the clock and in processor time, and the ratio of
// the medians; not a test.
//
//   bench_purge [ORDERS] [RUNS]
#include "orders/OrderDeletion.h"
#include "support/BenchFolder.h"
#include "support/SchemaShapes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int orders = app.arguments().value(1, QStringLiteral("100000")).toInt();
    const int runs = std::max(1, app.arguments().value(2, QStringLiteral("3")).toInt());
    QTextStream out(stdout);
    using SchemaShapes::Shape;
    QHash<Shape, QList<double>> wall, cpu;
    qsizetype deleted = 0;
    for (int run = 0; run < runs; ++run) {
        for (Shape s : run % 2 ? QList<Shape>{Shape::Now, Shape::Before} : QList<Shape>{Shape::Before, Shape::Now}) {
            BenchFolder folder(orders, BenchFolder::Fill::Kept, QStringLiteral("halfold"), [] {
                Database::execute(QStringLiteral("update order_data set time_get = datetime('now', 'localtime', "
                                                 "'-40 days') where id % 2 = 0"));
            });
            SchemaShapes::shape(s);
            Database::execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            QElapsedTimer t;
            const double cpuBefore = BenchFigures::cpuMs();
            t.start();
            deleted = OrderDeletion::purgeOlderThan(20).size();
            wall[s] << t.nsecsElapsed() / 1e6;
            cpu[s] << BenchFigures::cpuMs() - cpuBefore;
            out << "run " << run + 1 << ", " << SchemaShapes::name(s) << ": " << deleted << " deleted in "
                << QString::number(wall[s].last(), 'f', 0) << " ms (processor "
                << QString::number(cpu[s].last(), 'f', 0) << " ms)\n";
            out.flush();
        }
    }
    for (Shape s : {Shape::Before, Shape::Now})
        out << "purge of " << deleted << " of " << orders << " orders, " << SchemaShapes::name(s) << ": "
            << BenchFigures::medianAndFastest(wall[s]) << ", processor time " << BenchFigures::medianAndFastest(cpu[s])
            << "\n";
    out << "ratio now / e21d4ff (medians): "
        << QString::number(BenchFigures::median(wall[Shape::Now]) / BenchFigures::median(wall[Shape::Before]), 'f', 2)
        << " on the clock, "
        << QString::number(BenchFigures::median(cpu[Shape::Now]) / BenchFigures::median(cpu[Shape::Before]), 'f', 2)
        << " in processor time\n";
    return 0;
}
