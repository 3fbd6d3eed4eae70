#pragma once

// Stand-ins for the print scheduler's socket, served on the test's thread while the calls of the
// print service run on another one (the spooler's, a sender's), which names them as its server
// (cupsSetServer) or starts after CUPS_SERVER names them:
//  - RefusingPort: a port of 127.0.0.1 that refuses every connection;
//  - Closing: a scheduler that reads each request whole and closes the connection unanswered.
#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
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

} // namespace StandIn
