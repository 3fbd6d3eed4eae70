#include "command/CommandServer.h"

#include "command/CommandMessage.h"
#include "common/Delay.h"
#include "common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only its owner can use: created 0700, or an existing real folder of this user.
bool privateFolder(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

QString userName()
{
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name) {
        const QString name = QString::fromLocal8Bit(pw->pw_name);
        if (ProgramFolder::isSafeName(name))
            return name;
    }
    return QString::number(::geteuid());
}

// Whether the client has closed its end: a launcher that gave up waiting (the program was busy
// beyond its wait) has told its user so, and its request must not be carried out later.
bool peerHasLeft(QLocalSocket *socket)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return true;
    pollfd p{static_cast<int>(socket->socketDescriptor()), POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool peerUid(QLocalSocket *socket, uint *uid)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    *uid = cred.uid;
    return true;
}

} // namespace

CommandServer::CommandServer(QObject *parent)
    : QObject(parent)
    , m_handOn(new QTimer(this))
    , m_allowedUid(::geteuid())
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // The system's queue of connections not yet taken (the listen backlog; the kernel caps it
    // at net.core.somaxconn) and Qt's own: a burst of launchers waits there for a busy program
    // instead of being refused at once.
    m_server.setListenBacklogSize(Backlog);
    m_server.setMaxPendingConnections(Backlog);
    connect(&m_server, &QLocalServer::newConnection, this, &CommandServer::onNewConnection);
    m_handOn->setSingleShot(true);
    connect(m_handOn, &QTimer::timeout, this, &CommandServer::handOnNext);
}

CommandServer::~CommandServer()
{
    close();
}

QString CommandServer::socketFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QString folder;
    if (!runtime.isEmpty() && QDir(QFile::decodeName(runtime)).exists())
        folder = QFile::decodeName(runtime) + QStringLiteral("/vqpo");
    else {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty() || !QDir().mkpath(cache))
            return {};
        folder = cache + QStringLiteral("/vqpo");
    }
    return privateFolder(folder) ? folder : QString();
}

QString CommandServer::socketPath(const QString &application, const QString &topic)
{
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + application + QLatin1Char('.') + topic + QLatin1Char('.') + userName();
}

bool CommandServer::listen(const QString &path)
{
    m_servedElsewhere = false;
    if (path.isEmpty())
        return false;
    if (!privateFolder(QFileInfo(path).absolutePath()))
        return false;
    if (QFileInfo::exists(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            probe.abort();
            m_servedElsewhere = true;
            return false; // another program serves this path
        }
        QLocalServer::removeServer(path);
    }
    return m_server.listen(path);
}

void CommandServer::close()
{
    for (auto it = m_pending.keyBegin(); it != m_pending.keyEnd(); ++it)
        (*it)->abort();
    m_server.close();
}

bool CommandServer::isListening() const
{
    return m_server.isListening();
}

QString CommandServer::serverPath() const
{
    return m_server.fullServerName();
}

void CommandServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        uint uid = 0;
        if (!peerUid(socket, &uid) || uid != m_allowedUid) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The oldest unfinished request makes room: a client that sends its request at once
        // is served however many others hang.
        if (m_pending.size() >= MaxConnections && !m_arrival.isEmpty())
            m_arrival.takeFirst()->abort();
        m_pending.insert(socket, {});
        m_arrival.append(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_pending.remove(socket);
            m_arrival.removeOne(socket);
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        QTimer::singleShot(TimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void CommandServer::onReadyRead(QLocalSocket *socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    QByteArray &buffer = it.value();
    buffer += socket->read(4 + MaxCommandBytes + 1 - buffer.size());
    const CommandMessage message = CommandMessage::read(buffer, MaxCommandBytes);
    if (message.state == CommandMessage::Incomplete && socket->bytesAvailable() == 0)
        return;
    if (message.state != CommandMessage::Complete || socket->bytesAvailable() > 0) {
        finish(socket, "NO\n");
        return;
    }
    if (peerHasLeft(socket)) {
        finish(socket, "NO\n");
        return;
    }
    // The work starts once the answer is on its way.
    finish(socket, enqueue(message.command, message.quit) ? "OK\n" : "NO\n");
}

bool CommandServer::enqueue(const QString &command, bool quit)
{
    if (quit) {
        // The installer waits a limited time for the program to end, whatever it is doing
        // (a request to a server, a message box): not held back by waits or commands. Closing
        // ends every wait.
        QMetaObject::invokeMethod(this, &CommandServer::quitRequested, Qt::QueuedConnection);
        return true;
    }
    // A command equal to a waiting one takes its place at the end: handled once, and in the
    // order the user asked last (A, B, A shows A at the end, as handing each on would).
    if (!m_queue.removeOne(command) && m_queue.size() >= MaxQueued)
        return false;
    m_queue.append(command);
    if (!m_handOn->isActive())
        m_handOn->start(0);
    return true;
}

bool CommandServer::canHandOn() const
{
    // Level 1 is the application's own loop (0 in tests, which run events without one).
    return !m_handing && !insideDelay() && QThread::currentThread()->loopLevel() <= 1;
}

void CommandServer::handOnNext()
{
    if (m_queue.isEmpty())
        return;
    if (!canHandOn()) {
        // Looked at again after the wait; a timer, since a wait gives no sign when it ends.
        m_handOn->start(20);
        return;
    }
    const QPointer<CommandServer> self(this);
    m_handing = true;
    emit commandReceived(m_queue.takeFirst());
    if (!self)
        return;
    m_handing = false;
    if (!m_queue.isEmpty())
        m_handOn->start(0);
}

void CommandServer::finish(QLocalSocket *socket, const QByteArray &answer)
{
    m_pending.remove(socket);
    m_arrival.removeOne(socket);
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(answer);
    socket->disconnectFromServer(); // after the answer has been written
}
