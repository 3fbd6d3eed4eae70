#include "common/WholeFile.h"

#include "common/ProgramFolder.h"
#include "common/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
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

// Whether a failure for a full disk goes to the notices of the thread: a save's files do; a log's
// line does not (see WholeFile::append).
enum class Notices { Told, Passed };

bool failWith(WriteFailure *why, const QString &path, bool full, const QString &description,
              Notices notices = Notices::Told)
{
    WriteFailure f;
    f.cause = full ? WriteFailure::Cause::DiskFull : WriteFailure::Cause::Other;
    f.path = path;
    f.description = description;
    if (f.diskFull() && notices == Notices::Told)
        DiskFullNotice::report(f);
    if (why)
        *why = f;
    return false;
}

bool failWithErrno(WriteFailure *why, const QString &path, int error, Notices notices = Notices::Told)
{
    return failWith(why, path, isDiskFullError(error), QString::fromLocal8Bit(std::strerror(error)), notices);
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder's entry of a file that was renamed into it reaches the disk only when the folder
// itself is synced: without it a power cut may bring back the old file, or none.
void syncFolderOf(const QString &path)
{
    const int fd = ::open(nativePath(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // a file system that cannot sync folders has nothing more to do
    ::close(fd);
}

// The file a link names (followed to its end, even when that file does not exist yet).
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) {
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        info.setFile(next);
    }
    return info.isSymLink() ? path : info.filePath();
}

// The names the writers give their files while they live, told apart from every other name so
// that what a killed program left can be removed: ".<name>.vqpo-new-XXXXXX" for a file written
// beside its target, ".<name>.vqpo-old-XXXXXX" for the link that keeps the old file of a set.
// (Earlier versions kept old files as ".<name>.old<base 36>".)
const QString StagedInfix = QStringLiteral(".vqpo-new-");
const QString KeptInfix = QStringLiteral(".vqpo-old-");
// The record of a set whose files are being put in place (FileSet): ".<name>.vqpo-set-XXXXXX"
// beside its first file.
const QString SetInfix = QStringLiteral(".vqpo-set-");

// A name of its own beside `file`, with the infix: ".<name><infix>XXXXXX" (the name cut short
// when the whole would be longer than a file name may be).
QString besideName(const QFileInfo &file, const QString &infix)
{
    static const char letters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString name = file.fileName();
    while (!name.isEmpty() && QFile::encodeName(name).size() > 255 - 1 - infix.size() - 6)
        name.chop(1);
    QString out = file.absolutePath() + QStringLiteral("/.") + name + infix;
    for (int i = 0; i < 6; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return out;
}

// One file written beside its target, not yet in place. The file is held (flock) while it
// lives, so that the removal of leftovers never takes the file of a writer still at work.
class StagedFile
{
public:
    explicit StagedFile(const QString &path)
        : m_path(path)
    {}
    ~StagedFile() { cancel(); }
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    bool write(const QByteArray &bytes, QFileDevice::Permissions permissions, WriteFailure *why)
    {
        m_target = finalTarget(m_path);
        const QByteArray target = nativePath(m_target);
        struct stat old = {};
        const bool existed = ::stat(target.constData(), &old) == 0;
        if (existed && S_ISDIR(old.st_mode))
            return failWith(why, m_path, false, QStringLiteral("a folder of that name is there"));
        if (existed && ::access(target.constData(), W_OK) != 0)
            return failWithErrno(why, m_path, errno);
        const QFileInfo info(m_target);
        // Unreadable to others until it has the old file's mode.
        const mode_t mode = existed ? 0600 : 0666;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_staged = besideName(info, StagedInfix);
            m_fd = ::open(nativePath(m_staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            const int error = errno;
            m_staged.clear();
            return failWithErrno(why, m_path, error);
        }
        ::flock(m_fd, LOCK_EX);
        // The old file's owner (a save as root of a file of another user) and mode; the
        // caller's mode when it gives one.
        if (existed) {
            if (::geteuid() == 0 && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
                ::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
                // Kept by root then: the program can still read and write it.
            }
            ::fchmod(m_fd, old.st_mode & 07777);
        }
        if (permissions)
            QFile::setPermissions(m_staged, permissions);
        // Unbuffered: a write that does not fit fails here, not in a final flush that could be
        // missed.
        const char *data = bytes.constData();
        size_t left = static_cast<size_t>(bytes.size());
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return failed(why, n < 0 ? errno : ENOSPC);
            data += n;
            left -= static_cast<size_t>(n);
        }
        // A file system that finds the disk full only when it writes the data back says so
        // when asked to sync.
        if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
            return failed(why, errno);
        return true;
    }

    bool commit(WriteFailure *why)
    {
        if (m_fd < 0)
            return failWith(why, m_path, false, QStringLiteral("nothing was written"));
        if (::rename(nativePath(m_staged).constData(), nativePath(m_target).constData()) != 0)
            return failed(why, errno);
        m_staged.clear();
        ::close(m_fd);
        m_fd = -1;
        syncFolderOf(m_target);
        return true;
    }

    // While written and not yet in place: the file beside the target, the target (links
    // followed), and the file's number on its disk.
    QString stagedPath() const { return m_staged; }
    QString targetPath() const { return m_target; }
    ino_t inode() const
    {
        struct stat st = {};
        return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? st.st_ino : 0;
    }

    void cancel()
    {
        if (m_fd < 0)
            return;
        if (!m_staged.isEmpty())
            ::unlink(nativePath(m_staged).constData());
        m_staged.clear();
        ::close(m_fd);
        m_fd = -1;
    }

private:
    bool failed(WriteFailure *why, int error)
    {
        cancel();
        return failWithErrno(why, m_path, error);
    }

    QString m_path;
    QString m_target;
    QString m_staged;
    int m_fd = -1;
};

} // namespace

// ---- sets cut off -------------------------------------------------------------------------------

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat st = {};
    return ::lstat(nativePath(path).constData(), &st) == 0 ? st.st_ino : 0;
}

bool present(const QString &path)
{
    struct stat st = {};
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

// One file of a set, as its record names it.
struct RecordedFile
{
    QString target;
    QString staged;
    QString kept; // "" when the old file had no link (or there was none)
    bool existed = false;
    ino_t oldInode = 0;
    ino_t newInode = 0;
};

// A set as its record names it: its files, and the mark of the change it waited for ("" when it
// waited for none).
struct Record
{
    QList<RecordedFile> files;
    QByteArray mark;
};

// The set a whole record names, or nothing: a record cut off while written (no end line) was
// written before any file went in place, and one that names a file outside the folders, or a
// name that is not a writer's own beside it, is not acted on.
std::optional<Record> readRecord(const QByteArray &text, const QString &folder, const QStringList &folders)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.first() != "vqpo-set 1" || lines.last() != "" || lines.at(lines.size() - 2) != "end")
        return std::nullopt;
    const auto place = [&](const QByteArray &field) {
        return QDir::cleanPath(QDir(folder).absoluteFilePath(QFile::decodeName(QByteArray::fromPercentEncoding(field))));
    };
    // ".<name><infix>XXXXXX" beside the target.
    const auto besideAs = [](const QString &name, const QString &target, const QString &infix) {
        const QRegularExpression own(QStringLiteral("^\\..+%1[0-9A-Za-z]{6}$").arg(QRegularExpression::escape(infix)));
        const QFileInfo n(name);
        return n.absolutePath() == QFileInfo(target).absolutePath() && own.match(n.fileName()).hasMatch();
    };
    static const QRegularExpression markLetters(QStringLiteral("^[0-9A-Za-z]{1,64}$"));
    Record record;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> f = lines.at(i).split('\t');
        if (f.size() == 2 && f[0] == "mark" && record.mark.isEmpty() &&
            markLetters.match(QString::fromLatin1(f[1])).hasMatch()) {
            record.mark = f[1];
            continue;
        }
        if (f.size() != 6)
            return std::nullopt;
        RecordedFile r;
        r.target = place(f[0]);
        r.staged = place(f[1]);
        if (f[2] != "-")
            r.kept = place(f[2]);
        r.existed = f[3] == "1";
        r.oldInode = static_cast<ino_t>(f[4].toULongLong());
        r.newInode = static_cast<ino_t>(f[5].toULongLong());
        if (!folders.contains(QFileInfo(r.target).absolutePath()) || !besideAs(r.staged, r.target, StagedInfix) ||
            (!r.kept.isEmpty() && !besideAs(r.kept, r.target, KeptInfix)))
            return std::nullopt;
        record.files << r;
    }
    if (record.files.isEmpty())
        return std::nullopt;
    return record;
}

// Finishes the set of a record: completed when its change was committed (every file still
// beside its target goes in place); otherwise as it was before, when every file of it can be (the
// file written beside its target that is still there goes; the old file comes back from its link
// over the new one; a file that was not there goes again), and completed where an old file has no
// link to come back from. A target that holds neither the old file nor the set's new one was
// saved again since: it stays. Whether the set is finished: false when a file could not be moved
// or removed (the record and the links then stay for the next start).
bool finishSet(const QList<RecordedFile> &files, bool committed, QStringList &gone)
{
    const auto replacedSince = [](const RecordedFile &f) {
        const ino_t now = inodeOf(f.target);
        return now != f.oldInode && now != f.newInode;
    };
    bool back = !committed;
    for (const RecordedFile &f : files) {
        if (!back)
            break;
        if (present(f.staged) || !f.existed || replacedSince(f))
            continue; // not in place, nothing to bring back, or saved again since
        if (inodeOf(f.target) == f.oldInode)
            continue; // already back
        if (f.kept.isEmpty() || !present(f.kept) || inodeOf(f.kept) != f.oldInode)
            back = false;
    }
    bool finished = true;
    QStringList folders;
    for (const RecordedFile &f : files) {
        const QString folder = QFileInfo(f.target).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
        if (back) {
            if (present(f.staged)) {
                if (::unlink(nativePath(f.staged).constData()) == 0)
                    gone << f.staged;
                else
                    finished = false;
            } else if (f.existed) {
                if (inodeOf(f.target) == f.newInode) {
                    if (::rename(nativePath(f.kept).constData(), nativePath(f.target).constData()) == 0)
                        gone << f.kept;
                    else
                        finished = false;
                }
            } else if (f.newInode != 0 && inodeOf(f.target) == f.newInode) {
                if (::unlink(nativePath(f.target).constData()) != 0)
                    finished = false;
            }
        } else if (present(f.staged)) {
            if (::rename(nativePath(f.staged).constData(), nativePath(f.target).constData()) == 0)
                gone << f.staged;
            else
                finished = false;
        }
    }
    for (const QString &folder : folders)
        syncFolderOf(folder + QStringLiteral("/."));
    return finished;
}

// Every record of a set in the folders that no writer holds: its set finished, the record gone.
// The files a record that stays names (a set not finished now) are added to `kept`: they are no
// leftovers.
void finishCutOffSets(const QStringList &folders, const WholeFile::SetRowCheck &rowOf, QStringList &gone,
                      QStringList &kept)
{
    static const QRegularExpression record(
        QStringLiteral("^\\..+%1[0-9A-Za-z]{6}$").arg(QRegularExpression::escape(SetInfix)));
    QStringList cleaned;
    for (const QString &folder : folders)
        cleaned << QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const QString &folder : cleaned) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
            if (!record.match(name).hasMatch())
                continue;
            const QString path = dir.filePath(name);
            const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat st = {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 1024 * 1024 ||
                ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd); // a writer at work holds it
                continue;
            }
            QByteArray text(static_cast<qsizetype>(st.st_size), '\0');
            const ssize_t n = ::read(fd, text.data(), static_cast<size_t>(text.size()));
            text.truncate(std::max<ssize_t>(n, 0));
            bool finished = true;
            if (const auto set = readRecord(text, folder, cleaned)) {
                const WholeFile::SetRow row =
                    set->mark.isEmpty() || !rowOf ? WholeFile::SetRow::NotCommitted : rowOf(set->mark);
                finished = row != WholeFile::SetRow::Unknown &&
                           finishSet(set->files, row == WholeFile::SetRow::Committed, gone);
                if (!finished) {
                    for (const RecordedFile &f : set->files)
                        kept << f.staged << f.kept;
                }
            }
            if (finished && ::unlink(nativePath(path).constData()) == 0) {
                gone << path;
                syncFolderOf(path);
            }
            ::close(fd);
        }
    }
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
        return failWithErrno(why, path, errno, Notices::Passed);
    if (::fstat(fd, &before) != 0) {
        const int error = errno;
        ::close(fd);
        return failWithErrno(why, path, error, Notices::Passed);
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
        return failWithErrno(why, path, error, Notices::Passed);
    }
    if (::close(fd) != 0 && errno != EINTR)
        return failWithErrno(why, path, errno, Notices::Passed);
    return true;
}

QStringList removeLeftovers(const QStringList &folders, const SetRowCheck &rowOf)
{
    // ".<name>.vqpo-new-XXXXXX", ".<name>.vqpo-old-XXXXXX", and the links of earlier versions,
    // ".<name>.old<5 to 7 digits of base 36>", beside <name>.
    static const QRegularExpression ours(
        QStringLiteral("^\\..+(%1|%2)[0-9A-Za-z]{6}$")
            .arg(QRegularExpression::escape(StagedInfix), QRegularExpression::escape(KeptInfix)));
    static const QRegularExpression earlier(QStringLiteral("^\\.(.+)\\.old[0-9a-z]{5,7}$"));
    QStringList removed;
    // The evidence of a set cut off first, while its files are all still there.
    QStringList ofSetsLeft;
    finishCutOffSets(folders, rowOf, removed, ofSetsLeft);
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList names = dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (!ours.match(name).hasMatch()) {
                const QRegularExpressionMatch m = earlier.match(name);
                if (!m.hasMatch() || !QFileInfo::exists(dir.filePath(m.captured(1))))
                    continue;
            }
            if (ofSetsLeft.contains(QDir::cleanPath(QFileInfo(dir.filePath(name)).absoluteFilePath())))
                continue; // a set that waits for the next start still needs it
            const QByteArray path = nativePath(dir.filePath(name));
            const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat st = {};
            // Not a file of a writer at work (it holds its files while it lives).
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                ::unlink(path.constData()) == 0)
                removed << dir.filePath(name);
            ::close(fd);
        }
    }
    return removed;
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
    int keptFd = -1; // holds the link (flock): a writer at work, not a leftover
    bool placed = false;
    // For the set's record: the file written beside the target, and the numbers on the disk of
    // the old file and of the new one.
    QString stagedPath;
    ino_t oldInode = 0;
    ino_t newInode = 0;

    void dropKept()
    {
        if (!kept.isEmpty())
            ::unlink(nativePath(kept).constData());
        kept.clear();
        if (keptFd >= 0)
            ::close(keptFd);
        keptFd = -1;
    }
};

namespace {

QByteArray recordField(const QString &folder, const QString &path)
{
    if (path.isEmpty())
        return "-";
    return nativePath(QDir(folder).relativeFilePath(QFileInfo(path).absoluteFilePath())).toPercentEncoding();
}

} // namespace

FileSet::FileSet() = default;

FileSet::~FileSet()
{
    // A set that waited for a change elsewhere that was never kept goes back, as that change did.
    if (m_recordFd >= 0)
        undo();
    for (const auto &e : m_entries) {
        if (e->staged)
            e->staged->cancel();
        e->dropKept();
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

bool FileSet::writeRecord(WriteFailure *why)
{
    // Names relative to the record's folder, each as the bytes of its name (a name holds any
    // character but "/"); the last line says that the record is whole.
    const QString folder = QFileInfo(m_entries.front()->target).absolutePath();
    QByteArray text = "vqpo-set 1\n";
    for (const auto &e : m_entries) {
        text += recordField(folder, e->target) + '\t' + recordField(folder, e->stagedPath) + '\t' +
                recordField(folder, e->kept) + '\t' + (e->existed ? "1" : "0") + '\t' + QByteArray::number(quint64(e->oldInode)) +
                '\t' + QByteArray::number(quint64(e->newInode)) + '\n';
    }
    if (!m_mark.isEmpty())
        text += "mark\t" + m_mark + '\n';
    text += "end\n";
    const QFileInfo target(m_entries.front()->target);
    for (int attempt = 0; attempt < 100 && m_recordFd < 0; ++attempt) {
        m_record = besideName(target, SetInfix);
        m_recordFd = ::open(nativePath(m_record).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_recordFd < 0 && errno != EEXIST)
            break;
    }
    if (m_recordFd < 0) {
        const int error = errno;
        m_record.clear();
        return failWithErrno(why, m_entries.front()->path, error);
    }
    // Held while the set lives: a start meanwhile (another program on the folder) leaves it.
    ::flock(m_recordFd, LOCK_EX);
    const char *data = text.constData();
    size_t left = static_cast<size_t>(text.size());
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(m_recordFd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else {
            data += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (error == 0 && ::fsync(m_recordFd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (error != 0) {
        dropRecord();
        return failWithErrno(why, m_entries.front()->path, error);
    }
    syncFolderOf(m_record);
    return true;
}

void FileSet::dropRecord()
{
    if (m_recordFd < 0)
        return;
    ::unlink(nativePath(m_record).constData());
    syncFolderOf(m_record);
    ::close(m_recordFd);
    m_recordFd = -1;
    m_record.clear();
}

bool FileSet::write(WriteFailure *why, Until until)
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
        e->stagedPath = e->staged->stagedPath();
        e->newInode = e->staged->inode();
    }
    // The old files kept under a second name (a link takes no room for the data).
    for (const auto &e : m_entries) {
        const QFileInfo info(e->path);
        e->target = info.isSymLink() ? info.canonicalFilePath() : e->path;
        struct stat old = {};
        e->existed = ::stat(nativePath(e->target).constData(), &old) == 0;
        if (!e->existed)
            continue;
        e->oldInode = old.st_ino;
        const QFileInfo target(e->target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = besideName(target, KeptInfix);
            if (::link(nativePath(e->target).constData(), nativePath(name).constData()) == 0) {
                e->kept = name;
                e->keptFd = ::open(nativePath(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
                if (e->keptFd >= 0)
                    ::flock(e->keptFd, LOCK_EX);
                break;
            }
            if (errno == EEXIST)
                continue;
            if (isDiskFullError(errno)) {
                const int error = errno;
                cancelAll();
                for (const auto &k : m_entries)
                    k->dropKept();
                return failWithErrno(why, e->path, error);
            }
            break; // a file system without links: this one cannot be put back
        }
    }
    // A set that waits for a change is known by its mark in the change.
    m_mark.clear();
    if (until == Until::Kept) {
        static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        for (int i = 0; i < 24; ++i)
            m_mark += letters[QRandomGenerator::system()->bounded(36)];
    }
    // Files put in place one after the other can be cut off between two of them: the record of
    // the set lets the next start put the old ones back (WholeFile::removeLeftovers). One file
    // alone goes in place in one step and needs none, unless the set waits for a change elsewhere.
    if (!m_entries.empty() && (m_entries.size() > 1 || until == Until::Kept) && !writeRecord(why)) {
        cancelAll();
        for (const auto &k : m_entries)
            k->dropKept();
        return false;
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
    if (until == Until::Written)
        dropRecord();
    return true;
}

void FileSet::keep()
{
    dropRecord();
    for (const auto &e : m_entries)
        e->dropKept();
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
        syncFolderOf(e->target);
        e->placed = false;
    }
    dropRecord();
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
