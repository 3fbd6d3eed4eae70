#pragma once

// What a process holds, read from /proc: the shared libraries it has mapped, and the memory of
// a process and of every process it started (the web engine's helpers, the office).
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

namespace ProcessMemory {

// Whether this process has a file mapped whose path contains `part` ("libuno_cppu").
inline bool mapped(const QString &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = maps.readAll();
    return all.contains(part.toUtf8());
}

struct Figures
{
    double rssMb = 0; // resident
    double pssMb = 0; // resident, shared pages divided among their sharers
};

// The figures of one process (smaps_rollup); zero when it is gone.
inline Figures of(qint64 pid)
{
    Figures f;
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return f;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "Rss:")
            f.rssMb = parts[1].toDouble() / 1024;
        else if (parts[0] == "Pss:")
            f.pssMb = parts[1].toDouble() / 1024;
    }
    return f;
}

// The process and every process below it.
inline QList<qint64> tree(qint64 root)
{
    QHash<qint64, qint64> parent;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        bool isPid = false;
        const qint64 pid = e.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (rest.size() > 1)
            parent.insert(pid, rest[1].toLongLong());
    }
    QList<qint64> out{root};
    for (qsizetype i = 0; i < out.size(); ++i) {
        for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
            if (it.value() == out[i])
                out << it.key();
        }
    }
    return out;
}

inline Figures ofTree(qint64 root)
{
    Figures sum;
    for (qint64 pid : tree(root)) {
        const Figures f = of(pid);
        sum.rssMb += f.rssMb;
        sum.pssMb += f.pssMb;
    }
    return sum;
}

} // namespace ProcessMemory
