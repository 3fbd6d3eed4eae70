#pragma once

#include <QString>
#include <optional>

// A consignee string copied from a marketplace order ("收货地址：张三，13800138000，，上海 上海市
// 浦东新区 世纪大道1号，200120"): name, two phones, the address and the post code separated by
// full-width commas, possibly behind a label that ends in a full-width colon.
struct PastedAddress
{
    // The editors it fills; a part the string does not have leaves its editor as it was, except
    // the address, which is always set ("" with fewer than five parts).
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
};
