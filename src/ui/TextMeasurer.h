#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

class QPaintDevice;
class QPainter;

// Text measured in twips: the one measure that stands for the system's self-sizing labels, used
// by the waybill items, the custom items, the delivery notes, the print's line pitch and the
// barcode text. Metrics come from a fixed 1440-dpi reference device with hinting off, so one unit
// is one twip whatever the screen or printer.
//
// The label rule: a text's width is the advance of its widest line, its height the number of its
// lines times the line height, and the line height is the font's ascent plus descent (no
// leading). Lines end at CR LF, CR or LF; a line break at the end starts one more (empty) line;
// an empty text is one empty line.
class TextMeasurer
{
public:
    static constexpr int Dpi = 1440;

    explicit TextMeasurer(const QFont &font);

    // The measurer of a font, made once for each font and copied out (a copy is cheap).
    static TextMeasurer of(const QFont &font);

    const QFont &font() const { return m_font; }
    qreal ascent() const { return m_metrics.ascent(); }
    qreal descent() const { return m_metrics.descent(); }
    qreal lineHeight() const { return m_lineHeight; }

    // The advance of one line (line breaks inside are not looked at).
    qreal width(QStringView line) const { return m_metrics.horizontalAdvance(line.toString()); }
    // The advance of one character (a lone surrogate or a control character advances 0).
    qreal advance(QChar c) const;

    // Width of the widest line, lines × line height.
    QSizeF size(const QString &text) const;
    // The lines of a text as the rule above cuts it.
    static QStringList lines(const QString &text);

    // The reference device (1440 dpi).
    static const QPaintDevice *referenceDevice();

    // The font to give a painter whose user units are twips, so that its text has the size the
    // measurer gives, on a screen, an image, a PDF or a printer alike.
    static QFont fontForTwipsPainter(const QFont &font, const QPainter &painter);

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    qreal m_lineHeight = 0;
};
