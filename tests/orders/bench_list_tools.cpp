// Speed of the list tools with 100,000 stored orders: each filter and each search from the
// click to the page shown, a merge of 10 ticked orders and its split (each with its page shown),
// and the purge of 50,000 old orders. Prints figures (median and fastest run); not a test. The page display's
// own 0.1 s wait for the wait window (a Delay by design) is left out of the figures.
#include "common/Recordset.h"
#include "orders/widgets/FilterBar.h"
#include "orders/FilterRules.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/BenchFolder.h"
#include "support/ListUnderTest.h"
#include "support/OrderRows.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

// The order count the bench folder is filled with, refilled to before each purge run, and printed
// as the stored total.
constexpr int Orders = 100000;
// Each timed figure is the median and fastest of this many runs.
constexpr int Runs = 9;

// The figures of `step` (with the window's painting after it), `prepare` run untimed before
// each run.
QString timed(const std::function<void()> &step, const std::function<void()> &prepare = {})
{
    // One elapsed time in milliseconds per run; `prepare` happens before the timer starts, so only
    // `step` and the event processing are counted.
    QList<double> ms;
    for (int run = 0; run < Runs; ++run) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        step();
        // Runs inside the timed span, so the panels' painting after `step` is part of each figure.
        QCoreApplication::processEvents();
        ms << t.nsecsElapsed() / 1e6;
    }
    return BenchFigures::medianAndFastest(ms);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchFolder folder(Orders);

    ListUnderTest ut(1280, 960);
    OrderList &list = *ut.list;
    FakeListHost &host = ut.host;
    FilterBar *bar = list.filterBar();
    ListTools *tools = list.tools();
    ut.window.show();
    QCoreApplication::processEvents();
    QTextStream out(stdout);
    out << "orders stored: " << Orders << "\n";

    struct Filter
    {
        const char *seller, *courier, *state;
    };
    // Each row gives the edit texts of the seller, courier and state combos; they are set before
    // every run, and the filter click then applies them.
    const Filter filters[] = {
        {"所有", "所有", "快递单未打"},
        {"所有", "所有", "所有"},
        {"淘宝:小店一", "所有", "所有"},
        {"所有", "圆通", "所有"},
        {"所有", "未填", "所有"},
        {"所有", "所有", "待发货订单"},
        {"淘宝:小店二", "申通", "两单均已打"},
        {"所有", "所有", "已短信通知"},
    };
    for (const Filter &f : filters) {
        const QString t = timed([&] { tools->Label_shaixuan_Click(0); },
                                [&] {
                                    bar->Combo_my_id->setEditText(QString::fromUtf8(f.seller));
                                    bar->Combo_kdgs->setEditText(QString::fromUtf8(f.courier));
                                    bar->Combo_dy_state->setEditText(QString::fromUtf8(f.state));
                                });
        // File_count here is the listed count after the last of the nine runs.
        out << "filter " << f.seller << " / " << f.courier << " / " << f.state << ": " << t << " ("
            << list.state().File_count << " listed)\n";
    }

    tools->fillSearchFields();
    // keys[i] goes with search entry i; there are nine keys, so the loop needs at most nine search
    // entries.
    const char *keys[] = {"buyer777", "小店", "圆通", "12345", "张三97", "13800131234", "3100", "世纪大道42号", "腰带"};
    for (int i = 0; i < FilterRules::searchEntries().size(); ++i) {
        const QString t = timed([&] { tools->Lab_sousuo_Click(); },
                                [&] {
                                    bar->Combo_type->setCurrentIndex(i);
                                    bar->Text_key->setText(QString::fromUtf8(keys[i]));
                                });
        out << "search " << FilterRules::searchEntries().at(i) << " 含 " << keys[i] << ": " << t << " ("
            << list.state().File_count << " listed)\n";
    }

    // Merge and split on the unprinted list: ten orders spread over the list.
    list.state().List_where.clear();
    // The merge and split below work on the unprinted list, re-queried once before the runs.
    list.state().List_where.add(QStringLiteral("kd_sign = 0"));
    list.Order_ReQuery();
    QList<qint64> plain;
    {
        // Ids of the unprinted orders with dj_type 0, in id order; after a merge the main order's
        // dj_type is checked to be at least 1.
        QSqlQuery q =
            Database::query(QStringLiteral("select id from order_data where kd_sign = 0 and dj_type = 0 order by id"));
        while (q.next())
            plain << q.value(0).toLongLong();
    }
    QList<double> merges, splits;
    for (int run = 0; run < Runs; ++run) {
        QString chosen;
        for (int k = 0; k < 10; ++k)
            chosen += QLatin1Char('|') + QString::number(plain.at((run * 1000 + k * 7919) % plain.size()));
        const qint64 main = chosen.section(u'|', 1, 1).toLongLong();
        list.state().Select_ids = chosen;
        QElapsedTimer t;
        t.start();
        tools->Dd_Merge();
        QCoreApplication::processEvents();
        merges << t.nsecsElapsed() / 1e6;
        if (Database::scalar(QStringLiteral("select dj_type from order_data where id = ?"), {main}).toInt() < 1)
            qFatal("the merge did not happen");
        int row = -1;
        // Searches the rows of the shown page for the main order's id; the last matching row wins,
        // and its merge picture is clicked to split.
        for (int i = 0; i < ListDisplay::Rows; ++i) {
            if (list.display().row(i)->tag() == QString::number(main))
                row = i;
        }
        if (row < 0)
            qFatal("the main order is not on the page shown");
        // The same timer is restarted, so the split figure excludes the merge and the check.
        t.restart();
        tools->Picture_hb_pic_Click(row);
        QCoreApplication::processEvents();
        splits << t.nsecsElapsed() / 1e6;
    }
    out << "merge of 10 ticked orders, page of the main shown: " << BenchFigures::medianAndFastest(merges) << "\n";
    out << "its split, page shown: " << BenchFigures::medianAndFastest(splits) << "\n";

    // Half of the orders stored 40 days ago; the purge with 20 deletes them.
    QList<double> purges;
    // Only three runs, because each run empties the table and refills it before timing.
    for (int run = 0; run < 3; ++run) {
        Database::execute(QStringLiteral("delete from order_data"));
        OrderRows::fill(Orders);
        // Even ids get a time_get 40 days back, so a purge with 20 days finds them old.
        Database::execute(QStringLiteral("update order_data set time_get = datetime('now', 'localtime', '-40 days') "
                                         "where id % 2 = 0"));
        list.Order_ReQuery();
        tools->Text_tq_time->setText(QStringLiteral("20"));
        // Cleared so that value(0) is this run's first message; its part before the first '|' is
        // printed.
        host.messages.clear();
        QElapsedTimer t;
        t.start();
        tools->Command_delete_ts_Click(1);
        QCoreApplication::processEvents();
        purges << t.nsecsElapsed() / 1e6;
        out << "purge run " << run + 1 << ": " << host.messages.value(0).section(u'|', 0, 0) << "\n";
    }
    out << "purge of 50,000 old orders (count, delete, list again, page shown): "
        << BenchFigures::medianAndFastest(purges) << "\n";
    return 0;
}
