#pragma once

#include "common/VbError.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Why a file could not be written: a full disk (no room or no quota left) is told apart from
// every other cause, because the user can mend it.
struct WriteFailure
{
    enum class Cause { None, DiskFull, Other };
    Cause cause = Cause::None;
    QString path;        // the file that was not written
    QString description; // the system's words for the cause

    bool failed() const { return cause != Cause::None; }
    bool diskFull() const { return cause == Cause::DiskFull; }

    // The failure as the run time raises it: "Disk full" (61) or a path/file access error
    // (75), naming the file.
    VbError error() const;
    // What the user is told about a file the full disk kept from being saved.
    static QString diskFullMessage(const QString &path);
};

// Files of the program written whole or not at all. A file is written beside its target,
// unbuffered (every write's failure is seen when it happens, not lost in a final flush) and
// synced to the disk; only then does it replace the target in one step. Whatever fails, the
// old file stays as it was, byte for byte, and a missing file stays missing.
namespace WholeFile {

bool write(const QString &path, const QByteArray &bytes, WriteFailure *why = nullptr,
           QFileDevice::Permissions permissions = {});

// Appends the bytes to the file (made when missing): all of them, or none (a line that does
// not fit is taken back, so the file never ends in half a line). The writer of the logs: a full
// disk is returned, never told to a DiskFullNotice, since the line only records the failure of
// something else, which names its own file (the failure log would otherwise speak for the
// database or the file that the full disk kept from being saved).
bool append(const QString &path, const QByteArray &bytes, WriteFailure *why = nullptr);

// Whether the database change a set of files went with (FileSet::mark) was committed, as the
// start finds it; Unknown when the database cannot be asked (the set then waits for a start
// that can).
enum class SetRow { Committed, NotCommitted, Unknown };
using SetRowCheck = std::function<SetRow(const QByteArray &mark)>;

// Removes from the folders what writers killed at work left (a file written beside its target
// and never put in place, the link a set kept of an old file), by the names only these writers
// give; a file that a writer still holds stays. First a set that a kill left half in place (its
// record lies in one of the folders, its files too) is finished: completed when the database
// change it went with was committed (`rowOf` tells, by the set's mark; a set without a mark, or
// no `rowOf`, counts as not committed), put back as it was before otherwise, or, where an old
// file cannot come back (a file system without links), completed. A set that cannot be finished
// now (its row unknown, a file that does not move) keeps its record and its files for the next
// start. The names that went.
QStringList removeLeftovers(const QStringList &folders, const SetRowCheck &rowOf = {});

} // namespace WholeFile

// Files that belong together (a decoding file with its version, a template's item file and
// picture, two settings files saved by one button): every one is written beside its target
// first, and the set replaces the old files only when all of them were written; when putting
// one in place fails, those already put in place go back. The old files are kept (as links)
// while the set lives, so that a change that fails after the files (a database row) can put
// them back with undo().
//
// A program killed while it puts a set in place, or before the change elsewhere that the set
// waits for was kept, leaves a record of the set beside its first file. A set that waits for a
// change carries a mark of its own in its record, which the change stores with itself (in the
// same transaction): the next start (WholeFile::removeLeftovers) completes the set when the mark
// was committed and puts the old files back when it was not, so that the files agree with that
// change.
class FileSet
{
public:
    // How long a kill leaves the set to be put back: until its files are in place, or until
    // keep() (a set that goes with a database row: keep() once the row is committed).
    enum class Until { Written, Kept };

    FileSet();
    // A set written Until::Kept and not kept goes back.
    ~FileSet();
    FileSet(const FileSet &) = delete;
    FileSet &operator=(const FileSet &) = delete;

    void add(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {});
    bool write(WriteFailure *why = nullptr, Until until = Until::Written);
    // After a write Until::Kept: the set's mark (letters and digits), for the change it waits for
    // to store; empty otherwise.
    QByteArray mark() const { return m_mark; }
    // The change the set waited for was kept: the set stays, whatever comes.
    void keep();
    // After a write: the files as they were before it (a file that was not there goes again).
    void undo();

private:
    struct Entry;
    bool writeRecord(WriteFailure *why);
    void dropRecord();

    std::vector<std::unique_ptr<Entry>> m_entries;
    QString m_record; // the set's record while files may be half in place
    QByteArray m_mark;
    int m_recordFd = -1; // holds it (flock): a writer at work
};

// Tells the user once that the disk is full. While one lives, every failed write of a
// WholeFile writer on this thread for a full disk is noted in it; when it goes (or on tellNow),
// the first of them is told through `tell`. Made where a save is the user's own action;
// background saves make none and only log. A message of its own about the full disk (the
// order store's) is marked with told(), so that the user hears it once.
class DiskFullNotice
{
public:
    using Tell = std::function<void(const QString &message)>;
    explicit DiskFullNotice(Tell tell);
    ~DiskFullNotice();
    DiskFullNotice(const DiskFullNotice &) = delete;
    DiskFullNotice &operator=(const DiskFullNotice &) = delete;

    // Whether a write failed for a full disk while this notice lived.
    bool seen() const { return m_first.failed(); }
    const WriteFailure &first() const { return m_first; }
    // Tells it now (once), when a write failed for a full disk and nothing told it yet.
    void tellNow();

    // Called by the writers: the failure goes to every notice of this thread.
    static void report(const WriteFailure &failure);
    // Same, for a failure that is told at once where no notice takes it (the database's): true
    // when a notice of this thread lives, which tells it (or has told the full disk already).
    static bool taken(const WriteFailure &failure);
    // The user was told that the disk is full: the notices of this thread say no more.
    static void told();

private:
    Tell m_tell;
    WriteFailure m_first;
    bool m_told = false;
    DiskFullNotice *m_outer = nullptr;
};
