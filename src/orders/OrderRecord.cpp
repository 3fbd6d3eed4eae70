/*
 * Describes order_data's columns and derives the row-mark colours and the sort key. kColumns feeds
 * both columns(), which keeps the table's order, and width(). The per-writer length limits are
 * separate tables. Every table is built once, on first call, and read through lookup, which
 * matches a name in any case. A column a table does not list gives 0, meaning no width or no
 * limit.
 */
#include "orders/OrderRecord.h"

#include <QHash>
#include <cmath>

namespace {

// One entry of kColumns: the column name and its declared text width.
struct ColumnInfo
{
    const char *name;
    int width;
};

// Widths as the table declares them (Schema.cpp); 0: long text or not text.
constexpr ColumnInfo kColumns[] = {
    {"id", 0},
    {"my_id", 50},
    {"order_sign", 100},
    {"NumSign", 0},
    {"buy_id", 100},
    {"buy_name", 100},
    {"buy_phone1", 100},
    {"buy_phone2", 100},
    {"buy_zipcode", 100},
    {"buy_address_sheng", 100},
    {"buy_address_shi", 100},
    {"buy_address_xian", 100},
    {"buy_address", 255},
    {"buy_end", 255},
    {"buy_goods", 0},
    {"buy_njpm", 255},
    {"buy_ly", 0},
    {"Seller_mem", 0},
    {"wuliu_code", 20},
    {"delivery", 50},
    {"kd_sign", 0},
    {"kd_print", 0},
    {"fh_sign", 0},
    {"fh_print", 0},
    {"dj_type", 0},
    {"hb_dj_id", 0},
    {"cf_sign", 0},
    {"time_get", 0},
    {"kd_code", 50},
    {"Delivery_code", 50},
};

// Keys are stored lower-case, so lowering the asked name makes the match case-insensitive:
// "Buy_Name" finds buy_name.
int lookup(const QHash<QString, int> &table, const QString &column)
{
    return table.value(column.toLower(), 0);
}

} // namespace

const QStringList &OrderRecord::columns()
{
    // Built on first call; this list keeps the order of kColumns, which is the table's column
    // order.
    static const QStringList list = [] {
        QStringList l;
        for (const auto &c : kColumns)
            l << QString::fromLatin1(c.name);
        return l;
    }();
    return list;
}

int OrderRecord::width(const QString &column)
{
    // Names are lowered at insertion so that lookup, which lowers the asked name, finds them.
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> h;
        for (const auto &c : kColumns)
            h.insert(QString::fromLatin1(c.name).toLower(), c.width);
        return h;
    }();
    return lookup(widths, column);
}

quint32 OrderRecord::kdMarkColour(int kdSign)
{
    // KdShipped, KdSmsSent and any unknown value all fall to white.
    switch (kdSign) {
    case KdNotPrinted:
        return 0xC000;
    case KdPrinted:
        return 0xC0C0C0;
    default:
        return 0xFFFFFF;
    }
}

quint32 OrderRecord::fhMarkColour(int fhSign)
{
    return fhSign == FhNotPrinted ? 0x80FF : 0xFFFFFF;
}

QString OrderRecord::kdMarkTip()
{
    return QStringLiteral("快递单打印状态，绿色-快递单未打印；灰色-快递单已打印");
}

std::optional<double> OrderRecord::numSignOf(const QString &text)
{
    QString digits;
    // Only ASCII 0-9 are kept and everything else is dropped, so "TB-00123/4" gives "001234" and
    // the key 1234, since leading zeros vanish in the double.
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // A digit run beyond the range of a Double is no usable key: the order stays unsorted.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> OrderRecord::numSignOfCapture(const QStringList &fields)
{
    // Field 14 wins only when present and holding a digit; otherwise field 1 is tried, and a list
    // of one field or none gives no key.
    if (fields.size() > 14) {
        if (auto v = numSignOf(fields[14]))
            return v;
    }
    return fields.size() > 1 ? numSignOf(fields[1]) : std::nullopt;
}

bool OrderRecord::isTaobaoMark(const QString &orderSign)
{
    // A plain substring test: the text may stand anywhere in the mark.
    return orderSign.contains(QStringLiteral("淘宝:"));
}

int OrderRecord::captureLimit(const QString &column)
{
    // Keys must be lower-case for lookup to find them. Some capture limits are tighter than the
    // declared widths, e.g. order_sign 50 against width 100.
    static const QHash<QString, int> limits{
        {QStringLiteral("my_id"), 50},           {QStringLiteral("order_sign"), 50},
        {QStringLiteral("buy_id"), 50},          {QStringLiteral("buy_name"), 50},
        {QStringLiteral("buy_phone1"), 50},      {QStringLiteral("buy_phone2"), 50},
        {QStringLiteral("buy_zipcode"), 50},     {QStringLiteral("buy_address_sheng"), 50},
        {QStringLiteral("buy_address_shi"), 50}, {QStringLiteral("buy_address_xian"), 50},
        {QStringLiteral("buy_address"), 255},
    };
    return lookup(limits, column);
}

int OrderRecord::importRefuseLimit(const QString &column)
{
    // A column absent here is never refused by the import, whatever its length.
    static const QHash<QString, int> limits{
        {QStringLiteral("order_sign"), 100}, {QStringLiteral("buy_id"), 100},      {QStringLiteral("buy_phone1"), 100},
        {QStringLiteral("buy_phone2"), 100}, {QStringLiteral("buy_zipcode"), 100}, {QStringLiteral("wuliu_code"), 20},
    };
    return lookup(limits, column);
}

int OrderRecord::importCutLimit(const QString &column)
{
    // No column is in both import tables, so an over-long value is either refused or cut, never
    // both.
    static const QHash<QString, int> limits{
        {QStringLiteral("buy_name"), 100},        {QStringLiteral("buy_address_sheng"), 100},
        {QStringLiteral("buy_address_shi"), 100}, {QStringLiteral("buy_address_xian"), 100},
        {QStringLiteral("buy_address"), 255},
    };
    return lookup(limits, column);
}

QString OrderRecord::overLengthNote(const QString &column, qsizetype length)
{
    // Example: column "buy_id" with length 120 gives CR LF followed by "[buy_id]超长120".
    return QStringLiteral("\r\n[") + column + QStringLiteral("]超长") + QString::number(length);
}
