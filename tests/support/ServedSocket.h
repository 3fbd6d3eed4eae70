#pragma once
// A running main program's command socket, served on a thread of its own, so that a test can
// hand over to it from the test's own thread (which waits for the answer).
#include "command/CommandServer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

class ServedSocket : public QThread
{
public:
    ~ServedSocket() override
    {
        quit();
        wait();
    }
    // Returns once the socket listens.
    void start()
    {
        QThread::start();
        m_ready.acquire();
    }
    // The commands it took, in order.
    QStringList received() const
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

protected:
    void run() override
    {
        CommandServer server;
        server.listen();
        QObject::connect(
            &server, &CommandServer::commandReceived, &server,
            [this](const QString &c) {
                QMutexLocker lock(&m_mutex);
                m_received << c;
            },
            Qt::DirectConnection);
        m_ready.release();
        exec();
    }

private:
    QSemaphore m_ready;
    mutable QMutex m_mutex;
    QStringList m_received;
};
