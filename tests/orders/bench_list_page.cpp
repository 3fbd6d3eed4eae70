// Speed of the order list with 100,000 stored orders: the re-query with page 1 drawn into the
// row panels, and the turn to the last page. Prints figures; not a test. The page display's
// own 0.1 s wait for the wait window (a Delay by design) is left out of the figures.
#include "common/Recordset.h"
#include "orders/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/BenchFolder.h"
#include "support/ListUnderTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int Orders = 100000;
constexpr int Runs = 7;

class Host : public FakeShell, public OrderListHost
{
public:
    void setPrintMenuDisabledLook(bool) override {}
    void KDFA_All() override {}
    void showinfo_fh(int) override {}
    void hideDeliveryNotePages() override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchFolder folder(Orders);

    QWidget window;
    window.resize(1280, 960);
    Host host;
    OrderList list(host, host, &window);
    placeListArea(list, 1272, 800);
    list.state().List_where.add(QStringLiteral("kd_sign = 0"));
    list.state().List_caption = QStringLiteral("筛选:所有的快递单未打印的订单");
    window.show();
    QCoreApplication::processEvents();

    QList<double> requery, lastPage;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        list.Order_ReQuery();
        QCoreApplication::processEvents(); // the panels painted
        requery << t.nsecsElapsed() / 1e6;
        list.state().Page_now = list.state().Page_count - 1;
        t.restart();
        list.Lab_nextpage_Click();
        QCoreApplication::processEvents();
        lastPage << t.nsecsElapsed() / 1e6;
    }
    QTextStream out(stdout);
    out << "orders stored: " << Orders << ", listed: " << list.state().File_count
        << ", pages: " << list.state().Page_count << "\n";
    out << "Order_ReQuery with page 1 drawn: median " << QString::number(BenchFigures::median(requery), 'f', 1)
        << " ms\n";
    out << "turn to the last page: median " << QString::number(BenchFigures::median(lastPage), 'f', 1) << " ms\n";
    return 0;
}
