// The real programs: however the launcher and second starts hand over while the main program
// is flooded or busy, one main program runs on a program folder, and only it opens the database.
#include "DoorFixture.h"

#include "Automatic_Update/ProgramCloser.h"
#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "support/Ceiling.h"
#include "support/OpenFiles.h"
#include "support/TestFolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

const QString Bin = QStringLiteral(VQPO_BIN_DIR);

QString programOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

// The name of the process's thread that made it ("vqpo" for a start of the program).
QByteArray threadNameOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// Whether the process runs on the program folder `home` (its VQPO_HOME): other test programs
// run side by side start the same programs on folders of their own.
bool runsOn(qint64 pid, const QString &home)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return false;
    return environ.readAll().split('\0').contains("VQPO_HOME=" + QFile::encodeName(home));
}

// The starts of the program `program` (of this user) on the program folder `home`. A process
// forked by one of them runs its program only until it starts another one (the session bus's
// helper, forked from the bus thread, say): it is a copy of that start, not a start, and is not
// counted, however long it takes to start its own program on a loaded machine. A copy has the
// image of its origin (OpenFiles.h); each process's image is read before its program, so that a
// copy that starts another program between the two reads is not taken for a start.
std::set<qint64> processesOf(const QString &program, const QString &home)
{
    struct Seen
    {
        qint64 id;
        QByteArray image;
        qint64 parent;
        qint64 started;
    };
    std::vector<Seen> runs;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray image = procFileOf(id, "auxv");
        const QByteArray stat = procFileOf(id, "stat");
        // "pid (name) state ppid ...": the parent is the 4th field, the start time the 22nd.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (image.isEmpty() || fields.size() < 20)
            continue;
        if (programOf(id) == wanted && threadNameOf(id) == QFileInfo(wanted).fileName().toUtf8() && runsOn(id, home))
            runs.push_back({id, image, fields.at(1).toLongLong(), fields.at(19).toLongLong()});
    }
    std::set<qint64> found;
    for (const Seen &r : runs) {
        const bool copy = std::any_of(runs.begin(), runs.end(), [&](const Seen &o) {
            // Of two processes with one image, the one forked later is the copy; a process
            // forked by a start is its copy too.
            return o.id != r.id &&
                   (r.parent == o.id ||
                    (o.image == r.image && (o.started < r.started || (o.started == r.started && o.id < r.id))));
        });
        if (!copy)
            found.insert(r.id);
    }
    return found;
}

// Starts of the program as seen over time.
class Sightings
{
public:
    // Takes one look; returns the starts seen now.
    std::set<qint64> look(const QString &program, const QString &home)
    {
        const std::set<qint64> counted = processesOf(program, home);
        for (qint64 id : counted)
            if (!m_described.count(id))
                m_described[id] = describe(id);
        m_counted.insert(counted.begin(), counted.end());
        return counted;
    }
    const std::set<qint64> &counted() const { return m_counted; }
    // What each counted process was when it was first counted, for a failure's message.
    QString described() const
    {
        QStringList l;
        for (const auto &[id, text] : m_described)
            l << text;
        return l.join(QStringLiteral("; "));
    }

private:
    static QString describe(qint64 id)
    {
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(id));
        const QByteArray args = cmd.open(QIODevice::ReadOnly) ? cmd.readAll().replace('\0', ' ') : QByteArray();
        const qint64 parent = parentOf(id);
        return QStringLiteral("%1 (thread %2, parent %3 %4, started as: %5)")
            .arg(id)
            .arg(QString::fromUtf8(threadNameOf(id)))
            .arg(parent)
            .arg(programOf(parent), QString::fromLocal8Bit(args).trimmed());
    }

    std::map<qint64, QString> m_described;
    std::set<qint64> m_counted;
};

// Whether the program answered a request, yes or no.
bool answered(CommandClient::Result r)
{
    return r == CommandClient::Result::Accepted || r == CommandClient::Result::Refused;
}

} // namespace

class TestOneMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void burstOfHandOversStartsNoSecondMain();
    void busyWindowStartsNoSecondMain();
    void busyProgramIsAskedToQuitUntilItTakesIt(); // last: the main program ends

private:
    QString mainProgram() const { return Bin + QStringLiteral("/vqpo"); }
    QString launcher() const { return Bin + QStringLiteral("/Vqpo_do"); }
    QString database() const { return m_home->file(QStringLiteral("data/vqposj.db")); }
    // Starts a launcher with a text; it ends by itself 8 s later, or once its message is closed.
    QProcess *startLauncher(const QString &text);
    // Ends the launchers still running 9 s after their start (`startedAt`, on the clock that
    // reads `now`): what still runs then shows its note that the main program is busy.
    static void closeNotesAfterTheirTime(const std::vector<QProcess *> &launchers, const std::vector<qint64> &startedAt,
                                         qint64 now);

    std::unique_ptr<DoorDesktop> m_desk;
    std::unique_ptr<TestFolder> m_home;
    QProcess m_main;
    std::vector<std::unique_ptr<QProcess>> m_launchers;
};

void TestOneMain::initTestCase()
{
    if (QGuiApplication::platformName() == u"offscreen")
        QSKIP("the main program needs a screen of at least 1024 pixels (test.sh starts one)");
    m_desk = std::make_unique<DoorDesktop>();
    ProgramFolder::setPrograms({});
    m_home = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
    qputenv("VQPO_HOME", QFile::encodeName(m_home->path()));
    m_main.setStandardOutputFile(QProcess::nullDevice());
    m_main.setStandardErrorFile(QProcess::nullDevice());
    m_main.start(mainProgram(), {});
    QVERIFY(m_main.waitForStarted());
    // Running once its socket answers (asked until it has: each question is a command that the
    // program takes, and an answer seen once is not asked again).
    const QString socket = CommandServer::socketPath();
    QVERIFY(QTest::qWaitFor([&] { return CommandClient::send(QString(), socket, 1000) == CommandClient::Result::Accepted; },
                            2 * TestWait::Ceiling));
    // Its helpers share its open files between their fork and their start: not counted.
    QTRY_COMPARE_WITH_TIMEOUT(holdersOf(database(), m_main.processId()), std::set<qint64>{m_main.processId()}, TestWait::Ceiling);
}

void TestOneMain::cleanupTestCase()
{
    for (auto &l : m_launchers) {
        if (!l->waitForFinished(20000))
            l->kill();
    }
    if (m_main.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_main.processId()), SIGCONT);
        ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo"));
        if (!m_main.waitForFinished(30000))
            m_main.kill();
    }
    qunsetenv("VQPO_HOME");
}

QProcess *TestOneMain::startLauncher(const QString &text)
{
    auto p = std::make_unique<QProcess>();
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(launcher(), {text});
    m_launchers.push_back(std::move(p));
    return m_launchers.back().get();
}

void TestOneMain::closeNotesAfterTheirTime(const std::vector<QProcess *> &launchers, const std::vector<qint64> &startedAt,
                                           qint64 now)
{
    for (std::size_t i = 0; i < launchers.size(); ++i) {
        if (launchers[i]->state() != QProcess::NotRunning && now - startedAt[i] > 9000) {
            // Every launcher that listens is asked; one still in its first 8 s ends early, which
            // changes nothing here.
            ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo_door"), 2000);
            return;
        }
    }
}

// Ten thousand data files handed over at once overflow the program's queue: the ones refused,
// and launchers started in the middle of it, never start a second main program.
void TestOneMain::burstOfHandOversStartsNoSecondMain()
{
    const QString socket = CommandServer::socketPath();
    std::atomic<int> refused{0};
    std::vector<std::future<void>> senders;
    for (int t = 0; t < 8; ++t) {
        senders.push_back(std::async(std::launch::async, [&, t] {
            for (int i = 0; i < 1250; ++i) {
                const QString file = QStringLiteral("/tmp/不在/单据%1-%2.vqk").arg(t).arg(i);
                if (CommandClient::send(file, socket, 5000) != CommandClient::Result::Accepted)
                    ++refused;
            }
        }));
    }
    std::vector<QProcess *> launchers;
    std::vector<qint64> startedAt;
    std::size_t most = 0;
    Sightings mains;
    std::set<qint64> holders;
    QStringList otherHolders;
    QElapsedTimer clock;
    clock.start();
    auto busy = [&] {
        for (auto &s : senders)
            if (s.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return true;
        for (QProcess *l : launchers)
            if (l->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    while (busy() && clock.elapsed() < 240000) {
        if (launchers.size() < 12 && clock.elapsed() > qint64(launchers.size()) * 300) {
            launchers.push_back(startLauncher(QStringLiteral("/tmp/不在/打开%1.vqk").arg(launchers.size())));
            startedAt.push_back(clock.elapsed());
        }
        // A launcher whose hand-over was refused keeps its note until it is closed: once the
        // burst is over and its 8 s have passed, it is asked to end (as an installer asks).
        closeNotesAfterTheirTime(launchers, startedAt, clock.elapsed());
        most = std::max(most, mains.look(mainProgram(), m_home->path()).size());
        // The main program's own helpers (the web engine's, between their fork and their start)
        // share its open files for a moment: they open nothing, and are not counted.
        for (qint64 pid : holdersOf(database(), m_main.processId())) {
            // Each holder named as it is seen (it may be gone by the end).
            if (holders.insert(pid).second && pid != m_main.processId()) {
                QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
                const QByteArray line = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll().replace('\0', ' ') : QByteArray();
                otherHolders << QStringLiteral("%1: %2").arg(pid).arg(QString::fromLocal8Bit(line).left(200));
            }
        }
        QTest::qWait(50);
    }
    QVERIFY(!busy());
    QVERIFY2(refused > 0, "the burst should overflow the program's queue");
    QVERIFY2(most == 1, qPrintable(mains.described()));
    QVERIFY2(holders == std::set<qint64>{m_main.processId()}, qPrintable(otherHolders.join(u'\n')));
    QCOMPARE(m_main.state(), QProcess::Running);
}

// A window that does not answer at all (here: its process stopped): a launcher and a second
// start of the program are told that it is busy; neither opens the database.
void TestOneMain::busyWindowStartsNoSecondMain()
{
    const pid_t main = static_cast<pid_t>(m_main.processId());
    QCOMPARE(::kill(main, SIGSTOP), 0);
    QProcess *door = startLauncher(QStringLiteral("/tmp/不在/忙.vqk"));
    QProcess second;
    second.setStandardOutputFile(QProcess::nullDevice());
    second.setStandardErrorFile(QProcess::nullDevice());
    second.start(mainProgram(), {QStringLiteral("/tmp/不在/再开.vqk")});
    QVERIFY(second.waitForStarted());
    std::set<qint64> holders;
    Sightings starts;
    QElapsedTimer clock;
    clock.start();
    // The launcher shows its message until it is closed (here, 8 s after its start, by an
    // ending as an installer asks for it); the second start waits for an answer as long (5 s) and
    // then shows its message until it is closed.
    while (door->state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        const std::set<qint64> now = holdersOf(database(), main);
        holders.insert(now.begin(), now.end());
        starts.look(mainProgram(), m_home->path());
        closeNotesAfterTheirTime({door}, {0}, clock.elapsed());
        QTest::qWait(50);
    }
    QCOMPARE(door->state(), QProcess::NotRunning);
    ::kill(main, SIGCONT);
    QCOMPARE(holders, std::set<qint64>{main});
    auto ids = [](const std::set<qint64> &s) {
        QStringList l;
        for (qint64 id : s)
            l << QString::number(id);
        return l.join(u' ');
    };
    const std::set<qint64> &mains = starts.counted();
    QVERIFY2(mains == (std::set<qint64>{main, second.processId()}),
             qPrintable(ids(mains) + QStringLiteral(" / main %1, second %2: ").arg(main).arg(second.processId()) +
                        starts.described()));
    // The second start is still there only for its message; it never took the folder.
    QCOMPARE(holdersOf(database(), main), std::set<qint64>{main});
    second.kill();
    second.waitForFinished();
    // Resumed, it answers again: "OK", or "NO" while its queue is still full of the burst's
    // hand-overs (they wait while a message box of the program is open, as the first-use
    // guide's is from its start on; whether the test's own first, empty one is still among them,
    // and so is taken again, depends on which came first).
    QVERIFY(QTest::qWaitFor([] { return answered(CommandClient::send(QString(), CommandServer::socketPath(), 1000)); },
                            TestWait::Ceiling));
}

// An installer asks the programs it replaces to quit. A program too busy to answer at once
// (here: stopped for 7 s, longer than one request waits) is asked again and ends.
void TestOneMain::busyProgramIsAskedToQuitUntilItTakesIt()
{
    const pid_t main = static_cast<pid_t>(m_main.processId());
    QCOMPARE(::kill(main, SIGSTOP), 0);
    auto resume = std::async(std::launch::async, [main] {
        std::this_thread::sleep_for(std::chrono::seconds(7));
        ::kill(main, SIGCONT);
    });
    QCOMPARE(ProgramCloser::CloseWindowByCaption(QStringLiteral("Vqpo"), 60000), 1);
    resume.wait();
    QVERIFY(m_main.waitForFinished(TestWait::Ceiling) || m_main.state() == QProcess::NotRunning);
    QCOMPARE(m_main.exitStatus(), QProcess::NormalExit);
}

QTEST_MAIN(TestOneMain)
#include "tst_one_main.moc"
