/*
 * Converts paper measures between millimetres, tenths of a millimetre and twips, and builds the
 * pipe-separated paper strings that the printer settings keep. Standard papers come from a fixed
 * table that has its own portrait and landscape twips. A perforated paper's height is rounded to a
 * multiple of 12.7 mm before its twips are worked out. Texts are read through the program's own
 * number parser. A value beyond a 16-bit integer either raises overflow or makes the string be
 * refused.
 */
#include "printing/PrinterSettings.h"

#include "common/Vb.h"
#include "common/VbError.h"

#include <array>
#include <cmath>

namespace PrinterSettings {

namespace {

bool fits16(double v)
{
    // The range of a 16-bit signed integer.
    return v >= -32768 && v <= 32767;
}

// A text that reads wholly as a plain decimal number (the program's own number parser).
std::optional<double> plainNumber(const QString &text)
{
    if (!Vb::IsNumeric(text))
        return std::nullopt;
    try {
        // A text that IsNumeric accepts but whose conversion still raises counts as no number.
        return Vb::CDbl(text);
    } catch (const VbError &) {
        return std::nullopt;
    }
}

struct PaperRow
{
    const char *name;
    int w, h, wt, ht;     // portrait
    int lwt, lht;         // landscape twips (width, height)
};

// The landscape twips are their own numbers, not a swap (A4 landscape is 16840 x 11905).
constexpr std::array<PaperRow, 9> kPapers{{
    {"A4", 210, 297, 11904, 16840, 16840, 11905},
    {"A5", 148, 210, 8390, 11905, 11905, 8390},
    {"A6", 105, 148, 5950, 8390, 8390, 5950},
    {"A7", 74, 105, 4195, 5950, 5950, 4195},
    {"A8", 52, 74, 2950, 4195, 4195, 2950},
    {"B5", 176, 250, 9980, 14175, 14175, 9980},
    {"B6", 125, 176, 7085, 9980, 9980, 7085},
    {"B7", 88, 125, 4990, 7085, 7085, 4990},
    {"B8", 62, 88, 3515, 4990, 4990, 3515},
}};

} // namespace

int mmToTwips(double mm)
{
    // Rounded to the nearest whole twip, halves to even in the default rounding mode.
    const double t = std::nearbyint(mm * TwipsPerMm);
    if (!fits16(t))
        throw VbError::overflow();
    return int(t);
}

QString twipsToMmText(double twips)
{
    // 5.66 twips to a tenth of a millimetre: e.g. 567 twips / 5.66 ≈ 100.2, which rounds to 100
    // tenths and is shown as "10".
    const double tenths = std::nearbyint(std::nearbyint(twips) / 5.66);
    if (tenths == 0)
        return QStringLiteral("0");
    return Vb::CStr(tenths / 10);
}

bool IsSignedNumber(const QString &text)
{
    if (plainNumber(text))
        return true;
    // A text the parser refuses still passes when all of its characters are ASCII digits, '-' or
    // '.', e.g. "1.2.3".
    for (QChar c : text) {
        if (!c.isDigit() && c != u'-' && c != u'.')
            return false;
        // isDigit also accepts digits from other scripts, and this check refuses them.
        if (c.unicode() > 127)
            return false;
    }
    return true;
}

std::optional<PaperSize> standardPaper(const QString &name, bool portrait)
{
    for (const PaperRow &r : kPapers) {
        // Names match exactly, case included; a name missing from the table gives nullopt.
        if (name != QLatin1String(r.name))
            continue;
        PaperSize s;
        s.name = name;
        if (portrait) {
            s.widthMm = r.w;
            s.heightMm = r.h;
            s.widthTwips = r.wt;
            s.heightTwips = r.ht;
        } else {
            // Landscape swaps the millimetres but takes the table's own landscape twips.
            s.widthMm = r.h;
            s.heightMm = r.w;
            s.widthTwips = r.lwt;
            s.heightTwips = r.lht;
        }
        return s;
    }
    return std::nullopt;
}

QStringList offeredPapers()
{
    // A8 is in the table, so standardPaper finds it, but it is not in this list.
    return {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("A7"),
            QStringLiteral("B5"), QStringLiteral("B6"), QStringLiteral("B7"), QStringLiteral("B8")};
}

QString standardPaperString(const PaperSize &s, const QString &left, const QString &top, const QString &copies)
{
    // Field order: name, width and height in mm, width and height in twips, left, top, copies.
    return QStringList{s.name,
                       QString::number(s.widthMm),
                       QString::number(s.heightMm),
                       QString::number(s.widthTwips),
                       QString::number(s.heightTwips),
                       left,
                       top,
                       copies}
        .join(QLatin1Char('|'));
}

std::optional<QString> perforatedPaperString(const QString &width, const QString &height, const QString &left,
                                             const QString &top, const QString &copies, QString *heightText)
{
    if (!IsSignedNumber(width) || !IsSignedNumber(height))
        return std::nullopt;
    const std::optional<double> w = plainNumber(width);
    const std::optional<double> h = plainNumber(height);
    // Texts that IsSignedNumber lets through but the parser refuses, such as "1.2.3", are refused
    // here.
    if (!w || !h)
        return std::nullopt;
    // E.g. a height of 100: 100 / 12.7 ≈ 7.87 rounds to 8, giving 101.6.
    const double rounded = std::nearbyint(*h / 12.7) * 12.7;
    const QString shown = Vb::CStr(rounded);
    const double wt = std::nearbyint(*w / 25.4 * 96 * 15);
    // The twips are worked from the text that is shown, so the string and its twips agree: 101.6 /
    // 25.4 x 1440 = 5760. A width of 210 gives 11905.5, which rounds to 11906.
    const double ht = std::nearbyint(Vb::CDbl(shown) / 25.4 * 96 * 15);
    if (!fits16(wt) || !fits16(ht))
        return std::nullopt;
    if (heightText)
        *heightText = shown;
    // The name field is "00" for a perforated paper; the width goes in as typed, the height as
    // rounded.
    return QStringList{QStringLiteral("00"), width, shown, QString::number(qint64(wt)), QString::number(qint64(ht)),
                       left, top, copies}
        .join(QLatin1Char('|'));
}

} // namespace PrinterSettings
