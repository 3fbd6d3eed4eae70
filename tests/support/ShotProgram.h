#pragma once

// The start every screenshot program shares: the application (web views share one GL context
// with the windows), the output folder from the first argument, and a fresh program folder
// with the wait animation, gone when the program ends.
#include "common/ProgramFolder.h"
#include "ui/Form_wait.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

class ShotProgram
{
public:
    ShotProgram(int &argc, char **argv, const char *name)
        : m_shared((QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts), true))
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
