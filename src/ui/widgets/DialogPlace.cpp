#include "ui/widgets/DialogPlace.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The frame last seen round a window of the program: the desktop draws the same round the next.
QMargins &lastFrame()
{
    static QMargins frame;
    return frame;
}

// The frame the desktop drew round the window, once it has told it (the window manager's
// _NET_FRAME_EXTENTS); nothing while the window is not framed yet, and nothing from the
// guesses the window system makes before that (sides that are not there, of negative size).
QMargins frameOf(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    if (!handle || !handle->isExposed())
        return {};
    const QMargins m = handle->frameMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return {};
    return m;
}

// A window of the program that others may be tied to: an ordinary window or dialog (not the
// wait window, a tip or a pop-up, which come and go on their own), on the screen.
bool canOwn(const QWidget *w)
{
    if (!w || !w->isVisible() || !w->windowHandle())
        return false;
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(w->windowFlags() & Qt::WindowStaysOnTopHint);
}

int keptInside(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

DialogPlace::DialogPlace(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    dialog->installEventFilter(this);
}

void DialogPlace::attach(QWidget *dialog)
{
    if (!dialog->findChild<DialogPlace *>(QString(), Qt::FindDirectChildrenOnly))
        new DialogPlace(dialog);
}

QPoint DialogPlace::frameTopLeft(const QSize &frame, const QPoint &centre, const QRect &area)
{
    return {keptInside(centre.x() - frame.width() / 2, frame.width(), area.left(), area.width()),
            keptInside(centre.y() - frame.height() / 2, frame.height(), area.top(), area.height())};
}

void DialogPlace::place()
{
    QWidget *owner = m_dialog->parentWidget() ? m_dialog->parentWidget()->window() : nullptr;
    const bool overOwner = owner && owner->isVisible() && !owner->isMinimized();
    m_screen = owner ? owner->screen() : m_dialog->screen();
    if (!m_screen)
        m_screen = QGuiApplication::primaryScreen();
    if (!m_screen)
        return;
    m_centre = overOwner ? owner->frameGeometry().center() : m_screen->availableGeometry().center();
    placeFrame(lastFrame());
}

void DialogPlace::tieToFront()
{
    QWindow *handle = m_dialog->windowHandle();
    QWidget *owner = m_dialog->parentWidget() ? m_dialog->parentWidget()->window() : nullptr;
    if (!handle || !owner)
        return;
    // Its own window when that is on the screen, else the one the user is in: the window
    // manager ties it to the window it names when it maps it (before, so the show event).
    QWidget *front = owner;
    if (!canOwn(owner)) {
        QWidget *active = QApplication::activeWindow();
        QWidget *modal = QApplication::activeModalWidget();
        front = canOwn(active) && active != m_dialog ? active : canOwn(modal) && modal != m_dialog ? modal : owner;
    }
    if (front->windowHandle() && handle->transientParent() != front->windowHandle())
        handle->setTransientParent(front->windowHandle());
}

void DialogPlace::bringForward()
{
    if (!m_dialog->isVisible())
        return;
    m_dialog->raise();
    if (!m_dialog->isActiveWindow())
        m_dialog->activateWindow();
}

void DialogPlace::focusMoved(QWindow *now)
{
    // Only the modal window on top acts: a window it blocks took the keyboard.
    if (!now || !m_dialog->isVisible() || QApplication::activeModalWidget() != m_dialog)
        return;
    for (const QWindow *w = now; w; w = w->transientParent()) {
        if (w == m_dialog->windowHandle())
            return; // its own, or one of its own windows
    }
    QTimer::singleShot(0, this, [this] { bringForward(); });
}

void DialogPlace::placeFrame(const QMargins &frame)
{
    if (!m_screen)
        return;
    const QSize size = m_dialog->size();
    const QPoint corner = frameTopLeft(size.grownBy(frame), m_centre, m_screen->availableGeometry());
    const QRect inner(corner + QPoint(frame.left(), frame.top()), size);
    if (m_dialog->geometry() != inner)
        m_dialog->setGeometry(inner);
}

bool DialogPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_dialog)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Opened by the program; a window restored by the desktop keeps its place.
        if (!event->spontaneous()) {
            place();
            tieToFront();
            m_frameUnknown = true;
            m_opening = true;
        }
        if (!m_watchingFocus && m_dialog->parentWidget()) {
            m_watchingFocus = true;
            connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &DialogPlace::focusMoved);
        }
        break;
    case QEvent::Hide:
        if (m_watchingFocus) {
            m_watchingFocus = false;
            disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &DialogPlace::focusMoved);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
        if (event->type() == QEvent::Resize && m_opening)
            placeFrame(lastFrame());
        else if (event->type() == QEvent::Paint && m_opening) {
            m_opening = false;
            // On the screen now: in front of the program's windows, with the keyboard, whatever
            // the window manager chose when it mapped it. A window of its own (the launcher's
            // tip) asks for nothing.
            if (m_dialog->parentWidget())
                QTimer::singleShot(0, this, [this] { bringForward(); });
        }
        // The first paint comes once the desktop has framed the window and shown it.
        if (m_frameUnknown && m_dialog->isVisible()) {
            const QMargins frame = frameOf(m_dialog);
            if (!frame.isNull()) {
                m_frameUnknown = false;
                lastFrame() = frame;
                QTimer::singleShot(0, this, [this, frame] { placeFrame(frame); });
            }
        }
        break;
    default:
        break;
    }
    return false;
}
