#pragma once

// The start every screenshot program shares: the application (web views share one GL context
// with the windows), the output folder from the first argument, and a fresh program folder
// with the wait animation, gone when the program ends.
#include "capture/WebEngineStart.h"
#include "common/ProgramFolder.h"
#include "ui/widgets/Form_wait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <functional>

class ShotProgram
{
public:
    ShotProgram(int &argc, char **argv, const char *name)
        : m_shared((WebEngineStart::apply(), true))
        , app(argc, argv)
    {
        const QStringList args = QApplication::arguments().mid(1);
        if (args.isEmpty()) {
            std::fprintf(stderr, "usage: %s OUTDIR\n", name);
            return;
        }
        out = args.first();
        ProgramFolder::setRoot(m_home.path());
        ProgramFolder::ensureFolders();
        Form_wait::ensureAnimation();
    }

    // False when no output folder was given (the usage was printed).
    bool ok() const { return !out.isEmpty(); }

private:
    bool m_shared;

public:
    QApplication app;
    QString out;

private:
    QTemporaryDir m_home;
};

// Runs the events until done() holds or the time is up; returns done().
inline bool shotWaitFor(const std::function<bool()> &done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Runs the events for a while (pages and animations settle).
inline void shotSettle(int ms)
{
    shotWaitFor([] { return false; }, ms);
}

// Saves the widget as <dir>/<name>.png, taken from the screen so that web pages show as they
// are drawn, and prints the name.
inline void shotFromScreen(QWidget *w, const QString &dir, const QString &name)
{
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    w->screen()
        ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .save(QDir(dir).filePath(name + QStringLiteral(".png")));
    std::printf("%s\n", qPrintable(name));
    std::fflush(stdout);
}
