#pragma once

// A web server on 127.0.0.1 that answers every request with status 200 and a body that does
// not end (up to `total` bytes, sent as fast as the client reads), on a thread of its own: a
// server gone wrong, or one that wants the program's memory. It counts what it sent, so a test
// can tell that the client stopped reading.
#include <QByteArray>
#include <QFile>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <atomic>

class EndlessServer : public QThread
{
public:
    // `announce`: the header names the whole length (Content-Length); otherwise the body runs
    // until the connection closes. `path`, when given: only requests of that path get the body,
    // the others "404 Not Found".
    explicit EndlessServer(bool announce, qint64 total = qint64(4) << 30, const QByteArray &path = {})
        : m_announce(announce)
        , m_total(total)
        , m_path(path)
    {}
    ~EndlessServer() override
    {
        quit();
        wait();
    }
    // Starts the thread and returns the base address, http://127.0.0.1:<port>.
    QUrl start()
    {
        QThread::start();
        m_ready.acquire();
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port.load()));
    }
    qint64 sent() const { return m_sent.load(); }
    int requests() const { return m_requests.load(); }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        const QByteArray chunk(64 * 1024, 'x');
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                auto *left = new qint64(m_total);
                QObject::connect(s, &QObject::destroyed, [left] { delete left; });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                auto feed = [this, s, left, &chunk] {
                    while (*left > 0 && s->bytesToWrite() < 4 * chunk.size()) {
                        const qint64 n = std::min<qint64>(*left, chunk.size());
                        s->write(chunk.constData(), n);
                        *left -= n;
                        m_sent += n;
                    }
                    if (*left == 0 && s->bytesToWrite() == 0)
                        s->disconnectFromHost();
                };
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, feed] {
                    const QByteArray request = s->readAll();
                    if (!request.contains("\r\n\r\n") || s->property("answered").toBool())
                        return;
                    s->setProperty("answered", true);
                    ++m_requests;
                    const QByteArray target = request.split(' ').value(1);
                    if (!m_path.isEmpty() && target.split('?').value(0) != m_path) {
                        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        s->disconnectFromHost();
                        return;
                    }
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
                    if (m_announce)
                        head += "Content-Length: " + QByteArray::number(m_total) + "\r\n";
                    s->write(head + "\r\n");
                    feed();
                });
                QObject::connect(s, &QTcpSocket::bytesWritten, s, feed);
            }
        });
        m_ready.release();
        exec();
    }

private:
    bool m_announce;
    qint64 m_total;
    QByteArray m_path;
    std::atomic<quint16> m_port{0};
    std::atomic<qint64> m_sent{0};
    std::atomic<int> m_requests{0};
    QSemaphore m_ready;
};

// The most memory the process has held so far (its peak resident size), in bytes.
inline qint64 peakMemoryBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}
