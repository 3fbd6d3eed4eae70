#pragma once

#include <QString>

// The manual entry window's splitter of a consignee string copied from a marketplace order page
// ("识别陶宝地址串"). Two layouts are told apart by where the first full-width comma stands: a
// short first part is the name (name，phone 1，phone 2，address ...，post code), a long one the
// address (address，post code，name，phone 1 and phone 2 separated by a blank).
struct Consignee
{
    QString name;
    QString phone1;
    QString phone2;
    QString address;
    QString zipcode;

    // The fields after splitting `clipboardText` over the fields as they were: a part the string
    // lacks leaves its field as it was, the address is always emptied first. Line ends may be
    // CR LF or a lone LF.
    Consignee split(const QString &clipboardText) const;
};
