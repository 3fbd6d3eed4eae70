#pragma once

// A measure of fixed character widths, so that layout positions can be worked out by hand: a
// character below U+0080 is half an em wide, any other a whole em; a line is one em high; an em
// is 20 twips per point (10.5 points: 210 twips).
#include "delivery_note/NoteMeasure.h"

class FixedMeasure : public NoteMeasure
{
public:
    mutable int calls = 0;
    QSizeF measure(const NoteFont &font, const QString &caption) const override
    {
        ++calls;
        const double em = font.size * 20;
        const QStringList lines = noteCaptionLines(caption);
        double width = 0;
        for (const QString &line : lines) {
            double w = 0;
            for (QChar c : line)
                w += c.unicode() < 0x80 ? em / 2 : em;
            width = std::max(width, w);
        }
        return {width, em * lines.size()};
    }
};
