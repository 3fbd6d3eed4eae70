/*
 * Holds one template item record as its list of fields, split on "{F}". Reads treat a missing
 * field as "". setField rebuilds the list to exactly nine fields. box() and wrap() split fields 7
 * and 8 on "^" and read their numbers through wholeNumber, which turns a failed conversion into an
 * empty value. boxText and singleText write a rectangle back in the layout box() reads.
 */
#include "waybill/MobanItem.h"

#include "common/Vb.h"
#include "common/VbError.h"

#include <algorithm>

MobanItem::MobanItem(const QString &record)
    : m_fields(Vb::Split(record, FieldSeparator))
{}

const QStringList &MobanItem::anchors()
{
    static const QStringList list{QStringLiteral("LT"), QStringLiteral("LB"), QStringLiteral("LCH"),
                                  QStringLiteral("CC"), QStringLiteral("RT"), QStringLiteral("RB"),
                                  QStringLiteral("RCH")};
    return list;
}

QString MobanItem::record() const
{
    return Vb::Join(m_fields, FieldSeparator);
}

QString MobanItem::field(int index) const
{
    return hasField(index) ? m_fields.at(index) : QString();
}

void MobanItem::setField(int index, const QString &value)
{
    // The range is 0 to 8 even when the record holds more fields, so setField(10) on a
    // twelve-field record throws.
    if (index < 0 || index >= FieldCount)
        throw VbError::subscript();
    QStringList fields;
    // field(i) gives "" past the end, so setting index 5 on a three-field record yields fields 0
    // to 2, two "", the value, then three "".
    for (int i = 0; i < FieldCount; ++i)
        fields << (i == index ? value : field(i));
    m_fields = fields;
}

bool MobanItem::hasBox() const
{
    const QString f = field(Box);
    return !f.isEmpty() && f.contains(u'^');
}

QStringList MobanItem::boxElements() const
{
    return Vb::Split(field(Box), QStringLiteral("^"));
}

MobanItem::ItemBox MobanItem::box() const
{
    const QStringList e = boxElements();
    const auto number = [&e](int i) -> std::optional<int> {
        // Element 0 is the anchor, so the numbers are elements 1 to 4; an index past the list, or
        // text that does not convert, gives an empty value.
        const std::optional<int> n = i < e.size() ? wholeNumber(e.at(i)) : std::nullopt;
        if (!n)
            return n;
        // For example "2500000" reads as 1000000 and "-3000000" as -1000000.
        return std::clamp(*n, -MaxTwips, MaxTwips);
    };
    ItemBox b;
    b.anchor = e.isEmpty() ? QString() : e.first();
    b.left = number(1);
    b.top = number(2);
    b.width = number(3);
    b.height = number(4);
    return b;
}

MobanItem::ItemWrap MobanItem::wrap() const
{
    const QString f = field(Wrap);
    ItemWrap w;
    // An element-0 text without "^", such as "L", also counts as no wrap.
    if (f.isEmpty() || f == u"N^" || !f.contains(u'^'))
        return w;
    const QStringList e = Vb::Split(f, QStringLiteral("^"));
    w.modeText = e.value(0);
    w.count = e.size() > 1 ? wholeNumber(e.at(1)) : std::nullopt;
    // The codes compare case-sensitively: "l^300" gives Other with count 300.
    if (w.modeText == u"L")
        w.mode = WrapMode::Width;
    else if (w.modeText == u"M")
        w.mode = WrapMode::Count;
    else
        w.mode = WrapMode::Other;
    return w;
}

std::optional<int> MobanItem::wholeNumber(const QString &text)
{
    try {
        return Vb::CLng(Vb::CDbl(text));
    } catch (const VbError &) {
        return std::nullopt;
    }
}

QString MobanItem::singleText(float value)
{
    // Seven significant digits in 'g' form: 1440.0f gives "1440", 0.5f gives "0.5", 1e8f gives
    // "1e+08", written "1E+08" after the replace.
    QString s = QString::number(static_cast<double>(value), 'g', 7);
    s.replace(u'e', u'E');
    return s;
}

QString MobanItem::boxText(const QString &anchor, float left, float top, float width, float height)
{
    return anchor + u'^' + singleText(left) + u'^' + singleText(top) + u'^' + singleText(width) + u'^' +
           singleText(height);
}
