#pragma once

// A small file system of the test's own (tmpfs) on a folder, and the file that fills it to the
// last byte: a real full disk under the program folder. Mounting needs root, or a user
// namespace of the test's own; call ownMounts() in main() before anything starts a thread
// (before the application object), and skip the test when it says no.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Whether this process may mount a file system of its own: it is root, or it went into a user
// namespace of its own (which must happen before any thread starts); its mounts are its own
// either way, and go with it.
inline bool ownMounts()
{
    static const bool can = [] {
        if (::geteuid() != 0) {
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return false;
            auto write = [](const char *file, const QByteArray &text) {
                QFile f(QString::fromLatin1(file));
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            if (!write("/proc/self/setgroups", "deny") ||
                !write("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
                !write("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                return false;
        } else if (::unshare(CLONE_NEWNS) != 0) {
            return false;
        }
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return can;
}

// What a test says when it cannot mount one.
inline const char *noOwnMounts()
{
    return "no file system of the test's own can be mounted here (neither root nor a user namespace)";
}

class SmallDisk
{
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk()
    {
        // Lazily: files of the program may still be open.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }

    // Mounts a file system of `megabytes` on the folder (which stays as it is underneath).
    bool mount(const QString &folder, int megabytes = 16)
    {
        m_folder = folder;
        const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0700";
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
        return m_mounted;
    }

    // Writes until the disk has no byte left.
    void fill()
    {
        const int fd = ::open(fillerPath().constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return;
        const QByteArray block(64 * 1024, 'f');
        for (qsizetype n = block.size(); n > 0;) {
            if (::write(fd, block.constData(), static_cast<size_t>(n)) < 0)
                n /= 2; // the last blocks, smaller and smaller
        }
        ::close(fd);
    }

    // Gives the room back.
    void free() { ::unlink(fillerPath().constData()); }

private:
    QByteArray fillerPath() const { return QFile::encodeName(m_folder + QStringLiteral("/filler")); }

    QString m_folder;
    bool m_mounted = false;
};
