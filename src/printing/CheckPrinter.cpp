/*
 * Turns a CUPS printer's state and state reasons, and its active jobs, into status texts.
 * printerBits maps the printer state and reason keywords onto spooler-style bits, and printerWords
 * spells those bits from kPrinterWords. printerDescription wraps the result in four lines, while
 * jobBits and jobLine do the same work for one job with kJobWords. waitReason and failureWords
 * pick the stopped printer, the held or stopped jobs and the failure reasons out of a queue read.
 * CheckPrinter checks that the queue exists, reads the printer, then reads its jobs, in that
 * order, and returns at the first failing call.
 */
#include "printing/CheckPrinter.h"

#include <array>
#include <utility>

namespace PrinterStatus {

namespace {

// The printer status words in the spooler's order.
const std::array<std::pair<quint32, const char *>, 23> kPrinterWords{{
    {0x200, "Busy"},
    {0x400000, "Printer Door Open"},
    {0x2, "Printer Error"},
    {0x8000, "Initializing"},
    {0x100, "I/O Active"},
    {0x20, "Manual Feed"},
    {0x40000, "No Toner"},
    {0x1000, "Not Available"},
    {0x80, "Off Line"},
    {0x200000, "Out of Memory"},
    {0x800, "Output Bin Full"},
    {0x80000, "Page Punt"},
    {0x8, "Paper Jam"},
    {0x10, "Paper Out"},
    {0x40, "Page Problem"},
    {0x1, "Paused"},
    {0x4, "Pending Deletion"},
    {0x400, "Printing"},
    {0x4000, "Processing"},
    {0x20000, "Toner Low"},
    {0x100000, "User Intervention"},
    {0x2000, "Waiting"},
    {0x10000, "Warming Up"},
}};

// The job status words in the spooler's order.
const std::array<std::pair<quint32, const char *>, 7> kJobWords{{
    {0x8, "后台打印"},
    {0x20, "离线"},
    {0x1, "已暂停"},
    {0x2, "错误"},
    {0x40, "缺纸"},
    {0x10, "正在打印"},
    {0x400, "需要用户干预"},
}};

// Every word is followed by two blanks and every line ends with CR LF, so the texts keep their
// trailing separators.
const QString kCrLf = QStringLiteral("\r\n");
const QString kTwo = QStringLiteral("  ");

// A state reason without its severity suffix.
QString keyword(const QString &reason)
{
    // Only the first matching suffix is stripped, so "media-jam-error" becomes "media-jam" and
    // "toner-low-warning" becomes "toner-low".
    for (const char *suffix : {"-error", "-warning", "-report"}) {
        const QString s = QString::fromLatin1(suffix);
        if (reason.endsWith(s))
            return reason.left(reason.size() - s.size());
    }
    return reason;
}

} // namespace

quint32 printerBits(int state, const QStringList &reasons)
{
    quint32 bits = 0;
    // State 3 (idle) adds no bit, so an idle printer without reasons gives 0, which printerWords
    // shows as "Ready".
    if (state == 4)
        bits |= Printing;
    else if (state == 5)
        bits |= Paused;
    for (const QString &reason : reasons) {
        const QString k = keyword(reason);
        if (k.isEmpty() || k == u"none")
            continue;
        // The comparisons use the stripped keyword, so the "-warning" and "-error" forms of a
        // reason set the same bit. A reason that matches no keyword still sets Error when it ends
        // in "-error", and sets UnknownReason when it does not start with "cups-". Unmatched
        // "cups-" reasons set nothing.
        if (k == u"paused" || k == u"moving-to-paused")
            bits |= Paused;
        else if (k == u"media-empty" || k == u"media-needed")
            bits |= PaperOut;
        else if (k == u"media-jam")
            bits |= PaperJam;
        else if (k == u"door-open" || k == u"cover-open" || k == u"interlock-open")
            bits |= DoorOpen;
        else if (k == u"toner-low" || k == u"marker-supply-low")
            bits |= TonerLow;
        else if (k == u"toner-empty" || k == u"marker-supply-empty")
            bits |= NoToner;
        else if (k == u"offline")
            bits |= OffLine;
        else if (k == u"output-area-full")
            bits |= OutputBinFull;
        else if (k == u"connecting-to-device")
            bits |= Waiting;
        else if (k == u"timed-out" || k == u"shutdown")
            bits |= NotAvailable;
        else if (k == u"spool-area-full")
            bits |= OutOfMemory;
        else if (reason.endsWith(u"-error"))
            bits |= Error;
        else if (!k.startsWith(u"cups-"))
            bits |= UnknownReason;
    }
    return bits;
}

QString printerWords(quint32 bits)
{
    // Only a value of exactly 0 reads as "Ready".
    if (bits == 0)
        return QStringLiteral("Ready");
    QString words;
    // Words come in table order, not bit order. For example, 0x401 (Printing | Paused) gives
    // "Paused  Printing  ".
    for (const auto &[bit, word] : kPrinterWords) {
        if (bits & bit)
            words += QString::fromLatin1(word) + kTwo;
    }
    // UnknownReason (0x1000000) has no entry in the table, so it is shown by number only when it
    // is the sole bit. Next to any named bit it adds no word.
    if (words.isEmpty())
        words = QStringLiteral("Unknown Status of ") + QString::number(bits);
    return words;
}

QString printerDescription(const Cups::Printer &printer)
{
    return QStringLiteral("Printer Status = ") + printerWords(printerBits(printer.state, printer.reasons)) + kCrLf +
           QStringLiteral("Printer Name = ") + printer.name + kCrLf + QStringLiteral("Printer Driver Name = ") +
           printer.makeAndModel + kCrLf + QStringLiteral("Printer Port Name = ") + printer.deviceUri + kCrLf;
}

quint32 jobBits(Cups::JobState state)
{
    // Pending returns 0, which makes jobLine print its waiting text. The default 0x80000000
    // matches no kJobWords entry, so jobLine falls back to showing the state's number.
    switch (state) {
    case Cups::JobState::Pending:
        return 0;
    case Cups::JobState::Held:
        return 0x1;
    case Cups::JobState::Stopped:
        return 0x2;
    case Cups::JobState::Processing:
        return 0x10;
    default:
        // Not a state of an active job: no word; the state's number is shown.
        return 0x80000000u;
    }
}

QString jobLine(const Cups::Job &job)
{
    const QString title = job.title.isEmpty() ? QStringLiteral(" ") : job.title;
    QString status;
    const quint32 bits = jobBits(job.state);
    // The spooler's own message takes precedence over the job's state bits.
    if (!job.printerStateMessage.isEmpty()) {
        status = job.printerStateMessage;
    } else if (bits == 0) {
        status = QStringLiteral("待打印!  ") + kCrLf;
    } else {
        for (const auto &[bit, word] : kJobWords) {
            if (bits & bit)
                status += QString::fromUtf8(word) + kTwo;
        }
        // This is reached only for the default bit of jobBits, for example a completed or
        // cancelled state.
        if (status.isEmpty())
            status = QStringLiteral("不可识别的状态之 ") + QString::number(int(job.state));
    }
    return QStringLiteral("任务:") + title + kTwo + status + kCrLf;
}

namespace {

// The state reasons worth showing: not "none", not the scheduler's own notes.
QStringList shownReasons(const QStringList &reasons)
{
    QStringList out;
    for (const QString &r : reasons) {
        // Unlike keyword, this keeps a reason whole, with its suffix. "media-jam-error" stays as
        // it is, and any "-report" reason is dropped.
        if (r.isEmpty() || r == u"none" || r.startsWith(u"cups-") || r.endsWith(u"-report"))
            continue;
        out << r;
    }
    return out;
}

QString inBrackets(const QStringList &reasons)
{
    // An empty list gives an empty string, so no empty brackets are ever appended.
    return reasons.isEmpty() ? QString() : QStringLiteral("（") + reasons.join(QStringLiteral(", ")) + QStringLiteral("）");
}

} // namespace

QString waitReason(const QueueRead &read)
{
    QStringList parts;
    const Cups::Printer &p = read.printer;
    // Only a stopped queue keeps the documents waiting: a reason a printer keeps after a job it
    // failed (media-jam-error) while it prints the next ones is no wait.
    if (p.state == 5) {
        const QStringList reasons = shownReasons(p.reasons);
        QString part = QStringLiteral("打印机[") + p.name + QStringLiteral("]已停止");
        if (!p.stateMessage.isEmpty())
            part += QStringLiteral("：") + p.stateMessage;
        // The brackets follow the message when there is one: "打印机[name]已停止：message（reasons）".
        parts << part + inBrackets(reasons);
    }
    for (const Cups::Job &job : read.jobs) {
        const bool held = job.state == Cups::JobState::Held;
        const bool jobStopped = job.state == Cups::JobState::Stopped;
        // A job waiting its turn or printing is not held, whatever its printer last said.
        if (!held && !jobStopped)
            continue;
        QString part = QStringLiteral("任务[") + job.title + QLatin1Char(']');
        if (held)
            part += QStringLiteral("被挂起");
        else if (jobStopped)
            part += QStringLiteral("已停止");
        // When the job has its own message, the message replaces its reasons; the two are never
        // both shown.
        if (!job.printerStateMessage.isEmpty())
            part += QStringLiteral("：") + job.printerStateMessage;
        else
            part += inBrackets(shownReasons(job.reasons));
        parts << part;
    }
    // The result is empty when the printer is not stopped and no job is held or stopped.
    return parts.join(QStringLiteral("；"));
}

QString failureWords(const Cups::Job &job)
{
    QStringList reasons = shownReasons(job.printerReasons);
    // The job's own reasons are used only when the printer gave neither a message nor a shown
    // reason.
    if (job.printerStateMessage.isEmpty() && reasons.isEmpty()) {
        // The job's own reasons, without the one that only says its processing stopped.
        for (const QString &r : shownReasons(job.reasons)) {
            if (r != u"processing-to-stop-point")
                reasons << r;
        }
    }
    const QString message =
        job.printerStateMessage.isEmpty() ? QString() : QStringLiteral("：") + job.printerStateMessage;
    return message + inBrackets(reasons);
}

} // namespace PrinterStatus

QString CheckPrinter(QString &printerName, QString &PrinterInfo, QString &JobInfo, QueueRead *read)
{
    // The default destination found here is written back through the reference. If that lookup
    // fails, the name stays empty and openPrinter reports the printer as not existing.
    if (printerName.isEmpty())
        printerName = Cups::defaultPrinter();
    if (!Cups::openPrinter(printerName))
        return QStringLiteral("Cannot open printer ") + printerName + QStringLiteral(", Error: ") +
               QString::number(Cups::lastError());
    Cups::Printer printer;
    if (!Cups::readPrinter(printerName, &printer))
        return QStringLiteral("Couldn't get Printer Status!  Error = ") + QString::number(Cups::lastError());
    // PrinterInfo is set before the jobs are read, so it keeps the description even when the jobs
    // read fails.
    PrinterInfo = PrinterStatus::printerDescription(printer);
    QList<Cups::Job> jobs;
    if (!Cups::activeJobs(printerName, &jobs))
        return QStringLiteral(" > EnumJobs Failed on second call! <  Error = ") + QString::number(Cups::lastError());
    // read is filled only once the printer read and the jobs read have both succeeded.
    if (read) {
        read->printer = printer;
        read->jobs = jobs;
    }
    if (jobs.isEmpty()) {
        JobInfo = PrinterStatus::NoJobs;
    } else {
        // Lines are appended to whatever JobInfo already holds, so a reused string grows with each
        // call.
        for (const Cups::Job &job : jobs)
            JobInfo += PrinterStatus::jobLine(job);
    }
    return PrinterStatus::Retrieved;
}
