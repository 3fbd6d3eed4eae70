// Speed of the order list with many stored orders: the re-query with page 1 drawn into the row
// panels, when nothing changed since the last one (a view switch, the same filter again), after
// an order was changed and after 200 orders were stored (the kept ids mended), and the turn to
// the last page, and a list whose ids were not read before (until its page shows, and until its
// count follows). The notice line shows the totals line, as after an import: a re-query counts
// it again only when the table was written since. Prints figures on the clock and in processor
// time; not a test. The page display's own 0.1 s wait for the wait window (a Delay by design) is
// left out of the figures.
//
//   bench_list_page [ORDERS]   (100,000 by default; the filled database is kept for later runs)
#include "common/DbBinding.h"
#include "common/Recordset.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "orders/OrderTotals.h"
#include "support/BenchFolder.h"
#include "support/ListUnderTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>

namespace {

constexpr int Runs = 7;

class Host : public FakeShell, public OrderListHost
{
public:
    void setPrintMenuDisabledLook(bool) override {}
    void KDFA_All() override {}
    void showinfo_fh(int) override {}
    void hideDeliveryNotePages() override {}
    // The notice line's totals, as the main window keeps them.
    void orderCountChanged() override
    {
        if (OrderTotals::isLine(notice) && !OrderTotals::upToDate()) {
            notice = OrderTotals::line();
            ++counted;
        }
    }
    QString notice;
    int counted = 0;
};

// Processor time of the calling thread alone (the list's ids may be read on another).
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Timed
{
    QList<double> wall, cpu, own;
    QString text() const
    {
        return BenchFigures::medianAndFastest(wall) + QStringLiteral(", processor ") +
               BenchFigures::medianAndFastest(cpu) + QStringLiteral(" (window's thread ") +
               BenchFigures::medianAndFastest(own) + QStringLiteral(")");
    }
};

// `step` with the window's painting after it; `prepare` untimed before it.
void time(Timed &into, const std::function<void()> &step, const std::function<void()> &prepare = {})
{
    if (prepare)
        prepare();
    QElapsedTimer t;
    const double cpu = BenchFigures::cpuMs();
    const double own = threadCpuMs();
    t.start();
    step();
    QCoreApplication::processEvents(); // the panels painted
    into.wall << t.nsecsElapsed() / 1e6;
    into.cpu << BenchFigures::cpuMs() - cpu;
    into.own << threadCpuMs() - own;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int orders = app.arguments().value(1, QStringLiteral("100000")).toInt();
    BenchFolder folder(orders, BenchFolder::Fill::Kept);

    QWidget window;
    window.resize(1280, 960);
    Host host;
    OrderList list(host, host, &window);
    placeListArea(list, 1272, 800);
    list.state().List_where.add(QStringLiteral("kd_sign = 0"));
    list.state().List_caption = QStringLiteral("筛选:所有的快递单未打印的订单");
    window.show();
    QCoreApplication::processEvents();
    host.notice = OrderTotals::line();
    list.Order_ReQuery();
    QCoreApplication::processEvents();

    // An order of the list changed (and changed back): the table is not the one its ids were read from.
    const qint64 some = Database::scalar(QStringLiteral("select min(id) from order_data where kd_sign = 0")).toLongLong();
    const auto touch = [&] {
        Database::execute(QStringLiteral("update order_data set buy_ly = buy_ly where id = ?"), {some});
    };
    // 200 orders captured since the last re-query (the ones of the run before taken away): new
    // order numbers, first in the list.
    const auto capture = [&] {
        Database::execute(QStringLiteral("delete from order_data where order_sign like 'bench-new:%'"));
        Database::execute(QStringLiteral("BEGIN"));
        const double top = Database::scalar(QStringLiteral("select max(NumSign) from order_data")).toDouble();
        for (int i = 1; i <= 200; ++i)
            Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, kd_sign) values "
                                             "('淘宝:小店', ?, ?, 0)"),
                              {QStringLiteral("bench-new:%1").arg(i), top + i});
        Database::execute(QStringLiteral("COMMIT"));
    };
    Timed same, changed, captured, lastPage, fresh, freshCounted, totals;
    const auto forget = [] { DbBinding::forgetKeysets(); };
    for (int run = 0; run < Runs; ++run) {
        // A list whose ids were not read before (another filter, a change by another program).
        time(fresh, [&] { list.Order_ReQuery(); }, forget);
        list.settleCounts();
        list.List_rs().waitComplete();
        time(freshCounted, [&] {
            list.Order_ReQuery();
            list.settleCounts();
        }, forget);
        time(same, [&] { list.Order_ReQuery(); });
        time(changed, [&] { list.Order_ReQuery(); }, touch);
        time(captured, [&] { list.Order_ReQuery(); }, capture);
        time(lastPage, [&] { list.Lab_nextpage_Click(); },
             [&] { list.state().Page_now = list.state().Page_count - 1; });
        time(totals, [&] { host.notice = OrderTotals::line(); });
    }
    Database::execute(QStringLiteral("delete from order_data where order_sign like 'bench-new:%'"));
    QTextStream out(stdout);
    out << "orders stored: " << orders << ", listed: " << list.state().File_count
        << ", pages: " << list.state().Page_count << "\n";
    out << "Order_ReQuery with page 1 drawn, ids not read before: " << fresh.text() << "\n";
    out << "the same, until the count and pages are filled in: " << freshCounted.text() << "\n";
    out << "Order_ReQuery with page 1 drawn, nothing changed: " << same.text() << "\n";
    out << "Order_ReQuery with page 1 drawn, an order changed: " << changed.text() << "\n";
    out << "Order_ReQuery with page 1 drawn, 200 orders stored (and 200 taken away): " << captured.text() << "\n";
    out << "full keyset reads in all: " << DbBinding::keysetsRead() << "\n";
    out << "turn to the last page: " << lastPage.text() << "\n";
    out << "the totals line counted alone: " << totals.text() << "\n";
    out << "totals counted by the " << Runs * 6 << " re-queries: " << host.counted << " (after a change only)\n";
    return 0;
}
