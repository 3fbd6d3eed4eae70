#pragma once

#include <QString>

class Recordset;

// The columns of an order row that a delivery note shows. A column without a value (Null)
// reads as empty text, so a note never shows what an earlier note left in a label.
struct NoteOrder
{
    QString id;
    QString my_id;
    QString order_sign;
    QString delivery;
    QString wuliu_code;
    QString buy_name;
    QString buy_id;
    QString buy_phone1;
    QString buy_phone2;
    QString buy_zipcode;
    QString buy_address_sheng;
    QString buy_address_shi;
    QString buy_address_xian;
    QString buy_address;
    QString buy_goods;
    QString buy_ly;
    QString seller_mem;

    // The current row of a recordset over order_data. Throws VbError (no current row).
    static NoteOrder fromRecordset(const Recordset &rs);

    // The courier's name: `delivery` before its first "(", all of it when it has none.
    QString courierName() const;
};
