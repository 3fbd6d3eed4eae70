#pragma once

// The processes of the import's own office (its profile on their command line), for the tests
// that end it as a crash would.
#include "import/CalcOffice.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <csignal>
#include <sys/types.h>

namespace OwnOffice {

inline QList<pid_t> processes()
{
    QList<pid_t> pids;
    const QByteArray profile = "-env:UserInstallation=" + CalcOffice::profileUrl().toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (number && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(profile))
            pids << pid;
    }
    return pids;
}

// Kills them; the number of processes killed.
inline int kill()
{
    int killed = 0;
    for (pid_t pid : processes())
        killed += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
    return killed;
}

} // namespace OwnOffice
