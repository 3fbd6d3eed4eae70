// Speed of the courier fill pass (run when the waybill view meets orders without a courier)
// with many stored orders, 14 % of them without a courier: when no order can get one (no
// courier installed) and when every one gets its courier from the plan. Prints medians; not a
// test.
//
//   bench_kdfa_all [ORDERS]
#include "TestHost.h"
#include "common/CourierPlan.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 5;

double medianMs(const std::function<void()> &prepare, const std::function<void()> &step)
{
    QList<double> ms;
    for (int run = 0; run < Runs; ++run) {
        prepare();
        QElapsedTimer t;
        t.start();
        step();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int orders = app.arguments().value(1, QStringLiteral("100000")).toInt();
    TestFolder folder;
    if (!folder.isOpen())
        return 1;
    QSqlDatabase db = Database::conn();
    db.transaction();
    {
        static const char *const regions[] = {"北京", "浙江省杭州市", "广东省深圳市", "四川省成都市", "新疆"};
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into order_data (order_sign, NumSign, buy_ly, buy_address_sheng, "
                                 "buy_address, delivery) values (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < orders; ++i) {
            q.addBindValue(QStringLiteral("o%1").arg(i));
            q.addBindValue(double(i));
            q.addBindValue(i % 7 == 0 ? QStringLiteral("请发顺丰") : QString());
            q.addBindValue(QString::fromUtf8(regions[i % 5]));
            q.addBindValue(QStringLiteral("某路%1号").arg(i % 900));
            // One in seven (14 %) without a courier: Null or blank.
            q.addBindValue(i % 7 == 0 ? (i % 2 ? QVariant(QStringLiteral(" ")) : QVariant()) : QVariant(QStringLiteral("圆通")));
            q.exec();
        }
    }
    db.commit();

    TestHost host;
    SellerSetup setup(host, host);
    const auto reset = [] {
        Database::execute(QStringLiteral("update order_data set delivery = null where delivery = 'EMS' or delivery = '顺丰'"));
    };

    setup.setCouriers({});
    const double none = medianMs([] {}, [&] { setup.KDFA_All(); });

    setup.setCouriers({"圆通", "顺丰", "EMS"});
    QStringList captions;
    for (int i = 0; i < 34; ++i)
        captions << CourierPlan::regions()[i] + QStringLiteral(":EMS");
    setup.setCourierPlan(CourierPlan::parse(QStringLiteral("顺丰|T:") + captions.join(u':')));
    const double every = medianMs(reset, [&] { setup.KDFA_All(); });
    const int filled = Database::scalar(QStringLiteral("select count(*) from order_data where delivery in ('EMS', '顺丰')")).toInt();

    std::printf("orders: %d, without a courier: %d, runs: %d (median)\n", orders, filled, Runs);
    std::printf("fill pass, no courier installed (nothing chosen): %.2f ms\n", none);
    std::printf("fill pass, every order gets one:                 %.1f ms\n", every);
    return 0;
}
