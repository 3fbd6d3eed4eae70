// Speed of the local database with 100,000 orders: start-up (open, upgrade, settings row), the
// first list query with its keyset and page 1, and a far page. Prints figures; not a test.
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "support/OrderRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Seven runs give an odd count, so the median that print() takes at index 7 / 2 = 3 is the middle
// value.
constexpr int kOrders = 100000;
constexpr int kRuns = 7;
// Same filter as the count printed at start, so that count tells how many rows the timed list has
// and whether page 5,000 holds any.
const QString kList =
    QStringLiteral("select * from order_data where dj_type >= 0 and kd_sign = 0 order by NumSign desc");

// Reads one page as the page display does: every field of up to ten rows.
int readPage(Recordset &rs, int page)
{
    // The page size is set before the page, so page 5,000 starts after 4,999 × 10 = 49,990 rows.
    rs.setPageSize(10);
    rs.setAbsolutePage(page);
    int n = 0;
    // Stops at EOF, so a short page or a page past the end reads fewer rows without failing.
    for (int i = 0; i < 10 && !rs.isEOF(); ++i) {
        for (const QString &f : rs.fieldNames())
            n += int(rs.text(f).size() > 0);
        rs.MoveNext();
    }
    // Counts non-empty fields and feeds sink, so each page read has a result that main uses.
    return n;
}

struct Figure
{
    QString what;
    QList<double> ms;
};

void print(QTextStream &out, const Figure &f)
{
    // Sorted copy for the median and max; f.ms keeps run order, so "first" is still the first run.
    QList<double> s = f.ms;
    std::sort(s.begin(), s.end());
    out << qSetFieldWidth(44) << Qt::left << f.what << qSetFieldWidth(0)
        << QStringLiteral("first %1 ms, median %2 ms, max %3 ms")
               .arg(f.ms.first(), 0, 'f', 1)
               .arg(s[s.size() / 2], 0, 'f', 1)
               .arg(s.last(), 0, 'f', 1)
        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // An optional first argument names the parent folder for the temporary folder; without it
    // QTemporaryDir uses the system's. The folder is removed when dir goes out of scope.
    QTemporaryDir dir(app.arguments().size() > 1 ? app.arguments().at(1) + QStringLiteral("/vqpo-bench-XXXXXX")
                                                 : QString());
    if (!dir.isValid())
        qFatal("no temporary folder");
    // Must precede ensureFolders and Database::open so the database is created inside the
    // temporary folder.
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::ensureFolders();
    QTextStream out(stdout);

    QElapsedTimer t;
    t.start();
    Database::open();
    OrderRows::fill(kOrders);
    SettingsRow().load();
    out << "database " << ProgramFolder::file(QStringLiteral("data/vqposj.db")) << ", " << kOrders
        << " orders filled in " << t.elapsed() << " ms" << Qt::endl;
    out << "list rows: "
        << Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE dj_type >= 0 AND "
                                           "kd_sign = 0"))
               .toInt()
        << Qt::endl;

    Figure start{QStringLiteral("open + upgrade + settings row"), {}};
    Figure first{QStringLiteral("list query: keyset + page 1"), {}};
    Figure far{QStringLiteral("page 5,000 of the open list"), {}};
    int sink = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Each run closes and reopens, so every start figure includes a full open with upgrade and
        // settings row.
        Database::close();
        t.restart();
        Database::open();
        SettingsRow row;
        row.load();
        start.ms << t.nsecsElapsed() / 1e6;

        Recordset rs;
        t.restart();
        rs.Open(kList);
        // Open and page 1 share one timing, which is the "keyset + page 1" figure.
        sink += readPage(rs, 1);
        first.ms << t.nsecsElapsed() / 1e6;

        t.restart();
        // Reuses the recordset opened above, so this figure is the jump to the far page alone.
        sink += readPage(rs, 5000);
        far.ms << t.nsecsElapsed() / 1e6;
        rs.Close();
    }
    print(out, start);
    print(out, first);
    print(out, far);
    Database::close();
    // Exit code 1 if no page read found a non-empty field, which makes the reads' results matter.
    return sink > 0 ? 0 : 1;
}
