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
        Failed,   // a program listens but did not answer in time (busy), or closed the
                  // connection without an answer
    };

    // `onlyPid`, when not 0: the request goes only to that process; a socket served by another
    // one counts as NoServer and is sent nothing.
    static Result send(const QString &command, const QString &path, int timeoutMs = 5000, qint64 onlyPid = 0);

    // Asks the program listening on the path to quit. `peerPid` receives the id of the process
    // that listens (0 when unknown), so that the caller can wait for it to end.
    static Result sendQuit(const QString &path, int timeoutMs = 5000, qint64 *peerPid = nullptr);
};
