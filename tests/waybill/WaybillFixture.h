#pragma once

// What the waybill tests render with: a sender table behind the seller setup's own `Delivery`,
// the print-item panel's choices (every switch ticked but 19 and 20, as a new settings row has
// them), an order, and single items laid on a label.
#include "common/Shared.h"
#include "sellers/SenderStore.h"
#include "waybill/ItemLayout.h"
#include "waybill/MobanItem.h"
#include "waybill/RenderInputs.h"
#include "waybill/WaybillOrder.h"
#include "waybill/WaybillSlot.h"

class TableSenders : public SenderLookup
{
public:
    SenderTable table;
    int lookups = 0;

    QString Delivery(QString &key, int col, const QString &value) override
    {
        ++lookups;
        return SenderStore::Delivery(table, key, col, value);
    }

    // A sender row: key, company, name, phone 1 and 2, post code, address, (7 to 9 empty),
    // clerk, place of dispatch.
    void add(const QString &key, const QString &company = QStringLiteral("山竹商行"),
             const QString &name = QStringLiteral("李四"), const QString &zip = QStringLiteral("200120"))
    {
        SenderTable::Row r;
        r[0] = key;
        r[1] = company;
        r[2] = name;
        r[3] = QStringLiteral("021-55550000");
        r[4] = QStringLiteral("13900139000");
        r[5] = zip;
        r[6] = QStringLiteral("上海市浦东新区张江路1号");
        r[10] = QStringLiteral("王五");
        r[11] = QStringLiteral("上海");
        table.rows.append(r);
    }
};

inline RenderSettings defaultSettings()
{
    RenderSettings s;
    s.printSwitches.fill(true);
    s.printSwitches[19] = false;
    s.printSwitches[20] = false;
    s.dayOffset = QStringLiteral("0");
    s.userFont = QStringLiteral("楷体");
    s.sizeStep = QStringLiteral("正常大小");
    s.today = QDate(2026, 1, 31);
    return s;
}

inline WaybillOrder sampleOrder(const QString &id = QStringLiteral("7"))
{
    WaybillOrder o;
    const QList<QPair<QString, QVariant>> columns{
        {QStringLiteral("id"), id},
        {QStringLiteral("my_id"), QStringLiteral("淘宝:山竹")},
        {QStringLiteral("buy_id"), QStringLiteral("buyer_wang")},
        {QStringLiteral("buy_name"), QStringLiteral("王小明")},
        {QStringLiteral("buy_phone1"), QStringLiteral("13800138000")},
        {QStringLiteral("buy_phone2"), QStringLiteral("010-66668888")},
        {QStringLiteral("buy_zipcode"), QStringLiteral("100080")},
        {QStringLiteral("buy_address"), QStringLiteral("中关村大街27号")},
        {QStringLiteral("buy_address_sheng"), QStringLiteral("北京")},
        {QStringLiteral("buy_address_shi"), QStringLiteral("北京市")},
        {QStringLiteral("buy_address_xian"), QStringLiteral("海淀区")},
        {QStringLiteral("buy_goods"), QStringLiteral("T恤 2 35.00 0 10\r\n袜子 3 5 0 0")},
        {QStringLiteral("buy_njpm"), QStringLiteral("")},
        {QStringLiteral("buy_end"), QStringLiteral("北京")},
        {QStringLiteral("buy_ly"), QStringLiteral("快点")},
        {QStringLiteral("seller_mem"), QStringLiteral("易碎")},
        {QStringLiteral("delivery"), QStringLiteral("山竹快递")},
    };
    for (const auto &c : columns)
        o.set(c.first, c.second);
    return o;
}

// A record of nine fields.
inline QString record(const QString &state, const QString &bold, const QString &content, const QString &font,
                      const QString &size, const QString &alignment, const QString &box, const QString &wrap)
{
    return QStringList{state, bold, content, QStringLiteral("项目"), font, size, alignment, box, wrap}.join(
        QStringLiteral("{F}"));
}
