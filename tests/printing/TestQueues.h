#pragma once

// The queues of the private CUPS scheduler that test.sh starts (scripts/test.d/20-cups.sh), one
// set per test program, made on the scheduler by the program's first call of available():
// Pdf and Pdf2 write each job to $VQPO_CUPS_OUT/<job id>.pdf (title in <job id>.title), Hold
// keeps what it is told to keep. Their names end in a tag of the program ("VqpoPdf-3f0a"), so
// that programs run side by side never stop, hold or empty each other's queues, nor count each
// other's jobs. Tests that need them skip when the scheduler is not there.
#include "printing/Cups.h"
#include "support/Ceiling.h"
#include "support/Tools.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cups/cups.h>
#include <signal.h>
#include <unistd.h>

// The programs the queues are handled with, and a scheduler of a test's own started with; the
// pages are read back with pdftotext, pdftoppm and zbarimg (PdfText.h).
#define VQPO_NEED_PRINT_TOOLS()                                                                              \
    VQPO_NEED_TOOLS("cupsd", "lpadmin", "lpstat", "lp", "cancel", "cupsenable", "cupsdisable", "cupsaccept", \
                    "cupsreject", "pdftotext", "pdftoppm", "zbarimg")

namespace TestQueues {

// The program's tag, short: the queue names show in the program's messages. A program that CTest
// runs once for each screen size gets a tag for each, as the two run side by side.
inline QString programTag()
{
    const QByteArray name = QByteArray(program_invocation_short_name) + qgetenv("VQPO_TEST_SCREEN");
    return QStringLiteral("%1").arg(qChecksum(QByteArrayView(name)), 4, 16, QLatin1Char('0'));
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

// Which jobs a device made by makeFailing fails.
enum class Fails { Every, Titled, None };

// Makes a queue whose device fails every job, as a printer does that reports a jam: the backend
// says `message` (the queue's printer-state-message; "" for none) and the state reason `reason`
// ("" for none), then fails, and the scheduler aborts the job. With Fails::Titled it fails only
// the jobs whose title holds `title` (saying nothing for the others, which it prints); with
// Fails::None it prints every job and still reports the reason and the message. A job it prints
// takes `printSeconds`. Its backend
// `vqpofail` is added to the scheduler's folder (test.sh's, or another's given as `cupsDir`).
inline bool makeFailing(const QString &queue, const QString &reason, const QString &message,
                        const QString &cupsDir = qEnvironmentVariable("VQPO_CUPS_DIR"), Fails fails = Fails::Every,
                        const QString &title = QString(), int printSeconds = 0)
{
    static const QByteArray backend = "#!/bin/sh\n"
                                      "# vqpofail:/<reason>/<message, _ for a blank>[/<fails>[/<seconds>]], - for none:\n"
                                      "# says the reason and the message, then fails every job (fails empty or -), the\n"
                                      "# jobs whose title holds <fails> (hex of its UTF-8), or none (fails =); a job it\n"
                                      "# prints takes <seconds>.\n"
                                      "[ $# -eq 0 ] && exit 0\n"
                                      "cat >/dev/null 2>&1 <\"${6:-/dev/null}\"\n"
                                      "path=${DEVICE_URI#vqpofail:/}\n"
                                      "reason=${path%%/*}\n"
                                      "rest=${path#*/}\n"
                                      "message=$(printf '%s' \"${rest%%/*}\" | tr _ ' ')\n"
                                      "fails=-\n"
                                      "delay=0\n"
                                      "case $rest in */*) fails=${rest#*/} ;; esac\n"
                                      "case $fails in */*) delay=${fails#*/}; fails=${fails%%/*} ;; esac\n"
                                      "fail=1\n"
                                      "if [ \"$fails\" = = ]; then fail=0\n"
                                      "elif [ \"$fails\" != - ]; then\n"
                                      "  title=$(printf '%s' \"$3\" | od -An -tx1 | tr -d ' \\n')\n"
                                      "  case $title in *\"$fails\"*) ;; *) sleep \"$delay\"; exit 0 ;; esac\n"
                                      "fi\n"
                                      "[ \"$reason\" = - ] || echo \"STATE: +$reason\" >&2\n"
                                      "[ \"$message\" = - ] || echo \"ERROR: $message\" >&2\n"
                                      "[ \"$fail\" = 0 ] && sleep \"$delay\"\n"
                                      "exit $fail\n";
    if (cupsDir.isEmpty())
        return false;
    // Written whole under its name (programs side by side write the same file), mode 0700: the
    // scheduler runs it as itself.
    const QString file = cupsDir + QStringLiteral("/bin/backend/vqpofail");
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(backend) != backend.size() ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) || !f.commit())
        return false;
    QString uri = QStringLiteral("vqpofail:/%1/%2")
                      .arg(reason.isEmpty() ? QStringLiteral("-") : reason,
                           message.isEmpty() ? QStringLiteral("-") : QString(message).replace(u' ', u'_'));
    if (fails == Fails::None)
        uri += QStringLiteral("/=");
    else if (fails == Fails::Titled)
        uri += u'/' + QString::fromLatin1(title.toUtf8().toHex());
    if (fails != Fails::Every && printSeconds > 0)
        uri += u'/' + QString::number(printSeconds);
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                                           QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")});
}

// A scheduler of its own, for a test that stops it (SIGSTOP) while the program waits on it: the
// other test programs, which share test.sh's scheduler, never wait on it. It is started by
// test.sh's own script in a shell that owns it: the shell stops it when asked, lets it go on when
// asked or after a minute at most, and lets it go on and ends it when the test ends, even when
// the test dies (the shell then reads the end of its input). While the object lives the calls of
// this program go to it (CUPS_SERVER for the threads started from now on, and this thread's
// server); its queues are VqpoPdf, VqpoPdf2 and VqpoHold, as on test.sh's scheduler. The shell can
// also stop and continue it in a loop of its own (a scheduler that hangs now and then).
class OwnScheduler
{
public:
    OwnScheduler()
    {
        static const char *const shell =
            "BUILD_DIR=$1; . \"$2\" >&2\n"
            "[ -n \"${VQPO_CUPSD_PID:-}\" ] && [ -n \"${CUPS_SERVER:-}\" ] || exit 1\n"
            "printf '%s\\n%s\\n%s\\n' \"$VQPO_CUPSD_PID\" \"$CUPS_SERVER\" \"$VQPO_CUPS_DIR\"\n"
            "loop=\n"
            "again() {\n"
            "  kill -KILL \"$VQPO_CUPSD_PID\"; wait \"$VQPO_CUPSD_PID\"\n"
            "  cupsd -f -c \"$VQPO_CUPS_DIR/cupsd.conf\" -s \"$VQPO_CUPS_DIR/cups-files.conf\" \\\n"
            "    >>\"$VQPO_CUPS_DIR/log/cupsd.out\" 2>&1 &\n"
            "  VQPO_CUPSD_PID=$!\n"
            "  for n in $(seq 600); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done\n"
            "  echo \"again $VQPO_CUPSD_PID\"\n"
            "}\n"
            "unloop() { [ -n \"$loop\" ] && kill \"$loop\" && wait \"$loop\"; loop=; kill -CONT \"$VQPO_CUPSD_PID\"; }\n"
            "while read -r line; do\n"
            "  case $line in loop\\ *)\n"
            "    set -- $line\n"
            "    (\n"
            "      seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }\n"
            "      while :; do\n"
            "        kill -STOP \"$VQPO_CUPSD_PID\"; sleep \"$(seconds \"$2\")\"\n"
            "        kill -CONT \"$VQPO_CUPSD_PID\"; sleep \"$(seconds $(($3 + RANDOM % ($4 - $3 + 1))))\"\n"
            "      done\n"
            "    ) &\n"
            "    loop=$!; echo looping; continue ;;\n"
            "  esac\n"
            "  if [ \"$line\" = unloop ]; then unloop; echo unlooped; continue; fi\n"
            "  if [ \"$line\" = end ]; then\n"
            "    kill -KILL \"$VQPO_CUPSD_PID\"; wait \"$VQPO_CUPSD_PID\"; echo ended; continue\n"
            "  fi\n"
            "  if [ \"$line\" = again ]; then again; continue; fi\n"
            "  [ \"$line\" = stop ] || continue\n"
            "  kill -STOP \"$VQPO_CUPSD_PID\"; echo stopped\n"
            "  read -r -t 60 line\n"
            "  if [ \"$line\" = again ]; then again; continue; fi\n"
            "  kill -CONT \"$VQPO_CUPSD_PID\"; echo resumed\n"
            "done\n"
            "unloop\n"
            "kill -CONT \"$VQPO_CUPSD_PID\"\n"
            "vqpo_cups_stop\n";
        if (!m_build.isValid())
            return;
        m_shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_shell.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QString::fromLatin1(shell), QStringLiteral("vqpo-own-cups"), m_build.path(),
                       QStringLiteral(VQPO_SOURCE_DIR "/scripts/test.d/20-cups.sh")});
        const QString pid = readLine();
        m_server = readLine();
        m_dir = readLine();
        m_pid = pid.toInt();
        if (m_pid <= 0 || m_server.isEmpty())
            return;
        m_oldServer = qgetenv("CUPS_SERVER");
        m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        qputenv("CUPS_SERVER", QFile::encodeName(m_server));
        cupsSetServer(QFile::encodeName(m_server).constData());
    }

    ~OwnScheduler()
    {
        if (m_pid > 0) {
            if (m_hadServer)
                qputenv("CUPS_SERVER", m_oldServer);
            else
                qunsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
        }
        if (m_shell.state() != QProcess::NotRunning) {
            m_shell.closeWriteChannel();
            if (!m_shell.waitForFinished(TestWait::Ceiling))
                qWarning("the shell of the test's own scheduler did not end");
        }
    }

    OwnScheduler(const OwnScheduler &) = delete;
    OwnScheduler &operator=(const OwnScheduler &) = delete;

    bool isUp() const { return m_pid > 0 && !m_server.isEmpty(); }
    // The scheduler's process (a test may kill it while it is stopped: a crash mid-request).
    int pid() const { return m_pid; }
    QString outFolder() const { return m_dir + QStringLiteral("/out"); }
    QString folder() const { return m_dir; }

    // Stops the scheduler (it answers nothing until it goes on again); true once it is stopped.
    bool stop()
    {
        m_shell.write("stop\n");
        return readLine() == u"stopped" && QTest::qWaitFor([this] { return isStopped(); }, TestWait::Ceiling);
    }
    // Lets it go on.
    bool resume()
    {
        m_shell.write("\n");
        return readLine() == u"resumed";
    }
    // Stops the scheduler for `stopMs`, lets it go on for `minRunMs` to `maxRunMs` (at random),
    // and so on until unloop(); true once the loop runs.
    bool loop(int stopMs, int minRunMs, int maxRunMs)
    {
        m_shell.write(QStringLiteral("loop %1 %2 %3\n").arg(stopMs).arg(minRunMs).arg(maxRunMs).toLatin1());
        return readLine() == u"looping";
    }
    // Ends the loop and lets the scheduler go on.
    bool unloop()
    {
        m_shell.write("unloop\n");
        return readLine() == u"unlooped";
    }
    // Kills the scheduler, as a crash does: from then on no call reaches it.
    bool end()
    {
        m_shell.write("end\n");
        return readLine() == u"ended";
    }
    // Kills the scheduler (running or stopped), as a crash does, and starts it again on its folder
    // and socket, as the system starts a service that ended; true once it answers again.
    bool again()
    {
        m_shell.write("again\n");
        const QString line = readLine();
        if (!line.startsWith(QStringLiteral("again ")))
            return false;
        m_pid = line.mid(6).toInt();
        return m_pid > 0 && !isStopped();
    }
    // Whether the scheduler's process is stopped now.
    bool isStopped() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) == "T";
    }

    inline static const QString Pdf = QStringLiteral("VqpoPdf");
    inline static const QString Hold = QStringLiteral("VqpoHold");

private:
    QString readLine()
    {
        QDeadlineTimer deadline(TestWait::Ceiling);
        while (!m_shell.canReadLine()) {
            if (m_shell.state() == QProcess::NotRunning || deadline.hasExpired())
                return {};
            m_shell.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
        return QString::fromLocal8Bit(m_shell.readLine()).trimmed();
    }

    QTemporaryDir m_build;
    QProcess m_shell;
    int m_pid = 0;
    QString m_server;
    QString m_dir;
    QByteArray m_oldServer;
    bool m_hadServer = false;
};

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
