// The main program's lock on its program folder and the hand-over of a second start.
#include "command/CommandServer.h"
#include "command/MainLock.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "support/Ceiling.h"
#include "support/ServedSocket.h"
#include "support/SmallDisk.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// A lock file as another running program leaves it: its process id and name.
void writeLockOf(const QString &path, qint64 pid, const QByteArray &name)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(pid) + '\n' + name + '\n' + '\n');
}

} // namespace

class TestMainLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneHolderPerFolder();
    void lockOfAProgramThatEndedIsTakenOver();
    void emptyLockFileHoldsOnlyForAMoment();
    void secondStartHandsItsCommandOver();
    void holderWithoutItsSocketGetsNothing();
    void holderThatEndsLeavesTheFolderToTheSecondStart();
    void folderHeldWithoutItsLockFile();
    void holderPreparingItsDataIsWaitedFor_data();
    void holderPreparingItsDataIsWaitedFor();

private:
    QString lockPath() const { return m_dir.filePath(QStringLiteral("vqposj.db.lock")); }
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
};

void TestMainLock::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestMainLock::oneHolderPerFolder()
{
    {
        MainLock first(lockPath());
        QCOMPARE(first.take(), MainLock::Taken::Yes);
        MainLock second(lockPath());
        QCOMPARE(second.take(), MainLock::Taken::HeldElsewhere);
        QVERIFY(!second.isTaken());
    }
    // Let go when the program ends.
    MainLock again(lockPath());
    QCOMPARE(again.take(), MainLock::Taken::Yes);
}

// A program killed without letting go: its process is gone, so its lock holds nothing.
void TestMainLock::lockOfAProgramThatEndedIsTakenOver()
{
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(ended.waitForStarted());
    writeLockOf(lockPath(), ended.processId(), "sleep");
    ended.kill();
    QVERIFY(ended.waitForFinished());
    MainLock lock(lockPath());
    QCOMPARE(lock.take(), MainLock::Taken::Yes);
}

// A lock file that names no process (the program ended while writing it): held for a moment,
// since a starting program may be writing it; after that it holds nothing.
void TestMainLock::emptyLockFileHoldsOnlyForAMoment()
{
    writeLockOf(lockPath(), 0, "");
    {
        MainLock lock(lockPath());
        QCOMPARE(lock.take(), MainLock::Taken::HeldElsewhere);
    }
    QFile old(lockPath());
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    old.close();
    MainLock lock(lockPath());
    QCOMPARE(lock.take(), MainLock::Taken::Yes);
}

void TestMainLock::secondStartHandsItsCommandOver()
{
    MainLock running(lockPath());
    QCOMPARE(running.take(), MainLock::Taken::Yes);
    ServedSocket socket;
    socket.start();
    MainLock second(lockPath());
    QCOMPARE(second.take(), MainLock::Taken::HeldElsewhere);
    QCOMPARE(second.handOver(QStringLiteral("/单据 1.vqk"), 5000), MainLock::HandOver::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(socket.received(), QStringList{QStringLiteral("/单据 1.vqk")}, TestWait::Ceiling);
    QVERIFY(!second.isTaken());
}

// The socket is the user's, the lock the folder's: a program on another folder that serves the
// socket is not the holder, and gets nothing. The holder serves none: the start is told busy.
void TestMainLock::holderWithoutItsSocketGetsNothing()
{
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    writeLockOf(lockPath(), holder.processId(), "sleep");
    ServedSocket otherFolder;
    otherFolder.start();
    MainLock second(lockPath());
    QCOMPARE(second.take(), MainLock::Taken::HeldElsewhere);
    QCOMPARE(second.handOver(QStringLiteral("/a.vqk"), 600), MainLock::HandOver::Busy);
    QVERIFY(otherFolder.received().isEmpty());
    holder.kill();
    holder.waitForFinished();
    QFile::remove(lockPath());
}

// A holder that ends before it served its socket (its start failed) leaves the folder free.
void TestMainLock::holderThatEndsLeavesTheFolderToTheSecondStart()
{
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    writeLockOf(lockPath(), holder.processId(), "sleep");
    MainLock second(lockPath());
    QCOMPARE(second.take(), MainLock::Taken::HeldElsewhere);
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QCOMPARE(second.handOver(QStringLiteral("/a.vqk"), 5000), MainLock::HandOver::Taken);
    QVERIFY(second.isTaken());
}

// On a full disk no lock file can be written: the folder is held all the same, a second start
// finds it held and hands its command to the process that holds it; once that lets go, the
// folder is free.
void TestMainLock::folderHeldWithoutItsLockFile()
{
    if (!ownMounts())
        QSKIP(noOwnMounts());
    QTemporaryDir dir;
    SmallDisk disk;
    QVERIFY(disk.mount(dir.path(), 1));
    disk.fill();
    const QString path = dir.filePath(QStringLiteral("vqposj.db.lock"));
    {
        MainLock running(path);
        QCOMPARE(running.take(), MainLock::Taken::Yes);
        QVERIFY(running.isTaken());
        QVERIFY(!QFileInfo::exists(path));
        ServedSocket socket;
        socket.start();
        MainLock second(path);
        QCOMPARE(second.take(), MainLock::Taken::HeldElsewhere);
        QVERIFY(!second.isTaken());
        QCOMPARE(second.handOver(QStringLiteral("/单据 2.vqk"), 5000), MainLock::HandOver::Accepted);
        QTRY_COMPARE_WITH_TIMEOUT(socket.received(), QStringList{QStringLiteral("/单据 2.vqk")}, TestWait::Ceiling);
    }
    MainLock again(path);
    QCOMPARE(again.take(), MainLock::Taken::Yes);
}

// A start that prepares the data of an earlier version serves its socket only after that, which
// may take longer than a second start waits for a socket: while the holder's mark says it is
// preparing, the second start waits on, and hands over once the socket is served. A mark of
// another process (one killed while it prepared) makes no wait.
void TestMainLock::holderPreparingItsDataIsWaitedFor_data()
{
    QTest::addColumn<bool>("ours");
    QTest::addColumn<int>("result");
    QTest::newRow("the holder prepares") << true << int(MainLock::HandOver::Accepted);
    QTest::newRow("a mark of another process") << false << int(MainLock::HandOver::Busy);
}

void TestMainLock::holderPreparingItsDataIsWaitedFor()
{
    QFETCH(bool, ours);
    QFETCH(int, result);
    ProgramFolder::setRoot(m_dir.path());
    ProgramFolder::ensureFolders();
    QFile marker(Database::upgradeMarker());
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write(QByteArray::number(ours ? QCoreApplication::applicationPid() : 999999999));
    marker.close();
    MainLock running(lockPath());
    QCOMPARE(running.take(), MainLock::Taken::Yes);
    // The socket comes well after the second start's wait for it.
    constexpr int SocketWaitMs = 300;
    ServedSocket socket;
    std::thread later([&] {
        QThread::msleep(5 * SocketWaitMs);
        socket.start();
        QFile::remove(Database::upgradeMarker());
    });
    MainLock second(lockPath());
    QCOMPARE(second.take(), MainLock::Taken::HeldElsewhere);
    QCOMPARE(int(second.handOver(QStringLiteral("/a.vqk"), SocketWaitMs)), result);
    later.join();
    if (result == int(MainLock::HandOver::Accepted))
        QTRY_COMPARE_WITH_TIMEOUT(socket.received(), QStringList{QStringLiteral("/a.vqk")}, TestWait::Ceiling);
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QCoreApplication app(argc, argv);
    TestMainLock test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainlock.moc"
