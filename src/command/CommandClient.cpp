/*
 * Sends one framed request over a local socket and turns the one-line answer into a Result. send
 * and sendQuit both go through exchange, which connects, checks the listening process by its peer
 * credentials when asked, writes, then reads until a newline or the deadline.
 */
#include "command/CommandClient.h"

#include "command/CommandMessage.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <sys/socket.h>

namespace {

// Reads the peer credentials of the connected socket; 0 when they cannot be read, which never
// matches a nonzero onlyPid.
qint64 peerPid(const QLocalSocket &socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return 0;
    return cred.pid;
}

CommandClient::Result exchange(const QByteArray &request, const QString &path, int timeoutMs, qint64 onlyPid,
                               qint64 *pid)
{
    using Result = CommandClient::Result;
    if (pid)
        *pid = 0;
    // One wait for the whole exchange: the caller's time is the longest it takes.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(deadline.remainingTime())) {
        // A socket whose queue of connections is full keeps the connection waiting: a program
        // that listens but is busy, not one that is missing.
        const bool missing = socket.error() == QLocalSocket::ServerNotFoundError ||
                             socket.error() == QLocalSocket::ConnectionRefusedError;
        return missing ? Result::NoServer : Result::Failed;
    }
    const qint64 peer = peerPid(socket);
    if (pid)
        *pid = peer;
    if (onlyPid != 0 && peer != onlyPid)
        return Result::NoServer;
    socket.write(request);
    if (!socket.waitForBytesWritten(deadline.remainingTime()))
        return Result::Failed;
    QByteArray answer;
    // Reading stops at the first newline or when time is up; anything but exactly "OK\n" or
    // "NO\n", such as a partial line or bytes after the newline, counts as Failed.
    while (!answer.contains('\n')) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(deadline.remainingTime()))
            break;
        answer += socket.readAll();
    }
    if (answer == "OK\n")
        return Result::Accepted;
    if (answer == "NO\n")
        return Result::Refused;
    return Result::Failed;
}

} // namespace

CommandClient::Result CommandClient::send(const QString &command, const QString &path, int timeoutMs, qint64 onlyPid)
{
    return exchange(CommandMessage::encode(command), path, timeoutMs, onlyPid, nullptr);
}

CommandClient::Result CommandClient::sendQuit(const QString &path, int timeoutMs, qint64 *peerPid)
{
    return exchange(CommandMessage::encodeQuit(), path, timeoutMs, 0, peerPid);
}
