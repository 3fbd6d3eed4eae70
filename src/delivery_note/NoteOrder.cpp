/*
 * Copies one order row into a NoteOrder and reads the courier's name out of its delivery text. A
 * fixed table pairs each column name with the member it fills, so one loop reads every column.
 */
#include "delivery_note/NoteOrder.h"

#include "common/Recordset.h"

NoteOrder NoteOrder::fromRecordset(const Recordset &rs)
{
    NoteOrder o;
    struct Column
    {
        const char *name;
        QString NoteOrder::*member;
    };
    static const Column columns[] = {
        {"id", &NoteOrder::id},
        {"my_id", &NoteOrder::my_id},
        {"order_sign", &NoteOrder::order_sign},
        {"delivery", &NoteOrder::delivery},
        {"wuliu_code", &NoteOrder::wuliu_code},
        {"buy_name", &NoteOrder::buy_name},
        {"buy_id", &NoteOrder::buy_id},
        {"buy_phone1", &NoteOrder::buy_phone1},
        {"buy_phone2", &NoteOrder::buy_phone2},
        {"buy_zipcode", &NoteOrder::buy_zipcode},
        {"buy_address_sheng", &NoteOrder::buy_address_sheng},
        {"buy_address_shi", &NoteOrder::buy_address_shi},
        {"buy_address_xian", &NoteOrder::buy_address_xian},
        {"buy_address", &NoteOrder::buy_address},
        {"buy_goods", &NoteOrder::buy_goods},
        {"buy_ly", &NoteOrder::buy_ly},
        {"seller_mem", &NoteOrder::seller_mem},
    };
    for (const Column &c : columns)
        o.*c.member = rs.text(QString::fromLatin1(c.name));
    return o;
}

QString NoteOrder::courierName() const
{
    const qsizetype bracket = delivery.indexOf(u'(');
    // Example: "Post(2)" gives "Post", "Post" with no bracket comes back whole, and "(x)" gives
    // empty text.
    return bracket < 0 ? delivery : delivery.left(bracket);
}
