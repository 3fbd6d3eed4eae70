// Speed of the order list with 100,000 stored orders: the re-query with page 1 drawn into the
// row panels, and the turn to the last page. Prints figures; not a test. The page display's
// own 0.1 s wait for the wait window (a Delay by design) is left out of the figures.
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "orders/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/FakeShell.h"
#include "support/OrderRows.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    ProgramFolder::setRoot(home.path());
    ProgramFolder::ensureFolders();
    if (!Database::open(home.filePath(QStringLiteral("data/vqposj.db"))))
        qFatal("cannot open the database");
    OrderRows::fill(Orders);

    QWidget window;
    window.resize(1280, 960);
    Host host;
    OrderList list(host, host, &window);
    list.display().frame().Picture_main->setGeometry(4, 68, 1272, 800);
    list.state().List_where.add(QStringLiteral("kd_sign = 0"));
    for (int i = 0; i < ListDisplay::Rows; ++i)
        list.display().row(i)->setWidthTwips(Twips::fromPx(1272) - 585);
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
    out << "Order_ReQuery with page 1 drawn: median " << QString::number(median(requery), 'f', 1) << " ms\n";
    out << "turn to the last page: median " << QString::number(median(lastPage), 'f', 1) << " ms\n";
    Database::close();
    return 0;
}
