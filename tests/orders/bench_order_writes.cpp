// What writes of orders cost with this version's look-ups of order_data, beside the same writes
// with the look-ups of the version before them (e21d4ff) and of the version that kept order
// marks by triggers, in one run: for each count of stored orders, 10,000 inserts (one in twenty
// with two marks joined by "/", as a merge leaves them) and then 20,000 deletes one by one (as
// the purge deletes when it keeps the indexes), each in one transaction, on a copy of the same
// database. The shapes take turns, run after run. Prints each shape's medians and their ratios
// to e21d4ff's; not a test.
//
//   bench_order_writes [RUNS] [ORDERS...]      (defaults: 5 runs, 100000 and 1000000 orders)
#include "support/BenchFolder.h"
#include "support/SchemaShapes.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

constexpr int Inserts = 10000;
constexpr int Deletes = 20000;

// Each write's time on the clock, and the program's processor time (which other work on the
// machine does not stretch).
struct Took
{
    double wall = 0;
    double cpu = 0;
};

Took insertOrders(int run)
{
    QSqlQuery q(Database::conn());
    q.prepare(QStringLiteral(
        "INSERT INTO order_data(my_id, order_sign, NumSign, buy_id, buy_name, buy_phone1, buy_zipcode, "
        "buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, buy_end, buy_goods, delivery, kd_sign, "
        "fh_sign, dj_type, hb_dj_id) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,'')"));
    QElapsedTimer t;
    const double cpu = BenchFigures::cpuMs();
    t.start();
    Database::execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < Inserts; ++i) {
        const QString mark = QStringLiteral("新%1-%2").arg(run).arg(i);
        q.addBindValue(QStringLiteral("淘宝:小店一"));
        q.addBindValue(i % 20 == 0 ? mark + QStringLiteral("/") + mark + QStringLiteral("b") : mark);
        q.addBindValue(double(900000000 + i));
        q.addBindValue(QStringLiteral("newbuyer%1").arg(i));
        q.addBindValue(QStringLiteral("李四%1").arg(i % 3001));
        q.addBindValue(QStringLiteral("1390013%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("200000"));
        q.addBindValue(QStringLiteral("上海"));
        q.addBindValue(QStringLiteral("上海市"));
        q.addBindValue(QStringLiteral("徐汇区"));
        q.addBindValue(QStringLiteral("漕溪北路%1号").arg(i % 700));
        q.addBindValue(QStringLiteral("上海"));
        q.addBindValue(QStringLiteral("衬衫 1 99.00 0 0"));
        q.addBindValue(QStringLiteral("圆通"));
        if (!q.exec())
            qFatal("insert failed: %s", qPrintable(q.lastError().text()));
    }
    Database::execute(QStringLiteral("COMMIT"));
    return {t.nsecsElapsed() / 1e6, BenchFigures::cpuMs() - cpu};
}

Took deleteOrders(int orders, int run)
{
    // The same ids for every shape of a run.
    QRandomGenerator rng(quint32(7919 * (run + 1)));
    QList<qint64> ids;
    QSet<qint64> chosen;
    while (ids.size() < Deletes) {
        const qint64 id = 1 + qint64(rng.bounded(quint32(orders)));
        if (!chosen.contains(id)) {
            chosen.insert(id);
            ids << id;
        }
    }
    QSqlQuery q(Database::conn());
    q.prepare(QStringLiteral("delete from order_data where id = ?"));
    QElapsedTimer t;
    const double cpu = BenchFigures::cpuMs();
    t.start();
    Database::execute(QStringLiteral("BEGIN"));
    for (qint64 id : std::as_const(ids)) {
        q.bindValue(0, id);
        if (!q.exec())
            qFatal("delete failed: %s", qPrintable(q.lastError().text()));
    }
    Database::execute(QStringLiteral("COMMIT"));
    return {t.nsecsElapsed() / 1e6, BenchFigures::cpuMs() - cpu};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int runs = std::max(1, args.isEmpty() ? 5 : args.takeFirst().toInt());
    QList<int> counts;
    for (const QString &a : args)
        counts << a.toInt();
    if (counts.isEmpty())
        counts = {100000, 1000000};
    using SchemaShapes::Shape;
    const QList<Shape> shapes{Shape::Before, Shape::Triggers, Shape::Now};
    QTextStream out(stdout);
    for (int orders : counts) {
        QHash<Shape, QList<double>> inserts, deletes, insertsCpu, deletesCpu;
        for (int run = 0; run < runs; ++run) {
            for (int k = 0; k < shapes.size(); ++k) {
                const Shape s = shapes[(k + run) % shapes.size()];
                BenchFolder folder(orders, BenchFolder::Fill::Kept);
                SchemaShapes::shape(s);
                Database::execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                const Took in = insertOrders(run);
                const Took out_ = deleteOrders(orders, run);
                inserts[s] << in.wall;
                insertsCpu[s] << in.cpu;
                deletes[s] << out_.wall;
                deletesCpu[s] << out_.cpu;
                out << orders << " orders, run " << run + 1 << ", " << SchemaShapes::name(s) << ": "
                    << QString::number(in.wall, 'f', 0) << " ms inserts (processor " << QString::number(in.cpu, 'f', 0)
                    << "), " << QString::number(out_.wall, 'f', 0) << " ms deletes (processor "
                    << QString::number(out_.cpu, 'f', 0) << ")\n";
                out.flush();
            }
        }
        const auto ratio = [](const QList<double> &v, const QList<double> &base) {
            return QStringLiteral("x") + QString::number(BenchFigures::median(v) / BenchFigures::median(base), 'f', 2);
        };
        out << "== " << orders << " orders: " << Inserts << " inserts, " << Deletes
            << " deletes one by one (medians of " << runs << " runs, on the clock and in processor time; ratio to "
            << "e21d4ff)\n";
        for (Shape s : shapes) {
            out << "   " << SchemaShapes::name(s).leftJustified(9) << " inserts "
                << QString::number(BenchFigures::median(inserts[s]), 'f', 0) << " ms ("
                << ratio(inserts[s], inserts[Shape::Before]) << ", processor "
                << ratio(insertsCpu[s], insertsCpu[Shape::Before]) << "), deletes "
                << QString::number(BenchFigures::median(deletes[s]), 'f', 0) << " ms ("
                << ratio(deletes[s], deletes[Shape::Before]) << ", processor "
                << ratio(deletesCpu[s], deletesCpu[Shape::Before]) << ")\n";
        }
        out.flush();
    }
    return 0;
}
