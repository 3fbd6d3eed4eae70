/*
 * Turns the mouse events a filter sees on a control array into moves and clicks; one field holds
 * the index of the control the last left press landed on, or -1.
 */
#include "ui/widgets/ClickTracker.h"

#include <QMouseEvent>
#include <QWidget>

ClickTracker::Event ClickTracker::feed(QWidget *control, QEvent *event, int index, bool *consumed)
{
    *consumed = false;
    switch (event->type()) {
    case QEvent::MouseMove:
        return Event::Move;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = index;
        *consumed = true;
        return Event::None;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        const bool click = me->button() == Qt::LeftButton && m_pressed == index &&
                           control->rect().contains(me->position().toPoint());
        // Any release clears the press, so a second release without a new press is no click.
        m_pressed = -1;
        *consumed = true;
        return click ? Event::Click : Event::None;
    }
    default:
        return Event::None;
    }
}
