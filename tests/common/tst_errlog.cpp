/*
 * Tests the error log. trap runs a body and, when it raises, writes one CR LF–ended line
 * (time|tag|number|description) to ERR.TXT in the program folder and returns false. The trace
 * writers append to ERR.TXT and Debug.TXT. init gives each test a fresh temporary program folder,
 * so the log files start absent. The last test opens a database, installs a disk-full teller and
 * sometimes a DiskFullNotice, then counts who is told of a trapped full disk.
 */
#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/WholeFile.h"

#include <QtTest>
#include <optional>

class TstErrLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void twoFailuresTwoLines();
    void textOfSeveralLinesIsOneLine();
    void laterStageTag();
    void innerFailureOuterCarriesOn();
    void traceWriters();
    void unwritableLogIsIgnored();
    void fullDiskOfTheDatabaseIsTold_data();
    void fullDiskOfTheDatabaseIsTold();

private:
    QStringList lines(const QString &file = QStringLiteral("ERR.TXT"))
    {
        return TextFile::readLines(ProgramFolder::file(file));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstErrLog::init()
{
    // Replacing the pointer deletes the previous temporary folder, so no log carries over between
    // tests. setRoot must follow so ProgramFolder::file resolves inside the new folder.
    m_dir = std::make_unique<QTemporaryDir>();
    ProgramFolder::setRoot(m_dir->path());
}

void TstErrLog::twoFailuresTwoLines()
{
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("ERR.TXT"))));
    QVERIFY(!trap("46", [] { throw VbError(3021, QStringLiteral("No current record")); }));
    // 40000 is past the 16-bit integer limit of 32767, so CInt raises error 6, Overflow, as
    // checked below.
    QVERIFY(!trap("A14", [] { Vb::CInt(40000.0); }));
    const QStringList l = lines();
    QCOMPARE(l.size(), 2);
    // time|tag|number|description, the time in the short-date long-time form.
    static const QRegularExpression time(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}\\|"));
    QVERIFY(time.match(l[0]).hasMatch());
    QVERIFY(l[0].endsWith(QStringLiteral("|46|3021|No current record")));
    QVERIFY(l[1].endsWith(QStringLiteral("|A14|6|Overflow")));
    // Lines end with CR LF.
    QFile f(ProgramFolder::file(QStringLiteral("ERR.TXT")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Two CR LF pairs for two lines show that the last line also ends with CR LF.
    QCOMPARE(f.readAll().count("\r\n"), 2);
}

void TstErrLog::textOfSeveralLinesIsOneLine()
{
    // The text mixes LF, CR LF and a lone CR; each becomes " / " so the entry stays one log line.
    Err_Log(QStringLiteral("conn"), 11, QStringLiteral("a.db: row 3 missing from index x\nrow 4 missing\r\npage 9\rend"));
    const QStringList l = lines();
    QCOMPARE(l.size(), 1);
    QVERIFY(l[0].endsWith(QStringLiteral("|conn|11|a.db: row 3 missing from index x / row 4 missing / page 9 / end")));
}

void TstErrLog::laterStageTag()
{
    QString tag = QStringLiteral("170");
    bool reached = false;
    const bool ok = trap(tag, [&] {
        // The tag is captured by reference, so the value set just before the throw, 170pp, is what
        // the log shows.
        tag = QStringLiteral("170pp");
        throw VbError(5, QStringLiteral("a|b"));
        // This follows the throw and never runs, so reached stays false.
        reached = true;
    });
    QVERIFY(!ok);
    QVERIFY(!reached);
    QVERIFY(lines().value(0).endsWith(QStringLiteral("|170pp|5|a|b")));  // "|" in the text unescaped
}

void TstErrLog::innerFailureOuterCarriesOn()
{
    QStringList steps;
    auto inner = [&] {
        trap("wmb4", [&] {
            steps << QStringLiteral("inner");
            // Mid with start 0 raises error 5. The inner trap logs it under wmb4 and swallows it,
            // so the outer body goes on and the outer trap returns true with a single log line.
            Vb::Mid(QStringLiteral("x"), 0);
            steps << QStringLiteral("never");
        });
    };
    QVERIFY(trap("wmb2", [&] {
        inner();
        steps << QStringLiteral("outer goes on");
    }));
    QCOMPARE(steps, (QStringList{QStringLiteral("inner"), QStringLiteral("outer goes on")}));
    QCOMPARE(lines().size(), 1);
    QVERIFY(lines()[0].contains(QStringLiteral("|wmb4|5|")));
}

void TstErrLog::traceWriters()
{
    // Err_Log_Debug writes 调试 to ERR.TXT, while Debug_Start and Debug_End write 开始 and 结束 to
    // Debug.TXT.
    Err_Log_Debug(QStringLiteral("t1"));
    Debug_Start(QStringLiteral("t2"));
    Debug_End(QStringLiteral("t2"));
    QVERIFY(lines().value(0).endsWith(QStringLiteral("|t1|调试")));
    const QStringList d = lines(QStringLiteral("Debug.TXT"));
    QCOMPARE(d.size(), 2);
    QVERIFY(d[0].endsWith(QStringLiteral("|t2|开始")));
    QVERIFY(d[1].endsWith(QStringLiteral("|t2|结束")));
}

void TstErrLog::unwritableLogIsIgnored()
{
    // ERR.TXT is a folder: the write fails and nothing else happens.
    QDir(m_dir->path()).mkdir(QStringLiteral("ERR.TXT"));
    // Even with the log unwritable, trap still returns false and raises nothing further.
    QVERIFY(!trap("9", [] { throw VbError(1, QStringLiteral("x")); }));
}

void TstErrLog::fullDiskOfTheDatabaseIsTold_data()
{
    QTest::addColumn<QString>("failure"); // what the trapped body raises
    QTest::addColumn<bool>("notice");     // a save of the user's own holds a notice of the full disk
    QTest::addColumn<int>("toldAtOnce");  // messages of the program's teller
    QTest::addColumn<int>("toldByNotice");

    QTest::newRow("database full") << "database" << false << 1 << 0;
    // While a notice is alive, the database's full disk goes to the notice instead of the teller.
    QTest::newRow("database full, in a save with a notice") << "database" << true << 0 << 1;
    // A file writer's full disk is told by the notice of a save of the user's own, and only
    // logged in the background.
    QTest::newRow("file full") << "file" << false << 0 << 0;
    QTest::newRow("other database failure") << "other" << false << 0 << 0;
}

// A failure trapped where only the log would have it: the database's full disk reaches the
// user, in the words of the file writers naming the database file, once.
void TstErrLog::fullDiskOfTheDatabaseIsTold()
{
    QFETCH(QString, failure);
    QFETCH(bool, notice);
    QFETCH(int, toldAtOnce);
    QFETCH(int, toldByNotice);
    // The database must be open so the message can name its file, data/vqposj.db.
    QVERIFY(Database::open(ProgramFolder::file(QStringLiteral("data/vqposj.db"))));
    QStringList atOnce, byNotice;
    DbError::setDiskFullTeller([&](const QString &m) { atOnce << m; });
    // The "database" row uses SQLite's full-disk text with native code 13; the "other" row uses a
    // missing-table error with code 1.
    const VbError raised = [&]() -> VbError {
        if (failure == u"database")
            return DbError::fromSql(QSqlError(QString(), QStringLiteral("database or disk is full"),
                                              QSqlError::StatementError, QStringLiteral("13")));
        if (failure == u"file")
            return WriteFailure{WriteFailure::Cause::DiskFull, ProgramFolder::file(QStringLiteral("a.dat")), QString()}
                .error();
        return DbError::fromSql(
            QSqlError(QString(), QStringLiteral("no such table: x"), QSqlError::StatementError, QStringLiteral("1")));
    }();
    {
        std::optional<DiskFullNotice> n;
        // The notice lives only in this block, so it is gone before the counts are compared.
        if (notice)
            n.emplace([&](const QString &m) { byNotice << m; });
        QVERIFY(!trap("9", [&] { throw raised; }));
    }
    // The teller is cleared so nothing later calls a lambda that refers to this function's local
    // list.
    DbError::setDiskFullTeller({});
    Database::close();
    QCOMPARE(atOnce.size(), toldAtOnce);
    QCOMPARE(byNotice.size(), toldByNotice);
    // Whichever way the user was told, the message is the file writers' disk-full text for the
    // database file.
    for (const QString &m : atOnce + byNotice)
        QCOMPARE(m, WriteFailure::diskFullMessage(ProgramFolder::file(QStringLiteral("data/vqposj.db"))));
}

// Runs every slot under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstErrLog)
#include "tst_errlog.moc"
