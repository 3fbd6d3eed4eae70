#include "printing/SentJobs.h"

#include "common/ProgramFolder.h"
#include "common/WholeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

bool SentDocument::sameSend(const SentDocument &other) const
{
    return kind == other.kind && orderId == other.orderId && job == other.job && sentAt == other.sentAt &&
           printer == other.printer;
}

namespace SentJobs {

namespace {

const QString kFile = QStringLiteral("data/print_sent.dat");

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
                       {QStringLiteral("sent"), QString::number(d.sentAt)},
                       {QStringLiteral("documents"), d.documents},
                       {QStringLiteral("jobs"), jobs}};
}

bool fromJson(const QJsonObject &o, SentDocument *d)
{
    bool idOk = false;
    bool timeOk = false;
    d->kind = o.value(QStringLiteral("kind")).toString();
    d->orderId = o.value(QStringLiteral("order")).toString().toLongLong(&idOk);
    d->orderSign = o.value(QStringLiteral("sign")).toString();
    d->job = o.value(QStringLiteral("job")).toString();
    d->courier = o.value(QStringLiteral("courier")).toString();
    d->fileRun = o.value(QStringLiteral("file")).toBool();
    d->printer = o.value(QStringLiteral("printer")).toString();
    d->sentAt = o.value(QStringLiteral("sent")).toString().toLongLong(&timeOk);
    d->documents = o.value(QStringLiteral("documents")).toInt();
    for (const QJsonValue &v : o.value(QStringLiteral("jobs")).toArray()) {
        if (v.toInt() > 0)
            d->jobs << v.toInt();
    }
    const bool kindOk = d->kind == PrintKind::Waybill || d->kind == PrintKind::DeliveryNote;
    return kindOk && idOk && d->orderId > 0 && timeOk && !d->job.isEmpty() && !d->printer.isEmpty() &&
           d->documents > 0;
}

} // namespace

QString path()
{
    return ProgramFolder::file(kFile);
}

QList<SentDocument> read()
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

bool write(const QList<SentDocument> &sent, WriteFailure *why)
{
    if (sent.isEmpty())
        return !QFile::exists(path()) || QFile::remove(path());
    QJsonArray all;
    for (const SentDocument &d : sent)
        all.append(toJson(d));
    return WholeFile::write(path(), QJsonDocument(all).toJson(QJsonDocument::Compact) + '\n', why);
}

SentState stateOf(const SentDocument &sent)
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
        // Jobs the send made without the run hearing of them.
        QList<Cups::Job> found;
        if (!Cups::findJobs(sent.printer, sent.job, sent.sentAt, &found)) {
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
        s.state = SentState::Unreadable;
    else
        s.state = SentState::Printed;
    return s;
}

} // namespace SentJobs
