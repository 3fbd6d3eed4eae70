#pragma once

#include "printing/Cups.h"
#include "printing/PrintSignTj.h"

#include <QList>
#include <QString>

struct WriteFailure;

// One order's documents that a print run handed to the print service and has not booked yet.
struct SentDocument
{
    QString kind;        // PrintKind::Waybill or PrintKind::DeliveryNote
    qint64 orderId = 0;
    QString orderSign;   // the order as messages name it: its mark, else what the list shows of it
    QString job;         // the job name the documents carry
    QString courier;     // a waybill's courier template (the statistics count under it)
    bool fileRun = false; // a courier-file run
    QString printer;     // the queue they went to
    QString mark;        // the send's own mark, which every job of it carries: no other send has it
    int documents = 0;   // how many documents (jobs) the send holds
    QList<int> jobs;     // the jobs known to be made, in order

    // The booking of the order these documents printed.
    PrintedDocument printed() const;
    // The job as messages name it (PrintKind::shownJob).
    QString shownJob() const;
};

// What the print service says of a document sent and not booked.
struct SentState
{
    enum State {
        Printed,    // every document's job completed
        NotPrinted, // a job was cancelled or failed: the order did not print
        Going,      // a job is still waiting or printing
        Partial,    // every job made ended, but the send made fewer jobs than it has documents
        Unreadable, // the service no longer knows a job it made
        NotFound,   // no job of the send is known: it never reached the queue (or not yet)
        Unanswered, // the service did not answer
    };
    State state = Unanswered;
    QList<Cups::Job> jobs; // the jobs found
};

// The documents sent and not booked: the one list of them, kept in the program folder
// (data/print_sent.dat) and written through at every change, before the change counts. A send is
// noted before any of its documents goes (a send that cannot be noted does not go); its jobs join
// it as the service names them; it leaves the list (and the file) when it is booked or known not
// to have printed. A run cut short by the program's end (a close during a send, or while a job
// prints) is finished by the next start or the next run's readiness check, which ask the queue
// for the jobs carrying the send's mark and book what printed. Written whole (common/WholeFile);
// a file that cannot be read counts as none. Lives on the window's thread; stateOf runs on the
// spooler's.
class SentJobs
{
public:
    static QString path();
    // The file's sends (none when it cannot be read).
    static QList<SentDocument> read();
    // Writes the file whole; an empty list removes it.
    static bool write(const QList<SentDocument> &sent, WriteFailure *why = nullptr);
    // A mark no other send has (of this program or another).
    static QString newMark();
    // Asks the print service (on the calling thread: the spooler's) what became of a send: by its
    // known jobs, and by its mark for the jobs it made unknown to the run.
    static SentState stateOf(const SentDocument &sent);

    // The sends not booked, read from the file at the first use.
    const QList<SentDocument> &all();
    // The send of that mark while it is not booked (null otherwise).
    const SentDocument *find(const QString &mark);
    // Notes a send before it goes. False, with why, when the file did not take it: then the send
    // must not go, and nothing changed.
    bool noteSend(const SentDocument &sent, WriteFailure *why);
    // The jobs the service made for a send. They stay in the list when the file does not take
    // them (the file's mark finds them again); false then.
    bool noteJobs(const QString &mark, const QList<int> &jobs, WriteFailure *why = nullptr);
    // The send was booked, or did not print: it leaves the list and the file. False, with why,
    // when the file did not take the change: the send then stays in both.
    bool settle(const QString &mark, WriteFailure *why = nullptr);

private:
    bool store(const QList<SentDocument> &next, WriteFailure *why);

    QList<SentDocument> m_sent;
    bool m_read = false;
};
