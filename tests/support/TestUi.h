#pragma once

// Finding a window's controls by their objectName, and clicking them as the user does.
#include "ui/Controls.h"

#include <QString>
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

} // namespace TestUi
