#pragma once

#include <QString>

// The sending side of the command socket (see CommandServer for the protocol): one request,
// one answer.
class CommandClient
{
public:
    enum class Result {
        Accepted, // "OK": the program took the request
        Refused,  // "NO": the message was refused
        NoServer, // nobody listens (the program is not running)
        Failed,   // connection closed without an answer, or no answer in time
    };

    static Result send(const QString &command, const QString &path, int timeoutMs = 5000);

    // Asks the program listening on the path to quit. `peerPid` receives the id of the process
    // that listens (0 when unknown), so that the caller can wait for it to end.
    static Result sendQuit(const QString &path, int timeoutMs = 5000, qint64 *peerPid = nullptr);
};
