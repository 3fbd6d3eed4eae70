/*
 * Draws a strip split into two equal halves: a flat bar on the left, a cross on the right. m_lit
 * picks which half is drawn lit. A click is reported only for a left-button press followed by a
 * release inside the widget, and every mouse move reports its x in twips.
 */
#include "TitleStrip.h"

#include "Geometry.h"

#include <QMouseEvent>
#include <QPainter>

TitleStrip::TitleStrip(int lit, QWidget *parent)
    : QWidget(parent)
    , m_lit(lit)
{
    // Tracking delivers move events, and so hovered, without a button held.
    setMouseTracking(true);
}

void TitleStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int half = width() / 2;
    for (int b = 0; b < 2; ++b) {
        // Each half is one pixel narrower than its share: width 60 gives halves at 0 and 30, each
        // 29 wide.
        const QRect r(b * half, 0, half - 1, height() - 1);
        // m_lit 1 lights the left half, 2 the right; any other value lights neither.
        const bool lit = m_lit == b + 1;
        p.fillRect(r, lit ? (b == 1 ? QColor(220, 60, 50) : QColor(70, 150, 90)) : QColor(18, 123, 42));
        p.setPen(QPen(Qt::white, 2));
        const QPoint c = r.center();
        // The mark is a quarter of the half's smaller side, at least 3 pixels.
        const int s = qMax(3, qMin(r.width(), r.height()) / 4);
        if (b == 0) {
            p.drawLine(c.x() - s, c.y() + s / 2, c.x() + s, c.y() + s / 2);
        } else {
            p.drawLine(c.x() - s, c.y() - s, c.x() + s, c.y() + s);
            p.drawLine(c.x() - s, c.y() + s, c.x() + s, c.y() - s);
        }
    }
}

void TitleStrip::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void TitleStrip::mouseReleaseEvent(QMouseEvent *e)
{
    // The release may fall in either half; clicked carries no half.
    const bool click = m_pressed && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (click)
        emit clicked();
}

void TitleStrip::mouseMoveEvent(QMouseEvent *e)
{
    emit hovered(Twips::fromPx(e->position().x()));
    e->accept();
}
