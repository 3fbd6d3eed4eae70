/*
 * Draws one laid-out slot with a QPainter. Rules are drawn first, then each label's caption line
 * by line. Everything runs inside save and restore, so the caller's painter comes back unchanged.
 */
#include "delivery_note/NotePainter.h"

#include "delivery_note/NoteMeasure.h"
#include "delivery_note/NoteSlot.h"
#include "ui/TextMeasurer.h"

#include <QPainter>

namespace NotePainter {

void paint(QPainter &painter, const NoteSlot &slot, const Options &options)
{
    painter.save();
    painter.translate(options.offset);

    QPen pen(Qt::black);
    pen.setWidthF(options.ruleWidth);
    // At a width of 0 or less the pen is cosmetic, so its width is kept in device pixels whatever
    // the painter's scale.
    pen.setCosmetic(options.ruleWidth <= 0);
    painter.setPen(pen);
    for (const NoteRule &r : slot.rules) {
        if (r.Visible)
            painter.drawLine(QPointF(r.X1, r.Y1), QPointF(r.X2, r.Y2));
    }

    // Text takes its colour from the pen, so a plain black pen replaces the rule pen.
    painter.setPen(Qt::black);
    for (const NoteLabel &l : slot.labels) {
        if (!l.visible || l.caption.isEmpty())
            continue;
        const QFont font = noteQFont(l.font);
        const TextMeasurer m = TextMeasurer::of(font);
        painter.setFont(TextMeasurer::fontForTwipsPainter(font, painter));
        // drawText places text by its baseline, so the first line goes one ascent below the
        // label's top and each further line one line height lower.
        qreal y = l.top + m.ascent();
        for (const QString &line : noteCaptionLines(l.caption)) {
            painter.drawText(QPointF(l.left, y), line);
            y += m.lineHeight();
        }
    }
    painter.restore();
}

} // namespace NotePainter
