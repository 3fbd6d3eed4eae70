/*
 * A widget that hands its painting to a stored painter callback and turns left clicks and mouse
 * movement into signals. The picture size is kept in twips and converted to pixels at each paint.
 * The press flag links mousePressEvent and mouseReleaseEvent, so a click needs both events.
 */
#include "services/PicturePanel.h"

#include "ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>

PicturePanel::PicturePanel(QWidget *parent, const QString &name, QSize pictureTwips, Painter painter)
    : QWidget(parent)
    , m_pictureTwips(pictureTwips)
    , m_painter(std::move(painter))
{
    setObjectName(name);
    setMouseTracking(true);
}

void PicturePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The painter gets the picture's size in pixels, not the widget's. The clip keeps any overflow
    // inside the widget.
    const QSize px(Twips::toPx(m_pictureTwips.width()), Twips::toPx(m_pictureTwips.height()));
    p.setClipRect(rect());
    m_painter(p, px);
}

void PicturePanel::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void PicturePanel::mouseReleaseEvent(QMouseEvent *e)
{
    // A release counts only after a left press and only inside the widget, so dragging out before
    // releasing cancels the click.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (click)
        emit clicked();
}

void PicturePanel::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    emit mouseMoved();
}
