/*
 * Splits the `FaHuoSet` string into records and fields and joins them back. It reads the print,
 * flag and size fields the way the layout and the editor use them, and pads a stored format into
 * the 21 full records the editor works on. Wherever a format is read, an empty one stands for
 * defaultFaHuoSet.
 */
#include "delivery_note/FaHuoSet.h"

#include "common/Vb.h"
#include "delivery_note/DefaultFaHuoSet.h"

namespace FaHuoSet {

const QStringList &itemNames()
{
    // Same order as the table in defaultFaHuoSet, so a name's index here is its record's position
    // in the default format.
    static const QStringList names{
        QStringLiteral("标题"),           QStringLiteral("订单编号"),     QStringLiteral("订单条码"),
        QStringLiteral("快递单号"),       QStringLiteral("快递条码"),     QStringLiteral("买家姓名"),
        QStringLiteral("买家ID"),         QStringLiteral("买家电话"),     QStringLiteral("买家邮编"),
        QStringLiteral("收货地址"),       QStringLiteral("发货日期"),     QStringLiteral("卖家姓名"),
        QStringLiteral("卖家ID"),         QStringLiteral("卖家联系电话"), QStringLiteral("卖家寄语"),
        QStringLiteral("商品标题"),       QStringLiteral("商品内容"),     QStringLiteral("合计"),
        QStringLiteral("总计人民币大写"), QStringLiteral("买家留言"),     QStringLiteral("卖家备注")};
    return names;
}

int positionOf(const QString &name)
{
    // indexOf gives -1 for an absent name, and the callers test for that; the cast only narrows
    // qsizetype.
    return static_cast<int>(itemNames().indexOf(name));
}

QStringList records(const QString &format)
{
    return Vb::Split(format.isEmpty() ? defaultFaHuoSet() : format, RecordSeparator);
}

QStringList fields(const QString &record)
{
    return Vb::Split(record, FieldSeparator);
}

QString joinFields(const QStringList &f)
{
    return f.join(FieldSeparator);
}

QString joinRecords(const QStringList &r)
{
    return r.join(RecordSeparator);
}

bool isPrinted(const QStringList &f)
{
    // Only a record with fewer than three fields has no print field. "名[FAHUO]文" counts as
    // printed; a print field of "0" or " 1" does not.
    return f.size() <= Print || f.at(Print) == QStringLiteral("1");
}

std::optional<bool> truthValue(const QString &text)
{
    // The text is trimmed first, so " true " gives true, " 2 " gives true and "0.0" gives false.
    // "yes" gives nothing.
    const QString t = Vb::Trim(text);
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!Vb::IsNumeric(t))
        return std::nullopt;
    return Vb::CDbl(t) != 0;
}

std::optional<double> fontSize(const QString &text)
{
    if (!Vb::IsNumeric(text))
        return std::nullopt;
    const double size = Vb::CDbl(text);
    // The range a label's font takes; anything else leaves the label's size as it was.
    if (!(size >= 1 && size <= 2160))
        return std::nullopt;
    return size;
}

bool holdsSeparator(const QString &text)
{
    return text.contains(RecordSeparator) || text.contains(FieldSeparator);
}

QStringList editorRecords(const QString &format)
{
    // An empty format reads as the default one, so `defaults` always holds the 21 records indexed
    // below.
    const QStringList defaults = records({});
    const QStringList given = records(format);
    QStringList out;
    // Stored records past the 21st are dropped. A stored title record "标题[FAHUO]我的店" takes its
    // seven missing fields from the default title record, so its size becomes 18 and its alignment
    // 居中.
    for (int k = 0; k < ItemCount; ++k) {
        QStringList f = k < given.size() ? fields(given.at(k)) : QStringList();
        const QStringList d = fields(defaults.at(k));
        while (f.size() < FieldCount)
            f << d.at(f.size());
        out << joinFields(f.mid(0, FieldCount));
    }
    return out;
}

} // namespace FaHuoSet
