#pragma once

#include <QString>

// The sender editor's fields, as typed (nothing trimmed). my_idh is the seller ID or a whole
// seller key; the save channel may set it to "默认发件人".
struct SenderFields
{
    QString my_idh;
    QString my_Co;
    QString my_fjr;
    QString my_phone1;
    QString my_phone2;
    QString my_zipcode;
    QString my_address;
    QString my_jbr;
    QString my_start;
};
