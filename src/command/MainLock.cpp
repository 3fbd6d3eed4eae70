#include "command/MainLock.h"

#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

const QString MainLock::BusyText = QStringLiteral("Velto打单正忙，没有接收这次交给它的内容。\r\n请稍后再试！");
const QString MainLock::BusyTitle = QStringLiteral("Velto打单-提醒");

MainLock::MainLock(const QString &path)
    : m_lock(std::make_unique<QLockFile>(path))
{
    // Held for the program's whole life: never stale by age, only when its process is gone.
    m_lock->setStaleLockTime(0);
}

MainLock::~MainLock()
{
    m_lock.reset();
    letFolderGo();
}

QString MainLock::defaultPath()
{
    return ProgramFolder::file(QStringLiteral("data/vqposj.db.lock"));
}

bool MainLock::holdFolder()
{
    if (m_folder >= 0)
        return true;
    const QByteArray folder = QFile::encodeName(QFileInfo(m_lock->fileName()).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // no folder to hold: the lock file decides alone
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        return why != EWOULDBLOCK; // any other failure: a file system without such holds
    }
    m_folder = fd;
    return true;
}

void MainLock::letFolderGo()
{
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

qint64 MainLock::folderHolder() const
{
    // The system's list of held files: "1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF"
    // (waiting processes are listed after "->").
    struct stat folder = {};
    if (::stat(QFile::encodeName(QFileInfo(m_lock->fileName()).absolutePath()).constData(), &folder) != 0)
        return 0;
    const QByteArray place = QByteArray::number(major(folder.st_dev), 16).rightJustified(2, '0') + ':' +
                             QByteArray::number(minor(folder.st_dev), 16).rightJustified(2, '0') + ':' +
                             QByteArray::number(quint64(folder.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 6 && f.at(1) == "FLOCK" && f.at(3) == "WRITE" && f.at(5) == place)
            return f.at(4).toLongLong();
    }
    return 0;
}

MainLock::Taken MainLock::take()
{
    if (isTaken())
        return Taken::Yes;
    if (!holdFolder()) {
        m_error = QStringLiteral("held by another program");
        return Taken::HeldElsewhere;
    }
    if (m_lock->tryLock(0)) {
        m_error.clear();
        return Taken::Yes;
    }
    // A lock file that names no process (the program ended while writing it) holds nothing
    // once it is older than a moment: a program writes its lock at once.
    if (m_lock->error() == QLockFile::LockFailedError && !m_lock->getLockInfo(nullptr, nullptr, nullptr) &&
        QFileInfo(m_lock->fileName()).lastModified().secsTo(QDateTime::currentDateTime()) > 5 &&
        m_lock->removeStaleLockFile() && m_lock->tryLock(0)) {
        m_error.clear();
        return Taken::Yes;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        m_error = QStringLiteral("held by another program");
        letFolderGo();
        return Taken::HeldElsewhere;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("no permission to write the lock file");
        break;
    default:
        m_error = QStringLiteral("the lock file cannot be written (is the disk full?)");
        break;
    }
    // The folder held is enough: nobody else runs on it.
    return m_folder >= 0 ? Taken::Yes : Taken::Failed;
}

bool MainLock::isTaken() const
{
    return m_lock->isLocked() || m_folder >= 0;
}

QString MainLock::error() const
{
    return m_error;
}

bool MainLock::preparing(qint64 holder)
{
    if (holder <= 0)
        return false;
    QFile marker(Database::upgradeMarker());
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    return marker.read(32).trimmed().toLongLong() == holder;
}

MainLock::HandOver MainLock::handOver(const QString &command, int socketWaitMs, int answerWaitMs)
{
    const QDeadlineTimer deadline(socketWaitMs);
    forever {
        qint64 holder = 0;
        if (!m_lock->getLockInfo(&holder, nullptr, nullptr)) {
            if (take() == Taken::Yes)
                return HandOver::Taken;
            // No lock file (none could be written): the process that holds the folder.
            holder = folderHolder();
        }
        // Only the program that holds this folder takes the command: the socket is the user's,
        // and a program on another folder may serve it.
        const QString path = CommandServer::socketPath();
        if (!path.isEmpty() && holder > 0) {
            switch (CommandClient::send(command, path, answerWaitMs, holder)) {
            case CommandClient::Result::Accepted:
                return HandOver::Accepted;
            case CommandClient::Result::Refused:
            case CommandClient::Result::Failed:
                return HandOver::Busy;
            case CommandClient::Result::NoServer:
                break; // not serving yet: still starting
            }
        }
        if (take() == Taken::Yes)
            return HandOver::Taken; // it ended meanwhile
        // A start that prepares the data of an earlier version serves the socket once that is
        // done, however long it takes.
        if (deadline.hasExpired() && !preparing(holder))
            return HandOver::Busy;
        QThread::msleep(200);
    }
}
