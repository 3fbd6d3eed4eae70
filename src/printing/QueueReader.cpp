#include "printing/QueueReader.h"

#include "printing/SpoolerThread.h"

#include <cups/ipp.h>

QueueReader::QueueReader(QObject *parent)
    : QObject(parent)
    , m_spooler(new SpoolerThread(TimeoutMs, this))
{
}

QueueReader::~QueueReader() = default;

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
    m_spooler->call(
        this, [question] { return read(question); },
        [this](const QueueAnswer &answer) {
            m_busy = false;
            emit answered(answer);
        });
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
            const bool answered = !Cups::lastCallUnanswered() && Cups::lastError() != IPP_STATUS_ERROR_INTERNAL;
            s.read = answered ? SentJob::Unknown : SentJob::Unanswered;
            a.timedOut = a.timedOut || Cups::lastCallUnanswered();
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
        a.timedOut = Cups::lastCallUnanswered();
        return a;
    }
    // The jobs matter only once the queue is empty.
    if (question.queue && a.jobText == PrinterStatus::NoJobs)
        readJobs(a);
    return a;
}
