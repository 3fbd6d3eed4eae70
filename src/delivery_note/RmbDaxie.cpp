/*
 * Turns a note's total into a two-decimal figures text and into Chinese capital numerals, then
 * fills both into the amount line. Rmb_Figures writes the figures, and Rmb_Daxie reads that text
 * back digit by digit. Rmb_Amount joins the two and keeps the figures when the capitals overflow.
 */
#include "delivery_note/RmbDaxie.h"

#include "common/Vb.h"
#include "common/VbError.h"

#include <cmath>

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// The unit written after a non-zero character at place p (1 = fen, 3 = the decimal point).
QString unitOf(qsizetype p)
{
    // Indexed by place counted from the right end of the figures text. Place 3 is the decimal
    // point, which writes 元, and place 4 is the units digit, which writes nothing.
    static const char16_t *const units[] = {u"",   u"分", u"角", u"元", u"",   u"拾", u"佰", u"仟", u"万", u"拾",
                                            u"佰", u"仟", u"亿", u"拾", u"佰", u"仟", u"万", u"拾", u"佰", u"仟"};
    if (p < 1 || p > 19)
        return {};
    return QString::fromUtf16(units[p]);
}

// The longest integer part the units above can write: 9999万亿.
constexpr qsizetype kMaxIntegerDigits = 16;

// A general-form text with an exponent ("1E+15", "5.5E-17") written out as plain figures.
QString withoutExponent(const QString &s)
{
    // Example: "1E+15" gives "1" followed by fifteen zeros, and "5.5E-17" gives "0." followed by
    // sixteen zeros and then "55".
    const qsizetype e = s.indexOf(u'E');
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    const int exponent = s.mid(e + 1).toInt();
    QString sign;
    if (mantissa.startsWith(u'-')) {
        sign = QStringLiteral("-");
        mantissa.remove(0, 1);
    }
    const qsizetype point = mantissa.indexOf(u'.');
    const qsizetype intDigits = (point < 0 ? mantissa.size() : point) + exponent;
    mantissa.remove(u'.');
    if (intDigits <= 0)
        return sign + QStringLiteral("0.") + QString(-intDigits, u'0') + mantissa;
    if (intDigits >= mantissa.size())
        return sign + mantissa + QString(intDigits - mantissa.size(), u'0');
    return sign + mantissa.left(intDigits) + u'.' + mantissa.mid(intDigits);
}

// Places count from the right end of s, with place 1 as its last character; a place beyond the
// start of s ends the search.
bool nonZeroDigitAt(const QString &s, qsizetype fromPlace, qsizetype toPlace)
{
    for (qsizetype p = fromPlace; p <= toPlace; ++p) {
        const qsizetype idx = s.size() - p;
        if (idx < 0)
            break;
        const QChar c = s.at(idx);
        if (c >= u'1' && c <= u'9')
            return true;
    }
    return false;
}

} // namespace

QString Rmb_Figures(double amount)
{
    if (!std::isfinite(amount))
        throw VbError::overflow();
    QString s = withoutExponent(Vb::CStr(amount));
    s += s.contains(u'.') ? QStringLiteral("00") : QStringLiteral(".00");
    // InStr is 1-based, so the cut keeps two characters after the point. Example: "69.7" becomes
    // "69.700" and then "69.70", and "5" becomes "5.00".
    s = Vb::Left(s, Vb::InStr(s, QStringLiteral(".")) + 2);
    // A small negative residue of the sums must not print as "-0.00".
    if (s.startsWith(u'-') && !nonZeroDigitAt(s, 1, s.size()))
        s.remove(0, 1);
    return s;
}

QString Rmb_Daxie(const QString &figures)
{
    const bool negative = figures.startsWith(u'-');
    const QString s = negative ? figures.mid(1) : figures;
    const qsizetype point = s.indexOf(u'.');
    // More than 16 integer digits would need places past 19, which the unit table cannot write.
    if ((point < 0 ? s.size() : point) > kMaxIntegerDigits)
        throw VbError::overflow();

    QString d;
    const qsizetype n = s.size();
    // Trace of "69.70": 陆拾, then 玖, then the point writes 元, then 柒角, then 零 for the last 0,
    // giving 陆拾玖元柒角零 before the clean-up.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        const qsizetype p = n - i;
        if (c >= u'0' && c <= u'9')
            d += kDigits.at(c.unicode() - u'0');
        if (c != u'0') {
            d += unitOf(p);
        } else if (p == 8 && nonZeroDigitAt(s, 9, 11)) {
            d += u'万';
        } else if (p == 12 && nonZeroDigitAt(s, 13, 19)) {
            // 亿 stands whenever anything above it is written, as in 壹拾亿 or 壹万亿.
            d += u'亿';
        } else if (p == 16 && nonZeroDigitAt(s, 17, 19)) {
            d += u'万';
        }
    }

    // The clean-up runs in order: zero cents become 整, runs of 零 shrink to one, then a 零 before 元,
    // 万 or 亿 is dropped. Example: "100.00" goes 壹佰零零元零零, then 壹佰零零元整, then 壹佰零元整, then 壹佰元整.
    d = Vb::Replace(d, QStringLiteral("元零零"), QStringLiteral("元整"));
    d = Vb::Replace(d, QStringLiteral("角零"), QStringLiteral("角整"));
    while (d.contains(QStringLiteral("零零")))
        d = Vb::Replace(d, QStringLiteral("零零"), QStringLiteral("零"));
    d = Vb::Replace(d, QStringLiteral("零元"), QStringLiteral("元"));
    d = Vb::Replace(d, QStringLiteral("零万"), QStringLiteral("万"));
    d = Vb::Replace(d, QStringLiteral("零亿"), QStringLiteral("亿"));
    return negative ? QStringLiteral("负") + d : d;
}

RmbAmount Rmb_Amount(double total, double freight)
{
    RmbAmount out;
    out.figures = Rmb_Figures(total + freight);
    // Only overflow from the capitals is absorbed here; a non-finite total raises from
    // Rmb_Figures, which sits outside the try.
    try {
        out.capitals = Rmb_Daxie(out.figures);
    } catch (const VbError &e) {
        if (e.number() != VbErr::Overflow)
            throw;
    }
    return out;
}

QString Rmb_FillLine(const QString &line, double total, double freight)
{
    const RmbAmount amount = Rmb_Amount(total, freight);
    QString out = Vb::Replace(line, QStringLiteral("[zjrmbxx]"), amount.figures);
    return Vb::Replace(out, QStringLiteral("[zjrmbdx]"), amount.capitals);
}
