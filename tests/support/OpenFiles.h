#pragma once

// Which processes have a file open, and a process's parent, read from /proc: the tests that
// start the real programs check through them which of them opened a program folder's database.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <set>

// The processes (of this user) that have the file open.
inline std::set<qint64> holdersOf(const QString &file)
{
    std::set<qint64> found;
    const QString wanted = QFileInfo(file).canonicalFilePath();
    if (wanted.isEmpty())
        return found;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid),
                         QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        while (fds.hasNext()) {
            if (QFileInfo(fds.next()).symLinkTarget() == wanted) {
                found.insert(pid.toLongLong());
                break;
            }
        }
    }
    return found;
}

// The process's parent (0 when it is gone).
inline qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and brackets.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}
