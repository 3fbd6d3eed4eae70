#include "ui/widgets/WindowDrag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Wayland gives a program no say over where its windows stand: the compositor moves them.
bool windowSystemMoves()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

WindowDrag::WindowDrag(QWidget *window)
    : QObject(window)
    , m_window(window)
{}

void WindowDrag::press(const QPoint &global, Qt::MouseButton button)
{
    if (m_state == State::Idle)
        qApp->installEventFilter(this);
    m_state = State::Armed;
    m_button = button;
    m_pressGlobal = global;
    m_startPos = m_window->pos();
}

void WindowDrag::end()
{
    if (m_state == State::Idle)
        return;
    m_state = State::Idle;
    qApp->removeEventFilter(this);
}

void WindowDrag::move(const QPoint &global)
{
    if (m_state == State::Armed) {
        if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        if (windowSystemMoves()) {
            // The window system follows the pointer until the button is released.
            if (QWindow *handle = m_window->windowHandle())
                handle->startSystemMove();
            end();
            return;
        }
        m_state = State::Moving;
    }
    m_window->move(m_startPos + global - m_pressGlobal);
}

bool WindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    // Every widget's mouse events pass here while the drag lasts; a move passed on from a control
    // to its parent comes again with the same point on the screen, which changes nothing.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        end();
        break;
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->buttons() & m_button)
            move(e->globalPosition().toPoint());
        else
            end();
        break;
    }
    default:
        break;
    }
    return false;
}
