#pragma once

#include "printing/Cups.h"

#include <QString>

// The printer's queue as the print run reads it: a status text, a description of the printer
// and the list of its active jobs, in the words the run's messages show.
namespace PrinterStatus {

// The result text of a printer that was opened and read.
inline const QString Retrieved = QStringLiteral("Printer info retrieved");
// The job text of an empty queue.
inline const QString NoJobs = QStringLiteral("No Print Jobs!");

// Status bits of a printer, one per status word (the table below); 0 is "Ready".
enum PrinterBit : quint32 {
    Paused = 0x1,
    Error = 0x2,
    PaperJam = 0x8,
    PaperOut = 0x10,
    OffLine = 0x80,
    NotAvailable = 0x1000,
    Waiting = 0x2000,
    Printing = 0x400,
    OutputBinFull = 0x800,
    TonerLow = 0x20000,
    NoToner = 0x40000,
    OutOfMemory = 0x200000,
    DoorOpen = 0x400000,
    // A state reason with no nearer word: shown as "Unknown Status of 16777216".
    UnknownReason = 0x1000000,
};

// The bits of a CUPS printer state (3 idle, 4 processing, 5 stopped) and its state reasons.
quint32 printerBits(int state, const QStringList &reasons);
// "Ready" for 0, else the words of the set bits, each followed by two blanks, in the spooler's
// table order; "Unknown Status of <bits>" when no bit has a word.
QString printerWords(quint32 bits);
// The four description lines (status, name, driver, port), each ended by CR LF.
QString printerDescription(const Cups::Printer &printer);

// Status bits of a job: pending 0, held 0x1, stopped 0x2, processing 0x10.
quint32 jobBits(Cups::JobState state);
// One job's line: "任务:" + title + two blanks + the status part + CR LF; the status part is
// the spooler's own message when it has one, else "待打印!  " + CR LF for a waiting job, else
// the words of its bits.
QString jobLine(const Cups::Job &job);

} // namespace PrinterStatus

// What a read of the queue found, for a caller that needs more than the texts.
struct QueueRead
{
    Cups::Printer printer;
    QList<Cups::Job> jobs; // active jobs, oldest first
};

namespace PrinterStatus {
// Why a queue keeps a document waiting, in its own words: a stopped printer with its message
// and state reasons, a held or stopped job with its message ("Filter failed") or reasons.
// "" when the queue reports nothing of the kind (a printer that only reports a reason, as one
// left from a failed job, while it prints is not waiting).
QString waitReason(const QueueRead &read);
// Why the queue ended a job without printing it, in its own words, to follow "打印失败": "：" and
// the job's printer-state-message ("：paper jam"), then the queue's state reasons at the job's end
// in brackets ("（media-jam-error）"), or the job's own state reasons when the queue gave neither;
// "" when nothing is said.
QString failureWords(const Cups::Job &job);
} // namespace PrinterStatus

// Reads the state and the active jobs of `printerName`'s queue (the current default destination
// when it is empty, which is then kept in printerName). Returns PrinterStatus::Retrieved when
// the printer was read, or the failure text with CUPS's error number:
//   "Cannot open printer <name>, Error: <n>"
//   "Couldn't get Printer Status!  Error = <n>"
//   " > EnumJobs Failed on second call! <  Error = <n>"
// PrinterInfo becomes the printer's description once it was read. JobInfo becomes "No Print
// Jobs!" for an empty queue, otherwise the job lines are appended to it. On a failure both keep
// what they held (a description already built stays).
QString CheckPrinter(QString &printerName, QString &PrinterInfo, QString &JobInfo, QueueRead *read = nullptr);
