#pragma once

// What the launcher's tests share: a desktop of their own (HOME and the XDG folders in a
// temporary folder), a program folder, and a folder of program files holding stand-ins for
// the main program and the help program that write down how they were started.
#include "common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

class DoorDesktop
{
public:
    DoorDesktop()
    {
        const QString base = m_dir.path();
        for (const char *name : {"home", "home/.local/share", "home/.config", "run", "programs", "prog"})
            QDir().mkpath(base + u'/' + QString::fromLatin1(name));
        QFile::setPermissions(base + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(base + QStringLiteral("/home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + QStringLiteral("/home/.local/share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/home/.config")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/run")));
        qunsetenv("XDG_CURRENT_DESKTOP");
        ProgramFolder::setPrograms(programs());
    }
    ~DoorDesktop()
    {
        ProgramFolder::setPrograms({});
        ProgramFolder::setRoot({});
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString programs() const { return path(QStringLiteral("programs")); }
    QString dataHome() const { return path(QStringLiteral("home/.local/share")); }
    QString log() const { return path(QStringLiteral("started.log")); }

    // A stand-in program that appends "<name>|<argument count>|<arguments joined by |>" to the
    // log when started.
    void addProgram(const QString &name) const
    {
        const QString file = QDir(programs()).filePath(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nIFS='|'\nprintf '%s|%s|%s\\n' '" + name.toUtf8() + "' \"$#\" \"$*\" >> '"
                + QFile::encodeName(log()) + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The starts written down so far.
    QStringList started() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
};
