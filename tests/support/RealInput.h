#pragma once

// The pointer and the keyboard as a seller's own hand: xdotool sends the events through the X
// server (its XTEST extension), so the window manager sees them first and takes what it grabs,
// as it does with real input. Events made inside the program (QTest on a widget) pass the window
// manager by and cannot show what it does with them.
//
// Each call returns once the X server has the events; what the program makes of them is waited
// for by the caller. Points are on the screen (QWidget::mapToGlobal).

#include <QCursor>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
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
