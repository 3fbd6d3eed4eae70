#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The print spooler: the CUPS scheduler named by the user's client settings (CUPS_SERVER when
// set), reached through libcups on the calling thread. Each thread has a connection of its own,
// and no call waits longer than that thread's time-out for the scheduler: a scheduler that
// stops answering (hung, or stopped) fails the call instead of holding the thread. Failures
// carry CUPS's last error (an IPP status code) and its text, per thread.
namespace Cups {

// How long a call of the calling thread waits at most for the scheduler to send or take data: a
// request that gets no answer fails after about this long (plus up to a second that libcups
// waits for the scheduler's go-ahead to send the request's body). Applies to the calls that
// follow.
constexpr int DefaultTimeoutMs = 3000;
void setTimeout(int ms);

// CUPS's last error after a failed call, as a number (an ipp_status_t value) and its text.
int lastError();
QString lastErrorText();
// The words of a call whose connection failed before an IPP answer: the HTTP status the service
// answered (an http_status_t value), else the connection's own error (an errno value), else that
// the service closed the connection without an answer. The library's own text for such a failure
// is the thread's errno of the moment, which a closed connection does not set ("Success").
QString connectionFailureText(int httpStatus, int connectionError);
// Whether the last failed call of this thread failed because the scheduler did not answer in
// time (lastError() is then IPP_STATUS_ERROR_SERVICE_UNAVAILABLE).
bool lastCallTimedOut();
// Whether the last failed call of this thread got no answer at all: the scheduler did not answer
// in time, could not be reached (it is not running, or refuses the connection), or ended the
// connection (closed, reset) without an answer.
bool lastCallUnanswered();

// The destinations the scheduler and the user's settings name, in their order (by name).
QStringList printerNames();
// Whether the scheduler has a queue of exactly this name; asks for that one queue only.
bool hasPrinter(const QString &name);
// The user's default destination ("" when there is none).
QString defaultPrinter();
// Makes a destination the user's default, as "lpoptions -d" does. False, with the error text,
// when the destination does not exist or the settings cannot be written.
bool setDefaultPrinter(const QString &name, QString *error = nullptr);

// IPP job states (RFC 8011).
enum class JobState {
    Unknown = 0,
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Cancelled = 7,
    Aborted = 8,
    Completed = 9,
};

struct Job
{
    int id = 0;
    QString title;
    JobState state = JobState::Unknown;
    QString printerStateMessage; // job-printer-state-message ("" when none)
    QStringList reasons;         // job-state-reasons
    QStringList printerReasons;  // job-printer-state-reasons: the queue's reasons at the job's end
    QString printer;             // the queue it was sent to (from job-printer-uri)
    qint64 created = 0;          // time-at-creation: seconds since the epoch (0 when not read)
    QString user;                // job-originating-user-name
    QString sendMark;            // the mark of the send that made it ("" none)
};

struct Printer
{
    QString name;
    int state = 0; // printer-state: 3 idle, 4 processing, 5 stopped
    QStringList reasons;
    QString stateMessage;  // printer-state-message, the queue's own words ("" when none)
    bool accepting = true; // printer-is-accepting-jobs
    QString makeAndModel;
    QString deviceUri;
    QString info;
};

// Whether the scheduler has a queue of that name (CUPS itself ignores case); false sets the
// last error.
bool openPrinter(const QString &name);
// The destination's state and description. False on failure (last error set).
bool readPrinter(const QString &name, Printer *printer);
// The destination's active jobs (pending, held, processing, stopped), oldest first. False on
// failure (last error set).
bool activeJobs(const QString &name, QList<Job> *jobs);
// One job by id, whatever its state, while the scheduler still keeps it. False when it is not
// known (any more: lastError() IPP_STATUS_ERROR_NOT_FOUND) or cannot be read.
bool jobById(int id, Job *job);
// Every job of this user on the destination that the scheduler still keeps, whatever its state,
// oldest first. False when the destination cannot be read (last error set).
bool jobsOf(const QString &printer, QList<Job> *jobs);
// The jobs of this user on the destination that carry a send's mark (the job attribute
// SendMarkAttribute, which deliverPdf sets), oldest first, whatever their state, while the
// scheduler keeps them: every job the scheduler keeps is read, a page at a time. False when the
// destination cannot be read (last error set).
bool jobsOfSend(const QString &printer, const QString &mark, QList<Job> *jobs);
// The job attribute that carries a send's mark.
constexpr const char *SendMarkAttribute = "vqpo-send-mark";

// Media and orientation of a document.
struct Paper
{
    int orientation = 1; // 1 portrait, 2 landscape
    int length = 0;      // tenths of a millimetre; 0: the queue's own paper
    int width = 0;
};
// The CUPS media keyword of a paper ("Custom.228.6x139.7mm"; "" for the queue's own).
QString mediaKeyword(const Paper &paper);

// Sends one PDF document as one job titled `title` and returns its id, or 0 with the last error
// set (the scheduler keeps no job when the request fails).
int sendPdf(const QString &printer, const QString &title, const QByteArray &pdf, const Paper &paper);

// What became of a document handed to the scheduler by deliverPdf.
struct Delivery
{
    enum Result {
        Queued,    // the scheduler answered with the job's id
        Refused,   // it answered no (a queue that rejects jobs, a wrong request): it made no job
        Unreached, // it could not be reached at all: nothing was sent, no job was made
        Unknown,   // the connection ended without an answer once the request had gone out: a job may
                   // have been made
        Abandoned, // the sender gave up waiting (the program ends): a job may still be made
    };
    Result result = Unreached;
    int id = 0;        // Queued: the job's id
    int error = 0;     // otherwise: CUPS's error number
    QString errorText; // and its words (the scheduler's, or the system's)
};
// Sends one PDF document as one job titled `title` and marked with `mark` (SendMarkAttribute;
// "" none), on a connection of its own, and waits for the scheduler's answer however long it
// takes: a scheduler that stops answering (stopped, hung), before its answer or in the middle of
// it, is waited for, and `goOn` is asked every quarter of a second of its silence (false gives up,
// true waits on). `stalled`, when given, is called once the scheduler has been silent for the
// thread's time-out. The answer, whenever it comes, is the one to the request sent: the request
// is never sent twice.
Delivery deliverPdf(const QString &printer, const QString &title, const QString &mark, const QByteArray &pdf,
                    const Paper &paper, const std::function<bool()> &goOn, const std::function<void()> &stalled = {});

// Cancels a job; false when the scheduler refused.
bool cancelJob(const QString &printer, int id);

} // namespace Cups
