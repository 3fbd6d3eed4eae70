#pragma once

// The queues of the private CUPS scheduler that test.sh starts (scripts/test.d/20-cups.sh), one
// set per test program, made on the scheduler by the program's first call of available():
// Pdf and Pdf2 write each job to $VQPO_CUPS_OUT/<job id>.pdf (title in <job id>.title), Hold
// keeps what it is told to keep. Their names end in a tag of the program ("VqpoPdf-3f0a"), so
// that programs run side by side never stop, hold or empty each other's queues, nor count each
// other's jobs. Tests that need them skip when the scheduler is not there.
#include "printing/Cups.h"
#include "support/Ceiling.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <unistd.h>

namespace TestQueues {

// The program's tag, short: the queue names show in the program's messages.
inline QString programTag()
{
    return QStringLiteral("%1").arg(qChecksum(QByteArrayView(program_invocation_short_name)), 4, 16, QLatin1Char('0'));
}

inline const QString Pdf = QStringLiteral("VqpoPdf-") + programTag();
inline const QString Pdf2 = QStringLiteral("VqpoPdf2-") + programTag();
inline const QString Hold = QStringLiteral("VqpoHold-") + programTag();

// Runs a CUPS command-line tool against the private scheduler; true when it ended with 0.
inline bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(TestWait::Ceiling) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Whether the scheduler is there; the program's queues are made (or made ready again) on the
// first call.
inline bool available()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("VQPO_CUPS_OUT"))
        return false;
    static const bool made = [] {
        const QString out = QStringLiteral("vqpotest:") + qEnvironmentVariable("VQPO_CUPS_OUT");
        const QList<std::pair<QString, QString>> queues{{Pdf, out}, {Pdf2, out}, {Hold, QStringLiteral("file:/dev/null")}};
        for (const auto &[name, device] : queues) {
            if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device})) {
                qWarning("the test queue %s could not be made", qPrintable(name));
                return false;
            }
        }
        return true;
    }();
    return made;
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

// Whether a queue is not another program's (those carry their programs' tags).
inline bool ours(const QString &queue)
{
    static const QRegularExpression tagged(QStringLiteral("^Vqpo[A-Za-z0-9]*-[0-9a-f]{4}$"));
    return !tagged.match(queue).hasMatch() || queue.endsWith(u'-' + programTag());
}

// The jobs this program sent after a job id, oldest first (the ids between are other
// programs' too; the probes of lastJobId are left out).
inline QList<Cups::Job> jobsSince(int after)
{
    const int last = lastJobId();
    QList<Cups::Job> out;
    for (int id = after + 1; id < last; ++id) {
        Cups::Job job;
        if (Cups::jobById(id, &job) && ours(job.printer) && job.title != u"probe")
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
