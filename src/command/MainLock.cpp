#include "command/MainLock.h"

#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "common/ProgramFolder.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

const QString MainLock::BusyText = QStringLiteral("Velto打单正忙，没有接收这次交给它的内容。\r\n请稍后再试！");
const QString MainLock::BusyTitle = QStringLiteral("Velto打单-提醒");

MainLock::MainLock(const QString &path)
    : m_lock(std::make_unique<QLockFile>(path))
{
    // Held for the program's whole life: never stale by age, only when its process is gone.
    m_lock->setStaleLockTime(0);
}

MainLock::~MainLock() = default;

QString MainLock::defaultPath()
{
    return ProgramFolder::file(QStringLiteral("data/vqposj.db.lock"));
}

MainLock::Taken MainLock::take()
{
    if (m_lock->isLocked())
        return Taken::Yes;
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
        return Taken::HeldElsewhere;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("no permission to write the lock file");
        break;
    default:
        m_error = QStringLiteral("the lock file cannot be written (is the disk full?)");
        break;
    }
    return Taken::Failed;
}

bool MainLock::isTaken() const
{
    return m_lock->isLocked();
}

QString MainLock::error() const
{
    return m_error;
}

MainLock::HandOver MainLock::handOver(const QString &command, int socketWaitMs, int answerWaitMs)
{
    const QDeadlineTimer deadline(socketWaitMs);
    forever {
        qint64 holder = 0;
        if (!m_lock->getLockInfo(&holder, nullptr, nullptr) && take() == Taken::Yes)
            return HandOver::Taken;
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
        if (deadline.hasExpired())
            return HandOver::Busy;
        QThread::msleep(200);
    }
}
