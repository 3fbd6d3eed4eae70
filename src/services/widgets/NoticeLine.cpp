/*
 * Keeps the notice line's mouse area the same as its text. fitHitArea masks the widget to the
 * text's rectangle at the right edge, or makes the line transparent to the mouse when it has no
 * text. The fitted text and size are stored so that Show, Polish and paint refit only after a
 * change, while a resize always refits.
 */
#include "services/widgets/NoticeLine.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

NoticeLine::NoticeLine(QWidget *parent)
    : ClickLabel(QString(), parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitHitArea();
}

void NoticeLine::showNotice(const QString &text)
{
    setText(text);
    fitHitArea();
}

QRect NoticeLine::textArea() const
{
    if (text().isEmpty())
        return {};
    const QRect r = contentsRect();
    // The width is the text's advance plus 2, capped at the contents width. For example, 120 px of
    // text in a 400 px line gives a 122 px area that starts at r.right() - 121.
    const int w = std::min(fontMetrics().horizontalAdvance(text()) + 2, r.width());
    if (w <= 0)
        return {};
    return QRect(r.right() - w + 1, r.top(), w, r.height());
}

void NoticeLine::fitHitArea()
{
    m_fittedText = text();
    m_fittedSize = size();
    const QRect area = textArea();
    // An empty region would mean no mask at all: a line without text lets everything through.
    setAttribute(Qt::WA_TransparentForMouseEvents, area.isEmpty());
    if (area.isEmpty())
        clearMask();
    else
        setMask(QRegion(area));
}

bool NoticeLine::event(QEvent *e)
{
    // The text may have changed since the last paint (a hidden line is not painted).
    if ((e->type() == QEvent::Show || e->type() == QEvent::Polish) && (text() != m_fittedText || size() != m_fittedSize))
        fitHitArea();
    return ClickLabel::event(e);
}

void NoticeLine::resizeEvent(QResizeEvent *e)
{
    ClickLabel::resizeEvent(e);
    fitHitArea();
}

void NoticeLine::paintEvent(QPaintEvent *e)
{
    if (text() != m_fittedText || size() != m_fittedSize)
        fitHitArea();
    const QRect r = contentsRect();
    // Text that fits is painted by the base label. Longer text is elided on the left so that its
    // end stays visible at the right edge.
    if (fontMetrics().horizontalAdvance(text()) <= r.width()) {
        ClickLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideLeft, r.width()));
}
