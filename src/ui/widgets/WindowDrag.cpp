#include "ui/widgets/WindowDrag.h"

#include <QWidget>
#include <QWindow>

void WindowDrag::begin(QWidget *window, const QPoint &pressGlobal)
{
    m_following = false;
    QWindow *handle = window->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    m_following = true;
    m_pressGlobal = pressGlobal;
    m_startPos = window->pos();
}

void WindowDrag::follow(QWidget *window, const QPoint &global, Qt::MouseButtons buttons) const
{
    if (m_following && (buttons & Qt::LeftButton))
        window->move(m_startPos + global - m_pressGlobal);
}
