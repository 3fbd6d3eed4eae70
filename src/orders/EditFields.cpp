/*
 * Describes the fifteen in-place edit fields of an order and moves their values between the edit
 * panel and order_data. fields() fixes one index per field, and Values, tooLong, store and load
 * all use that same index, so the k-th value always meets the k-th column. tooLong and
 * tooLongMessage report the first value wider than its column. store writes all fifteen columns in
 * one transaction, and load reads them back in the same order.
 */
#include "orders/EditFields.h"

#include "common/DbError.h"
#include "common/DbTransaction.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "orders/OrderMerge.h"
#include "orders/OrderRecord.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace EditFields {

const std::array<Field, Count> &fields()
{
    // Built once on first call. Entry order is the index used by Values, so the goods entry must
    // stay at index 14 (Goods).
    static const std::array<Field, Count> list{{
        {"Text_buy_ly_edit", "Text_buy_ly", "buy_ly", "留言"},
        {"Text_seller_mem_edit", "Text_seller_mem", "seller_mem", "备注"},
        {"Text_buy_id_edit", "Text_buy_id", "buy_id", "买家ID"},
        {"Text_buy_name_edit", "Text_buy_name", "buy_name", "姓名"},
        {"Text_buy_phone1_edit", "Text_buy_phone1", "buy_phone1", "电话1"},
        {"Text_buy_phone2_edit", "Text_buy_phone2", "buy_phone2", "电话2"},
        {"Text_buy_zipcode_edit", "Text_buy_zipcode", "buy_zipcode", "邮编"},
        {"Text_kd_code_edit", "Text_kd_code", "wuliu_code", "单号"},
        {"Text_buy_sheng_edit", "Text_buy_sheng", "buy_address_sheng", "省份"},
        {"Text_buy_shi_edit", "Text_buy_shi", "buy_address_shi", "城市"},
        {"Text_buy_xian_edit", "Text_buy_xian", "buy_address_xian", "区县"},
        {"Text_end_edit", "Text_end", "buy_end", "终到地"},
        {"Text_buy_njpm_edit2", "Text_buy_njpm", "buy_njpm", "内件品名"},
        {"Text_buy_address_edit", "Text_buy_address", "buy_address", "地址"},
        {"Text_buy_goods_edit", "Text_buy_goods", "buy_goods", "商品"},
    }};
    return list;
}

QString tidyGoods(const QString &goods)
{
    // Matches two or more CR LF pairs in a row. Converting to CR LF first lets lone LF or CR
    // breaks join these runs too: "a\n\n\nb" becomes "a\r\n\r\n\r\nb" and then "a\r\nb".
    static const QRegularExpression breaks(QStringLiteral("(?:\\r\\n){2,}"));
    return TextFile::toCrLf(goods).replace(breaks, QStringLiteral("\r\n"));
}

std::optional<TooLong> tooLong(const Values &values)
{
    for (int k = 0; k < Count; ++k) {
        const int limit = OrderRecord::width(QString::fromLatin1(fields()[k].column));
        const int length = static_cast<int>(Vb::Len(values[k]));
        // A width of 0 or less is not checked. A 25-character tracking number against a width of
        // 20 returns {7, 20, 25}.
        if (limit > 0 && length > limit)
            return TooLong{k, limit, length};
    }
    return std::nullopt;
}

QString tooLongMessage(const TooLong &t)
{
    return QString::fromUtf8(fields().at(t.field).caption) +
           QStringLiteral("最多只能填%1个字，现在是%2个字，请修改后再保存!").arg(t.limit).arg(t.length);
}

void store(qint64 id, const Values &values)
{
    QStringList sets;
    QVariantList bound;
    for (int k = 0; k < Count; ++k) {
        sets << QString::fromLatin1(fields()[k].column) + QStringLiteral(" = ?");
        // Values are bound in field order with the id last, matching the placeholders of the SET
        // list and then the WHERE clause.
        bound << values[k];
    }
    bound << id;
    DbTransaction transaction;
    // The goods of a main of a merge of the list hold its folded orders' lines too: what the
    // edit did to those goes to them, so that a split neither doubles nor drops a line.
    OrderMerge::followGoodsEdit(id, values[Goods]);
    const int changed = Database::execute(QStringLiteral("UPDATE order_data SET ") + sets.join(QStringLiteral(", ")) +
                                              QStringLiteral(" WHERE id = ?"),
                                          bound);
    // No changed row means the id is gone. Throwing before commit leaves the goods follow-up above
    // uncommitted as well.
    if (changed == 0)
        throw DbError::rowNotFoundForUpdate();
    transaction.commit();
}

Values load(qint64 id)
{
    QStringList columns;
    for (const Field &f : fields())
        columns << QString::fromLatin1(f.column);
    // Columns are selected in field order, so result column k is field k.
    QSqlQuery q = Database::query(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                      QStringLiteral(" FROM order_data WHERE id = ?"),
                                  {id});
    if (!q.next())
        throw DbError::noCurrentRecord();
    Values v;
    for (int k = 0; k < Count; ++k)
        v[k] = q.value(k).isNull() ? QString() : q.value(k).toString();
    return v;
}

} // namespace EditFields
