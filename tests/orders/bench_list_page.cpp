// Speed of the order list with 100,000 stored orders: the re-query with page 1 drawn into the
// row panels, and the turn to the last page. Prints figures; not a test. The page display's
// own 0.1 s wait for the wait window (a Delay by design) is left out of the figures.
#include "Geometry.h"
#include "OrderList.h"
#include "OrderListHost.h"
#include "ProgramFolder.h"
#include "Recordset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int Orders = 100000;
constexpr int Runs = 7;

class Host : public OrderListHost
{
public:
    int top = 0;
    int viewTop() const override { return top; }
    void setViewTop(int t) override { top = t; }
    void wait(double) override {}
    void message(const QString &, QMessageBox::Icon, const QString &) override {}
};

void fill()
{
    QRandomGenerator rng(20261212);
    const QStringList sellers{QStringLiteral("淘宝:小店一"), QStringLiteral("拍拍:商铺"), QStringLiteral("京东:旗舰")};
    const QStringList couriers{QStringLiteral("圆通"), QStringLiteral("申通"), QStringLiteral("中通")};
    Database::execute(QStringLiteral("BEGIN"));
    QSqlQuery q(Database::conn());
    q.prepare(QStringLiteral(
        "INSERT INTO order_data(my_id, order_sign, NumSign, buy_id, buy_name, buy_phone1, buy_zipcode, "
        "buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, buy_end, buy_goods, buy_njpm, buy_ly, "
        "delivery, kd_sign, fh_sign, dj_type) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < Orders; ++i) {
        const qint64 mark = 100000000000LL + rng.bounded(900000000) * 100LL + i % 100;
        const int r = int(rng.bounded(100));
        q.addBindValue(sellers[i % sellers.size()]);
        q.addBindValue(QStringLiteral("淘宝:%1").arg(mark));
        q.addBindValue(double(mark));
        q.addBindValue(QStringLiteral("buyer%1").arg(i));
        q.addBindValue(QStringLiteral("张三%1").arg(i % 977));
        q.addBindValue(QStringLiteral("1380013%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("310000"));
        q.addBindValue(QStringLiteral("上海"));
        q.addBindValue(QStringLiteral("上海市"));
        q.addBindValue(QStringLiteral("浦东新区"));
        q.addBindValue(QStringLiteral("世纪大道%1号%2室").arg(i % 500).arg(i % 37));
        q.addBindValue(QStringLiteral("上海"));
        q.addBindValue(QStringLiteral("连衣裙 1 128.00 0 10\r\n腰带 2 15.50 0 0"));
        q.addBindValue(QStringLiteral("服装"));
        q.addBindValue(r % 7 == 0 ? QStringLiteral("请尽快发货，谢谢") : QString());
        q.addBindValue(couriers[i % couriers.size()]);
        q.addBindValue(r < 90 ? 0 : 1);
        q.addBindValue(r < 80 ? 0 : 1);
        q.addBindValue(r < 2 ? -1 : 0);
        if (!q.exec())
            qFatal("fill failed");
    }
    Database::execute(QStringLiteral("COMMIT"));
}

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
    fill();

    QWidget window;
    window.resize(1280, 960);
    ListDisplay::Frame frame = ListDisplay::Frame::create(&window);
    frame.Picture_main->setGeometry(4, 68, 1272, 800);
    Host host;
    OrderList list(host, frame);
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
