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
    QString orderSign;   // the order's mark, as messages name it
    QString job;         // the job name the documents carry
    QString courier;     // a waybill's courier template (the statistics count under it)
    bool fileRun = false; // a courier-file run
    QString printer;     // the queue they went to
    qint64 sentAt = 0;   // when their send began, seconds since the epoch
    int documents = 0;   // how many documents (jobs) the send holds
    QList<int> jobs;     // the jobs known to be made, in order

    // The booking of the order these documents printed.
    PrintedDocument printed() const;
    // The same send of the same order (its jobs may be known to one and not to the other).
    bool sameSend(const SentDocument &other) const;
};

// What the print service says of a document sent and not booked.
struct SentState
{
    enum State {
        Printed,    // every document's job completed
        NotPrinted, // a job was cancelled or failed: the order did not print
        Going,      // a job is still waiting or printing
        Unreadable, // the service no longer knows a job it made, or made fewer jobs than were sent
        NotFound,   // no job of the send is known: it never reached the queue (or not yet)
        Unanswered, // the service did not answer
    };
    State state = Unanswered;
    QList<Cups::Job> jobs; // the jobs found
};

// The documents sent and not booked, kept in the program folder (data/print_sent.dat) while a
// run waits for them: a run cut short by the program's end (a close during a send, or while a
// job prints) is finished by the next start or the next run's readiness check, which ask the
// queue and book what printed. Written whole (common/WholeFile); a file that cannot be read
// counts as none.
namespace SentJobs {

QString path();
QList<SentDocument> read();
// An empty list removes the file.
bool write(const QList<SentDocument> &sent, WriteFailure *why = nullptr);

// Asks the print service (on the calling thread: the spooler's) what became of a send: by its
// known jobs, and by its job name, this user, its queue and the time of its send for the jobs it
// may have made unknown to the run.
SentState stateOf(const SentDocument &sent);

} // namespace SentJobs
