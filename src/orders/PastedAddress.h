#pragma once

#include <QString>
#include <optional>

// A consignee string copied from a marketplace order, as the row button "识别淘宝地址串" and
// the manual entry window read it: name, phone(s), address and post code separated by commas
// (full-width or ASCII), possibly behind a label that ends in a full-width colon
// ("收货地址：张三，13800138000，，上海 上海市 浦东新区 世纪大道1号，200120"). Two layouts
// are read: name first (name，phone 1，[phone 2，]address ...，[post code]) and address first
// (address，post code，name，phone 1 and phone 2 separated by a blank). What the parts hold
// decides which: an address first begins with a province or city name, or has a post code as
// its second part; a name, however long, is neither.
struct PastedAddress
{
    // The fields it fills. The address is always set ("" when the string has none). A string
    // of two or more parts is a whole consignee and sets every field ("" where it has no such
    // part); a single part is a name and leaves the phones and the post code as they were; an
    // empty text sets only the address.
    std::optional<QString> name;
    std::optional<QString> phone1;
    std::optional<QString> phone2;
    QString address;
    std::optional<QString> zipcode;

    // Line ends may be CR LF or a lone LF (text from the X11 clipboard); short heading lines of
    // at most 8 characters are skipped and only the next line is read.
    static PastedAddress parse(const QString &clipboardText);

    // The line of a copied text that holds the consignee: short heading lines skipped, the
    // first line left, its label up to the first full-width colon dropped. Line ends may be
    // CR LF or a lone LF.
    static QString consigneeLine(const QString &text);

    // What a part holds: a post code (six digits), a phone number (digits with the signs phone
    // numbers are written with, masked digits "*" included), an address that begins with a
    // province or city name.
    static bool isPostCode(const QString &part);
    static bool isPhone(const QString &part);
    static bool beginsWithPlace(const QString &part);
};
