#include "common/WholeFile.h"

#include "common/ProgramFolder.h"
#include "common/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- WriteFailure ------------------------------------------------------------------------------

VbError WriteFailure::error() const
{
    if (diskFull())
        return {VbErr::DiskFull, QStringLiteral("Disk full: %1").arg(path)};
    const VbError access = VbError::pathAccess(path);
    return {access.number(), description.isEmpty() ? access.description()
                                                   : access.description() + QStringLiteral(" (") + description + u')'};
}

QString WriteFailure::diskFullMessage(const QString &path)
{
    // The file by its name in the program folder when it lies there.
    QString shown = path;
    const QString root = QDir::cleanPath(ProgramFolder::root());
    if (!root.isEmpty() && QDir::cleanPath(path).startsWith(root + u'/'))
        shown = QDir::cleanPath(path).mid(root.size() + 1);
    return QStringLiteral("磁盘已满，文件无法保存：") + shown + QStringLiteral("\r\n请清理磁盘、腾出空间后重试。");
}

namespace {

bool isDiskFullError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

bool failWith(WriteFailure *why, const QString &path, bool full, const QString &description)
{
    WriteFailure f;
    f.cause = full ? WriteFailure::Cause::DiskFull : WriteFailure::Cause::Other;
    f.path = path;
    f.description = description;
    if (f.diskFull())
        DiskFullNotice::report(f);
    if (why)
        *why = f;
    return false;
}

bool failWithErrno(WriteFailure *why, const QString &path, int error)
{
    return failWith(why, path, isDiskFullError(error), QString::fromLocal8Bit(std::strerror(error)));
}

// One file written beside its target, not yet in place.
class StagedFile
{
public:
    explicit StagedFile(const QString &path)
        : m_path(path)
        , m_file(path)
    {}

    bool write(const QByteArray &bytes, QFileDevice::Permissions permissions, WriteFailure *why)
    {
        errno = 0;
        // Unbuffered: a write that does not fit fails here. A buffered save file writes its
        // last block inside commit(), whose failure there does not stop the rename: the target
        // would be replaced by a short file.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failed(why, errno, false);
        if (permissions)
            m_file.setPermissions(permissions);
        errno = 0;
        const qint64 written = m_file.write(bytes);
        if (written != bytes.size())
            return failed(why, errno, true);
        // A file system that finds the disk full only when it writes the data back says so
        // when asked to sync.
        errno = 0;
        if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS)
            return failed(why, errno, true);
        return true;
    }

    bool commit(WriteFailure *why)
    {
        errno = 0;
        if (!m_file.commit())
            return failed(why, errno, false);
        return true;
    }

    void cancel()
    {
        if (m_file.isOpen())
            m_file.cancelWriting();
    }

private:
    bool failed(WriteFailure *why, int error, bool writing)
    {
        // Qt's word for a write the disk had no room for is a resource error.
        const bool full = isDiskFullError(error) || (writing && m_file.error() == QFileDevice::ResourceError);
        const QString text = m_file.error() != QFileDevice::NoError ? m_file.errorString()
                                                                    : QString::fromLocal8Bit(std::strerror(error));
        cancel();
        return failWith(why, m_path, full, text);
    }

    QString m_path;
    QSaveFile m_file;
};

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

// ---- WholeFile ---------------------------------------------------------------------------------

namespace WholeFile {

bool write(const QString &path, const QByteArray &bytes, WriteFailure *why, QFileDevice::Permissions permissions)
{
    StagedFile file(path);
    return file.write(bytes, permissions, why) && file.commit(why);
}

bool append(const QString &path, const QByteArray &bytes, WriteFailure *why)
{
    const QByteArray name = nativePath(path);
    struct stat before = {};
    const bool existed = ::stat(name.constData(), &before) == 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return failWithErrno(why, path, errno);
    if (::fstat(fd, &before) != 0) {
        const int error = errno;
        ::close(fd);
        return failWithErrno(why, path, error);
    }
    const char *data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    int error = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (error != 0) {
        // What went in of the bytes comes out again; a file made for them goes.
        if (::ftruncate(fd, before.st_size) != 0) {
            // Nothing more can be done: the file keeps its old bytes and part of the new.
        }
        ::close(fd);
        if (!existed)
            ::unlink(name.constData());
        return failWithErrno(why, path, error);
    }
    if (::close(fd) != 0 && errno != EINTR)
        return failWithErrno(why, path, errno);
    return true;
}

} // namespace WholeFile

// ---- FileSet -----------------------------------------------------------------------------------

struct FileSet::Entry
{
    QString path;
    QByteArray bytes;
    QFileDevice::Permissions permissions;
    std::unique_ptr<StagedFile> staged;
    QString target; // the file a link would replace (links resolved)
    bool existed = false;
    QString kept;   // a link to the old file, while the set lives
    bool placed = false;
};

FileSet::FileSet() = default;

FileSet::~FileSet()
{
    for (const auto &e : m_entries) {
        if (e->staged)
            e->staged->cancel();
        if (!e->kept.isEmpty())
            ::unlink(nativePath(e->kept).constData());
    }
}

void FileSet::add(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    auto e = std::make_unique<Entry>();
    e->path = path;
    e->bytes = bytes;
    e->permissions = permissions;
    m_entries.push_back(std::move(e));
}

bool FileSet::write(WriteFailure *why)
{
    auto cancelAll = [this] {
        for (const auto &e : m_entries) {
            if (e->staged)
                e->staged->cancel();
            e->staged.reset();
        }
    };
    // Every file written whole beside its target.
    for (const auto &e : m_entries) {
        e->staged = std::make_unique<StagedFile>(e->path);
        if (!e->staged->write(e->bytes, e->permissions, why)) {
            cancelAll();
            return false;
        }
    }
    // The old files kept under a second name (a link takes no room for the data).
    for (const auto &e : m_entries) {
        const QFileInfo info(e->path);
        e->target = info.isSymLink() ? info.canonicalFilePath() : e->path;
        e->existed = QFileInfo::exists(e->target);
        if (!e->existed)
            continue;
        const QFileInfo target(e->target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                 QStringLiteral(".old") + QString::number(QRandomGenerator::global()->generate(), 36);
            if (::link(nativePath(e->target).constData(), nativePath(name).constData()) == 0) {
                e->kept = name;
                break;
            }
            if (errno == EEXIST)
                continue;
            if (isDiskFullError(errno)) {
                const int error = errno;
                cancelAll();
                for (const auto &k : m_entries) {
                    if (!k->kept.isEmpty())
                        ::unlink(nativePath(k->kept).constData());
                    k->kept.clear();
                }
                return failWithErrno(why, e->path, error);
            }
            break; // a file system without links: this one cannot be put back
        }
    }
    // Into place, one after the other; a failure takes back those already placed.
    for (const auto &e : m_entries) {
        if (!e->staged->commit(why)) {
            e->staged.reset();
            undo();
            cancelAll();
            return false;
        }
        e->staged.reset();
        e->placed = true;
    }
    return true;
}

void FileSet::undo()
{
    for (const auto &e : m_entries) {
        if (!e->placed)
            continue;
        if (!e->kept.isEmpty()) {
            if (::rename(nativePath(e->kept).constData(), nativePath(e->target).constData()) == 0)
                e->kept.clear();
        } else if (!e->existed) {
            ::unlink(nativePath(e->target).constData());
        }
        e->placed = false;
    }
}

// ---- DiskFullNotice ----------------------------------------------------------------------------

namespace {
thread_local DiskFullNotice *innermostNotice = nullptr;
} // namespace

DiskFullNotice::DiskFullNotice(Tell tell)
    : m_tell(std::move(tell))
    , m_outer(innermostNotice)
{
    innermostNotice = this;
}

DiskFullNotice::~DiskFullNotice()
{
    try {
        tellNow();
    } catch (...) {
        // A message that cannot be shown is passed over.
    }
    innermostNotice = m_outer;
}

void DiskFullNotice::tellNow()
{
    if (!seen() || m_told)
        return;
    m_told = true;
    const QString message = WriteFailure::diskFullMessage(m_first.path);
    told();
    if (m_tell)
        m_tell(message);
}

void DiskFullNotice::report(const WriteFailure &failure)
{
    for (DiskFullNotice *n = innermostNotice; n; n = n->m_outer) {
        if (!n->m_first.failed())
            n->m_first = failure;
    }
}

bool DiskFullNotice::taken(const WriteFailure &failure)
{
    if (!innermostNotice)
        return false;
    report(failure);
    return true;
}

void DiskFullNotice::told()
{
    for (DiskFullNotice *n = innermostNotice; n; n = n->m_outer)
        n->m_told = true;
}
