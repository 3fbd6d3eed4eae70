// The first start of the real program on the database of an earlier version (many orders): a
// window says at once that the data are being prepared; a kill at any moment of that work leaves
// the file sound and either as it was or with some of the work made, and the next start finishes
// it; a second start meanwhile hands its command over to the first.
#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "common/ImportedRows.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "support/Ceiling.h"
#include "support/OrderRows.h"
#include "support/SchemaShapes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// Enough orders that the work takes a while (a second or more here), so that a kill lands in it.
constexpr int Orders = 120000;

// The indexes and tables of the database as "name sql" lines, read on a connection of the
// test's own (the program may hold the file).
QStringList layoutOf(const QString &file, QString *check = nullptr, qint64 *orders = nullptr)
{
    QStringList out;
    const QString name = QStringLiteral("layout");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"));
            while (q.next())
                out << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
            if (check && q.exec(QStringLiteral("PRAGMA quick_check")) && q.next())
                *check = q.value(0).toString();
            if (orders && q.exec(QStringLiteral("SELECT count(*) FROM order_data")) && q.next())
                *orders = q.value(0).toLongLong();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// The visible windows of a process and their titles.
QStringList windowsOf(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(TestWait::Ceiling);
    QStringList titles;
    for (const QByteArray &id : search.readAllStandardOutput().split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id.trimmed())});
        name.waitForFinished(TestWait::Ceiling);
        titles << QString::fromUtf8(name.readAllStandardOutput()).trimmed();
    }
    return titles;
}

} // namespace

class TestUpgradeStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedAnywhereThenStartedAgain_data();
    void killedAnywhereThenStartedAgain();
    void secondStartMeanwhileHandsOver();

private:
    // Starts the program on the test's folder, in a process group of its own.
    void startProgram(QProcess &p, const QStringList &arguments = {});
    // Starts it on the earlier version's file and waits until it prepares the data.
    void startPreparing(QProcess &p);
    // Waits until the program serves its socket (its start is done), then asks it to quit.
    void quitWhenUp(QProcess &p);
    void freshEarlierFile();

    QTemporaryDir m_home;
    QString m_earlier; // the earlier version's file, as prepared
    QStringList m_now; // what this version's new file holds
    QString m_db;
};

void TestUpgradeStart::initTestCase()
{
    QVERIFY(m_home.isValid());
    ProgramFolder::setRoot(m_home.path());
    ProgramFolder::ensureFolders();
    m_db = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    m_earlier = m_home.filePath(QStringLiteral("earlier.db"));
    // What a new file of this version holds.
    QVERIFY(Database::open(m_home.filePath(QStringLiteral("new.db"))));
    Database::close();
    m_now = layoutOf(m_home.filePath(QStringLiteral("new.db")));
    QVERIFY(!m_now.isEmpty());
    // The orders of a busy shop, one of them merged from two, as the version before the
    // import's look-ups left them.
    QVERIFY(Database::open(m_earlier));
    OrderRows::fill(Orders);
    Database::execute(QStringLiteral("UPDATE order_data SET order_sign = 'A1/A2' WHERE id = 7"));
    SchemaShapes::shape(SchemaShapes::Shape::Before);
    Database::close();
    QVERIFY(layoutOf(m_earlier) != m_now);
}

void TestUpgradeStart::freshEarlierFile()
{
    for (const QString &side : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(m_db + side);
    QFile::remove(ProgramFolder::file(QStringLiteral("data/vqposj.running")));
    QVERIFY(QFile::copy(m_earlier, m_db));
}

void TestUpgradeStart::startProgram(QProcess &p, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQPO_HOME"), m_home.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStringLiteral(VQPO_BIN_DIR "/vqpo"), arguments);
    QVERIFY(p.waitForStarted(TestWait::Ceiling));
}

void TestUpgradeStart::startPreparing(QProcess &p)
{
    startProgram(p);
    const QString marker = Database::upgradeMarker();
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(marker) || p.state() == QProcess::NotRunning; },
                            TestWait::Ceiling));
    QVERIFY2(QFileInfo::exists(marker), "the start did not prepare the data");
}

void TestUpgradeStart::quitWhenUp(QProcess &p)
{
    const QString socket = CommandServer::socketPath();
    QVERIFY(QTest::qWaitFor([&] { return CommandClient::send(QString(), socket, 1000) == CommandClient::Result::Accepted; },
                            TestWait::Ceiling));
    // Asked again while it does not answer (busy with the rest of its start); it ends.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (p.state() == QProcess::NotRunning)
                return true;
            CommandClient::sendQuit(socket, 1000);
            return p.waitForFinished(1000);
        },
        TestWait::Ceiling));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

void TestUpgradeStart::killedAnywhereThenStartedAgain_data()
{
    // The kill comes once this many of the work's steps are made (their indexes and tables
    // there), or, at -1, as soon as the work has begun.
    QTest::addColumn<int>("stepsMade");
    QTest::newRow("as the work begins") << -1;
    QTest::newRow("after its first step") << 1;
    QTest::newRow("after three steps") << 3;
    QTest::newRow("not killed") << 99;
}

void TestUpgradeStart::killedAnywhereThenStartedAgain()
{
    QFETCH(int, stepsMade);
    freshEarlierFile();
    const QStringList before = layoutOf(m_db);
    const QString marker = Database::upgradeMarker();

    QProcess first;
    startPreparing(first);
    if (QTest::currentTestFailed())
        return;
    const auto made = [&] {
        int n = 0;
        for (const QString &line : layoutOf(m_db))
            n += !before.contains(line) && m_now.contains(line);
        return n;
    };
    if (stepsMade < 0) {
        ::kill(-pid_t(first.processId()), SIGKILL);
    } else if (stepsMade < 99) {
        QVERIFY(QTest::qWaitFor([&] { return made() >= stepsMade || !QFileInfo::exists(marker); }, TestWait::Ceiling));
        QVERIFY2(QFileInfo::exists(marker), "the work ended before the kill");
        ::kill(-pid_t(first.processId()), SIGKILL);
    } else {
        // Before the main window (which shows once the work is done) the window that says so.
        bool shownMeanwhile = false;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const bool working = QFileInfo::exists(marker);
                shownMeanwhile = working && windowsOf(first.processId()).contains(QStringLiteral("Velto打单"));
                return shownMeanwhile || !working;
            },
            TestWait::Ceiling));
        QVERIFY2(shownMeanwhile, "no window while the data were prepared");
        quitWhenUp(first);
        QCOMPARE(layoutOf(m_db), m_now);
        QVERIFY(!QFileInfo::exists(marker));
        return;
    }
    QVERIFY(first.waitForFinished(TestWait::Ceiling));

    // The file is sound, holds every order, and each piece of the work is there whole or not.
    QString check;
    qint64 orders = 0;
    const QStringList killed = layoutOf(m_db, &check, &orders);
    QCOMPARE(check, QStringLiteral("ok"));
    QCOMPARE(orders, qint64(Orders));
    for (const QString &line : killed)
        QVERIFY2(before.contains(line) || m_now.contains(line), qPrintable(line));

    // The next start finishes it.
    QProcess again;
    startProgram(again);
    quitWhenUp(again);
    QCOMPARE(layoutOf(m_db, &check, &orders), m_now);
    QCOMPARE(check, QStringLiteral("ok"));
    QCOMPARE(orders, qint64(Orders));
    QVERIFY(!QFileInfo::exists(marker));
    // The marks of the merged order are found.
    QVERIFY(Database::open(m_db));
    QCOMPARE(ImportedRows::joinedMarks(1000000).value(QStringLiteral("a2")), QList<qint64>{7});
    Database::close();
}

void TestUpgradeStart::secondStartMeanwhileHandsOver()
{
    freshEarlierFile();
    const QString marker = Database::upgradeMarker();
    QProcess first;
    startPreparing(first);
    if (QTest::currentTestFailed())
        return;
    // While the first prepares, a second start with a command: it hands it over once the first
    // serves its socket, and ends by itself (a start told that the program is busy would wait
    // for its box to be answered).
    QProcess second;
    startProgram(second);
    QVERIFY(second.waitForFinished(TestWait::Ceiling));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(marker));
    QCOMPARE(first.state(), QProcess::Running);
    quitWhenUp(first);
    QCOMPARE(layoutOf(m_db), m_now);
}

int main(int argc, char *argv[])
{
    // A client of the test's display for as long as the test runs: the display ends with its last
    // client, and the programs the test starts come and go.
    QGuiApplication app(argc, argv);
    TestUpgradeStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_upgrade_start.moc"
