/*
 * Turns the filter bar's box texts into a ListCondition plus the caption shown over the list.
 * filter() stacks a seller term, a courier term and the terms of one print state, growing the
 * caption as it goes. search() maps a field-box index to one or more columns and adds a
 * contains-match of the keyword. The field-box entries and their columns come from one table, so
 * one index picks matching items from both lists.
 */
#include "orders/FilterRules.h"

namespace {

// The box text meaning no restriction. An empty text counts the same in the seller and courier
// boxes.
const QString AllText = QStringLiteral("所有");

// One print-state choice: its exact box text, the SQL terms it adds, and the caption piece it
// appends.
struct PrintState
{
    const char *text;
    QStringList terms;
    const char *caption;
};

// Tested in this order, each by its exact text.
const QList<PrintState> &printStates()
{
    // Built once. "已发货订单" and "待短信通知" add the same term, kd_sign = 2, and differ only in caption.
    static const QList<PrintState> states{
        {"快递单未打", {QStringLiteral("kd_sign = 0")}, "的快递单未打印"},
        {"待发货订单",
         {QStringLiteral("kd_sign = 1"), QStringLiteral("kd_code <> ''"), QStringLiteral("order_sign like '%淘宝:%'")},
         "的待发货订单"},
        {"已发货订单", {QStringLiteral("kd_sign = 2")}, "的已发货订单"},
        {"待短信通知", {QStringLiteral("kd_sign = 2")}, "的待短信通知"},
        {"已短信通知", {QStringLiteral("kd_sign = 3")}, "的已短信通知"},
        {"发货单未打", {QStringLiteral("fh_sign = 0")}, "的发货单未打印"},
        {"两单均未打", {QStringLiteral("kd_sign = 0"), QStringLiteral("fh_sign = 0")}, "的两单均未打印"},
        {"快递单已打", {QStringLiteral("kd_sign = 1")}, "的快递单已打印"},
        {"发货单已打", {QStringLiteral("fh_sign = 1")}, "的发货单已打印"},
        {"两单均已打", {QStringLiteral("kd_sign = 1"), QStringLiteral("fh_sign = 1")}, "的两单均已打印"},
    };
    return states;
}

bool isAll(const QString &text)
{
    return text.isEmpty() || text == AllText;
}

} // namespace

FilterRules::Choice FilterRules::filter(const QString &seller, const QString &courier, const QString &printState)
{
    Choice c;
    c.caption = QStringLiteral("筛选:");
    if (!isAll(seller)) {
        // Seller keys are compared exactly, as the sender profiles compare them.
        c.where.add(QStringLiteral("my_id = ? collate binary"), {seller});
        c.caption += QStringLiteral("ID为[") + seller + QLatin1Char(']');
    }
    if (!isAll(courier)) {
        if (courier == QStringLiteral("未填"))
            c.where.add(QStringLiteral("(delivery is null or trim(delivery) = '')"));
        else
            c.where.addContains(QStringLiteral("delivery"), courier);
        c.caption += QStringLiteral("单据为[") + courier + QLatin1Char(']');
    }
    // A print state with no seller or courier term reads as a state of all orders. "快递单未打" alone
    // ends as "筛选:所有的快递单未打印的订单".
    if (printState != AllText && c.where.isEmpty())
        c.caption = QStringLiteral("筛选:所有");
    // A text that matches no state adds no term and no caption. Seller "abc", courier "所有" and
    // state "快递单未打" give my_id = ? and kd_sign = 0, with the caption "筛选:ID为[abc]的快递单未打印的订单".
    for (const PrintState &s : printStates()) {
        if (printState == QString::fromUtf8(s.text)) {
            for (const QString &t : s.terms)
                c.where.add(t);
            c.caption += QString::fromUtf8(s.caption);
            break;
        }
    }
    if (c.where.isEmpty())
        c.caption = QStringLiteral("筛选:所有订单");
    else
        c.caption += QStringLiteral("的订单");
    return c;
}

namespace {

// The field box's entries in their order, each with its column (two joined by "^").
const std::pair<const char *, const char *> searchTable[] = {
    {"买家ID", "buy_id"},        {"我的ID", "my_id"},         {"物流公司", "delivery"},
    {"订单标志", "order_sign"},  {"买家姓名", "buy_name"},    {"买家电话", "buy_phone1^buy_phone2"},
    {"买家邮编", "buy_zipcode"}, {"买家地址", "buy_address"}, {"商品内容", "buy_goods"},
};

QStringList searchColumn(bool entry)
{
    QStringList out;
    // Picks the label (entry true) or the column text from each pair, in table order.
    for (const auto &[e, f] : searchTable)
        out << QString::fromUtf8(entry ? e : f);
    return out;
}

} // namespace

const QStringList &FilterRules::searchEntries()
{
    // Both lists are built once from the same table, so index i names the same field in each.
    static const QStringList entries = searchColumn(true);
    return entries;
}

const QStringList &FilterRules::searchFields()
{
    static const QStringList fields = searchColumn(false);
    return fields;
}

std::optional<ListCondition> FilterRules::search(bool fieldsLoaded, int index, const QString &keyword)
{
    ListCondition c;
    // Without loaded fields the index is ignored and only buy_id is searched.
    if (!fieldsLoaded) {
        c.addContains(QStringLiteral("buy_id"), keyword);
        return c;
    }
    if (index < 0 || index >= searchFields().size())
        return std::nullopt;
    const QString field = searchFields().at(index);
    // "buy_phone1^buy_phone2" gives two columns, matched when either one holds the keyword.
    QStringList columns = field.split(u'^');
    // The address search also looks in the province, city and county.
    if (field == QStringLiteral("buy_address"))
        columns << QStringLiteral("buy_address_sheng") << QStringLiteral("buy_address_shi")
                << QStringLiteral("buy_address_xian");
    c.addContainsAny(columns, keyword);
    return c;
}

QString FilterRules::searchCaption(const QString &fieldText, const QString &typedKeyword)
{
    // "买家ID" and "abc" give "[买家ID]含[abc]".
    return QLatin1Char('[') + fieldText + QStringLiteral("]含[") + typedKeyword + QLatin1Char(']');
}
