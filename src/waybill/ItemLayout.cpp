/*
 * Applies one template item's record to its shown label in a fixed order inside layout: trim,
 * bold, font, stepped size, alignment, wrap, a re-fit, fitting to the box width, then placement by
 * the box's anchor. Each step reads what the earlier ones left, so wrapping measures in the font
 * and size just set and placement uses the size after fitting.
 */
#include "waybill/ItemLayout.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "ui/TextMeasurer.h"
#include "waybill/MobanItem.h"
#include "waybill/WaybillSlot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ItemLayout {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The size ladder, smallest first.
const std::array<QString, 11> &ladder()
{
    // Sizes kept as text, so they are compared with the record's size field exactly as written.
    static const std::array<QString, 11> l{QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("10.5"),
                                           QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"),
                                           QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                                           QStringLiteral("22"), QStringLiteral("24")};
    return l;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Sizes a label can take: a size of 0 or a size no font has is refused, as the label refuses it.
bool acceptableSize(int points)
{
    return points > 0 && points <= 2160;
}

} // namespace

QString Font_Pick(const QString &itemFont, const QString &userFont)
{
    return itemFont == u"楷体_GB2312" ? userFont : itemFont;
}

std::optional<int> FontSize_List(const QString &size, int steps)
{
    const std::optional<int> value = MobanItem::wholeNumber(size);
    if (!value)
        return std::nullopt;
    if (*value > 18)
        return value;
    // Only the first eight entries ("9" to "18") are looked for; any other size of 18 or less
    // starts from place 8, "20". "12" with one step goes from place 4 to 3, giving 11; "13" with
    // one step goes from place 8 to 7, giving 18. The place is clamped, so steps past either end
    // stop at "9" or "24".
    int p = 8;
    for (int k = 0; k < 8; ++k) {
        if (ladder()[k] == size) {
            p = k;
            break;
        }
    }
    const int at = std::clamp(p - steps, 0, 10);
    return MobanItem::wholeNumber(ladder()[at]);
}

std::optional<int> FontSize_ByName(const QString &itemSize, const QString &sizeName, const QString &caption)
{
    std::optional<int> result;
    // The one-digit caption test comes first, so such a caption ignores the step name; an unknown
    // step name gives the size unstepped.
    if (caption.size() == 1 && isDigit(caption.at(0)))
        result = MobanItem::wholeNumber(itemSize);
    else if (sizeName == u"小一号")
        result = FontSize_List(itemSize, 1);
    else if (sizeName == u"小二号")
        result = FontSize_List(itemSize, 2);
    else if (sizeName == u"大一号")
        result = FontSize_List(itemSize, -1);
    else if (sizeName == u"大二号")
        result = FontSize_List(itemSize, -2);
    else
        result = MobanItem::wholeNumber(itemSize);
    if (!result)
        Err_Log(QStringLiteral("188"), int(VbErr::TypeMismatch),
                QStringLiteral("Type mismatch: font size ") + itemSize);
    return result;
}

void trimLineBreaks(QString &caption)
{
    if (caption.startsWith(CrLf))
        caption.remove(0, 2);
    if (caption.endsWith(CrLf))
        caption.chop(2);
}

QString wrapByWidth(const QString &s, const SlotLabel &label, int n)
{
    const TextMeasurer m = TextMeasurer::of(label.font());
    // The caption being built is always the part of S from `start` to the current character;
    // its width is that of its widest line.
    QString finished;
    bool anyFinished = false;
    qsizetype start = 0;
    qreal lineWidth = 0; // the caption's last line
    qreal widest = 0;    // its earlier lines
    bool afterCr = false;
    for (qsizetype k = 0; k < s.size(); ++k) {
        const QChar c = s.at(k);
        // CR LF counts as one break: an LF right after CR is neither a break nor measured, while a
        // lone CR or LF is a break.
        if (c == u'\r' || (c == u'\n' && !afterCr)) {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
        } else if (c != u'\n') {
            lineWidth += m.advance(c);
        }
        afterCr = c == u'\r';
        if (std::max(widest, lineWidth) <= n)
            continue;
        // Overflow: the character and the run of digits it ends move to a new line.
        qsizetype digits = 0;
        if (isDigit(c)) {
            // For "AB123" whose "3" overflows, two digits precede it, so "123" moves, "AB" is
            // finished and the new line is measured from "1". moved never reaches before start, so
            // a line of digits only moves whole and finishes empty.
            while (k - 1 - digits >= 0 && isDigit(s.at(k - 1 - digits)))
                ++digits;
        }
        const qsizetype moved = std::min<qsizetype>(digits + 1, k - start + 1);
        const QString line = s.mid(start, k - start + 1 - moved);
        // An empty finished part is replaced rather than joined, so lines finished empty before
        // any text leave no leading CR LF.
        if (finished.isEmpty()) {
            finished = line;
        } else {
            finished += CrLf;
            finished += line;
        }
        anyFinished = true;
        start = k + 1 - moved;
        // The moved characters are digits and the overflowing one: no line break among them.
        widest = 0;
        lineWidth = 0;
        for (qsizetype j = start; j <= k; ++j)
            lineWidth += m.advance(s.at(j));
        afterCr = false;
    }
    const QString caption = s.mid(start);
    if (!caption.isEmpty() && !finished.isEmpty())
        return finished + CrLf + caption;
    // No overflow returns the text untouched; after a cut the rest is never empty, since each cut
    // keeps at least the overflowing character.
    if (!anyFinished)
        return s;
    return caption.isEmpty() ? finished : caption;
}

QString wrapByCount(const QString &text, int n)
{
    // Needs n of at least 1, as layout checks: the reserve divides by n. "ABCDEFG" with n 3 gives
    // "ABC", "DEF", "G" joined by CR LF; line breaks already in the text count as characters.
    if (text.size() <= n)
        return text;
    QString out;
    out.reserve(text.size() + 2 * (text.size() / n + 1));
    for (qsizetype at = 0; at < text.size(); at += n) {
        if (at > 0)
            out += CrLf;
        out += QStringView(text).mid(at, n);
    }
    return out;
}

void fitToWidth(SlotLabel &label, int boxWidth)
{
    if (!label.AutoSize || boxWidth <= 0 || label.Width <= boxWidth || label.FontSize <= SmallestFitPoints)
        return;
    // The text's width follows its size closely: a first guess in half points, then down until
    // the measured width fits.
    const float guess = std::floor(label.FontSize * static_cast<float>(boxWidth) / label.Width * 2) / 2;
    // The early return keeps the size above SmallestFitPoints, and the top of the clamp forces at
    // least a half point down. Size 12, width 3000, box 2000: 12 × 2000 / 3000 × 2 = 16, halved to
    // 8 points; the loop then drops half points only while the measured width still exceeds the
    // box.
    label.FontSize = std::clamp(guess, SmallestFitPoints, label.FontSize - 0.5f);
    label.fit();
    while (label.Width > boxWidth && label.FontSize - 0.5f >= SmallestFitPoints) {
        label.FontSize -= 0.5f;
        label.fit();
    }
}

void layout(SlotLabel &label, const MobanItem &item, const QString &userFont, const QString &sizeName, FitToBox fit)
{
    // Trimmed first, so the one-digit caption test in FontSize_ByName sees the caption without its
    // end line breaks.
    trimLineBreaks(label.Caption);
    label.FontBold = item.field(MobanItem::Bold) == u"Y";

    const QString font = item.field(MobanItem::Font);
    if (!font.isEmpty())
        label.FontName = Font_Pick(font, userFont);

    const QString size = item.field(MobanItem::Size);
    if (!size.isEmpty()) {
        const std::optional<int> points = FontSize_ByName(size, sizeName, label.Caption);
        if (points && acceptableSize(*points))
            label.FontSize = static_cast<float>(*points);
    }

    const QString alignment = item.field(MobanItem::Alignment);
    if (!alignment.isEmpty()) {
        const std::optional<int> a = MobanItem::wholeNumber(alignment);
        if (a && *a >= 0 && *a <= 2)
            label.Alignment = *a;
    }

    const QString wrapField = item.field(MobanItem::Wrap);
    // A wrap field that is empty, "N^", or without "^" leaves AutoSize and the caption as they
    // were.
    if (!wrapField.isEmpty() && wrapField != u"N^" && wrapField.contains(u'^')) {
        const MobanItem::ItemWrap w = item.wrap();
        label.AutoSize = true;
        // A missing count, one below 1 or not a number ("M^", which the item panel can write)
        // means no wrap; so does a mode the layout does not know: the caption stays.
        if (w.count && *w.count >= 1) {
            if (w.mode == MobanItem::WrapMode::Width)
                label.Caption = wrapByWidth(label.Caption, label, *w.count);
            else if (w.mode == MobanItem::WrapMode::Count)
                label.Caption = wrapByCount(label.Caption, *w.count);
        }
    }
    // Re-fitted after the caption and font changes so Width and Height are current for fitting and
    // placement.
    label.fit();

    if (!item.hasBox())
        return;
    const MobanItem::ItemBox b = item.box();
    if (fit == FitToBox::Yes && b.width)
        fitToWidth(label, *b.width);
    const QString &anchor = b.anchor;
    if (anchor.isEmpty() || !MobanItem::anchors().contains(anchor))
        return;
    // Rounded to whole twips. With CC, box left 1000 and width 2000, a label 900 wide gets left
    // 1000 + 1100 / 2 = 1550.
    const int W = static_cast<int>(std::nearbyint(label.Width));
    const int H = static_cast<int>(std::nearbyint(label.Height));
    std::optional<double> left, top;
    const auto half = [](int v) { return v / 2.0; };
    // An axis whose needed box values are missing keeps the label's place; LT, LB and LCH need
    // only the box's left.
    if (anchor == u"LT" || anchor == u"LB" || anchor == u"LCH") {
        left = b.left ? std::optional<double>(*b.left) : std::nullopt;
    } else if (anchor == u"CC") {
        if (b.left && b.width)
            left = *b.left + half(*b.width - W);
    } else if (b.left && b.width) { // RT, RB, RCH
        left = *b.left + *b.width - W;
    }
    if (anchor == u"LT" || anchor == u"RT") {
        top = b.top ? std::optional<double>(*b.top) : std::nullopt;
    } else if (anchor == u"LB" || anchor == u"RB") {
        if (b.top && b.height)
            top = *b.top + *b.height - H;
    } else if (anchor == u"RCH") {
        if (b.top && b.height)
            top = *b.top + *b.height - half(H);
    } else if (b.top && b.height) { // LCH, CC
        top = *b.top + half(*b.height - H);
    }
    if (left)
        label.Left = static_cast<float>(*left);
    if (top)
        label.Top = static_cast<float>(*top);
}

} // namespace ItemLayout
