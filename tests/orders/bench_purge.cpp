// Speed of the purge of old orders: of ORDERS stored orders every other one was stored 40 days
// ago, and the purge of orders older than 20 days deletes them (half the table, spread over all
// of it). Each run starts from a copy of the same database. Prints the time of each run, on the
// clock and in processor time; not a test.
//
//   bench_purge [ORDERS] [RUNS]
#include "orders/OrderDeletion.h"
#include "support/BenchFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int orders = app.arguments().value(1, QStringLiteral("100000")).toInt();
    const int runs = std::max(1, app.arguments().value(2, QStringLiteral("3")).toInt());
    QTextStream out(stdout);
    QList<double> wall, cpu;
    qsizetype deleted = 0;
    for (int run = 0; run < runs; ++run) {
        BenchFolder folder(orders, BenchFolder::Fill::Kept, QStringLiteral("halfold"), [] {
            Database::execute(QStringLiteral("update order_data set time_get = datetime('now', 'localtime', "
                                             "'-40 days') where id % 2 = 0"));
        });
        QElapsedTimer t;
        const double cpuBefore = BenchFigures::cpuMs();
        t.start();
        deleted = OrderDeletion::purgeOlderThan(20).size();
        wall << t.nsecsElapsed() / 1e6;
        cpu << BenchFigures::cpuMs() - cpuBefore;
        out << "run " << run + 1 << ": " << deleted << " deleted in " << QString::number(wall.last(), 'f', 0)
            << " ms (processor " << QString::number(cpu.last(), 'f', 0) << " ms)\n";
        out.flush();
    }
    out << "purge of " << deleted << " of " << orders << " orders: " << BenchFigures::medianAndFastest(wall)
        << ", processor time " << BenchFigures::medianAndFastest(cpu) << "\n";
    return 0;
}
