#pragma once

#include "printing/CheckPrinter.h"
#include "printing/Cups.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

class SpoolerThread;

// What the print run asks of the queue while it waits: the jobs it sent last and, unless those
// are still going, the printer's queue (CheckPrinter).
struct QueueQuestion
{
    int run = 0;       // the run that asks; an answer to an earlier run is not used
    QString printer;   // "" the user's default destination
    QList<int> jobs;   // the jobs of the document sent last
    bool queue = true; // read the queue even while those jobs are still going
};

// One job of the question as the scheduler knows it.
struct SentJob
{
    enum Read { Known, Unknown, Unanswered };
    int id = 0;
    Read read = Unanswered; // Unknown: the scheduler answered that it has no such job
    Cups::Job job;
};

struct QueueAnswer
{
    QueueQuestion question;
    QList<SentJob> jobs;    // in the question's order
    bool jobsGoing = false; // one of them is not ended (or could not be read)
    bool queueRead = false; // the queue was read (else only the jobs were)
    QString printer;        // the printer read (the default's name when the question had "")
    QString status;         // CheckPrinter's result
    QString jobText;        // CheckPrinter's job text
    QueueRead read;
    bool timedOut = false; // the scheduler did not answer (in time, or at all: it is not running)
};

// Reads the queue off the window's thread: the scheduler may stop answering (hung, stopped), and
// the window must go on answering the user meanwhile. One question at a time; the answer comes
// back as answered() on the asker's thread. Its spooler thread takes the asker's other CUPS
// calls too, in the order they were handed over.
class QueueReader : public QObject
{
    Q_OBJECT
public:
    // How long one call of the reader's thread waits at most for the scheduler.
    static constexpr int TimeoutMs = 2000;

    explicit QueueReader(QObject *parent = nullptr);
    // Waits for a question under way (at most the reader's time-out per call).
    ~QueueReader() override;

    // False while an earlier question is not answered yet.
    bool ask(const QueueQuestion &question);
    bool busy() const { return m_busy; }
    // Milliseconds since the question under way was asked (0 when none is).
    qint64 busyFor() const;
    SpoolerThread &spooler() { return *m_spooler; }

    // The answer to a question, read on the calling thread (what the reader's thread does).
    static QueueAnswer read(const QueueQuestion &question);

signals:
    void answered(const QueueAnswer &answer);

private:
    SpoolerThread *m_spooler = nullptr;
    bool m_busy = false;
    QElapsedTimer m_asked;
};
