#pragma once

// A small file system of the test's own (tmpfs) on a folder, and the file that fills it to the
// last byte: a real full disk under the program folder. Mounting needs root, or a user
// namespace of the test's own; call ownMounts() in main() before anything starts a thread
// (before the application object), and skip the test when it says no.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace SmallDiskDetail {

// The fields of /proc/self/mountinfo, one list a mount: [4] is where it is mounted (octal escapes
// undone), the fields after [5] up to "-" its propagation ("shared:N", "master:N").
inline QList<QList<QByteArray>> mounts()
{
    QList<QList<QByteArray>> out;
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : info.readAll().split('\n')) {
        QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 7)
            continue;
        QByteArray &place = fields[4];
        for (qsizetype i = place.indexOf('\\'); i >= 0 && i + 3 < place.size(); i = place.indexOf('\\', i + 1))
            place.replace(i, 4, QByteArray(1, char(place.mid(i + 1, 3).toInt(nullptr, 8))));
        out << fields;
    }
    return out;
}

// Whether the mount last made on `place` passes what is mounted under it on to mounts of other
// namespaces (it is in a peer group: "shared:N").
inline bool shared(const QByteArray &place)
{
    bool out = false;
    for (const QList<QByteArray> &m : mounts()) {
        if (m[4] != place)
            continue;
        out = false;
        for (qsizetype i = 6; i < m.size() && m[i] != "-"; ++i)
            out = out || m[i].startsWith("shared:");
    }
    return out;
}

// Makes this namespace's mounts private, so that what the test mounts stays in it. "/" first,
// with all below it; where "/" is no mount point (a chroot in a folder of a larger file system)
// each mount that shows here. The mount that holds such a root does not show and cannot be
// changed: a probe mounted on a new folder tells whether it passes mounts on, and then the
// probe goes again (its removal passes on as well) and no disk of the test's own is mounted.
inline bool keepMountsHere()
{
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        return true;
    for (const QList<QByteArray> &m : mounts())
        ::mount(nullptr, m[4].constData(), nullptr, MS_PRIVATE, nullptr);
    const QByteArray probe = QFile::encodeName(QDir::tempPath()) + "/own-mounts-probe." + QByteArray::number(::getpid());
    if (::mkdir(probe.constData(), 0700) != 0)
        return false;
    bool kept = false;
    char place[PATH_MAX];
    if (::realpath(probe.constData(), place) && ::mount("tmpfs", probe.constData(), "tmpfs", 0, "size=4k") == 0) {
        kept = !shared(QByteArray(place));
        ::umount2(probe.constData(), 0);
    }
    ::rmdir(probe.constData());
    return kept;
}

// A mount namespace of this process's own (and a user namespace, when it is not root).
inline bool ownNamespace()
{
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
    return keepMountsHere();
}

} // namespace SmallDiskDetail

// Whether this process may mount a file system of its own: it is root, or it went into a user
// namespace of its own (which must happen before any thread starts); its mounts are its own
// either way, and go with it.
inline bool ownMounts()
{
    static const bool can = [] {
        // This program started again below, in the namespace it made: the answer it had then.
        const QByteArray again = qgetenv("VQPO_OWN_MOUNTS");
        if (!again.isEmpty()) {
            qunsetenv("VQPO_OWN_MOUNTS");
            return again == "1";
        }
        char self[PATH_MAX];
        const bool selfKnown = ::realpath("/proc/self/exe", self) != nullptr;
        const bool can = SmallDiskDetail::ownNamespace();
        // Inside a chroot, a namespace of its own leaves the program's own path unreadable
        // (/proc/self/exe then names the file as seen from outside the root), and the program
        // under test could not find itself: started again from the same file, it can.
        char now[PATH_MAX];
        if (selfKnown && ::realpath("/proc/self/exe", now) == nullptr) {
            QFile cmdline(QStringLiteral("/proc/self/cmdline"));
            if (cmdline.open(QIODevice::ReadOnly)) {
                QList<QByteArray> words = cmdline.readAll().split('\0');
                words.removeLast(); // after the last terminator
                std::vector<char *> argv;
                for (QByteArray &w : words)
                    argv.push_back(w.data());
                argv.push_back(nullptr);
                qputenv("VQPO_OWN_MOUNTS", can ? "1" : "0");
                ::execv(self, argv.data());
                qunsetenv("VQPO_OWN_MOUNTS");
            }
        }
        return can;
    }();
    return can;
}

// What a test says when it cannot mount one.
inline const char *noOwnMounts()
{
    return "no file system of the test's own can be mounted here (neither root nor a user namespace, or its "
           "mounts would reach the machine's)";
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

    // Fills the disk all but `bytes` (the filler made shorter by as much): room for part of a
    // save, which the disk fills midway.
    void fillAllBut(qint64 bytes)
    {
        fill();
        const int fd = ::open(fillerPath().constData(), O_WRONLY);
        if (fd < 0)
            return;
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0)
            (void)::ftruncate(fd, std::max<qint64>(0, qint64(st.st_size) - bytes));
        ::close(fd);
    }

private:
    QByteArray fillerPath() const { return QFile::encodeName(m_folder + QStringLiteral("/filler")); }

    QString m_folder;
    bool m_mounted = false;
};
