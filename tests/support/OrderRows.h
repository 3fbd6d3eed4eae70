#pragma once

// Order rows for the list tests and benchmarks, written straight into order_data of the open
// database with bound values.
#include "common/Recordset.h"
#include "orders/OrderRecord.h"
#include "support/TestFolder.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

namespace OrderRows {

// Adds one order with the given columns set; the others stay Null (or take their defaults).
inline void insert(const QVariantMap &columns)
{
    TestFolder::insertRow(QStringLiteral("order_data"), columns);
}

// Fills the table with `count` orders of a busy shop, in one transaction, the same rows for
// every run: five sellers, four couriers and orders without one, nine in ten waybills not
// printed yet, a few merged orders.
inline void fill(int count)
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
    for (int i = 0; i < count; ++i) {
        const QString mark = QStringLiteral("淘宝:%1").arg(100000000000LL + rng.bounded(900000000) * 100LL + i % 100);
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
        q.addBindValue(r < 90 ? 0 : 1);
        q.addBindValue(r < 80 ? 0 : 1);
        q.addBindValue(r < 2 ? -1 : (r < 5 ? 1 : 0));
        q.addBindValue(QStringLiteral(""));
        if (!q.exec())
            qFatal("fill failed");
    }
    Database::execute(QStringLiteral("COMMIT"));
}

} // namespace OrderRows
