#pragma once

// Stand-ins for the print scheduler's socket, served on the test's thread while the calls of the
// print service run on another one (the spooler's, a sender's), which names them as its server
// (cupsSetServer) or starts after CUPS_SERVER names them:
//  - RefusingPort: a port of 127.0.0.1 that refuses every connection;
//  - Closing: a scheduler that reads each request whole and closes the connection unanswered;
//  - Relay: passes each request to the real scheduler and its answer back, and holds one of
//    the two at a chosen step until let go (a scheduler that stops there).
#include "support/Ceiling.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace StandIn {

// Where the head of the HTTP message that starts at `from` ends (just past its blank line), or -1
// while it has not all come.
inline qsizetype headEnd(const QByteArray &bytes, qsizetype from = 0)
{
    const qsizetype blank = bytes.indexOf("\r\n\r\n", from);
    return blank < 0 ? -1 : blank + 4;
}

// Where the request (head and Content-Length bytes of body) in `bytes` ends, or -1.
inline qsizetype requestEnd(const QByteArray &bytes)
{
    const qsizetype end = headEnd(bytes);
    if (end < 0)
        return -1;
    qsizetype length = 0;
    for (const QByteArray &line : bytes.left(end).split('\n')) {
        if (line.trimmed().toLower().startsWith("content-length:"))
            length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return bytes.size() >= end + length ? end + length : -1;
}

// A port of 127.0.0.1 that refuses every connection while the object lives: a socket is bound to
// it and does not listen.
class RefusingPort
{
public:
    RefusingPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~RefusingPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;

    bool isUp() const { return m_port > 0; }
    // The print server's name for it.
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A scheduler that takes each request whole (with the go-ahead a request asks for before its
// body) and then closes the connection without a word, as one that ends while it works.
class Closing
{
public:
    Closing()
    {
        if (!m_dir.isValid() || !m_server.listen(m_dir.filePath(QStringLiteral("cups.sock"))))
            return;
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            while (QLocalSocket *s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(
                    s, &QLocalSocket::readyRead, s, [this, s, request = QByteArray(), continued = false]() mutable {
                        request += s->readAll();
                        if (!continued && headEnd(request) >= 0 && request.contains("Expect: 100-continue")) {
                            continued = true;
                            s->write("HTTP/1.1 100 Continue\r\n\r\n");
                        }
                        if (requestEnd(request) >= 0) {
                            ++m_closed;
                            s->disconnectFromServer();
                        }
                    });
            }
        });
    }
    Closing(const Closing &) = delete;
    Closing &operator=(const Closing &) = delete;

    bool isUp() const { return m_server.isListening(); }
    QString server() const { return m_server.fullServerName(); }
    // The requests it took and left unanswered.
    int closed() const { return m_closed; }

private:
    QTemporaryDir m_dir;
    QLocalServer m_server;
    int m_closed = 0;
};

// A relay in front of the real scheduler (its socket `scheduler`): the request goes on and the
// answer comes back as they come, up to the step `hold` names; what comes after it waits for
// letGo(). The go-ahead the scheduler gives a request before its body ("100 Continue") is no
// answer and always passes.
class Relay
{
public:
    enum Hold {
        Request,    // the whole request: a scheduler that takes it late
        Answer,     // the whole answer: a scheduler that answers late
        AfterHead,  // the answer after its status line and fields
        InsideBody, // the answer after the first bytes of its IPP message
    };

    Relay(const QString &scheduler, Hold hold)
        : m_scheduler(scheduler)
        , m_hold(hold)
    {
        if (!m_dir.isValid() || !m_server.listen(m_dir.filePath(QStringLiteral("cups.sock"))))
            return;
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            while (QLocalSocket *client = m_server.nextPendingConnection())
                relay(client);
        });
    }
    Relay(const Relay &) = delete;
    Relay &operator=(const Relay &) = delete;

    bool isUp() const { return m_server.isListening(); }
    QString server() const { return m_server.fullServerName(); }
    // Whether bytes wait at the chosen step.
    bool isHolding() const
    {
        for (const Link &l : m_links) {
            if (!m_let && l.held())
                return true;
        }
        return false;
    }
    void letGo()
    {
        m_let = true;
        for (Link &l : m_links)
            pass(l);
    }

private:
    struct Link
    {
        QPointer<QLocalSocket> client, scheduler;
        QByteArray request, answer; // what came from each side
        qsizetype requestSent = 0, answerSent = 0;
        qsizetype requestHold = -1, answerHold = -1; // where each waits (-1: nowhere yet)
        bool held() const
        {
            return (requestHold >= 0 && request.size() > requestHold && requestSent == requestHold) ||
                   (answerHold >= 0 && answer.size() > answerHold && answerSent == answerHold);
        }
    };

    void relay(QLocalSocket *client)
    {
        auto *scheduler = new QLocalSocket(client);
        Link link;
        link.client = client;
        link.scheduler = scheduler;
        m_links.append(link);
        const qsizetype at = m_links.size() - 1;
        if (m_hold == Request)
            m_links[at].requestHold = 0;
        QObject::connect(client, &QLocalSocket::readyRead, client, [this, at] {
            m_links[at].request += m_links[at].client->readAll();
            pass(m_links[at]);
        });
        QObject::connect(scheduler, &QLocalSocket::readyRead, client, [this, at] {
            m_links[at].answer += m_links[at].scheduler->readAll();
            pass(m_links[at]);
        });
        QObject::connect(scheduler, &QLocalSocket::disconnected, client, [this, at] {
            if (m_let || m_links[at].answerHold < 0)
                m_links[at].client->disconnectFromServer();
        });
        QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        scheduler->connectToServer(m_scheduler);
        scheduler->waitForConnected(TestWait::Ceiling);
    }

    // Where the answer waits: the go-ahead passes, then the answer up to the chosen step.
    void findAnswerHold(Link &l) const
    {
        const qsizetype start = goAheadEnd(l.answer);
        if (l.answer.size() == start)
            return;
        const qsizetype head = headEnd(l.answer, start);
        if (m_hold == Answer)
            l.answerHold = start;
        else if (m_hold == AfterHead && head >= 0)
            l.answerHold = head;
        else if (m_hold == InsideBody && head >= 0)
            l.answerHold = head + 10;
    }

    void pass(Link &l)
    {
        if (!l.client || !l.scheduler)
            return;
        if (!m_let && l.answerHold < 0 && m_hold != Request)
            findAnswerHold(l);
        const auto upTo = [this](const QByteArray &bytes, qsizetype hold) {
            return m_let || hold < 0 ? bytes.size() : std::min(bytes.size(), hold);
        };
        const qsizetype request = upTo(l.request, l.requestHold);
        if (request > l.requestSent) {
            l.scheduler->write(l.request.mid(l.requestSent, request - l.requestSent));
            l.requestSent = request;
        }
        // Nothing of the answer passes while where it waits is not known yet.
        const qsizetype answer = m_let || m_hold == Request ? l.answer.size()
                                 : l.answerHold < 0         ? goAheadEnd(l.answer)
                                                            : std::min(l.answer.size(), l.answerHold);
        if (answer > l.answerSent) {
            l.client->write(l.answer.mid(l.answerSent, answer - l.answerSent));
            l.answerSent = answer;
        }
        if (m_let && l.scheduler->state() == QLocalSocket::UnconnectedState)
            l.client->disconnectFromServer();
    }

    // The end of the whole go-ahead answers at the start of `answer`.
    static qsizetype goAheadEnd(const QByteArray &answer)
    {
        qsizetype start = 0;
        for (qsizetype end; answer.mid(start).startsWith("HTTP/1.1 100") && (end = headEnd(answer, start)) >= 0;)
            start = end;
        return start;
    }

    QString m_scheduler;
    Hold m_hold;
    QTemporaryDir m_dir;
    QLocalServer m_server;
    QList<Link> m_links;
    bool m_let = false;
};

} // namespace StandIn
