#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The print spooler: the CUPS scheduler named by the user's client settings (CUPS_SERVER when
// set), reached through libcups on the calling thread. Every call blocks until the scheduler
// answers. Failures carry CUPS's last error (an IPP status code) and its text.
namespace Cups {

// CUPS's last error after a failed call, as a number (an ipp_status_t value) and its text.
int lastError();
QString lastErrorText();

// The destinations the scheduler and the user's settings name, in their order (by name).
QStringList printerNames();
// Whether a destination of exactly this name exists (CUPS itself ignores case); asks for that
// one destination only.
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
    QString printer;             // the queue it was sent to (from job-printer-uri)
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

// Whether the destination exists (the spooler's "open"); false sets the last error.
bool openPrinter(const QString &name);
// The destination's state and description. False on failure (last error set).
bool readPrinter(const QString &name, Printer *printer);
// The destination's active jobs (pending, held, processing, stopped), oldest first. False on
// failure (last error set).
bool activeJobs(const QString &name, QList<Job> *jobs);
// One job by id, whatever its state, while the scheduler still keeps it. False when it is not
// known (any more) or cannot be read.
bool jobById(int id, Job *job);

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

// Cancels a job; false when the scheduler refused.
bool cancelJob(const QString &printer, int id);

} // namespace Cups
