#pragma once

// What the benchmark programs share: a program folder of their own whose database holds a busy
// shop's orders, and the way they sum up their runs.
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "support/OrderRows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

// A program folder in a temporary directory, its database open with `orders` orders
// (OrderRows::fill); closed and removed with the object.
class BenchFolder
{
public:
    // `prepare` runs on the filled database before it is kept (see Kept).
    enum class Fill { Fresh, Kept };

    // Fresh fills the database for this run. Kept fills one database per order count and
    // `variant` once (a million orders take minutes), keeps it in the temporary folder
    // ("vqpo-bench-<orders>-<variant>.db") and copies it for this run; `prepare` shapes it
    // before it is kept.
    explicit BenchFolder(int orders, Fill fill = Fill::Fresh, const QString &variant = QStringLiteral("plain"),
                         const std::function<void()> &prepare = {})
    {
        ProgramFolder::setRoot(m_home.path());
        ProgramFolder::ensureFolders();
        const QString file = m_home.filePath(QStringLiteral("data/vqposj.db"));
        if (fill == Fill::Kept) {
            const QString kept =
                QDir::temp().filePath(QStringLiteral("vqpo-bench-%1-%2.db").arg(orders).arg(variant));
            if (!QFile::exists(kept)) {
                QElapsedTimer t;
                t.start();
                const QString part = kept + QStringLiteral(".part");
                QFile::remove(part);
                if (!Database::open(part))
                    qFatal("cannot open the database");
                OrderRows::fill(orders);
                if (prepare)
                    prepare();
                Database::close(); // the write-ahead log is folded into the file
                QFile::rename(part, kept);
                std::fprintf(stderr, "prepared %d orders in %.0f s: %s\n", orders, t.elapsed() / 1000.0,
                             qPrintable(kept));
            }
            if (!QFile::copy(kept, file))
                qFatal("cannot copy the prepared database");
            if (!Database::open(file))
                qFatal("cannot open the database");
            return;
        }
        if (!Database::open(file))
            qFatal("cannot open the database");
        OrderRows::fill(orders);
        if (prepare)
            prepare();
    }
    ~BenchFolder() { Database::close(); }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

private:
    QTemporaryDir m_home;
};

namespace BenchFigures {

inline double median(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

// "median ms (fastest ms)": the fastest run shows what the machine gives when nothing else runs.
inline QString medianAndFastest(const QList<double> &ms)
{
    return QString::number(median(ms), 'f', 1) + QStringLiteral(" ms (fastest ") +
           QString::number(*std::min_element(ms.begin(), ms.end()), 'f', 1) + QStringLiteral(" ms)");
}

// The processor time this process has used, in ms: on a loaded machine the wall-clock figures
// grow with the others' work, this one much less.
inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

} // namespace BenchFigures
