/*
 * Keeps the sends not yet booked in one file, as a compact JSON array with one object per send,
 * and asks the print service what became of each. The list is read once, at the first all().
 * noteSend, noteJobs and settle then change a copy and hand it to store, which writes the file
 * first and replaces the list only once the write succeeded. stateOf touches neither the list nor
 * the file.
 */
#include "printing/SentJobs.h"

#include "common/ProgramFolder.h"
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

PrintedDocument SentDocument::printed() const
{
    PrintedDocument d;
    d.kind = kind;
    d.job = job;
    d.orderId = orderId;
    d.courier = courier;
    d.fileRun = fileRun;
    return d;
}

QString SentDocument::shownJob() const
{
    return PrintKind::shownJob(kind, orderId, job, orderSign);
}

namespace {

const QString kFile = QStringLiteral("data/print_sent.dat");

// The order id is written as a decimal string, which fromJson parses back with toLongLong and
// checks.
QJsonObject toJson(const SentDocument &d)
{
    QJsonArray jobs;
    for (int id : d.jobs)
        jobs.append(id);
    return QJsonObject{{QStringLiteral("kind"), d.kind},
                       {QStringLiteral("order"), QString::number(d.orderId)},
                       {QStringLiteral("sign"), d.orderSign},
                       {QStringLiteral("job"), d.job},
                       {QStringLiteral("courier"), d.courier},
                       {QStringLiteral("file"), d.fileRun},
                       {QStringLiteral("printer"), d.printer},
                       {QStringLiteral("mark"), d.mark},
                       {QStringLiteral("documents"), d.documents},
                       {QStringLiteral("jobs"), jobs}};
}

// Fills d even when the checks fail, and read then drops it. An id that is missing or not a whole
// number leaves idOk false. Jobs that are not positive integers are skipped.
bool fromJson(const QJsonObject &o, SentDocument *d)
{
    bool idOk = false;
    d->kind = o.value(QStringLiteral("kind")).toString();
    d->orderId = o.value(QStringLiteral("order")).toString().toLongLong(&idOk);
    d->orderSign = o.value(QStringLiteral("sign")).toString();
    d->job = o.value(QStringLiteral("job")).toString();
    d->courier = o.value(QStringLiteral("courier")).toString();
    d->fileRun = o.value(QStringLiteral("file")).toBool();
    d->printer = o.value(QStringLiteral("printer")).toString();
    d->mark = o.value(QStringLiteral("mark")).toString();
    d->documents = o.value(QStringLiteral("documents")).toInt();
    for (const QJsonValue &v : o.value(QStringLiteral("jobs")).toArray()) {
        if (v.toInt() > 0)
            d->jobs << v.toInt();
    }
    const bool kindOk = d->kind == PrintKind::Waybill || d->kind == PrintKind::DeliveryNote;
    // A send noted before sends carried marks is known by its jobs alone; it gets a mark of its
    // own, which no job carries.
    if (d->mark.isEmpty())
        d->mark = SentJobs::newMark();
    // A mark made above reaches the file only with the next store.
    return kindOk && idOk && d->orderId > 0 && !d->job.isEmpty() && !d->printer.isEmpty() && d->documents > 0;
}

} // namespace

QString SentJobs::path()
{
    return ProgramFolder::file(kFile);
}

// A missing file, one over 16 MiB, or text that is not a JSON array gives an empty list. Only
// objects that pass fromJson are kept, in file order.
QList<SentDocument> SentJobs::read()
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A few lines at most; a file grown past any run's worth is not this program's.
    if (f.size() > 16 * 1024 * 1024)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    QList<SentDocument> out;
    for (const QJsonValue &v : doc.array()) {
        SentDocument d;
        if (v.isObject() && fromJson(v.toObject(), &d))
            out << d;
    }
    return out;
}

bool SentJobs::write(const QList<SentDocument> &sent, WriteFailure *why)
{
    if (sent.isEmpty()) {
        // (A folder of that name holds no send.)
        const QFileInfo file(path());
        if (!file.exists() || file.isDir())
            return true;
        QFile f(path());
        if (f.remove())
            return true;
        // why may be null; a failed removal is reported as Cause::Other with the path and the
        // file's error text.
        if (why) {
            why->cause = WriteFailure::Cause::Other;
            why->path = path();
            why->description = f.errorString();
        }
        return false;
    }
    QJsonArray all;
    for (const SentDocument &d : sent)
        all.append(toJson(d));
    return WholeFile::write(path(), QJsonDocument(all).toJson(QJsonDocument::Compact) + '\n', why);
}

QString SentJobs::newMark()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// s.state starts as Unanswered, so each early return reports an unanswered call and keeps the jobs
// found so far.
SentState SentJobs::stateOf(const SentDocument &sent)
{
    SentState s;
    bool forgotten = false;
    for (int id : sent.jobs) {
        Cups::Job job;
        if (Cups::jobById(id, &job)) {
            s.jobs << job;
            continue;
        }
        if (Cups::lastCallUnanswered())
            return s;
        forgotten = true;
    }
    if (sent.jobs.size() < sent.documents) {
        // Jobs the send made without the run hearing of them: they carry its mark.
        QList<Cups::Job> found;
        if (!Cups::jobsOfSend(sent.printer, sent.mark, &found)) {
            if (Cups::lastCallUnanswered())
                return s;
            // A queue gone: what it printed cannot be read any more.
            forgotten = forgotten || !sent.jobs.isEmpty();
        }
        for (const Cups::Job &job : found) {
            if (!sent.jobs.contains(job.id))
                s.jobs << job;
        }
    }
    // Any cancelled or aborted job means NotPrinted even when others completed. Example: 3
    // documents, jobs 10 and 11 known and completed, and the mark search also finding a completed
    // 12, gives three jobs and Printed. Had the search found only 10 and 11, the result would be
    // Partial.
    bool going = false;
    bool failed = false;
    for (const Cups::Job &job : s.jobs) {
        if (job.state == Cups::JobState::Cancelled || job.state == Cups::JobState::Aborted)
            failed = true;
        else if (job.state != Cups::JobState::Completed)
            going = true;
    }
    if (failed)
        s.state = SentState::NotPrinted;
    else if (going)
        s.state = SentState::Going;
    else if (forgotten)
        s.state = SentState::Unreadable;
    else if (s.jobs.isEmpty())
        s.state = SentState::NotFound;
    else if (s.jobs.size() < sent.documents)
        s.state = SentState::Partial;
    else
        s.state = SentState::Printed;
    return s;
}

// m_read is set first, so a file that could not be read is not tried again.
const QList<SentDocument> &SentJobs::all()
{
    if (!m_read) {
        m_read = true;
        m_sent = read();
    }
    return m_sent;
}

// The pointer points into m_sent, and the next store, noteJobs or settle invalidates it.
const SentDocument *SentJobs::find(const QString &mark)
{
    if (mark.isEmpty())
        return nullptr;
    for (const SentDocument &d : all()) {
        if (d.mark == mark)
            return &d;
    }
    return nullptr;
}

// On failure, why is filled from the local failure, and m_sent keeps the old list.
bool SentJobs::store(const QList<SentDocument> &next, WriteFailure *why)
{
    WriteFailure failure;
    if (!write(next, &failure)) {
        if (why)
            *why = failure;
        return false;
    }
    m_sent = next;
    return true;
}

bool SentJobs::noteSend(const SentDocument &sent, WriteFailure *why)
{
    QList<SentDocument> next = all();
    next << sent;
    return store(next, why);
}

bool SentJobs::noteJobs(const QString &mark, const QList<int> &jobs, WriteFailure *why)
{
    QList<SentDocument> next = all();
    bool changed = false;
    // An unknown mark, or jobs equal to those stored, returns true without writing.
    for (SentDocument &d : next) {
        if (d.mark == mark && d.jobs != jobs) {
            d.jobs = jobs;
            changed = true;
        }
    }
    if (!changed || store(next, why))
        return true;
    // Unlike noteSend and settle, the list keeps the new jobs although the file refused them.
    m_sent = next;
    return false;
}

// removeIf returns how many sends it dropped. A mark that is not in the list costs no write.
bool SentJobs::settle(const QString &mark, WriteFailure *why)
{
    QList<SentDocument> next = all();
    if (next.removeIf([&](const SentDocument &d) { return d.mark == mark; }) == 0)
        return true;
    return store(next, why);
}
