/*
 * Holds back the user's input while a long step runs. The constructor installs an application-wide
 * event filter and notes the modal window open at that moment. pump() lets pending events through
 * at most every 50 ms, and the destructor drains what is still queued before removing the filter.
 * The filter drops pointer, key, wheel, touch, context-menu and close events.
 */
#include "import/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace {
QWindow *modalWindow()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::modalWindow() : nullptr;
}
} // namespace

InputHold::InputHold()
    : m_modalBefore(modalWindow())
{
    QCoreApplication::instance()->installEventFilter(this);
    m_since.start();
}

InputHold::~InputHold()
{
    // Input that arrived meanwhile is dropped here rather than acted on afterwards.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputHold::pump()
{
    if (m_since.elapsed() < 50)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    m_since.restart();
}

bool InputHold::eventFilter(QObject *, QEvent *event)
{
    const QWindow *modal = modalWindow();
    // A box opened during the hold is modal and differs from m_modalBefore, so all input passes. A
    // window that was already modal when the hold began stays held.
    if (modal && modal != m_modalBefore)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}
