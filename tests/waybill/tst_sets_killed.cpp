// The sets of files that go with a database row (the print items with their settings row, a
// downloaded template with its Delivery_list row), their writer killed for real at each step of
// the save: every rename, unlink, sync and write of the database's log, before and after the
// commit. The start that follows leaves files, row and record agreeing: all as before, or all as
// saved, and nothing left beside the files. And the commit is on the disk before the record goes,
// so that a power cut cannot leave the files new and the row old.
#include "VendorServer.h"
#include "common/Http.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SetWithRow.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "common/VbError.h"
#include "support/Ceiling.h"
#include "support/TestFolder.h"
#include "support/Tools.h"
#include "waybill/TemplateFiles.h"
#include "waybill/TemplatePair.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const QString Items = QStringLiteral("print items");
const QString Template = QStringLiteral("template");
const QString Mumian = QStringLiteral("木棉速递");

QString content()
{
    return QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content");
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The print items before and as saved.
SettingsRow::PrintItems printItems(bool saved)
{
    SettingsRow::PrintItems items;
    items.sysDayText = saved ? QStringLiteral("2") : QStringLiteral("0");
    items.fontName = QStringLiteral("宋体");
    items.fontNames = QStringList{QStringLiteral("宋体")};
    items.fontSizeName = saved ? QStringLiteral("12") : QStringLiteral("10");
    items.menu.fill(saved ? 0 : 1);
    return items;
}
QString jgfLine(bool saved)
{
    return saved ? QStringLiteral("新|分隔|0|1|1") : QStringLiteral("旧|分隔|1|0|0");
}
QString fhFontLine(bool saved)
{
    return saved ? QStringLiteral("3|1.05") : QStringLiteral("1|0.95");
}

// The template as listed before and as downloaded again (other files, another Taobao code).
TemplateListing listing(bool saved)
{
    return saved ? TemplateListing{Mumian, QStringLiteral("102"), QStringLiteral("yQINGHE^9102^") + Mumian}
                 : TemplateListing{Mumian, QStringLiteral("101"), QStringLiteral("yMUMIAN^9101^") + Mumian};
}

// Saves a set in the program folder on the open database; "" or what failed.
QString save(const QString &set, bool saved, const QString &server)
{
    if (set == Items) {
        try {
            SettingsRow::savePrintItemSet(printItems(saved), jgfLine(saved), fhFontLine(saved));
        } catch (const VbError &e) {
            return e.description();
        }
        return {};
    }
    Http http;
    return TemplatePair::download(http, server, listing(saved));
}

QStringList setFiles(const QString &set)
{
    if (set == Items)
        return {ProgramFolder::file(StartupFiles::JgfFile), ProgramFolder::file(StartupFiles::FhFontFile)};
    return {TemplateFiles::pictureFile(Mumian), TemplateFiles::itemFile(Mumian)};
}

// The writer: this program run again, in a process of its own, saving the set named by
// VQPO_SET_WRITER in the program folder VQPO_HOME (the template from VQPO_SET_SERVER); it says
// "saved" once it got through.
int writerRun()
{
    ProgramFolder::setRoot(qEnvironmentVariable("VQPO_HOME"));
    if (!Database::open())
        return 2;
    const QString why = save(qEnvironmentVariable("VQPO_SET_WRITER"), true, qEnvironmentVariable("VQPO_SET_SERVER"));
    std::fputs(why.isEmpty() ? "saved\n" : qPrintable(why + u'\n'), stdout);
    std::fflush(stdout);
    // Ended at once: nothing at the exit traces the process beside the tracer that runs it.
    ::_exit(why.isEmpty() ? 0 : 3);
}

// What a set is in the program folder: its two files, its row, and what lies beside the files
// (a record, a link, a file not put in place).
struct State
{
    QByteArray first;
    QByteArray second;
    QString row;
    QStringList beside;

    bool sameSet(const State &o) const { return first == o.first && second == o.second && row == o.row; }
    QString shown() const
    {
        return QStringLiteral("files %1 / %2, row %3, beside: %4")
            .arg(QString::number(qHash(first), 16), QString::number(qHash(second), 16), row, beside.join(u' '));
    }
};

// The row, read on a connection of its own (as the next start finds it).
QString rowOf(const QString &set)
{
    QString row = QStringLiteral("<none>");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("row_check"));
        db.setDatabaseName(ProgramFolder::file(QStringLiteral("data/vqposj.db")));
        if (db.open()) {
            QSqlQuery q(db);
            if (set == Items) {
                q.exec(
                    QStringLiteral("select SYS_Day || '|' || Combo_Font_Size || '|' || Menu_set from PrintItem_data"));
            } else {
                q.prepare(QStringLiteral("select Delivery_Taobao_code || '|' || Delivery_Taobao_id from Delivery_list "
                                         "where Delivery_Name = ?"));
                q.addBindValue(Mumian);
                q.exec();
            }
            if (q.next())
                row = q.value(0).toString();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("row_check"));
    return row;
}

State stateOf(const QString &set)
{
    const QStringList files = setFiles(set);
    State s;
    s.first = bytesOf(files[0]);
    s.second = bytesOf(files[1]);
    s.row = rowOf(set);
    const QDir folder = QFileInfo(files[0]).absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (name.contains(QStringLiteral(".vqpo-")))
            s.beside << name;
    }
    return s;
}

} // namespace

class TstSetsKilled : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void killedAtEachStep_data();
    void killedAtEachStep();
    void commitIsOnTheDiskBeforeTheRecordGoes_data();
    void commitIsOnTheDiskBeforeTheRecordGoes();
    void unknownRowWaitsForTheNextStart();

private:
    // A program folder holding the set as it was before.
    std::unique_ptr<TestFolder> folderWithSetBefore(const QString &set);
    // Runs the writer on the program folder under strace with these arguments: whether it got
    // through, was killed, or failed (a fault of the test).
    enum class End { Saved, Killed, Failed };
    End runWriter(const QString &set, const QStringList &straceArguments);

    std::unique_ptr<VendorServer> m_server;
};

void TstSetsKilled::initTestCase()
{
    VQPO_NEED_TOOLS("strace");
    m_server = std::make_unique<VendorServer>(content());
    QVERIFY(m_server->listen() != 0);
}

void TstSetsKilled::cleanupTestCase()
{
    m_server.reset();
}

std::unique_ptr<TestFolder> TstSetsKilled::folderWithSetBefore(const QString &set)
{
    auto home = std::make_unique<TestFolder>();
    if (!home->isOpen())
        return nullptr;
    const QString why = save(set, false, m_server->baseUrl().toString());
    Database::close();
    if (!why.isEmpty()) {
        qWarning("the set before: %s", qPrintable(why));
        return nullptr;
    }
    return home;
}

TstSetsKilled::End TstSetsKilled::runWriter(const QString &set, const QStringList &straceArguments)
{
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQPO_HOME"), ProgramFolder::root());
    env.insert(QStringLiteral("VQPO_SET_WRITER"), set);
    env.insert(QStringLiteral("VQPO_SET_SERVER"), m_server->baseUrl().toString());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A leak check at the exit would trace the process a second time, which the kernel refuses.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + QLatin1String(asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    writer.setProcessEnvironment(env);
    QSignalSpy finished(&writer, &QProcess::finished);
    writer.start(QStringLiteral("strace"), straceArguments + QStringList{QCoreApplication::applicationFilePath()});
    // The template comes from the server of this process: its events go on meanwhile.
    if (!writer.waitForStarted() || !finished.wait(TestWait::Ceiling)) {
        qWarning("the writer did not end");
        writer.kill();
        writer.waitForFinished();
        return End::Failed;
    }
    const QByteArray output = writer.readAllStandardOutput();
    // The tracer ends as its writer did: killed, or with its exit code.
    if (writer.exitStatus() == QProcess::CrashExit || writer.exitCode() == 128 + SIGKILL)
        return End::Killed;
    if (writer.exitCode() == 0 && output.contains("saved"))
        return End::Saved;
    qWarning("the writer ended with %d: %s %s", writer.exitCode(), output.constData(),
             writer.readAllStandardError().constData());
    return End::Failed;
}

void TstSetsKilled::killedAtEachStep_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("call"); // the writer is killed at each call of it in turn
    for (const QString &set : {Items, Template}) {
        // The files' moves and their links' and record's removal; the files', the record's and
        // the folders' syncs; the commit's writes into the database's log and its sync.
        for (const char *call : {"rename", "unlink", "fsync", "pwrite64", "fdatasync"})
            QTest::newRow(qPrintable(set + QStringLiteral(", at each ") + QLatin1String(call)))
                << set << QString::fromLatin1(call);
    }
}

// The writer is killed at the first call, then (in a fresh folder) at the second, and so on
// until it gets through: after each kill, the start's first step (the one that finishes what
// saves left) leaves the set as it was or as saved, files and row alike, and nothing beside.
void TstSetsKilled::killedAtEachStep()
{
    QFETCH(QString, set);
    QFETCH(QString, call);
    State before, saved;
    {
        const auto home = folderWithSetBefore(set);
        QVERIFY(home);
        before = stateOf(set);
        QCOMPARE(runWriter(set, {QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null")}),
                 End::Saved);
        saved = stateOf(set);
    }
    QVERIFY2(before.beside.isEmpty() && saved.beside.isEmpty(), qPrintable(saved.shown()));
    QVERIFY(before.first != saved.first && before.second != saved.second && before.row != saved.row);

    int kills = 0;
    int recordLeftWithRowSaved = 0;
    bool through = false;
    for (int n = 1; !through && n <= 200; ++n) {
        const auto home = folderWithSetBefore(set);
        QVERIFY(home);
        const End end =
            runWriter(set, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                            QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=") + call,
                            QStringLiteral("-e"), QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n)});
        QVERIFY(end != End::Failed);
        through = end == End::Saved;
        if (!through) {
            ++kills;
            const State cut = stateOf(set);
            if (cut.row == saved.row && !cut.beside.filter(QStringLiteral(".vqpo-set-")).isEmpty())
                ++recordLeftWithRowSaved;
        }
        const QStringList gone = SetWithRow::removeLeftovers();
        const State now = stateOf(set);
        const QString at = QStringLiteral("killed at %1 %2: %3").arg(call).arg(n).arg(now.shown());
        QVERIFY2(now.sameSet(before) || now.sameSet(saved), qPrintable(at));
        QVERIFY2(now.beside.isEmpty(), qPrintable(at));
        if (through)
            QVERIFY2(now.sameSet(saved) && gone.isEmpty(), qPrintable(at));
    }
    QVERIFY(through);
    QVERIFY(kills > 0);
    // Killed once the row was committed, before its record went: the start completes the set.
    if (call == u"unlink" || call == u"fdatasync")
        QVERIFY(recordLeftWithRowSaved > 0);
}

void TstSetsKilled::commitIsOnTheDiskBeforeTheRecordGoes_data()
{
    QTest::addColumn<QString>("set");
    QTest::newRow("print items") << Items;
    QTest::newRow("template") << Template;
}

// A power cut keeps what was synced: the record's removal is synced, so the commit it waited for
// must be too. In the writer's calls: after the last write into the database's log before the
// record goes, that log is synced.
void TstSetsKilled::commitIsOnTheDiskBeforeTheRecordGoes()
{
    QFETCH(QString, set);
    const auto home = folderWithSetBefore(set);
    QVERIFY(home);
    const QString log = home->file(QStringLiteral("calls.txt"));
    QCOMPARE(
        runWriter(set, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-o"), log,
                        QStringLiteral("-e"), QStringLiteral("trace=write,pwrite64,fsync,fdatasync,unlink,rename")}),
        End::Saved);
    const QList<QByteArray> calls = bytesOf(log).split('\n');
    qsizetype recordGoes = -1;
    for (qsizetype i = 0; i < calls.size() && recordGoes < 0; ++i) {
        if (calls[i].contains("unlink(") && calls[i].contains(".vqpo-set-"))
            recordGoes = i;
    }
    QVERIFY2(recordGoes > 0, "the record was not removed");
    qsizetype commit = -1;
    for (qsizetype i = recordGoes - 1; i >= 0 && commit < 0; --i) {
        if ((calls[i].contains("write(") || calls[i].contains("pwrite64(")) && calls[i].contains("vqposj.db-wal>"))
            commit = i;
    }
    QVERIFY2(commit >= 0, "no commit before the record went");
    bool synced = false;
    for (qsizetype i = commit + 1; i < recordGoes; ++i)
        synced = synced || ((calls[i].contains("fsync(") || calls[i].contains("fdatasync(")) &&
                            calls[i].contains("vqposj.db-wal>"));
    QVERIFY2(synced, calls.mid(commit, recordGoes - commit + 1).join('\n').constData());
}

// A start that cannot ask the database (a file that is not one) leaves a set it found as it is,
// its record and links with it; a start that can finishes it.
void TstSetsKilled::unknownRowWaitsForTheNextStart()
{
    const auto home = folderWithSetBefore(Items);
    QVERIFY(home);
    // Killed at the record's removal (the row committed): the first unlink after the files.
    QCOMPARE(runWriter(Items, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                               QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=unlink"),
                               QStringLiteral("-e"), QStringLiteral("inject=unlink:signal=KILL:when=1")}),
             End::Killed);
    const State cut = stateOf(Items);
    QVERIFY2(!cut.beside.filter(QStringLiteral(".vqpo-set-")).isEmpty(), qPrintable(cut.shown()));
    // The database with its log put aside, a file that is no database in its place.
    const QString database = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    const QStringList parts{database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")};
    for (const QString &part : parts) {
        if (QFile::exists(part))
            QVERIFY(QFile::rename(part, part + QStringLiteral(".aside")));
    }
    QFile notOne(database);
    QVERIFY(notOne.open(QIODevice::WriteOnly) && notOne.write(QByteArray(4096, 'x')) == 4096);
    notOne.close();
    SetWithRow::removeLeftovers();
    const State waits = stateOf(Items);
    QCOMPARE(waits.first, cut.first);
    QCOMPARE(waits.second, cut.second);
    QCOMPARE(waits.beside, cut.beside);

    QVERIFY(QFile::remove(database));
    for (const QString &part : parts) {
        if (QFile::exists(part + QStringLiteral(".aside")))
            QVERIFY(QFile::rename(part + QStringLiteral(".aside"), part));
    }
    SetWithRow::removeLeftovers();
    const State now = stateOf(Items);
    QCOMPARE(now.row, cut.row);
    QCOMPARE(now.first, TextFile::bytesOf(jgfLine(true) + QStringLiteral("\r\n")));
    QCOMPARE(now.second, TextFile::bytesOf(fhFontLine(true) + QStringLiteral("\r\n")));
    QVERIFY2(now.beside.isEmpty(), qPrintable(now.shown()));
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("VQPO_SET_WRITER"))
        return writerRun();
    TstSetsKilled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sets_killed.moc"
