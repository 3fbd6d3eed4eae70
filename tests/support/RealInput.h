#pragma once

// The pointer and the keyboard as a seller's own hand: xdotool sends the events through the X
// server (its XTEST extension), so the window manager sees them first and takes what it grabs,
// as it does with real input. Events made inside the program (QTest on a widget) pass the window
// manager by and cannot show what it does with them.
//
// Each call returns once the X server has the events; what the program makes of them is waited
// for by the caller. Points are on the screen (QWidget::mapToGlobal).

#include "support/TestUi.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace RealInput {

inline bool available()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// One xdotool command line; fails the test when it does not run to its end.
inline bool run(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(60000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0) {
        if (xdotool.error() == QProcess::FailedToStart)
            qWarning("xdotool did not start: is the package xdotool installed?");
        else
            qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), xdotool.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The pointer to a point of the screen (returns once it is there). xdotool's --sync waits for
// the pointer to move: for a point where it already is, it would wait for its own time-out.
inline bool moveTo(const QPoint &global)
{
    if (QCursor::pos() == global)
        return true;
    return run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                QString::number(global.y())});
}

// A click of the left button at a point of the screen.
inline bool click(const QPoint &global)
{
    return moveTo(global) && run({QStringLiteral("click"), QStringLiteral("1")});
}

// A click on a control (at a point of it, its middle unless said) as a seller makes it: once the
// control is shown, takes clicks and is what lies at that point, the pointer goes there, and the
// button is pressed once the control is under the pointer as the X server sees it.
// Qt knows where a window stands from what the window manager last told it. A window manager slow
// to place a new window (a loaded machine) moves it after Qt has shown it, and a point worked out
// from Qt's account then lies elsewhere on the screen. Pointer events carry the server's own
// account of where the pointer is in the window, and Qt's hover state follows them: the control
// must be under the pointer by that account, the point being worked out again (and the pointer
// moved there) until the two agree. False, saying why in `why`, when it never is within `ceiling`.
inline bool clickOn(QWidget *w, QPoint local, int ceiling, QString *why)
{
    const auto target = [&] { return w->mapToGlobal(local.isNull() ? w->rect().center() : local); };
    using TestUi::nameOf;
    const auto there = [&] {
        const QWidget *under = QApplication::widgetAt(target());
        return w->isVisible() && w->isEnabled() && under && (under == w || w->isAncestorOf(under));
    };
    if (!QTest::qWaitFor(there, ceiling)) {
        *why = QStringLiteral("%1 (%2) lies under %3")
                   .arg(nameOf(w), w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                        nameOf(QApplication::widgetAt(target())));
        return false;
    }
    QElapsedTimer since;
    since.start();
    for (;;) {
        const QPoint at = target();
        if (!moveTo(at)) {
            *why = QStringLiteral("the pointer did not move");
            return false;
        }
        if (QTest::qWaitFor([&] { return w->underMouse() && target() == at; }, 2000))
            break;
        if (since.elapsed() > ceiling) {
            *why = QStringLiteral("%1 is not under the pointer at (%2, %3); it is %4")
                       .arg(nameOf(w))
                       .arg(at.x())
                       .arg(at.y())
                       .arg(nameOf(QApplication::widgetAt(QCursor::pos())));
            return false;
        }
    }
    if (!run({QStringLiteral("click"), QStringLiteral("1")})) {
        *why = QStringLiteral("the click did not go");
        return false;
    }
    return true;
}

// The left button pressed at one point, the pointer moved to another in steps, released there.
inline bool drag(const QPoint &from, const QPoint &to, int steps = 4)
{
    if (!moveTo(from) || !run({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    for (int i = 1; i <= steps; ++i) {
        if (!moveTo(from + (to - from) * i / steps))
            return false;
    }
    return run({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// A key by its X name ("Escape", "Return").
inline bool key(const QString &name)
{
    return run({QStringLiteral("key"), name});
}

} // namespace RealInput
