/*
 * A picture button that paints its strip shifted by a twip offset, so that one image of the strip
 * shows through the widget. It reports clicks, pointer moves in twips and the pointer leaving.
 */
#include "ui/widgets/StripButton.h"

#include "ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>

StripButton::StripButton(QWidget *parent)
    : QWidget(parent)
{
    // Mouse tracking delivers move events with no button held, so mouseMoved follows a hovering
    // pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void StripButton::setStrip(const QPixmap &strip)
{
    m_strip = strip;
    update();
}

void StripButton::setStripTop(int twips)
{
    if (m_stripTop == twips)
        return;
    m_stripTop = twips;
    update();
}

void StripButton::paintEvent(QPaintEvent *)
{
    if (m_strip.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(QPointF(0, Twips::toPx(m_stripTop)), m_strip);
}

void StripButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    e->accept();
}

void StripButton::mouseReleaseEvent(QMouseEvent *e)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A click needs a left press on the button and a left release inside it; any release clears
    // the pressed state.
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    e->accept();
}

void StripButton::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF p = e->position();
    emit mouseMoved(Twips::fromPx(p.x()), Twips::fromPx(p.y()));
    e->accept();
}

void StripButton::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    emit mouseLeft();
}
