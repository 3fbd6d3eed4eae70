/*
 * Draws Code 128 barcodes. Text is first normalised by dropping spaces and upper-casing. walk
 * turns it into symbol values: a start symbol, switches between digit pairs and single characters,
 * a weighted check value and the stop symbol. patterns() expands each value into a string of bar
 * and space modules. symbolValues only collects and checks the values, while Code128_Bars paints
 * each symbol's bar runs as filled rectangles as walk yields them. It can also show the caption
 * beneath the bars, sized through the BarcodeLabel.
 */
#include "ui/Code128.h"

#include "common/Vb.h"
#include "common/VbError.h"
#include "ui/BarcodeLabel.h"
#include "ui/TextMeasurer.h"

#include <QPainter>
#include <QPen>
#include <array>
#include <cmath>
#include <functional>

namespace {

// Bar and space widths in modules of the 107 symbols, bar first.
constexpr std::array<const char *, 107> kWidths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Built once on first use. Each digit of a width string becomes that many 'b' or 's' characters,
// starting with 'b' and alternating, so "213" would become "bbsbbb".
const std::array<QString, 107> &patterns()
{
    static const std::array<QString, 107> table = [] {
        std::array<QString, 107> t;
        for (size_t v = 0; v < kWidths.size(); ++v) {
            bool bar = true;
            for (const char *w = kWidths[v]; *w; ++w, bar = !bar)
                t[v] += QString(*w - '0', bar ? u'b' : u's');
        }
        return t;
    }();
    return table;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Walks the normalised text and calls put with every symbol value, start to stop, in drawing order.
// The check sum is kept in a wide integer: long texts pass far beyond 16 bits.
void walk(const QString &text, const std::function<void(int)> &put)
{
    const qsizetype len = text.size();
    // The walk starts in the digit-pair set only when the first two characters are both digits;
    // "1A23" therefore starts with single characters and switches to pairs at "23".
    bool setC = len >= 2 && isDigit(text.at(0)) && isDigit(text.at(1));
    const int start = setC ? Code128::StartC : Code128::StartB;
    qint64 sum = start;
    qint64 weight = 0;
    put(start);
    auto add = [&](int value) {
        ++weight;
        // The check value adds each symbol after the start multiplied by its 1-based position. For
        // "12", for example: sum = StartC + 12*1, then the check symbol sum % 103 and Stop follow.
        sum += value * weight;
        put(value);
    };
    for (qsizetype i = 0; i < len;) {
        const bool pair = i + 1 < len && isDigit(text.at(i)) && isDigit(text.at(i + 1));
        // A switch symbol is emitted only when the kind of the next step changes. An odd digit run
        // such as "123" gives the pair 12, then CodeB, then '3' on its own.
        if (pair && !setC) {
            add(Code128::CodeC);
            setC = true;
        } else if (!pair && setC) {
            add(Code128::CodeB);
            setC = false;
        }
        if (setC) {
            add((text.at(i).unicode() - u'0') * 10 + (text.at(i + 1).unicode() - u'0'));
            i += 2;
        } else {
            // A single character's value is its character code minus 32; a code below 32 gives a
            // negative value, which pattern() rejects.
            add(Vb::Asc(text.mid(i, 1)) - 32);
            i += 1;
        }
    }
    put(static_cast<int>(sum % 103));
    put(Code128::Stop);
}

} // namespace

namespace Code128 {

QString normalise(const QString &text)
{
    return Vb::UCase(Vb::Replace(text, QStringLiteral(" "), QString()));
}

QString pattern(int value)
{
    if (value < 0 || value > Stop)
        throw VbError::subscript();
    return patterns()[static_cast<size_t>(value)];
}

QVector<int> symbolValues(const QString &text)
{
    const QString normalised = normalise(text);
    QVector<int> values;
    if (normalised.isEmpty())
        return values;
    walk(normalised, [&](int value) {
        // Called only to check the value: pattern throws a subscript error for a value outside
        // 0..Stop, so an unencodable character aborts the whole call instead of returning a
        // partial list.
        pattern(value);
        values.append(value);
    });
    return values;
}

int moduleSize(int width, qsizetype length)
{
    if (length <= 0)
        return 4;
    // Rounds width / 22 / length / 4 to the nearest whole number and multiplies by 4, so the
    // result is always a multiple of 4 and at least 4. For width 2000 and 10 characters:
    // 2000/22/10/4 is about 2.27, plus 0.4999 is 2.77, floored to 2, so q is 8.
    const int q = 4 * static_cast<int>(std::floor(double(width) / 22 / double(length) / 4 + 0.4999));
    return std::max(q, 4);
}

} // namespace Code128

void Code128_Bars(QPainter &surface, const Code128Placement &placement, const QString &text, int left, int top,
                  int height, bool withText, int width, BarcodeLabel *label)
{
    const QString normalised = Code128::normalise(text);
    if (normalised.isEmpty())
        return;
    const int q = Code128::moduleSize(width, normalised.size());
    // The placement shifts the caller's coordinates by its scale origin less its offsets, rounded
    // to whole units; x then advances across every symbol.
    int x = static_cast<int>(std::nearbyint(placement.scaleLeft + (left - placement.leftOffset)));
    const int y = static_cast<int>(std::nearbyint(placement.scaleTop + (top - placement.upOffset)));
    int h = height;

    surface.save();
    // Restores the painter when the function leaves, including through the invalid-call throw
    // below, which comes after save().
    struct Restore
    {
        QPainter &p;
        ~Restore() { p.restore(); }
    } restore{surface};

    if (withText) {
        if (!label)
            throw VbError::invalidCall();
        // The caption's height is taken from the bar height, so the bars stop where the caption
        // begins and the caption sits directly under them.
        const int t = label->showCaption(normalised);
        h = height - t;
        surface.setFont(TextMeasurer::fontForTwipsPainter(label->font(), surface));
        surface.setPen(Qt::black);
        // Text is drawn from the top of its line: the baseline lies one ascent below.
        const double textTop = placement.scaleTop + top - placement.upOffset + h;
        surface.drawText(QPointF(placement.scaleLeft + left - placement.leftOffset,
                                 textTop + TextMeasurer::of(label->font()).ascent()),
                         normalised);
    }

    surface.setPen(Qt::NoPen);
    surface.setBrush(Qt::black);
    surface.setRenderHint(QPainter::Antialiasing, false);

    // Each run of bar modules is one filled rectangle covering what the vertical lines of its
    // modules would cover: one line a twip from its left edge to the last bar's reach.
    QVector<QRectF> bars;
    // The rectangles are collected per symbol and drawn in one call, then the list is cleared for
    // the next symbol; x keeps running from symbol to symbol.
    walk(normalised, [&](int value) {
        const QString modules = Code128::pattern(value);
        bars.clear();
        for (qsizetype j = 0; j < modules.size();) {
            if (modules.at(j) != u'b') {
                // Every module, bar or space, is 2*q wide.
                x += 2 * q;
                ++j;
                continue;
            }
            const int start = x;
            while (j + 1 < modules.size() && modules.at(j + 1) == u'b') {
                x += 2 * q;
                ++j;
            }
            // A bar before a space stops q short of its module, leaving room for the ink to spread.
            const int reach = (j + 1 < modules.size()) ? q : 2 * q;
            // For modules "bbsb" starting at x0, the first run covers x0 - 0.5 with width 3q + 1
            // (two modules, stopping q short before the space). After the space, the last bar
            // starts at x0 + 6q with width 2q + 1.
            bars.append(QRectF(start - 0.5, y, x + reach - start + 1, h));
            x += 2 * q;
            ++j;
        }
        surface.drawRects(bars);
    });
}
