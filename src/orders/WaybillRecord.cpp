/*
 * Splits one decoded waybill record into a template name and its items, first on "[Item]" and then
 * on "{|}" within each item. Each numeric field is converted on its own, so a bad field leaves
 * only that field empty.
 */
#include "orders/WaybillRecord.h"

#include "common/Vb.h"
#include "waybill/MobanItem.h"

#include <algorithm>

namespace {

template <typename T> std::optional<T> number(const QStringList &fields, int i, T (*convert)(const QString &))
{
    // A missing field is empty rather than an error: an item of three fields gets no left and no
    // top.
    if (i >= fields.size())
        return std::nullopt;
    try {
        return convert(fields.at(i));
    } catch (const std::exception &) {
        return std::nullopt; // the label keeps that property
    }
}

double toDouble(const QString &s)
{
    return Vb::CDbl(s);
}
int toInt(const QString &s)
{
    return Vb::CLng(s);
}
// A place on the form, kept inside what the program can place (see MobanItem::MaxTwips).
int toPlace(const QString &s)
{
    // Any place outside ±MobanItem::MaxTwips is pulled to the nearest bound.
    return std::clamp(Vb::CLng(s), -MobanItem::MaxTwips, MobanItem::MaxTwips);
}

} // namespace

WaybillRecord WaybillRecord::parse(const QString &record)
{
    WaybillRecord r;
    const QStringList parts = Vb::Split(record, QStringLiteral("[Item]"));
    if (parts.isEmpty())
        return r;
    r.templateName = parts.first();
    for (qsizetype j = 1; j < parts.size(); ++j) {
        const QStringList f = Vb::Split(parts.at(j), QStringLiteral("{|}"));
        WaybillItem item;
        item.fontName = f.value(0);
        item.fontSize = number<double>(f, 1, toDouble);
        item.alignment = number<int>(f, 2, toInt);
        item.left = number<int>(f, 3, toPlace);
        item.top = number<int>(f, 4, toPlace);
        item.text = f.value(5);
        r.items.append(item);
    }
    return r;
}
