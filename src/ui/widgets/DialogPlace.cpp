#include "ui/widgets/DialogPlace.h"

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
            m_frameUnknown = true;
            m_opening = true;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
        if (event->type() == QEvent::Resize && m_opening)
            placeFrame(lastFrame());
        else if (event->type() == QEvent::Paint)
            m_opening = false;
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
