#pragma once

#include <QByteArray>
#include <QString>

// One request of the command socket (the protocol is described with CommandServer): a 4-byte
// big-endian length, then that many bytes of UTF-8 text.
struct CommandMessage
{
    enum State { Incomplete, Refused, Complete };
    State state = Incomplete;
    QString command; // when complete

    static CommandMessage read(const QByteArray &bytes, int maxCommandBytes);
};
