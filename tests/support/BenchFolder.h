#pragma once

// What the benchmark programs share: a program folder of their own whose database holds a busy
// shop's orders, and the way they sum up their runs.
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "support/OrderRows.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

// A program folder in a temporary directory, its database open with `orders` orders
// (OrderRows::fill); closed and removed with the object.
class BenchFolder
{
public:
    explicit BenchFolder(int orders)
    {
        ProgramFolder::setRoot(m_home.path());
        ProgramFolder::ensureFolders();
        if (!Database::open(m_home.filePath(QStringLiteral("data/vqposj.db"))))
            qFatal("cannot open the database");
        OrderRows::fill(orders);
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

} // namespace BenchFigures
