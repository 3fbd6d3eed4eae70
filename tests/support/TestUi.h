#pragma once

// Finding a window's controls by their objectName, and clicking them as the user does.
#include "ui/Controls.h"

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

} // namespace TestUi
