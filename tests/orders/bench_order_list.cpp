// Speed of the local database with 100,000 orders: start-up (open, upgrade, settings row), the
// first list query with its keyset and page 1, and a far page. Prints figures; not a test.
#include "OrderRecord.h"
#include "ProgramFolder.h"
#include "Recordset.h"
#include "SettingsRow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int kOrders = 100000;
constexpr int kRuns = 7;
const QString kList =
    QStringLiteral("select * from order_data where dj_type >= 0 and kd_sign = 0 order by NumSign desc");

void fill()
{
    QRandomGenerator rng(20261212);
    const QStringList sellers{QStringLiteral("淘宝:小店一"), QStringLiteral("淘宝:小店二"), QStringLiteral("拍拍:商铺"),
                              QStringLiteral("京东:旗舰"), QStringLiteral("其他:默认发件人")};
    const QStringList couriers{QStringLiteral("圆通"), QStringLiteral("申通"), QStringLiteral("中通"),
                               QStringLiteral("顺丰"), QString()};
    Database::execute(QStringLiteral("BEGIN"));
    QSqlQuery q(Database::conn());
    q.prepare(QStringLiteral(
        "INSERT INTO order_data(my_id, order_sign, NumSign, buy_id, buy_name, buy_phone1, buy_zipcode, "
        "buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, buy_end, buy_goods, buy_njpm, buy_ly, "
        "delivery, kd_sign, fh_sign, dj_type, hb_dj_id) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < kOrders; ++i) {
        const QString mark = QStringLiteral("淘宝:%1").arg(100000000000LL + rng.bounded(900000000) * 100 + i % 100);
        const int r = int(rng.bounded(100));
        q.addBindValue(sellers[i % sellers.size()]);
        q.addBindValue(mark);
        q.addBindValue(*OrderRecord::numSignOf(mark));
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
        q.addBindValue(r % 7 == 0 ? QStringLiteral("请尽快发货，谢谢") : QStringLiteral(""));
        q.addBindValue(couriers[i % couriers.size()]);
        q.addBindValue(r < 90 ? 0 : 1); // nine in ten waybills not printed yet
        q.addBindValue(r < 80 ? 0 : 1);
        q.addBindValue(r < 2 ? -1 : (r < 5 ? 1 : 0)); // a few merged orders
        q.addBindValue(QStringLiteral(""));
        if (!q.exec())
            qFatal("fill failed");
    }
    Database::execute(QStringLiteral("COMMIT"));
}

// Reads one page as the page display does: every field of up to ten rows.
int readPage(Recordset &rs, int page)
{
    rs.setPageSize(10);
    rs.setAbsolutePage(page);
    int n = 0;
    for (int i = 0; i < 10 && !rs.isEOF(); ++i) {
        for (const QString &f : rs.fieldNames())
            n += int(rs.text(f).size() > 0);
        rs.MoveNext();
    }
    return n;
}

struct Figure
{
    QString what;
    QList<double> ms;
};

void print(QTextStream &out, const Figure &f)
{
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
    QTemporaryDir dir(app.arguments().size() > 1 ? app.arguments().at(1) + QStringLiteral("/vqpo-bench-XXXXXX")
                                                 : QString());
    if (!dir.isValid())
        qFatal("no temporary folder");
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::ensureFolders();
    QTextStream out(stdout);

    QElapsedTimer t;
    t.start();
    Database::open();
    fill();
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
        Database::close();
        t.restart();
        Database::open();
        SettingsRow row;
        row.load();
        start.ms << t.nsecsElapsed() / 1e6;

        Recordset rs;
        t.restart();
        rs.Open(kList);
        sink += readPage(rs, 1);
        first.ms << t.nsecsElapsed() / 1e6;

        t.restart();
        sink += readPage(rs, 5000);
        far.ms << t.nsecsElapsed() / 1e6;
        rs.Close();
    }
    print(out, start);
    print(out, first);
    print(out, far);
    Database::close();
    return sink > 0 ? 0 : 1;
}
