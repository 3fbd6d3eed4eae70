/*
 * Draws its text cut at the right edge with an ellipsis once setElidedText has been called, and
 * keeps the tooltip in step: the whole text while cut, the given tip while it fits.
 */
#include "ui/widgets/ElidedLabel.h"

#include <QPainter>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setElidedText(const QString &text, const QString &tipWhenWhole)
{
    m_elide = true;
    m_tipWhenWhole = tipWhenWhole;
    setText(text);
    updateTip();
}

bool ElidedLabel::isElided() const
{
    // Measures the whole text against the contents rectangle, so margins narrow the room; before
    // setElidedText it never counts as cut.
    return m_elide && fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void ElidedLabel::updateTip()
{
    setToolTip(isElided() ? text() : m_tipWhenWhole);
}

void ElidedLabel::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    if (m_elide)
        updateTip();
}

void ElidedLabel::paintEvent(QPaintEvent *e)
{
    // A text set since (an in-place edit writes the cell) gets its tooltip here.
    if (m_elide)
        updateTip();
    if (!isElided()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    // The ellipsis is fitted to the same width that isElided measured against.
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}
