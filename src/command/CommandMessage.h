#pragma once

#include <QByteArray>
#include <QString>

// One request of the command socket (the protocol is described with CommandServer): a 4-byte
// big-endian length, then that many bytes: the command as UTF-8 text, or a control request.
// A command never holds NUL, so a control request is told apart by its leading NUL; the one
// control request is the quit request ("\0quit").
struct CommandMessage
{
    enum State { Incomplete, Refused, Complete };
    State state = Incomplete;
    QString command; // when complete; "" for the empty command and for the quit request
    bool quit = false; // when complete: the quit request

    static CommandMessage read(const QByteArray &bytes, int maxCommandBytes);

    // The request of a command, and the quit request, as they go on the socket.
    static QByteArray encode(const QString &command);
    static QByteArray encodeQuit();
};
