#pragma once

// The queues of the private CUPS scheduler that test.sh starts (scripts/test.d/20-cups.sh):
// VqpoPdf and VqpoPdf2 write each job to $VQPO_CUPS_OUT/<job id>.pdf (title in <job id>.title),
// VqpoHold keeps what it is told to keep. Tests that need them skip when the scheduler is not
// there.
#include "printing/Cups.h"
#include "support/Ceiling.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace TestQueues {

inline const QString Pdf = QStringLiteral("VqpoPdf");
inline const QString Pdf2 = QStringLiteral("VqpoPdf2");
inline const QString Hold = QStringLiteral("VqpoHold");

inline bool available()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER") && !qEnvironmentVariableIsEmpty("VQPO_CUPS_OUT");
}

inline QString outFolder()
{
    return qEnvironmentVariable("VQPO_CUPS_OUT");
}

// The default printer is a setting of the client (~/.cups/lpoptions, which CUPS reads and writes
// for root too, over CUPS_SERVERROOT/lpoptions): each test program gets its own home and client
// folder, so that neither the user's nor another test's choice counts, and a test's choice never
// reaches the user's. Call before the first CUPS call.
inline void isolateUserSettings()
{
    static QTemporaryDir settings;
    qputenv("HOME", settings.path().toUtf8());
    if (getuid() == 0)
        qputenv("CUPS_SERVERROOT", settings.path().toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

// Runs a CUPS command-line tool against the private scheduler; true when it ended with 0.
inline bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Stops a queue (its jobs wait) or starts it again.
inline bool stop(const QString &queue)
{
    return run(QStringLiteral("cupsdisable"), {queue});
}
inline bool start(const QString &queue)
{
    return run(QStringLiteral("cupsenable"), {queue});
}
// Makes a queue refuse new jobs with a reason, or take them again.
inline bool reject(const QString &queue, const QString &reason)
{
    return run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, queue});
}
inline bool accept(const QString &queue)
{
    return run(QStringLiteral("cupsaccept"), {queue});
}
// Holds a job, or lets a held job go on.
inline bool hold(int id)
{
    return run(QStringLiteral("lp"), {QStringLiteral("-i"), QString::number(id), QStringLiteral("-H"), QStringLiteral("hold")});
}
inline bool resume(int id)
{
    return run(QStringLiteral("lp"), {QStringLiteral("-i"), QString::number(id), QStringLiteral("-H"), QStringLiteral("resume")});
}

// Cancels every job of a queue.
inline void clear(const QString &queue)
{
    run(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
}

// Waits until a job reaches a final state (completed, cancelled, aborted); its state then.
inline Cups::JobState waitForEnd(int id, int ms = TestWait::Ceiling)
{
    Cups::Job job;
    (void)QTest::qWaitFor([&] { return Cups::jobById(id, &job) && job.state >= Cups::JobState::Cancelled; }, ms);
    return job.state;
}

// Waits until a queue holds no active job.
inline bool waitForEmpty(const QString &queue, int ms = TestWait::Ceiling)
{
    return QTest::qWaitFor([&] {
        QList<Cups::Job> jobs;
        return Cups::activeJobs(queue, &jobs) && jobs.isEmpty();
    }, ms);
}

// The newest job id the scheduler has given so far (a probe job, cancelled at once).
inline int lastJobId()
{
    const int probe = Cups::sendPdf(Hold, QStringLiteral("probe"), "%PDF-1.4\n", {});
    Cups::cancelJob(Hold, probe);
    return probe;
}

// The jobs given after a job id, oldest first (a run of the tests sends fewer than 200).
inline QList<Cups::Job> jobsSince(int after)
{
    QList<Cups::Job> out;
    for (int id = after + 1; id < after + 200; ++id) {
        Cups::Job job;
        if (Cups::jobById(id, &job))
            out << job;
    }
    return out;
}

// The output of a job of the PDF queue, and its title.
inline QString pdfOf(int id)
{
    return QDir(outFolder()).filePath(QStringLiteral("%1.pdf").arg(id));
}
inline QString titleOf(int id)
{
    QFile f(QDir(outFolder()).filePath(QStringLiteral("%1.title").arg(id)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromUtf8(f.readAll());
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t;
}

} // namespace TestQueues
