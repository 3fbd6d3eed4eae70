#pragma once

// Finding a window's controls by their objectName, and clicking them as the user does.
#include "ui/widgets/Controls.h"

#include <QString>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

namespace TestUi {

template <typename T = QWidget> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Element `index` of a control array: "Picture_edit(3)".
template <typename T = QWidget> T *element(QWidget *w, const char *base, int index)
{
    return child<T>(w, arrayName(base, index));
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The pointer moves over a control; the move is delivered at once, however busy the display.
inline void hover(QWidget *w)
{
    const QPointF at = w->rect().center();
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Whether the control (or one of its own children) is what the pointer meets at a point of it
// (its middle unless said), in its top-level window: no other control lies over it there.
inline bool reachable(QWidget *control, QPoint local)
{
    QWidget *window = control->window();
    QWidget *under = window->childAt(control->mapTo(window, local));
    return under && (under == control || control->isAncestorOf(under));
}

inline bool reachable(QWidget *control)
{
    return reachable(control, control->rect().center());
}

// A click where a point of the window shows (window coordinates), on whatever lies there.
inline void clickWindowAt(QWidget *window, QPoint at)
{
    QWidget *under = window->childAt(at);
    if (!under)
        under = window;
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, at));
}

// A click at the control's middle as the user makes it: on whatever lies there.
inline void clickAtPlace(QWidget *control)
{
    clickWindowAt(control->window(), control->mapTo(control->window(), control->rect().center()));
}

// The control's rectangle in its top-level window.
inline QRect placeInWindow(const QWidget *control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// A name for messages: "Check_select(0) (QCheckBox)".
inline QString nameOf(const QWidget *w)
{
    return w ? w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) + u')'
             : QStringLiteral("nothing");
}

} // namespace TestUi
