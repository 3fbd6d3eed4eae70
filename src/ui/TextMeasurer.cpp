/*
 * Measures text in twips, taking metrics from a 1×1 image set to 1440 dpi, with hinting off. of()
 * keeps one measurer per font key. size() applies the label rule through lines() and width().
 * fontForTwipsPainter rescales a font's point size for painters that draw in twips.
 */
#include "ui/TextMeasurer.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace {

QFont unhinted(QFont font)
{
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

const QPaintDevice *TextMeasurer::referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1440 / 0.0254 is about 56692.9, which rounds to 56693 dots per metre.
        const int dotsPerMeter = qRound(Dpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// m_metrics is built from m_font and m_lineHeight from m_metrics, so the members must stay
// declared in this order.
TextMeasurer::TextMeasurer(const QFont &font)
    : m_font(unhinted(font))
    , m_metrics(m_font, referenceDevice())
    , m_lineHeight(m_metrics.ascent() + m_metrics.descent())
{}

TextMeasurer TextMeasurer::of(const QFont &font)
{
    static QHash<QString, TextMeasurer> cache;
    const QFont f = unhinted(font);
    const QString key = f.key();
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        // Past 512 entries the whole cache is dropped, keeping its size bounded.
        if (cache.size() > 512)
            cache.clear();
        it = cache.insert(key, TextMeasurer(f));
    }
    return *it;
}

qreal TextMeasurer::advance(QChar c) const
{
    // A lone surrogate half or a control character such as a tab counts as 0.
    if (c.isSurrogate() || c.category() == QChar::Other_Control)
        return 0;
    return m_metrics.horizontalAdvance(c);
}

QStringList TextMeasurer::lines(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        out << text.mid(start, i - start);
        // CR LF counts as one break, so "a\r\nb" gives "a" and "b". A trailing break leaves an
        // empty last line, and "" gives one empty line.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    out << text.mid(start);
    return out;
}

QSizeF TextMeasurer::size(const QString &text) const
{
    const QStringList ls = lines(text);
    qreal widest = 0;
    for (const QString &l : ls)
        widest = std::max(widest, width(l));
    return {widest, ls.size() * m_lineHeight};
}

QFont TextMeasurer::fontForTwipsPainter(const QFont &font, const QPainter &painter)
{
    QFont f = unhinted(font);
    const QPaintDevice *device = painter.device();
    const int dpi = device ? device->logicalDpiY() : Dpi;
    // A point is 20 twips; the device sets the font's pixels at its own dots per inch.
    if (f.pointSizeF() > 0 && dpi > 0)
        f.setPointSizeF(f.pointSizeF() * Dpi / dpi);
    return f;
}
