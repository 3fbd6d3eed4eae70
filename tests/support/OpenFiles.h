#pragma once

// Which processes have a file open, and a process's parent, read from /proc: the tests that
// start the real programs check through them which of them opened a program folder's database.
//
// A process a program forks shares the program's open files until it starts a program of its
// own (the web engine's helpers, a desktop program started detached): for that moment it is a
// copy of the program, not another program holding the file. Such copies are told by what they
// are, never by how long they were seen: a copy still has its origin's program image, whose
// auxiliary vector (the places the loader chose, the stack's random bytes) exec replaces.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <set>

// A file of /proc/<pid>/, read whole; empty when the process is gone.
inline QByteArray procFileOf(qint64 pid, const char *name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The process's parent (0 when it is gone).
inline qint64 parentOf(qint64 pid)
{
    const QByteArray line = procFileOf(pid, "stat");
    if (line.isEmpty())
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and brackets.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// Whether the process is a copy that `origin` forked (directly, or through a copy that ended)
// and that has not started a program of its own: it has the image of the origin's program.
inline bool forkedCopyOf(qint64 pid, qint64 origin)
{
    if (pid == origin || origin <= 0)
        return false;
    if (parentOf(pid) == origin)
        return true;
    const QByteArray own = procFileOf(pid, "auxv");
    return !own.isEmpty() && own == procFileOf(origin, "auxv");
}

// The processes (of this user) that have the file open. Copies that `owner` forked and that have
// not started their own program yet are left out: what they hold is the owner's. Whether a
// process is such a copy is read before its open files: a copy that starts its program between
// the two reads no longer holds the file, and a process that is no copy never becomes one.
inline std::set<qint64> holdersOf(const QString &file, qint64 owner = 0)
{
    std::set<qint64> found;
    const QString wanted = QFileInfo(file).canonicalFilePath();
    if (wanted.isEmpty())
        return found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        const bool copy = forkedCopyOf(pid, owner);
        QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(name), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        while (fds.hasNext()) {
            if (QFileInfo(fds.next()).symLinkTarget() == wanted) {
                if (!copy)
                    found.insert(pid);
                break;
            }
        }
    }
    return found;
}
