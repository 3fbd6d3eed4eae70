#include "printing/QueueReader.h"

#include <QMetaObject>
#include <QThread>
#include <cups/ipp.h>

QueueReader::QueueReader(QObject *parent)
    : QObject(parent)
{
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("QueueReader"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // Every call of the reader's thread waits a short time at most.
    QMetaObject::invokeMethod(
        m_worker, [] { Cups::setTimeout(TimeoutMs); }, Qt::QueuedConnection);
    m_thread->start();
}

QueueReader::~QueueReader()
{
    m_thread->quit();
    m_thread->wait();
}

qint64 QueueReader::busyFor() const
{
    return m_busy ? m_asked.elapsed() : 0;
}

bool QueueReader::ask(const QueueQuestion &question)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_asked.start();
    QMetaObject::invokeMethod(
        m_worker,
        [this, question] {
            const QueueAnswer answer = read(question);
            // Back on the asker's thread; dropped when the reader is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, answer] {
                    m_busy = false;
                    emit answered(answer);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

namespace {

// Reads the jobs of the question; stops at the first the scheduler does not answer about.
void readJobs(QueueAnswer &a)
{
    for (int id : a.question.jobs) {
        SentJob s;
        s.id = id;
        if (Cups::jobById(id, &s.job)) {
            s.read = SentJob::Known;
        } else {
            // No answer at all (time-out, connection lost) is not an answer that the job is gone.
            const int error = Cups::lastError();
            const bool answered = !Cups::lastCallTimedOut() && error != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE &&
                                  error != IPP_STATUS_ERROR_INTERNAL;
            s.read = answered ? SentJob::Unknown : SentJob::Unanswered;
            a.timedOut = a.timedOut || Cups::lastCallTimedOut();
        }
        if (s.read == SentJob::Unanswered || (s.read == SentJob::Known && s.job.state < Cups::JobState::Cancelled))
            a.jobsGoing = true;
        a.jobs << s;
        if (s.read == SentJob::Unanswered)
            return;
    }
}

} // namespace

QueueAnswer QueueReader::read(const QueueQuestion &question)
{
    QueueAnswer a;
    a.question = question;
    a.printer = question.printer;
    // Watching the jobs just sent: the queue is read only once they have all ended.
    if (!question.queue) {
        readJobs(a);
        if (a.jobsGoing)
            return a;
    }
    QString info;
    a.status = CheckPrinter(a.printer, info, a.jobText, &a.read);
    a.queueRead = true;
    if (a.status != PrinterStatus::Retrieved) {
        a.timedOut = Cups::lastCallTimedOut();
        return a;
    }
    // The jobs matter only once the queue is empty.
    if (question.queue && a.jobText == PrinterStatus::NoJobs)
        readJobs(a);
    return a;
}
