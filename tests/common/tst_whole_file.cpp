// Files written whole or not at all, on a real full disk (a small file system the test mounts):
// a replaced file, a set of files that belong together, an appended line, and the notice that
// tells the user once.
#include "common/ProgramFolder.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "support/CutOffWriter.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

// The names in a folder (hidden ones too), without the filler.
QStringList namesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    names.removeAll(QStringLiteral("filler"));
    return names;
}

ino_t inodeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A writer in a process of its own, ended while it writes a file larger than the process may
// write (its size limit): killed there, or stopped there (it still holds what it writes) when
// `stop`. The process id of a stopped one (0 when it ended).
pid_t cutOffWriter(const std::function<void()> &work, bool stop = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit size{64 * 1024, 64 * 1024};
        const rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
        ::setrlimit(RLIMIT_FSIZE, &size);
        if (stop)
            std::signal(SIGXFSZ, [](int) { ::raise(SIGSTOP); });
        else
            std::signal(SIGXFSZ, SIG_DFL);
        work();
        ::raise(SIGKILL); // a writer that got through is killed after it
    }
    int status = 0;
    ::waitpid(pid, &status, WUNTRACED);
    if (WIFSTOPPED(status))
        return pid;
    if (!WIFSIGNALED(status))
        qWarning("the writer was not ended by a signal");
    return 0;
}

} // namespace

class TstWholeFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void replaceOnAFullDisk_data();
    void replaceOnAFullDisk();
    void setWithRoomForOneFile();
    void setUndo();
    void appendWholeLinesOnly();
    void noticeTellsOnce();
    void leftoversOfKilledWritersGo_data();
    void leftoversOfKilledWritersGo();
    void setCutOffGoesBack_data();
    void setCutOffGoesBack();
    void setThatCannotMoveWaitsForTheNextStart();
    void printItemsCutOffGoBackWithTheirRow();
    void savedFileIsSyncedWithItsFolder();
    void replacedFileKeepsOwnerAndMode();
    void longestNamesAreWritten();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SmallDisk> m_disk;
    QString m_folder;
};

void TstWholeFile::init()
{
    if (!ownMounts())
        QSKIP(noOwnMounts());
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path();
    m_disk = std::make_unique<SmallDisk>();
    QVERIFY(m_disk->mount(m_folder, 1));
    ProgramFolder::setRoot(m_folder);
}

void TstWholeFile::cleanup()
{
    m_disk.reset();
    m_dir.reset();
}

void TstWholeFile::replaceOnAFullDisk_data()
{
    QTest::addColumn<QByteArray>("old");   // "<missing>": no file before
    QTest::addColumn<QByteArray>("bytes"); // what the save writes
    QTest::newRow("longer") << QByteArray("old\r\n") << QByteArray(496, 'n');
    QTest::newRow("shorter") << QByteArray(3000, 'o') << QByteArray("new\r\n");
    QTest::newRow("larger than a block") << QByteArray("old\r\n") << QByteArray(9000, 'n');
    QTest::newRow("no old file") << QByteArray("<missing>") << QByteArray("new\r\n");
}

// The old file stays byte for byte (a missing one stays missing), nothing is left beside it,
// and the failure says the disk is full; with room again the same write goes through.
void TstWholeFile::replaceOnAFullDisk()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, bytes);
    const QString path = m_folder + QStringLiteral("/data.txt");
    if (old != "<missing>")
        put(path, old);
    const QStringList names = namesIn(m_folder);
    m_disk->fill();
    WriteFailure why;
    QVERIFY(!WholeFile::write(path, bytes, &why));
    QCOMPARE(bytesOf(path), old);
    QCOMPARE(namesIn(m_folder), names);
    QVERIFY(why.diskFull());
    QCOMPARE(why.path, path);
    QCOMPARE(why.error().number(), 61);
    QVERIFY(WriteFailure::diskFullMessage(path).contains(QStringLiteral("磁盘已满")));
    QVERIFY(WriteFailure::diskFullMessage(path).contains(QStringLiteral("data.txt")));
    m_disk->free();
    QVERIFY(WholeFile::write(path, bytes, &why));
    QCOMPARE(bytesOf(path), bytes);
}

// Two files that belong together, with room for the first only: neither is replaced.
void TstWholeFile::setWithRoomForOneFile()
{
    const QString dat = m_folder + QStringLiteral("/key.dat");
    const QString ver = m_folder + QStringLiteral("/key.ver");
    put(dat, "old script\r\n");
    put(ver, "1\r\n");
    // One block of room, freed after the disk is full.
    put(m_folder + QStringLiteral("/spare"), QByteArray(4096, 's'));
    m_disk->fill();
    QVERIFY(QFile::remove(m_folder + QStringLiteral("/spare")));
    const QStringList names = namesIn(m_folder);
    FileSet pair;
    pair.add(ver, "2\r\n");
    pair.add(dat, QByteArray(20000, 'n'));
    WriteFailure why;
    QVERIFY(!pair.write(&why));
    QVERIFY(why.diskFull());
    QCOMPARE(why.path, dat);
    QCOMPARE(bytesOf(ver), QByteArray("1\r\n"));
    QCOMPARE(bytesOf(dat), QByteArray("old script\r\n"));
    QCOMPARE(namesIn(m_folder), names);
}

// A set written whole, then taken back (the change after it failed): the old files again, a
// new one gone, and nothing left beside them once the set goes.
void TstWholeFile::setUndo()
{
    const QString a = m_folder + QStringLiteral("/a.dat");
    const QString b = m_folder + QStringLiteral("/b.dat");
    put(a, "old a");
    {
        FileSet set;
        set.add(a, "new a");
        set.add(b, "new b");
        QVERIFY(set.write());
        QCOMPARE(bytesOf(a), QByteArray("new a"));
        QCOMPARE(bytesOf(b), QByteArray("new b"));
        set.undo();
        QCOMPARE(bytesOf(a), QByteArray("old a"));
        QVERIFY(!QFile::exists(b));
    }
    QCOMPARE(namesIn(m_folder), QStringList{QStringLiteral("a.dat")});
    {
        FileSet set;
        set.add(a, "newer a");
        QVERIFY(set.write());
    }
    QCOMPARE(bytesOf(a), QByteArray("newer a"));
    QCOMPARE(namesIn(m_folder), QStringList{QStringLiteral("a.dat")});
}

// A line goes into a log whole or not at all: the room the file's last block has left takes a
// short line, not a long one, and a file made for a line that did not fit goes again.
void TstWholeFile::appendWholeLinesOnly()
{
    const QString log = m_folder + QStringLiteral("/ERR.TXT");
    const QByteArray old = QByteArray(4000, 'x') + "\r\n";
    put(log, old);
    m_disk->fill();
    WriteFailure why;
    QVERIFY(!WholeFile::append(log, QByteArray(200, 'y') + "\r\n", &why));
    QVERIFY(why.diskFull());
    QCOMPARE(bytesOf(log), old);
    QVERIFY(WholeFile::append(log, "short\r\n"));
    QCOMPARE(bytesOf(log), old + "short\r\n");
    const QString other = m_folder + QStringLiteral("/Debug.TXT");
    QVERIFY(!WholeFile::append(other, "a line\r\n"));
    QVERIFY(!QFile::exists(other));
}

// Failures for a full disk while notices live: told once, by the innermost notice that goes;
// an outer notice says no more, nor after a message of its own (told()).
void TstWholeFile::noticeTellsOnce()
{
    const QString path = m_folder + QStringLiteral("/x.txt");
    QStringList told;
    m_disk->fill();
    {
        DiskFullNotice outer([&](const QString &m) { told << QStringLiteral("outer: ") + m; });
        {
            DiskFullNotice inner([&](const QString &m) { told << QStringLiteral("inner: ") + m; });
            QVERIFY(!WholeFile::write(path, "a"));
            QVERIFY(!WholeFile::write(m_folder + QStringLiteral("/y.txt"), "b"));
            QVERIFY(inner.seen());
        }
        QVERIFY(outer.seen());
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("inner: 磁盘已满")) && told.first().contains(QStringLiteral("x.txt")),
             qPrintable(told.first()));
    told.clear();
    {
        DiskFullNotice notice([&](const QString &m) { told << m; });
        QVERIFY(!WholeFile::write(path, "a"));
        DiskFullNotice::told();
    }
    QVERIFY(told.isEmpty());
    // No notice: nothing is told, the failure is only returned.
    WriteFailure why;
    QVERIFY(!WholeFile::write(path, "a", &why));
    QVERIFY(why.diskFull());
    QVERIFY(told.isEmpty());
}

void TstWholeFile::leftoversOfKilledWritersGo_data()
{
    QTest::addColumn<int>("writer");
    QTest::newRow("file cut off while written") << 0;
    QTest::newRow("set cut off while written") << 1;
    QTest::newRow("set killed after it was put in place") << 2;
}

// A writer killed at work leaves its files beside their targets; they go (and only they: the
// user's files that look like them stay), except those of a writer still at work.
void TstWholeFile::leftoversOfKilledWritersGo()
{
    QFETCH(int, writer);
    const QString a = m_folder + QStringLiteral("/a.dat");
    const QString b = m_folder + QStringLiteral("/b.dat");
    put(a, "old a");
    put(b, "old b");
    for (const char *name : {"a.dat.backup", ".a.dat.older", ".c.dat.oldab12cd", ".a.dat.vqpo-new-"})
        put(m_folder + u'/' + QLatin1String(name), "the user's");
    const QStringList names = namesIn(m_folder);
    const QByteArray big(256 * 1024, 'n');
    const std::function<void()> work = [&] {
        if (writer == 0) {
            WholeFile::write(a, big);
            return;
        }
        FileSet set;
        set.add(a, "new a");
        set.add(b, writer == 1 ? big : QByteArray("new b"));
        set.write();
        if (writer == 2)
            ::raise(SIGKILL); // killed while the set lives (a database change after the files)
    };
    QCOMPARE(cutOffWriter(work), 0);
    const QStringList left = namesIn(m_folder);
    QVERIFY2(left.size() > names.size(), qPrintable(left.join(u' ')));
    QCOMPARE(WholeFile::removeLeftovers({m_folder}).size(), left.size() - names.size());
    QCOMPARE(namesIn(m_folder), names);
    // The set stands as it was put in place, or as it was.
    QCOMPARE(bytesOf(a), QByteArray(writer == 2 ? "new a" : "old a"));
    QCOMPARE(bytesOf(b), QByteArray(writer == 2 ? "new b" : "old b"));

    // A writer at work keeps its file till it ends.
    if (writer == 2)
        return; // nothing of it is cut off
    const pid_t stopped = cutOffWriter(work, true);
    QVERIFY(stopped > 0);
    const QStringList held = namesIn(m_folder);
    QVERIFY(held.size() > names.size());
    QVERIFY(WholeFile::removeLeftovers({m_folder}).isEmpty());
    QCOMPARE(namesIn(m_folder), held);
    ::kill(stopped, SIGKILL);
    ::waitpid(stopped, nullptr, 0);
    WholeFile::removeLeftovers({m_folder});
    QCOMPARE(namesIn(m_folder), names);
}

void TstWholeFile::setCutOffGoesBack_data()
{
    QTest::addColumn<bool>("newFile");  // the set's first file was not there before
    QTest::addColumn<bool>("waits");    // the set waits for a change elsewhere (Until::Kept)
    QTest::addColumn<QString>("cut");   // "between": its first file in place, the second not;
                                        // "written": both in place; "kept": kept as well
    QTest::addColumn<bool>("stays");    // the new set stays
    QTest::newRow("between its two files") << false << false << "between" << false;
    QTest::newRow("a new file, between the two") << true << false << "between" << false;
    QTest::newRow("waiting for its row, between its files") << false << true << "between" << false;
    QTest::newRow("waiting for its row, in place") << false << true << "written" << false;
    QTest::newRow("a new file waiting for its row, in place") << true << true << "written" << false;
    QTest::newRow("waiting for its row, kept") << false << true << "kept" << true;
    QTest::newRow("in place") << false << false << "written" << true;
}

// A writer killed while its set is half in place (or in place, before the change elsewhere it
// waits for was kept): the removal of leftovers at the next start puts the old files back (a new
// file goes again); once the set is whole (and kept) it stays. A writer still at work (stopped
// there) keeps everything as it is.
void TstWholeFile::setCutOffGoesBack()
{
    QFETCH(bool, newFile);
    QFETCH(bool, waits);
    QFETCH(QString, cut);
    QFETCH(bool, stays);
    const QString a = m_folder + QStringLiteral("/a.dat");
    const QString b = m_folder + QStringLiteral("/b.dat");
    if (!newFile)
        put(a, "old a");
    put(b, "old b");
    const QStringList names = namesIn(m_folder);
    const QByteArray oldA = bytesOf(a);
    const auto work = [&] {
        FileSet set;
        set.add(a, "new a");
        set.add(b, "new b");
        set.write(nullptr, waits ? FileSet::Until::Kept : FileSet::Until::Written);
        if (cut == u"kept")
            set.keep();
        ::raise(SIGKILL); // cut off after its work (a database change, or nothing)
    };
    // Killed at the first folder synced with a in place and b not.
    const auto between = [&] { return cut == u"between" && bytesOf(a) == "new a" && bytesOf(b) == "old b"; };

    if (cut == u"between") {
        // A writer stopped there still holds its set: nothing of it is touched.
        pid_t stopped = 0;
        QCOMPARE(CutOff::writer(work, between, true, &stopped), CutOff::End::Stopped);
        const QStringList held = namesIn(m_folder);
        WholeFile::removeLeftovers({m_folder});
        QCOMPARE(namesIn(m_folder), held);
        QCOMPARE(bytesOf(a), QByteArray("new a"));
        ::kill(stopped, SIGKILL);
        ::waitpid(stopped, nullptr, 0);
    } else {
        QCOMPARE(CutOff::writer(work, between), CutOff::End::Killed);
    }
    const QStringList left = namesIn(m_folder);
    QCOMPARE(bytesOf(a), QByteArray("new a"));
    QCOMPARE(bytesOf(b), QByteArray(cut == u"between" ? "old b" : "new b"));

    const QStringList removed = WholeFile::removeLeftovers({m_folder});
    QCOMPARE(bytesOf(a), stays ? QByteArray("new a") : oldA);
    QCOMPARE(bytesOf(b), QByteArray(stays ? "new b" : "old b"));
    QCOMPARE(namesIn(m_folder), names);
    for (const QString &name : removed)
        QVERIFY2(left.contains(QFileInfo(name).fileName()), qPrintable(name));
}

// A set that the start cannot put back whole now (a file of it does not move: a mount lies on
// it) keeps its record and the link of that file's old version: the next start puts the set back
// whole, instead of leaving it half back for good.
void TstWholeFile::setThatCannotMoveWaitsForTheNextStart()
{
    const QString a = m_folder + QStringLiteral("/a.dat");
    const QString b = m_folder + QStringLiteral("/b.dat");
    put(a, "old a");
    put(b, "old b");
    const QStringList names = namesIn(m_folder);
    const auto work = [&] {
        FileSet set;
        set.add(a, "new a");
        set.add(b, "new b");
        set.write(nullptr, FileSet::Until::Kept);
        ::raise(SIGKILL); // before the change it waits for was kept
    };
    QCOMPARE(CutOff::writer(work, [] { return false; }), CutOff::End::Killed);
    QCOMPARE(bytesOf(a), QByteArray("new a"));
    QCOMPARE(bytesOf(b), QByteArray("new b"));

    const QByteArray place = QFile::encodeName(a);
    QCOMPARE(::mount(place.constData(), place.constData(), nullptr, MS_BIND, nullptr), 0);
    WholeFile::removeLeftovers({m_folder});
    QCOMPARE(::umount(place.constData()), 0);
    QCOMPARE(bytesOf(a), QByteArray("new a"));
    QCOMPARE(bytesOf(b), QByteArray("old b"));
    const QStringList left = namesIn(m_folder);
    QVERIFY2(left.filter(QStringLiteral(".vqpo-set-")).size() == 1, qPrintable(left.join(u' ')));

    WholeFile::removeLeftovers({m_folder});
    QCOMPARE(bytesOf(a), QByteArray("old a"));
    QCOMPARE(bytesOf(b), QByteArray("old b"));
    QCOMPARE(namesIn(m_folder), names);
}

// The print items as their panel saves them: the settings row and its two files. A program
// killed between the two files leaves Jgf.dat new beside the old Print_set_fh_font.dat and the
// old row (never committed); the next start puts the old Jgf.dat back: the three agree again.
void TstWholeFile::printItemsCutOffGoBackWithTheirRow()
{
    QVERIFY(ProgramFolder::ensureFolders());
    const QString jgf = ProgramFolder::file(StartupFiles::JgfFile);
    const QString font = ProgramFolder::file(StartupFiles::FhFontFile);
    SettingsRow::PrintItems before;
    before.sysDayText = QStringLiteral("0");
    before.fontName = QStringLiteral("宋体");
    before.fontNames = QStringList{QStringLiteral("宋体")};
    before.fontSizeName = QStringLiteral("10");
    before.menu.fill(1);
    QVERIFY(Database::open());
    SettingsRow::savePrintItemSet(before, QStringLiteral("旧|分隔|1|0|0"), QStringLiteral("1|0.95"));
    const auto row = [] {
        return Database::scalar(QStringLiteral("select SYS_Day || '|' || Combo_Font_Size || '|' || Menu_set from PrintItem_data"))
            .toString();
    };
    const QString rowBefore = row();
    Database::close();
    const QByteArray jgfBefore = bytesOf(jgf);
    const QByteArray fontBefore = bytesOf(font);
    const QStringList names = namesIn(QFileInfo(jgf).absolutePath());

    SettingsRow::PrintItems after = before;
    after.sysDayText = QStringLiteral("2");
    after.fontSizeName = QStringLiteral("12");
    after.menu.fill(0);
    const auto work = [&] {
        if (!Database::open())
            return;
        quietTrap([&] { SettingsRow::savePrintItemSet(after, QStringLiteral("新|分隔|0|1|1"), QStringLiteral("3|1.05")); });
    };
    QCOMPARE(CutOff::writer(work, [&] { return bytesOf(jgf) != jgfBefore && bytesOf(font) == fontBefore; }),
             CutOff::End::Killed);
    QVERIFY(bytesOf(jgf) != jgfBefore);
    QCOMPARE(bytesOf(font), fontBefore);

    WholeFile::removeLeftovers({ProgramFolder::root(), ProgramFolder::file(QStringLiteral("data")),
                                ProgramFolder::file(QStringLiteral("data/set"))});
    QCOMPARE(bytesOf(jgf), jgfBefore);
    QCOMPARE(bytesOf(font), fontBefore);
    QCOMPARE(namesIn(QFileInfo(jgf).absolutePath()), names);
    QVERIFY(Database::open());
    QCOMPARE(row(), rowBefore);
    // Saved whole, it stays whole.
    SettingsRow::savePrintItemSet(after, QStringLiteral("新|分隔|0|1|1"), QStringLiteral("3|1.05"));
    const QString rowAfter = row();
    Database::close();
    QVERIFY(rowAfter != rowBefore);
    WholeFile::removeLeftovers({ProgramFolder::file(QStringLiteral("data/set"))});
    QCOMPARE(bytesOf(jgf), QByteArray("新|分隔|0|1|1\r\n"));
    QCOMPARE(bytesOf(font), QByteArray("3|1.05\r\n"));
}

// A file put in place reaches the disk with its folder's entry: the folder is synced after the
// file took its name (a power cut leaves the new file, not the old or none).
void TstWholeFile::savedFileIsSyncedWithItsFolder()
{
    const QString sub = m_folder + QStringLiteral("/set");
    QVERIFY(QDir().mkpath(sub));
    CutOff::syncedFolders().clear();
    QVERIFY(WholeFile::write(m_folder + QStringLiteral("/one.dat"), "one"));
    QVERIFY(CutOff::syncedFolders().contains(inodeOf(m_folder)));
    CutOff::syncedFolders().clear();
    FileSet set;
    set.add(sub + QStringLiteral("/two.dat"), "two");
    QVERIFY(set.write());
    QVERIFY(CutOff::syncedFolders().contains(inodeOf(sub)));
}

// A save as root of a file of another user: the file stays that user's, with its mode, so that
// the user can still read and replace it; a new file has the mode the caller gives.
void TstWholeFile::replacedFileKeepsOwnerAndMode()
{
    if (::geteuid() != 0)
        QSKIP("only root saves files of other users");
    const QString one = m_folder + QStringLiteral("/one.dat");
    const QString two = m_folder + QStringLiteral("/two.dat");
    for (const QString &path : {one, two}) {
        put(path, "old");
        if (::chown(QFile::encodeName(path).constData(), 4321, 4322) != 0)
            QSKIP("no other user here (a user namespace of one user)");
        ::chmod(QFile::encodeName(path).constData(), 0640);
    }
    QVERIFY(WholeFile::write(one, "new one"));
    FileSet set;
    set.add(two, "new two");
    QVERIFY(set.write());
    for (const QString &path : {one, two}) {
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(4321));
        QCOMPARE(st.st_gid, gid_t(4322));
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }
    QCOMPARE(bytesOf(one), QByteArray("new one"));
    const QString fresh = m_folder + QStringLiteral("/fresh.dat");
    QVERIFY(WholeFile::write(fresh, "x", nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

// A file whose name is as long as a name may be (a courier's template): written, replaced, and as
// one of a set, with nothing left beside it.
void TstWholeFile::longestNamesAreWritten()
{
    const QString name = QString(85, QChar(0x5feb)); // 255 bytes in UTF-8
    QCOMPARE(QFile::encodeName(name).size(), 255);
    const QString path = m_folder + u'/' + name;
    QVERIFY(WholeFile::write(path, "first"));
    QVERIFY(WholeFile::write(path, "second"));
    {
        FileSet set;
        set.add(path, "third");
        set.add(m_folder + QStringLiteral("/other.dat"), "other");
        QVERIFY(set.write());
    }
    QCOMPARE(bytesOf(path), QByteArray("third"));
    QCOMPARE(namesIn(m_folder), (QStringList{QStringLiteral("other.dat"), name}));
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QCoreApplication app(argc, argv);
    TstWholeFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_whole_file.moc"
