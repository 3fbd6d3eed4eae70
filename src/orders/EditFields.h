#pragma once

#include <QString>
#include <array>
#include <optional>

// The fifteen fields of an order that the list edits in place: each editor of the edit panel,
// the row label it covers and is filled from, and the column of order_data it writes, in the
// order in which they are filled and written. my_id, order_sign and delivery have no editor.
namespace EditFields {

constexpr int Count = 15;

struct Field
{
    const char *editor;  // "Text_buy_ly_edit"
    const char *label;   // "Text_buy_ly"
    const char *column;  // "buy_ly"
    const char *caption; // "留言", the field as messages name it
};

const std::array<Field, Count> &fields();
// The goods field, the one multi-line editor.
constexpr int Goods = 14;

using Values = std::array<QString, Count>;

// The goods text as saved: every run of line breaks becomes one CR LF, so blank lines between
// goods lines go; a single break at the very start or end stays. Lone LF and CR count as breaks.
QString tidyGoods(const QString &goods);

// The first value longer than its column holds, in field order: its field, the column's width
// and the value's length in characters.
struct TooLong
{
    int field = -1;
    int limit = 0;
    int length = 0;
};
std::optional<TooLong> tooLong(const Values &values);
// What the user is told of it: "单号最多只能填20个字，现在是25个字，请修改后再保存!".
QString tooLongMessage(const TooLong &t);

// Writes the fifteen columns of the order with this id in one transaction: all of them or, when
// one value does not fit its column, none. The goods of a main of a merge of the list carry the
// edit of its folded orders' lines to them (OrderMerge::followGoodsEdit). Throws VbError (the
// width's field-too-small error, or the row-not-found error when the order is gone).
void store(qint64 id, const Values &values);

// The fifteen stored values of an order, Null read as "". Throws VbError when it is gone.
Values load(qint64 id);

} // namespace EditFields
