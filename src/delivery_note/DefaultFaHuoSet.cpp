/*
 * Builds the default delivery-note format once, on first call, from a table of the 21 items. It
 * returns that same string on every later call. Size and alignment fall back to 10.5 and 居左 where
 * the table leaves them null, and every item gets the same print flag, font and style flags.
 */
#include "delivery_note/DefaultFaHuoSet.h"

#include <QStringList>

const QString &defaultFaHuoSet()
{
    // This is a function-local static set by a lambda, so the lambda runs only once and the
    // returned reference stays valid for the life of the program.
    static const QString text = [] {
        struct Item
        {
            const char *name;
            const char *text;
            const char *size;
            const char *align;
        };
        // The items follow the order of FaHuoSet::itemNames, because the layout hooks on a
        // record's position. The title and seller texts are the placeholders that
        // FhSetModel::check refuses to save while they are printed.
        static const Item items[] = {
            {"标题", "某某某店铺发货单", "18", "居中"},
            {"订单编号", "", nullptr, nullptr},
            {"订单条码", "", nullptr, nullptr},
            {"快递单号", "", nullptr, nullptr},
            {"快递条码", "", nullptr, nullptr},
            {"买家姓名", "", nullptr, nullptr},
            {"买家ID", "", nullptr, nullptr},
            {"买家电话", "", nullptr, nullptr},
            {"买家邮编", "", nullptr, nullptr},
            {"收货地址", "", nullptr, nullptr},
            {"发货日期", "", nullptr, nullptr},
            {"卖家姓名", "卖家姓名:某某某", nullptr, nullptr},
            {"卖家ID", "卖家ID:某某某", nullptr, nullptr},
            {"卖家联系电话", "卖家联系电话:XXXXXXXXXXX", nullptr, nullptr},
            {"卖家寄语", "欢迎您下次光临本店!", nullptr, nullptr},
            {"商品标题", "", nullptr, nullptr},
            {"商品内容", "", nullptr, nullptr},
            {"合计", "", nullptr, nullptr},
            {"总计人民币大写", "", nullptr, nullptr},
            {"买家留言", "", nullptr, nullptr},
            {"卖家备注", "", nullptr, nullptr},
        };
        QStringList records;
        for (const Item &i : items) {
            // The nine fields in stored order are name, text, print flag "1", font, size and
            // alignment, then bold, italic and underline, each "0".
            const QStringList fields{QString::fromUtf8(i.name),
                                     QString::fromUtf8(i.text),
                                     QStringLiteral("1"),
                                     QStringLiteral("宋体"),
                                     i.size ? QString::fromUtf8(i.size) : QStringLiteral("10.5"),
                                     i.align ? QString::fromUtf8(i.align) : QStringLiteral("居左"),
                                     QStringLiteral("0"),
                                     QStringLiteral("0"),
                                     QStringLiteral("0")};
            records << fields.join(QStringLiteral("[FAHUO]"));
        }
        // join puts a separator only between records, so none follows the last one.
        return records.join(QStringLiteral("[FA]"));
    }();
    return text;
}
