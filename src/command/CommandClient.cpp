#include "command/CommandClient.h"

#include "command/CommandMessage.h"

#include <QLocalSocket>

#include <sys/socket.h>

namespace {

qint64 peerPid(const QLocalSocket &socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return 0;
    return cred.pid;
}

CommandClient::Result exchange(const QByteArray &request, const QString &path, int timeoutMs, qint64 *pid)
{
    using Result = CommandClient::Result;
    if (pid)
        *pid = 0;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return Result::NoServer;
    if (pid)
        *pid = peerPid(socket);
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return Result::Failed;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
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

CommandClient::Result CommandClient::send(const QString &command, const QString &path, int timeoutMs)
{
    return exchange(CommandMessage::encode(command), path, timeoutMs, nullptr);
}

CommandClient::Result CommandClient::sendQuit(const QString &path, int timeoutMs, qint64 *peerPid)
{
    return exchange(CommandMessage::encodeQuit(), path, timeoutMs, peerPid);
}
