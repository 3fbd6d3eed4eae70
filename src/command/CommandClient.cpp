#include "command/CommandClient.h"

#include <QLocalSocket>
#include <QtEndian>

CommandClient::Result CommandClient::send(const QString &command, const QString &path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return Result::NoServer;
    const QByteArray body = command.toUtf8();
    char length[4];
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), length);
    socket.write(length, 4);
    socket.write(body);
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
