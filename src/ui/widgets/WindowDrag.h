#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

// Moving a frameless window by a drag from one of its areas: the window system moves the
// window where it can; otherwise the window follows the pointer until the button is released.
class WindowDrag
{
public:
    void begin(QWidget *window, const QPoint &pressGlobal);
    // A pointer move: moves the window while a drag the window follows itself is on and the
    // left button is held.
    void follow(QWidget *window, const QPoint &global, Qt::MouseButtons buttons) const;
    void end() { m_following = false; }

private:
    bool m_following = false;
    QPoint m_pressGlobal;
    QPoint m_startPos;
};
