#include "printing/SpoolerThread.h"

#include "printing/Cups.h"

#include <QThread>
#include <csignal>
#include <pthread.h>

SpoolerThread::SpoolerThread(int timeoutMs, QObject *parent)
    : QObject(parent)
{
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("Spooler"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    QMetaObject::invokeMethod(
        m_worker,
        [timeoutMs] {
            Cups::setTimeout(timeoutMs);
            // A scheduler that ends while a document goes to it makes the write fail, not the
            // program end: the signal of a broken connection stays blocked on this thread.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        },
        Qt::QueuedConnection);
    m_thread->start();
}

SpoolerThread::~SpoolerThread()
{
    m_ending = true;
    m_thread->quit();
    m_thread->wait();
    // The thread has ended: its worker goes with the work it had not begun.
    delete m_worker;
}
