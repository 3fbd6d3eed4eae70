/*
 * Keeps the format editor's copy of one sender's format. open pads the stored format into 21 full
 * records and reads their print markers. choose and Save_set_step change one record through the
 * working record. check and then build turn the five edited box texts into the string to save.
 * Everything is keyed by record position, and the boxes map onto positions 0, 11, 12, 13 and 14.
 */
#include "delivery_note/FhSetModel.h"

#include "delivery_note/FaHuoSet.h"

#include <QRegularExpression>

namespace {

// The box of each text the save reads, and the record it belongs to.
constexpr std::array<int, FhSetModel::Boxes> kBoxRecord{0, 11, 12, 13, 14};

// Pads with empty fields rather than default ones, and drops any fields past the ninth before
// setting the text.
QString withText(const QString &record, const QString &text)
{
    QStringList f = FaHuoSet::fields(record);
    while (f.size() < FaHuoSet::FieldCount)
        f << QString();
    f[FaHuoSet::Text] = text;
    return FaHuoSet::joinFields(f.mid(0, FaHuoSet::FieldCount));
}

// The alternation tries "\r\n" first, so a CR LF pair stays one break: "a\nb\r\nc\rd" becomes
// "a\r\nb\r\nc\r\nd".
QString crlf(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return QString(text).replace(breaks, QStringLiteral("\r\n"));
}

} // namespace

void FhSetModel::open(const QString &key, const QString &format)
{
    m_key = key;
    const QStringList records = FaHuoSet::editorRecords(format);
    // open leaves m_working as an earlier choose left it; only the records and the markers are
    // replaced.
    for (int k = 0; k < Items; ++k) {
        m_records[k] = records.at(k);
        // The marker is true only when the print field is exactly "1".
        m_printed[k] = FaHuoSet::fields(m_records[k]).value(FaHuoSet::Print) == QStringLiteral("1");
    }
}

QString FhSetModel::text(int position) const
{
    return FaHuoSet::fields(m_records.at(position)).value(FaHuoSet::Text);
}

bool FhSetModel::choose(const QString &name)
{
    const int k = FaHuoSet::positionOf(name);
    if (k < 0)
        return false;
    m_working = m_records[k];
    return true;
}

void FhSetModel::Save_set_step(const QString &name, int field, const QString &value)
{
    QStringList f = FaHuoSet::fields(m_working);
    // Nothing changes when the working record is empty (nothing chosen yet) or does not have nine
    // fields, or when the field index lies outside 0..8.
    if (f.size() != FaHuoSet::FieldCount || field < 0 || field >= FaHuoSet::FieldCount)
        return;
    f[field] = value;
    m_working = FaHuoSet::joinFields(f);
    // For a name that is none of the 21, only the working record changes.
    const int k = FaHuoSet::positionOf(name);
    if (k >= 0)
        m_records[k] = m_working;
}

std::optional<FhSetModel::Refusal> FhSetModel::check(const Texts &texts) const
{
    struct Placeholder
    {
        Box box;
        const char16_t *text;
        const char16_t *message;
    };
    static const Placeholder placeholders[] = {
        {TitleBox, u"某某某店铺发货单", u"请修改您的发货单标题！"},
        {SellerNameBox, u"卖家姓名:某某某", u"请修改您的卖家姓名！"},
        {SellerIdBox, u"卖家ID:某某某", u"请修改您的卖家ID！"},
        {SellerPhoneBox, u"卖家联系电话:XXXXXXXXXXX", u"请修改您的卖家联系电话！"},
    };
    for (const Placeholder &p : placeholders) {
        // Reads the marker held in m_printed, which setPrinted changes, not the record's print
        // field. The greeting box has no placeholder to refuse.
        if (m_printed[kBoxRecord[p.box]] && texts[p.box] == QString::fromUtf16(p.text))
            return Refusal{p.box, QString::fromUtf16(p.message)};
    }
    // The format has no escape: a text holding a separator would break the stored records.
    for (int b = 0; b < Boxes; ++b) {
        // This runs only after every placeholder test has passed, so a box holding both a
        // placeholder and a separator is refused for the placeholder.
        if (FaHuoSet::holdsSeparator(texts[b]))
            return Refusal{static_cast<Box>(b), QStringLiteral("文字中不能有“[FA]”或“[FAHUO]”，请修改！")};
    }
    return std::nullopt;
}

QString FhSetModel::build(const Texts &texts) const
{
    QStringList out;
    for (int k = 0; k < Items; ++k)
        out << m_records[k];
    for (int b = 0; b < Boxes; ++b)
        out[kBoxRecord[b]] = withText(m_records[kBoxRecord[b]], b == GreetingBox ? crlf(texts[b]) : texts[b]);
    return FaHuoSet::joinRecords(out);
}
