#pragma once

#include "waybill/ItemPart.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One template item record: nine fields joined by "{F}". A record read from a file may hold
// fewer or more fields; a missing field reads as "".
class MobanItem
{
public:
    static inline const QString FieldSeparator = QStringLiteral("{F}");
    static constexpr int FieldCount = 9;
    enum Field { State = 0, Bold = 1, Content = 2, Name = 3, Font = 4, Size = 5, Alignment = 6, Box = 7, Wrap = 8 };

    // The anchor codes of field 7.
    static const QStringList &anchors();

    // Field 7: anchor "^" left "^" top "^" width "^" height. A number that is missing or does not
    // read as a number is empty.
    // The rectangle of field 7, each number clamped to ±MaxTwips: a form is a few tens of
    // thousands of twips, and sums of these numbers (a right edge, a centre) stay far inside int.
    static constexpr int MaxTwips = 1'000'000;
    struct ItemBox
    {
        QString anchor;
        std::optional<int> left, top, width, height;
    };

    // Field 8: "N^" (or "") no wrap, "L^" & twips wrap by width, "M^" & count wrap by count.
    enum class WrapMode { None, Width, Count, Other };
    struct ItemWrap
    {
        WrapMode mode = WrapMode::None;
        QString modeText;         // element 0 as written
        std::optional<int> count; // element 1 as a whole number
    };

    MobanItem() = default;
    explicit MobanItem(const QString &record);

    // The record text; equal to the text it was made from until a field is set.
    QString record() const;

    // Number of fields the record holds ("" holds none).
    qsizetype fieldCount() const { return m_fields.size(); }
    bool hasField(int index) const { return index >= 0 && index < m_fields.size(); }
    QString field(int index) const;
    const QStringList &fields() const { return m_fields; }
    // As the item editor writes: the record becomes fields 0 to 8 with this one replaced;
    // missing fields become "", fields past 8 are dropped.
    void setField(int index, const QString &value);

    // Shown and printed only for exactly "Y"; "y", "N", "C" and anything else hide the item.
    bool isShown() const { return field(State) == u"Y"; }
    bool isBold() const { return field(Bold) == u"Y"; }
    QList<ItemPart> parts() const { return ItemPart::parseContent(field(Content)); }

    // Field 7 counts only when it is non-empty and contains "^".
    bool hasBox() const;
    QStringList boxElements() const;
    ItemBox box() const;

    ItemWrap wrap() const;

    // Text read as a decimal number and rounded to a whole number, halves to even; empty when it
    // is not a number or too large.
    static std::optional<int> wholeNumber(const QString &text);

    // Field 7 as the editor stores a label's rectangle: numbers in the single-precision decimal
    // form (at most seven significant digits, "." only when a fraction remains).
    static QString boxText(const QString &anchor, float left, float top, float width, float height);
    static QString singleText(float value);
    static QString noWrap() { return QStringLiteral("N^"); }
    static QString wrapByWidth(const QString &twips) { return QStringLiteral("L^") + twips; }
    static QString wrapByCount(const QString &count) { return QStringLiteral("M^") + count; }

    bool operator==(const MobanItem &other) const = default;

private:
    QStringList m_fields;
};
