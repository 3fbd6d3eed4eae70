#include "ui/widgets/PopupCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

PopupCloser::PopupCloser(QWidget *popup, std::function<void()> close, int closes)
    : QObject(popup)
    , m_popup(popup)
    , m_close(std::move(close))
    , m_closes(closes)
{
    popup->installEventFilter(this);
    if (popup->isVisible())
        watch(true);
}

PopupCloser::PopupCloser(QWidget *popup, QAbstractButton *cancel)
    : PopupCloser(popup, [cancel] { cancel->click(); }, OnEscape)
{}

void PopupCloser::addInside(QWidget *w)
{
    m_inside << w;
}

void PopupCloser::addInside(const QString &objectName)
{
    m_insideNames << objectName;
}

void PopupCloser::watch(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    m_closeAtRelease = false;
    // Installed last, asked first: the panel shown last takes Esc.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PopupCloser::inside(const QWidget *target) const
{
    for (const QWidget *w = target; w; w = w->parentWidget()) {
        if (w == m_popup || m_insideNames.contains(w->objectName()))
            return true;
        for (const QPointer<QWidget> &in : m_inside) {
            if (in == w)
                return true;
        }
    }
    return false;
}

bool PopupCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup) {
        if (event->type() == QEvent::Show)
            watch(true);
        else if (event->type() == QEvent::Hide)
            watch(false);
        return false;
    }
    if (!m_watching || !m_popup->isVisible())
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != m_popup->window())
        return false;
    if (event->type() == QEvent::KeyPress && (m_closes & OnEscape) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (m_closes & OnClickElsewhere)) {
        // A press that a control leaves unaccepted goes on to its parents, up to the window, and
        // passes here again for each: judge it by the deepest control under the pointer, once.
        auto *press = static_cast<QMouseEvent *>(event);
        const Press seen{press->timestamp(), press->globalPosition().toPoint()};
        if (m_closedBy && *m_closedBy == seen)
            return false;
        const QPoint at = press->position().toPoint();
        QWidget *under = target->childAt(at);
        if (!inside(under ? under : target)) {
            m_closedBy = seen;
            m_closeAtRelease = true;
        }
    }
    // The panel closes once the click is whole: a closing that shows a box (a pick that cannot be
    // written) would otherwise take the release into the box's own loop, and the window would
    // take the next click for the end of this one.
    if (event->type() == QEvent::MouseButtonRelease && m_closeAtRelease) {
        m_closeAtRelease = false;
        QTimer::singleShot(0, this, [this] {
            if (m_popup && m_popup->isVisible())
                m_close();
        });
    }
    return false;
}
