#pragma once

// Finding and clicking the controls of the seller windows as the user does.
#include <QString>
#include <QWidget>
#include <QtTest>

namespace TestUi {

template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace TestUi
