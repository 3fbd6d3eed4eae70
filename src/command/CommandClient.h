#pragma once

#include <QString>

// The sending side of the command socket (see CommandServer for the protocol): one command,
// one answer.
class CommandClient
{
public:
    enum class Result {
        Accepted, // "OK": the main program took the command
        Refused,  // "NO": the message was refused
        NoServer, // nobody listens (the main program is not running)
        Failed,   // connection closed without an answer, or no answer in time
    };

    static Result send(const QString &command, const QString &path, int timeoutMs = 5000);
};
