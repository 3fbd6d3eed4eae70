#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QString>

// What was read from files, kept while each file stays as it was (its time and size): a page
// of ten slots of one courier reads the courier's files once. A file that is gone is forgotten.
template <typename T> class FileCache
{
public:
    // The kept value of the file, or read(path) when there is none or the file has changed; a
    // value for which keep(value) is false is not kept.
    template <typename Read, typename Keep> T get(const QString &path, Read read, Keep keep)
    {
        const QFileInfo info(path);
        if (!info.isFile()) {
            m_kept.remove(path);
            return read(path);
        }
        const auto it = m_kept.constFind(path);
        if (it != m_kept.constEnd() && it->modified == info.lastModified() && it->size == info.size())
            return it->value;
        T value = read(path);
        if (m_kept.size() >= Limit)
            m_kept.clear();
        if (keep(value))
            m_kept.insert(path, Entry{info.lastModified(), info.size(), value});
        return value;
    }
    template <typename Read> T get(const QString &path, Read read)
    {
        return get(path, read, [](const T &) { return true; });
    }

private:
    static constexpr int Limit = 64;
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        T value;
    };
    QHash<QString, Entry> m_kept;
};
