/*
 * Reads and builds the eight-field paper string of the delivery notes. parse checks each field
 * into a NotePaper, with number() as the one numeric test every field shares. The NotePaperString
 * functions write the string back in the order parse reads it, either from a table of named papers
 * or from a typed perforated size.
 */
#include "delivery_note/NotePaper.h"

#include "common/Vb.h"
#include "common/VbError.h"

#include <cmath>

namespace {

// One named paper: its portrait size in mm, then its twips for portrait and for landscape.
struct NamedPaper
{
    const char *name;
    double wMm, hMm;
    int wTw, hTw;
    int landscapeWTw, landscapeHTw;
};

// The landscape twips are not always the portrait ones swapped (A4 is 11904 wide and 11905 high).
const NamedPaper kPapers[] = {
    {"A4", 210, 297, 11904, 16840, 16840, 11905}, {"A5", 148, 210, 8390, 11905, 11905, 8390},
    {"A6", 105, 148, 5950, 8390, 8390, 5950},     {"A7", 74, 105, 4195, 5950, 5950, 4195},
    {"A8", 52, 74, 2950, 4195, 4195, 2950},       {"B5", 176, 250, 9980, 14175, 14175, 9980},
    {"B6", 125, 176, 7085, 9980, 9980, 7085},     {"B7", 88, 125, 4990, 7085, 7085, 4990},
    {"B8", 62, 88, 3515, 4990, 4990, 3515},
};

// A field counts as a number only when Vb::IsNumeric accepts it and its CDbl value is finite.
std::optional<double> number(const QString &s)
{
    if (!Vb::IsNumeric(s))
        return std::nullopt;
    const double v = Vb::CDbl(s);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// An empty box, or a number above 100, is stored as "0"; anything else stays as typed. Example:
// "150" gives "0", while "-3" stays "-3".
QString shiftBox(const QString &s)
{
    if (s.isEmpty())
        return QStringLiteral("0");
    const auto v = number(s);
    return v && *v > 100 ? QStringLiteral("0") : s;
}

} // namespace

std::optional<NotePaper> NotePaper::parse(const QString &text, QString *why)
{
    // Writes the reason only when the caller gave somewhere to put it, then reports no paper.
    auto fail = [why](const QString &reason) -> std::optional<NotePaper> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QStringList f = Vb::Split(text, QStringLiteral("|"));
    if (f.size() < 8)
        return fail(QStringLiteral("paper string has %1 fields, needs 8").arg(f.size()));
    NotePaper p;
    p.name = f.at(0);
    const auto wMm = number(f.at(1));
    const auto hMm = number(f.at(2));
    if (!wMm || !hMm || *wMm <= 0 || *hMm <= 0)
        return fail(QStringLiteral("paper size in mm is not a positive number"));
    p.widthMm = *wMm;
    p.heightMm = *hMm;
    const auto wTw = number(f.at(3));
    const auto hTw = number(f.at(4));
    // Twips must be whole numbers in range: "11904.5" fails, and so do 0 and 32768.
    if (!wTw || !hTw || *wTw != std::floor(*wTw) || *hTw != std::floor(*hTw) || *wTw < 1 || *hTw < 1 ||
        *wTw > MaxTwips || *hTw > MaxTwips)
        return fail(QStringLiteral("paper size in twips is not a whole number from 1 to %1").arg(MaxTwips));
    p.widthTwips = static_cast<int>(*wTw);
    p.heightTwips = static_cast<int>(*hTw);
    // Fields 5 and 6 are the left and up shifts. An empty one reads 0, and any other must be a
    // number; negative values and values above 100 are accepted here.
    for (int k : {5, 6}) {
        double v = 0;
        if (!f.at(k).isEmpty()) {
            const auto s = number(f.at(k));
            if (!s)
                return fail(QStringLiteral("content shift is not a number"));
            v = *s;
        }
        (k == 5 ? p.shiftLeftMm : p.shiftUpMm) = v;
    }
    const auto copies = number(f.at(7));
    if (!copies || *copies != std::floor(*copies) || *copies < 1 || *copies > 8)
        return fail(QStringLiteral("copies are not a whole number from 1 to 8"));
    p.copies = static_cast<int>(*copies);
    return p;
}

NotePaper NotePaper::defaultPaper()
{
    // DefaultString passes every check in parse, so the optional always holds a paper here.
    return *parse(DefaultString);
}

int NotePaper::shiftLeftTwips() const
{
    // Rounds to the nearest whole twip, ties to even under the default rounding mode. Example: 1
    // mm gives 56.6, so 57 twips, and 10 mm gives 566.
    return static_cast<int>(std::nearbyint(shiftLeftMm * 56.6));
}

int NotePaper::shiftUpTwips() const
{
    return static_cast<int>(std::nearbyint(shiftUpMm * 56.6));
}

namespace NotePaperString {

QStringList names()
{
    QStringList out;
    for (const NamedPaper &p : kPapers)
        out << QString::fromLatin1(p.name);
    return out;
}

std::optional<QString> named(const QString &name, bool portrait, const QString &left, const QString &up,
                             const QString &copies)
{
    for (const NamedPaper &p : kPapers) {
        if (name != QLatin1String(p.name))
            continue;
        // Portrait keeps the table's width and height. Landscape swaps the mm and takes the
        // landscape twips, so A4 landscape is written 297 by 210 mm and 16840 by 11905 twips.
        const QStringList f{name,
                            Vb::CStr(portrait ? p.wMm : p.hMm),
                            Vb::CStr(portrait ? p.hMm : p.wMm),
                            QString::number(portrait ? p.wTw : p.landscapeWTw),
                            QString::number(portrait ? p.hTw : p.landscapeHTw),
                            shiftBox(left),
                            shiftBox(up),
                            copies};
        return f.join(QLatin1Char('|'));
    }
    return std::nullopt;
}

std::optional<QString> perforated(QString &widthMm, const QString &heightMm, const QString &left, const QString &up,
                                  const QString &copies)
{
    const auto w = number(widthMm);
    const auto h = number(heightMm);
    if (!w || !h)
        return std::nullopt;
    // Example: 100 mm becomes 8 × 12.7 = 101.6 mm, and 101.6 / 25.4 × 96 × 15 gives 5760 twips.
    const double width = std::nearbyint(*w / 12.7) * 12.7;
    widthMm = Vb::CStr(width);
    const double height = *h;
    auto twips = [](double mm) { return QString::number(static_cast<qint64>(std::nearbyint(mm / 25.4 * 96 * 15))); };
    // Perforated paper is named "00". Its twips come from the rounded width and the height as
    // typed, at 96 pixels to the inch and 15 twips to the pixel.
    const QStringList f{QStringLiteral("00"), widthMm, Vb::CStr(height), twips(width), twips(height), left, up, copies};
    return f.join(QLatin1Char('|'));
}

} // namespace NotePaperString
