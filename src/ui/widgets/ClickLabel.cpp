/*
 * Emits clicked() only when a left press on the label is followed by a left release inside its
 * rectangle.
 */
#include "ui/widgets/ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : ElidedLabel(text, parent)
{}

void ClickLabel::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    // Accepted, so the press is not passed on to the parent and the release comes back to this
    // label.
    e->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (click)
        emit clicked();
}

