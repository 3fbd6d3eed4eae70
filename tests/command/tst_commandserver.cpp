#include "command/CommandClient.h"
#include "command/CommandEntry.h"
#include "command/CommandHost.h"
#include "command/CommandMessage.h"
#include "command/CommandServer.h"
#include "common/Delay.h"
#include "orders/ListState.h"
#include "support/FakeShell.h"
#include "support/Ceiling.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <csignal>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sends raw bytes from another thread and returns whatever comes back before the close.
std::future<QByteArray> sendRaw(const QString &path, const QByteArray &bytes, bool closeAfterWrite = false)
{
    return std::async(std::launch::async, [path, bytes, closeAfterWrite] {
        QLocalSocket s;
        s.connectToServer(path);
        if (!s.waitForConnected(TestWait::Ceiling))
            return QByteArray("no connection");
        s.write(bytes);
        s.waitForBytesWritten(TestWait::Ceiling);
        if (closeAfterWrite)
            return QByteArray();
        QByteArray answer;
        while (s.waitForReadyRead(TestWait::Ceiling))
            answer += s.readAll();
        return answer + s.readAll();
    });
}

QByteArray framed(const QByteArray &body, qint64 length = -1)
{
    char head[4];
    qToBigEndian<quint32>(static_cast<quint32>(length < 0 ? body.size() : length), head);
    return QByteArray(head, 4) + body;
}

// Runs the event loop (the server lives on this thread) until the sender is done.
template <typename T> T waitFor(std::future<T> &f)
{
    (void)QTest::qWaitFor([&f] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                    TestWait::Ceiling);
    return f.get();
}

// The main window side of Form_LinkExecute: counts what reaches Open_Command's page branch.
class CountingHost : public FakeShell, public CommandHost
{
public:
    CountingHost() { flags = QStringList{QStringLiteral("4.18"), QStringLiteral("3")}; }
    ListState state;
    QStringList pageCommands;
    ListState &listState() override { return state; }
    void hideRowPanels() override {}
    void showinfo_fh(int) override {}
    void setPageCommand(const QString &c) override { pageCommands << c; }
    void openServerPage(const QString &) override {}
    void setCaptureTimerInterval(int) override {}
};

} // namespace

class TestCommandServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void messageReading_data();
    void messageReading();
    void folderAndName();
    void commandReachesOpenCommandOnce();
    void refusedMessages_data();
    void refusedMessages();
    void oversizedBodyIsRefused();
    void emptyCommandAndQuitRequest();
    void incompleteMessageIsDropped();
    void peerOfAnotherUidIsClosed();
    void otherUserCannotConnect();
    void secondServerAndStaleSocket();
    void burstOfHandOversIsHandledOneAtATime();
    void commandWaitsUntilAWaitReturns();
    void waitingCommandsKeepTheLastOrder();
    void hangingClientsDoNotLockOutTheLauncher();
    void requestOfALauncherThatLeftIsDropped();
    void busyProgramKeepsABurstWaiting();
    void folderWithoutRuntimeFolder();

private:
    QTemporaryDir m_runtime;
    CommandServer *m_server = nullptr;
    QString m_path;
};

void TestCommandServer::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestCommandServer::init()
{
    m_server = new CommandServer;
    m_path = CommandServer::socketPath();
    QVERIFY(m_server->listen(m_path));
}

void TestCommandServer::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

void TestCommandServer::messageReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("quit");
    const int incomplete = CommandMessage::Incomplete, refused = CommandMessage::Refused,
              complete = CommandMessage::Complete;
    QTest::newRow("nothing yet") << QByteArray() << incomplete << "" << false;
    QTest::newRow("part of the length") << framed("abc").left(3) << incomplete << "" << false;
    QTest::newRow("part of the command") << framed("abcdef").left(6) << incomplete << "" << false;
    QTest::newRow("complete") << framed("/u/单据.vqk") << complete << "/u/单据.vqk" << false;
    QTest::newRow("at the limit") << framed(QByteArray(16, 'x')) << complete << QString(16, QLatin1Char('x'))
                                  << false;
    QTest::newRow("above the limit") << framed(QByteArray(), 17) << refused << "" << false;
    QTest::newRow("empty command") << framed(QByteArray()) << complete << "" << false;
    QTest::newRow("trailing bytes") << framed("ab") + "c" << refused << "" << false;
    QTest::newRow("broken UTF-8") << framed("\xe4\xb8") << refused << "" << false;
    QTest::newRow("NUL") << framed(QByteArray("a\0", 2)) << refused << "" << false;
    QTest::newRow("quit request") << CommandMessage::encodeQuit() << complete << "" << true;
    QTest::newRow("other control request") << framed(QByteArray("\0stop", 5)) << refused << "" << false;
    QTest::newRow("quit with more after it") << framed(QByteArray("\0quit!", 6)) << refused << "" << false;
    QTest::newRow("encoded command") << CommandMessage::encode(QStringLiteral("a b.vqk")) << complete
                                     << "a b.vqk" << false;
}

void TestCommandServer::messageReading()
{
    QFETCH(QByteArray, bytes);
    const CommandMessage m = CommandMessage::read(bytes, 16);
    QTEST(int(m.state), "state");
    QTEST(m.command, "command");
    QTEST(m.quit, "quit");
}

void TestCommandServer::folderAndName()
{
    const QFileInfo folder(CommandServer::socketFolder());
    QCOMPARE(folder.absoluteFilePath(), m_runtime.path() + QStringLiteral("/vqpo"));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    QVERIFY(QFileInfo(m_path).fileName().startsWith(QLatin1String("Vqpo.Form_Main.")));
    QCOMPARE(m_server->serverPath(), m_path);
    // A folder that has been opened up is closed again.
    QVERIFY(::chmod(QFile::encodeName(folder.absoluteFilePath()).constData(), 0755) == 0);
    QVERIFY(!CommandServer::socketFolder().isEmpty());
    QCOMPARE(::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
}

void TestCommandServer::commandReachesOpenCommandOnce()
{
    CountingHost host;
    CommandEntry entry(host, host);
    connect(m_server, &CommandServer::commandReceived, this, [&entry](const QString &c) { entry.Form_LinkExecute(c); });
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    const QString command = QStringLiteral("http://shop.example/订单.htm?id='1'&p=100%!x");
    auto reply = std::async(std::launch::async, [this, command] { return CommandClient::send(command, m_path); });
    QCOMPARE(waitFor(reply), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, TestWait::Ceiling);
    QCOMPARE(spy.first().first().toString(), command);
    QCOMPARE(host.pageCommands, QStringList{QStringLiteral("http://shop.example/订单.htm")});
    // Commands are handed on in order: once a later one is through, the first came only once.
    auto later = std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/later.vqk"), m_path); });
    QCOMPARE(waitFor(later), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, TestWait::Ceiling);
    QCOMPARE(spy.at(1).first().toString(), QStringLiteral("/later.vqk"));
    QCOMPARE(host.pageCommands.size(), 1);
}

void TestCommandServer::refusedMessages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("control request other than quit") << framed(QByteArray("\0QUIT", 5));
    QTest::newRow("length above the limit") << framed(QByteArray(), CommandServer::MaxCommandBytes + 1);
    QTest::newRow("not UTF-8") << framed(QByteArray("\xd6\xd0\xff"));
    QTest::newRow("NUL inside") << framed(QByteArray("a\0b", 3));
    QTest::newRow("bytes after the command") << framed("http://x/") + "more";
}

void TestCommandServer::refusedMessages()
{
    QFETCH(QByteArray, bytes);
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    auto answer = sendRaw(m_path, bytes);
    // The answer ends the request's handling.
    QCOMPARE(waitFor(answer), QByteArray("NO\n"));
    QCOMPARE(spy.count(), 0);
    // The server goes on serving, and the refused message is never handed on.
    auto next =
        std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/a.vqk"), m_path); });
    QCOMPARE(waitFor(next), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, TestWait::Ceiling);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("/a.vqk"));
}

void TestCommandServer::oversizedBodyIsRefused()
{
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    const QString big(CommandServer::MaxCommandBytes + 10, QLatin1Char('a'));
    auto reply = std::async(std::launch::async, [this, big] { return CommandClient::send(big, m_path); });
    const CommandClient::Result r = waitFor(reply);
    QVERIFY(r == CommandClient::Result::Refused || r == CommandClient::Result::Failed);
    QCOMPARE(spy.count(), 0);
    // Exactly at the limit is accepted.
    const QString atLimit(CommandServer::MaxCommandBytes, QLatin1Char('b'));
    auto ok = std::async(std::launch::async, [this, atLimit] { return CommandClient::send(atLimit, m_path); });
    QCOMPARE(waitFor(ok), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, TestWait::Ceiling);
    QCOMPARE(spy.first().first().toString(), atLimit);
}

void TestCommandServer::emptyCommandAndQuitRequest()
{
    QSignalSpy commands(m_server, &CommandServer::commandReceived);
    QSignalSpy quits(m_server, &CommandServer::quitRequested);
    // The empty command (a start without arguments) is a command like any other.
    auto empty = std::async(std::launch::async, [this] { return CommandClient::send(QString(), m_path); });
    QCOMPARE(waitFor(empty), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(commands.count(), 1, TestWait::Ceiling);
    QCOMPARE(commands.first().first().toString(), QString());
    QCOMPARE(quits.count(), 0);
    // The quit request reaches quitRequested only, and tells who listens.
    qint64 pid = -1;
    auto quit = std::async(std::launch::async, [this, &pid] { return CommandClient::sendQuit(m_path, TestWait::Ceiling, &pid); });
    QCOMPARE(waitFor(quit), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(quits.count(), 1, TestWait::Ceiling);
    QCOMPARE(commands.count(), 1);
    QCOMPARE(pid, qint64(::getpid()));
    // A quit request that comes from another user is not answered.
    m_server->setAllowedUid(::geteuid() + 1);
    auto foreign = std::async(std::launch::async, [this] { return CommandClient::sendQuit(m_path); });
    // Closed without an answer: that ends its handling.
    QCOMPARE(waitFor(foreign), CommandClient::Result::Failed);
    QCOMPARE(quits.count(), 1);
}

void TestCommandServer::incompleteMessageIsDropped()
{
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    auto cut = sendRaw(m_path, framed("http://x/").left(7), true);
    waitFor(cut);
    // The cut message's connection has gone; a complete one after it is the only one handed on.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->unfinished(), 0, TestWait::Ceiling);
    auto whole = std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/a.vqk"), m_path); });
    QCOMPARE(waitFor(whole), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, TestWait::Ceiling);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("/a.vqk"));
}

void TestCommandServer::peerOfAnotherUidIsClosed()
{
    m_server->setAllowedUid(::geteuid() + 1);
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    auto reply =
        std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/a.vqk"), m_path); });
    // Closed without an answer: that ends its handling.
    QCOMPARE(waitFor(reply), CommandClient::Result::Failed);
    QCOMPARE(spy.count(), 0);
}

// A process of another user: it cannot reach the socket through the private folder, and when
// the folders are opened up it is still turned away by the peer check.
void TestCommandServer::otherUserCannotConnect()
{
    if (::geteuid() != 0)
        QSKIP("needs root to start a process of another user");
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray message = framed("http://x/");
    auto runAsNobody = [&]() -> int {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(10);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
                ::_exit(1); // could not connect
            if (::write(fd, message.constData(), message.size()) < 0)
                ::_exit(2);
            char answer[8];
            const ssize_t n = ::read(fd, answer, sizeof answer);
            ::_exit(n > 0 ? 4 : 3); // 3: closed without an answer
        }
        int status = 0;
        if (!QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, TestWait::Ceiling)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    QCOMPARE(runAsNobody(), 1);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    QCOMPARE(::chmod(QFile::encodeName(m_runtime.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(folder.constData(), 0755), 0);
    QCOMPARE(::chmod(path.constData(), 0777), 0);
    const int opened = runAsNobody();
    ::chmod(folder.constData(), 0700);
    ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    QCOMPARE(opened, 3);
    QCOMPARE(spy.count(), 0);
}

void TestCommandServer::secondServerAndStaleSocket()
{
    CommandServer second;
    QVERIFY(!second.listen(m_path));
    QVERIFY(second.servedElsewhere());
    // A socket file left behind by a program that ended is replaced.
    m_server->close();
    QVERIFY(!m_server->isListening());
    QFile stale(m_path);
    if (!stale.exists()) {
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    QVERIFY(second.listen(m_path));
    auto reply =
        std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/b.vqf"), m_path); });
    QCOMPARE(waitFor(reply), CommandClient::Result::Accepted);
    // Nobody listening.
    second.close();
    QCOMPARE(CommandClient::send(QStringLiteral("/b.vqf"), m_path, 500), CommandClient::Result::NoServer);
}

// Launchers of several files opened at once, repeated: every one is answered, and each
// command's handling (which waits, as opening a file does) runs alone, never inside another.
void TestCommandServer::burstOfHandOversIsHandledOneAtATime()
{
    int depth = 0, deepest = 0, handled = 0;
    connect(m_server, &CommandServer::commandReceived, this, [&](const QString &) {
        deepest = qMax(deepest, ++depth);
        ++handled;
        Delay(0.002);
        --depth;
    });
    constexpr int Senders = 8, EachSends = 1250;
    // Each sender's results by kind (CommandClient::Result), the first other than accepted kept
    // with the send it answered: a failure says what the launchers were told, and from when.
    struct Tally
    {
        std::array<int, 4> kinds{};
        int firstOther = -1;
    };
    std::vector<std::future<Tally>> senders;
    for (int t = 0; t < Senders; ++t) {
        senders.push_back(std::async(std::launch::async, [this, t] {
            Tally tally;
            for (int i = 0; i < EachSends; ++i) {
                const QString file = QStringLiteral("/home/u/单据%1.vqk").arg((t + i) % 5);
                const auto result = CommandClient::send(file, m_path, TestWait::Ceiling);
                ++tally.kinds[size_t(result)];
                if (result != CommandClient::Result::Accepted && tally.firstOther < 0)
                    tally.firstOther = i;
            }
            return tally;
        }));
    }
    int accepted = 0;
    QStringList told;
    for (auto &f : senders) {
        const Tally tally = waitFor(f);
        accepted += tally.kinds[size_t(CommandClient::Result::Accepted)];
        told << QStringLiteral("accepted %1, refused %2, no server %3, failed %4 (first at send %5)")
                    .arg(tally.kinds[0])
                    .arg(tally.kinds[1])
                    .arg(tally.kinds[2])
                    .arg(tally.kinds[3])
                    .arg(tally.firstOther);
    }
    if (accepted != Senders * EachSends)
        qWarning("senders: %s; the server %s, its socket file %s", qPrintable(told.join(QStringLiteral("; "))),
                 m_server->isListening() ? "listens" : "no longer listens",
                 QFileInfo::exists(m_path) ? "is there" : "is gone");
    QCOMPARE(accepted, Senders * EachSends);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->queued(), 0, TestWait::Ceiling);
    QCOMPARE(deepest, 1);
    QVERIFY(handled >= 5);
    QVERIFY(handled <= Senders * EachSends);
    // Still answering, and at once.
    const int before = handled;
    auto last = std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/x.vqf"), m_path); });
    QCOMPARE(waitFor(last), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(handled, before + 1, TestWait::Ceiling);
}

void TestCommandServer::commandWaitsUntilAWaitReturns()
{
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    auto reply =
        std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/a.vqk"), m_path); });
    // The request is read and answered inside the wait, but its handling starts after it.
    QDeadlineTimer answered(TestWait::Ceiling);
    while (reply.wait_for(std::chrono::seconds(0)) != std::future_status::ready && !answered.hasExpired())
        Delay(0.05);
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, TestWait::Ceiling);

    // An installer's quit request is not held back by a wait: it waits for the program to end.
    QSignalSpy quits(m_server, &CommandServer::quitRequested);
    auto quit = std::async(std::launch::async, [this] { return CommandClient::sendQuit(m_path, TestWait::Ceiling); });
    QDeadlineTimer delivered(TestWait::Ceiling);
    while (quits.isEmpty() && !delivered.hasExpired())
        Delay(0.05);
    QCOMPARE(quits.count(), 1);
    QCOMPARE(quit.get(), CommandClient::Result::Accepted);
}

// Files opened while one is being handled wait their turn; one opened again moves to the end
// (the window ends on what the user asked for last); past the queue's room a new one is refused.
void TestCommandServer::waitingCommandsKeepTheLastOrder()
{
    QStringList received;
    QList<CommandClient::Result> answers;
    connect(m_server, &CommandServer::commandReceived, this, [&](const QString &c) {
        received << c;
        if (c != u"/first.vqk")
            return;
        auto more = std::async(std::launch::async, [this] {
            QStringList files{QStringLiteral("/a.vqk"), QStringLiteral("/b.vqk"), QStringLiteral("/a.vqk")};
            for (int i = 0; i < CommandServer::MaxQueued - 2; ++i)
                files << QStringLiteral("/c%1.vqk").arg(i);
            files << QStringLiteral("/new.vqk") << QStringLiteral("/b.vqk");
            QList<CommandClient::Result> r;
            for (const QString &f : files)
                r << CommandClient::send(f, m_path);
            return r;
        });
        while (more.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            Delay(0.01);
        answers = more.get();
    });
    auto first = std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/first.vqk"), m_path); });
    QCOMPARE(waitFor(first), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), CommandServer::MaxQueued + 1, TestWait::Ceiling);
    QCOMPARE(answers.size(), CommandServer::MaxQueued + 3);
    QCOMPARE(answers.count(CommandClient::Result::Accepted), CommandServer::MaxQueued + 2);
    QCOMPARE(answers.at(answers.size() - 2), CommandClient::Result::Refused);
    QCOMPARE(received.mid(0, 3), QStringList({"/first.vqk", "/a.vqk", "/c0.vqk"}));
    QCOMPARE(received.last(), QStringLiteral("/b.vqk"));
    QVERIFY(!received.contains(QStringLiteral("/new.vqk")));
    QCOMPARE(m_server->queued(), 0);
}

void TestCommandServer::hangingClientsDoNotLockOutTheLauncher()
{
    // Many clients that never finish their request (plain sockets on another thread)...
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray partial = framed("http://x/").left(6);
    auto opened = std::async(std::launch::async, [path, partial] {
        std::vector<int> fds;
        for (int i = 0; i < 3 * CommandServer::MaxConnections; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
                ::write(fd, partial.constData(), partial.size()) != partial.size()) {
                ::close(fd);
                continue;
            }
            fds.push_back(fd);
        }
        return fds;
    });
    const std::vector<int> fds = waitFor(opened);
    QCOMPARE(int(fds.size()), 3 * CommandServer::MaxConnections);
    // The server holds as many as it keeps.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->unfinished(), CommandServer::MaxConnections, TestWait::Ceiling);
    // ...do not keep a launcher out.
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    auto reply =
        std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/a.vqk"), m_path); });
    QCOMPARE(waitFor(reply), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, TestWait::Ceiling);
    // And each is closed by the server, after its time at the latest.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->unfinished(), 0, TestWait::Ceiling);
    int closed = 0;
    for (int fd : fds) {
        char c;
        closed += ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
        ::close(fd);
    }
    QCOMPARE(closed, int(fds.size()));
}

// A launcher that gave up waiting for a busy program has told its user so and closed its end:
// its request, read once the program is free again, is not carried out.
void TestCommandServer::requestOfALauncherThatLeftIsDropped()
{
    QSignalSpy spy(m_server, &CommandServer::commandReceived);
    {
        // On this thread, so the server takes nothing meanwhile: the program is busy.
        QLocalSocket gaveUp;
        gaveUp.connectToServer(m_path);
        QVERIFY(gaveUp.waitForConnected(TestWait::Ceiling));
        gaveUp.write(framed("/gave-up.vqk"));
        QVERIFY(gaveUp.waitForBytesWritten(TestWait::Ceiling));
    }
    // The next launcher, still waiting, is served (connections are taken in their order).
    auto waits = std::async(std::launch::async, [this] { return CommandClient::send(QStringLiteral("/waits.vqk"), m_path); });
    QCOMPARE(waitFor(waits), CommandClient::Result::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), TestWait::Ceiling);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("/waits.vqk"));
    QCOMPARE(m_server->queued(), 0);
}

// While the program is busy (its loop does not turn) the system keeps a burst of launchers
// waiting for their answer in the socket's queue, Backlog of them, instead of refusing them.
void TestCommandServer::busyProgramKeepsABurstWaiting()
{
    QFile limit(QStringLiteral("/proc/sys/net/core/somaxconn"));
    if (limit.open(QIODevice::ReadOnly) && limit.readAll().trimmed().toInt() < CommandServer::Backlog)
        QSKIP("the system caps socket queues below the program's backlog");
    const QByteArray path = QFile::encodeName(m_path);
    std::vector<int> fds;
    int waiting = 0;
    for (int i = 0; i < CommandServer::Backlog; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        waiting += ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        fds.push_back(fd);
    }
    for (int fd : fds)
        ::close(fd);
    QCOMPARE(waiting, CommandServer::Backlog);
}

// Without a runtime folder the socket lives in the user's own cache folder, never in the shared
// temporary folder where another user could take its name first.
void TestCommandServer::folderWithoutRuntimeFolder()
{
    QTemporaryDir cache;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString folder = CommandServer::socketFolder();
    qputenv("XDG_RUNTIME_DIR", runtime);
    qunsetenv("XDG_CACHE_HOME");
    QCOMPARE(folder, cache.path() + QStringLiteral("/vqpo"));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
}

QTEST_GUILESS_MAIN(TestCommandServer)
#include "tst_commandserver.moc"
