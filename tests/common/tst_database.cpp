// The local database file, its schema and upgrade, and the keyset recordset.
#include "common/DbBinding.h"
#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "common/ImportedRows.h"
#include "support/Ceiling.h"
#include "support/SchemaShapes.h"

#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <thread>

namespace {

// Every table and column as "table.column", sorted, with the declared types.
QStringList layout()
{
    QStringList out;
    // Names starting with sqlite_ are the engine's own tables and are left out, so only the
    // program's tables are compared; ordering by name makes two reads of the same file give the
    // same order.
    QSqlQuery t = Database::query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                                 "LIKE 'sqlite_%' ORDER BY name"));
    while (t.next()) {
        const QString table = t.value(0).toString();
        QSqlQuery c = Database::query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
        while (c.next())
            out << table + u'.' + c.value(0).toString() + u' ' + c.value(1).toString();
    }
    // The sort makes the list independent of the order of tables and of columns within a table, so
    // two files compare equal when they have the same names and declared types.
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Unlike layout, this keeps the declared column order and lower-cases the names, so callers
// compare against lower-case lists in order; "my_Co" comes back as "my_co".
QStringList columnsOf(const QString &table)
{
    QStringList out;
    QSqlQuery c = Database::query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (c.next())
        out << c.value(0).toString().toLower();
    return out;
}

// Every stored CREATE text (tables, indexes, triggers) joined by newlines: any change in a
// statement's text or in the set of objects changes the result, which is how a reopen is shown to
// have changed nothing.
QString schemaText()
{
    QStringList out;
    // Ordering by name keeps the text stable between two reads of an unchanged file.
    QSqlQuery q = Database::query(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
    while (q.next())
        out << q.value(0).toString();
    return out.join(u'\n');
}

// The layout an older installation shipped: none of the ten later changes.
void makeOldFile(const QString &path)
{
    {
        // A named connection of its own, so the program's connection is never touched; it is
        // removed at the end only after the QSqlDatabase handle has left its scope.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Each statement runs alone and a failure reports the engine's error text; the final
        // INSERT leaves one order whose survival through the upgrade is checked later.
        for (const char *sql :
             {"CREATE TABLE order_data(id INTEGER PRIMARY KEY AUTOINCREMENT, my_id varchar(50), order_sign "
              "varchar(100), buy_id varchar(100), buy_name varchar(100), buy_phone1 varchar(100), buy_phone2 "
              "varchar(100), buy_zipcode varchar(100), buy_address_sheng varchar(100), buy_address_shi varchar(100), "
              "buy_address_xian varchar(100), buy_address varchar(255), buy_end varchar(255), buy_goods TEXT, "
              "buy_njpm varchar(255), buy_ly TEXT, delivery varchar(50), kd_sign INTEGER DEFAULT 0, kd_print INTEGER "
              "DEFAULT 0, fh_sign INTEGER DEFAULT 0, fh_print INTEGER DEFAULT 0, dj_type INTEGER DEFAULT 0, hb_dj_id "
              "TEXT, cf_sign INTEGER DEFAULT 0, time_get DATETIME)",
              "CREATE TABLE my_data(id INTEGER PRIMARY KEY AUTOINCREMENT, my_idh varchar(255), my_Co varchar(255))",
              "CREATE TABLE PrintItem_data(ORDER_DATA_buy_id INTEGER, SYS_Day INTEGER)",
              "CREATE TABLE VqpoTj(id INTEGER PRIMARY KEY AUTOINCREMENT, Type INTEGER, Type_Name varchar(255))",
              "INSERT INTO order_data(my_id, order_sign) VALUES ('淘宝:a', 'old order')"})
            QVERIFY2(q.exec(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
        db.close();
    }
    // Qt warns when a connection is removed while a handle to it still exists, so this comes after
    // the block that held db.
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}

// All inserts share one transaction, so n rows cost one commit; row i gets order_sign "oi" and
// NumSign i, so a list ordered by NumSign desc for n = 3 reads o3, o2, o1.
void fillOrders(int n)
{
    Database::execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= n; ++i)
        Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, NumSign) VALUES (?, ?)"),
                          {QStringLiteral("o%1").arg(i), double(i)});
    Database::execute(QStringLiteral("COMMIT"));
}

// `n` orders at once, NumSign falling in threes (equal sort values side by side), every fifth
// printed.
void fillOrdersFast(int n)
{
    // A recursive CTE produces i = 1..n in one statement. i / 3 is integer division, so i = 1, 2
    // give 0 and i = 3, 4, 5 give 1; i % 5 = 0 sets kd_sign for every fifth row, so with n = 12
    // rows 5 and 10 leave the kd_sign = 0 list and 10 remain.
    Database::execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT INTO order_data(order_sign, NumSign, kd_sign) "
                                     "SELECT 'o' || i, i / 3, i % 5 = 0 FROM n"),
                      {n});
}

// Bound with 0, this lists the unprinted orders; it is queriedIds' query with every column
// selected, so both must give the same rows in the same order.
const QString LongList =
    QStringLiteral("select * from order_data where dj_type >= 0 and kd_sign = ? order by NumSign desc");

// The ids of the list as the engine gives them now.
QList<qint64> queriedIds()
{
    // The engine's own answer to the list, taken as the reference every recordset must match;
    // among equal NumSign values the engine's order decides.
    QSqlQuery q = Database::query(
        QStringLiteral("select id from order_data where dj_type >= 0 and kd_sign = ? order by NumSign desc"), {0});
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// The ids of an open recordset, walked from its first row.
QList<qint64> walkedIds(Recordset &rs)
{
    // MoveFirst makes the walk start at row one whatever the current position; the tests compare
    // these bookmarks with queriedIds, so a bookmark is expected to equal the row's id.
    QList<qint64> out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out << rs.Bookmark();
    return out;
}

// Files of this process open on the database (its own, its log and its index of the log).
int openDatabaseFiles()
{
    // /proc/self/fd holds one link per open descriptor of this process; any link whose target path
    // contains the file name counts, so files named after the database beside it count too.
    int n = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget().contains(QStringLiteral("vqposj.db")))
            ++n;
    }
    return n;
}

} // namespace

// Each test gets a fresh temporary program folder from init and a closed database from cleanup, so
// no test sees another's file.
class TstDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newFileHasEveryTable();
    void oldFileIsUpgradedOnce();
    void failedTakeOverOfImportedRowsIsLogged();
    // Each _data slot fills the rows of the slot of the same name, which QtTest then runs once per
    // row.
    void earlierVersionsLookUpsAreUpgraded_data();
    void earlierVersionsLookUpsAreUpgraded();
    void unusableFiles_data();
    void unusableFiles();
    void busyFileIsWaitedForThenReported();
    void readOnlyFileOrFolder_data();
    void readOnlyFileOrFolder();
    void quickCheckFindsDamage();
    void valuesAreVerbatim_data();
    void valuesAreVerbatim();
    void tooLongValueFailsWholeWrite();
    void textComparesIgnoreCase();
    void containsMatchesAsLike_data();
    void containsMatchesAsLike();
    void newRowDefaultsAndIdsNeverReused();

    void paging_data();
    void paging();
    void outOfRangePositions();
    void fieldsAtBofEofRaise();
    void fieldNamesIgnoreCase();
    void rowsReadFresh();
    void deleteThroughRecordset();
    void editsAndCancel();
    void addNewAndCancel();
    void sortKeyNullsLast();
    void openAndCloseRules();
    void sameQueryAfterAChange_data();
    void sameQueryAfterAChange();
    void writeMarkChangesWithEveryWrite();
    void mendedListsMatchTheQuery();
    void longListsShowFirstThenComplete_data();
    void longListsShowFirstThenComplete();
    void writesWhileCompletingReachTheList_data();
    void writesWhileCompletingReachTheList();
    void closingWhileCompletingIsClean_data();
    void closingWhileCompletingIsClean();

private:
    // The database file under data/ of the temporary root; unusableFiles checks that
    // Database::openFile reports exactly this path.
    QString dbPath() const { return m_dir->filePath(QStringLiteral("data/vqposj.db")); }
    // Held by pointer so init can replace it: resetting destroys the previous QTemporaryDir, which
    // removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every test function.
void TstDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The root must be set before any open, since the database path is taken from it.
    ProgramFolder::setRoot(m_dir->path());
}

// Runs after every test function, so a test that left the database open does not hand it to the
// next one.
void TstDatabase::cleanup()
{
    Database::close();
}

void TstDatabase::newFileHasEveryTable()
{
    // The file must not exist yet, so the open below has to create it.
    QVERIFY(!QFileInfo::exists(dbPath()));
    QVERIFY(Database::open());
    QVERIFY(Database::isOpen());
    QVERIFY(QFileInfo::exists(dbPath()));

    // Owner only: the file stands in for the old password-protected one.
    struct stat st
    {
    };
    // stat gives the mode bits; masking with 0777 leaves only the permission bits, which must be
    // owner read and write alone.
    QCOMPARE(::stat(QFile::encodeName(dbPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));

    // columnsOf keeps declared order and the compare is order-sensitive, so a column in another
    // place fails here as well as a missing one.
    const QStringList order{
        "id",          "my_id",      "order_sign",  "numsign",           "buy_id",          "buy_name",
        "buy_phone1",  "buy_phone2", "buy_zipcode", "buy_address_sheng", "buy_address_shi", "buy_address_xian",
        "buy_address", "buy_end",    "buy_goods",   "buy_njpm",          "buy_ly",          "seller_mem",
        "wuliu_code",  "delivery",   "kd_sign",     "kd_print",          "fh_sign",         "fh_print",
        "dj_type",     "hb_dj_id",   "cf_sign",     "time_get",          "kd_code",         "delivery_code"};
    QCOMPARE(columnsOf(QStringLiteral("order_data")), order);
    QCOMPARE(columnsOf(QStringLiteral("my_data")),
             QStringList({"id", "my_idh", "my_co", "my_fjr", "my_phone1", "my_phone2", "my_zipcode", "my_address",
                          "my_address_sheng", "my_address_shi", "my_address_xian", "my_jbr", "my_start", "my_delivery",
                          "fahuoset"}));
    // This table is checked by its column count and one name only.
    QCOMPARE(columnsOf(QStringLiteral("PrintItem_data")).size(), 23);
    QVERIFY(columnsOf(QStringLiteral("PrintItem_data")).contains(QStringLiteral("selectkd")));
    QCOMPARE(
        columnsOf(QStringLiteral("Delivery_list")),
        QStringList({"delivery_name", "delivery_startcode", "delivery_taobao_code", "delivery_taobao_id",
                     "delivery_taobao_name", "delivery_paipai_code", "delivery_paipai_id", "delivery_paipai_name"}));
    QCOMPARE(columnsOf(QStringLiteral("VqpoTj")),
             QStringList({"id", "type", "type_name", "print_zs", "print_zs_df", "print_file", "print_file_df"}));

    // A second start changes nothing.
    const QString before = schemaText();
    // Closing and reopening an up-to-date file must leave every CREATE text as it was, so an open
    // on a current file runs no schema change.
    Database::close();
    QVERIFY(Database::open());
    QCOMPARE(schemaText(), before);
}

void TstDatabase::oldFileIsUpgradedOnce()
{
    // makeOldFile writes the file before Database::open has ever run, so the data folder must be
    // made by hand.
    QDir().mkpath(m_dir->filePath(QStringLiteral("data")));
    makeOldFile(dbPath());

    // The open finds the old layout and adds what it lacks.
    QVERIFY(Database::open());
    const QStringList cols = columnsOf(QStringLiteral("order_data"));
    // Each named column must exist after the upgrade; the failing name is reported.
    for (const char *c : {"numsign", "kd_code", "delivery_code", "seller_mem", "wuliu_code"})
        QVERIFY2(cols.contains(QString::fromLatin1(c)), c);
    QVERIFY(columnsOf(QStringLiteral("my_data")).contains(QStringLiteral("fahuoset")));
    const QStringList items = columnsOf(QStringLiteral("PrintItem_data"));
    QVERIFY(items.contains(QStringLiteral("selectkd")) && items.contains(QStringLiteral("softset")) &&
            items.contains(QStringLiteral("menu_set")));
    // The old layout had no Delivery_list, so counting it proves the open created it, and created
    // it empty.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM Delivery_list")).toInt(), 0);
    // The stored order survived, and the added columns keep their widths.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT order_sign FROM order_data")).toString(),
             QStringLiteral("old order"));
    // 21 characters must be refused on a column that was added by the upgrade, with the
    // engine-failure number; 20 is the width tooLongValueFailsWholeWrite stores.
    try {
        Database::execute(QStringLiteral("UPDATE order_data SET wuliu_code = ?"), {QString(21, u'1')});
        QFAIL("a 21-character tracking number was stored");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::EngineFailure);
    }
    // Memo columns added to an old file keep text as text.
    Database::execute(QStringLiteral("UPDATE order_data SET Seller_mem = ?"), {QStringLiteral("007")});
    // typeof shows how the value was stored: "007" stays text and does not become the number 7.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT typeof(Seller_mem) FROM order_data")).toString(),
             QStringLiteral("text"));

    // The layout and CREATE texts right after the upgrade; a second open must reproduce both, so
    // the upgrade is not applied twice.
    const QStringList upgraded = layout();
    const QString text = schemaText();
    Database::close();
    QVERIFY(Database::open());
    QCOMPARE(layout(), upgraded);
    QCOMPARE(schemaText(), text);
}

// A file whose look-ups of imported rows cannot be made (a name of one taken): the file still
// opens, the steps before it are made, and the failure is a line of ERR.TXT.
void TstDatabase::failedTakeOverOfImportedRowsIsLogged()
{
    // The table is dropped and a table takes the name of the look-up the open would create, so
    // making the look-ups fails on the next open.
    QVERIFY(Database::open());
    Database::execute(QStringLiteral("DROP TABLE import_rows"));
    Database::execute(QStringLiteral("CREATE TABLE import_rows_cells(x)"));
    Database::close();
    // Removing ERR.TXT leaves only lines written by the next open.
    QFile::remove(ProgramFolder::file(QStringLiteral("ERR.TXT")));

    // The open must succeed although one of its steps fails.
    QVERIFY(Database::open());
    // The dropped table is back, so the steps before the failing one were carried out.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'import_rows'")).toInt(),
             1);
    // The table that took the name is still the test's own.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'import_rows_cells'")).toString(),
             QStringLiteral("table"));
    const QString log = TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT")));
    // The log line carries the "|conn|" mark and the name that blocked the step.
    QVERIFY2(log.contains(QStringLiteral("|conn|")) && log.contains(QStringLiteral("import_rows_cells")), qPrintable(log));
}

// A file of an earlier version gets this version's look-ups at its next start, and loses what
// that version had and this one does not (the triggers that kept the marks, the index of every
// second phone): its layout is then a new file's, its orders as they were, their marks found.
void TstDatabase::earlierVersionsLookUpsAreUpgraded_data()
{
    QTest::addColumn<int>("shape");
    // The row name stands as given; the column is the SchemaShapes shape applied to the file.
    QTest::newRow("e21d4ff") << int(SchemaShapes::Shape::Before);
    QTest::newRow("the marks kept by triggers") << int(SchemaShapes::Shape::Triggers);
}

void TstDatabase::earlierVersionsLookUpsAreUpgraded()
{
    QFETCH(int, shape);
    QVERIFY(Database::open());
    const QString fresh = schemaText();
    // Three orders with slash-separated signs, the same buyer and second phone, inserted while the
    // file still has this version's layout.
    for (const QString &sign : {QStringLiteral("A1/A2"), QStringLiteral("B1"), QStringLiteral("c3/C4/c5")})
        Database::execute(QStringLiteral("INSERT INTO order_data (order_sign, buy_name, buy_phone2) VALUES (?, ?, ?)"),
                          {sign, QStringLiteral("张 三"), QStringLiteral("13900000000")});
    // The file is turned into an earlier version's layout while its orders stay.
    SchemaShapes::shape(SchemaShapes::Shape(shape));
    // The reshape must actually change the schema, or the reopen below would prove nothing.
    QVERIFY(schemaText() != fresh);
    Database::close();

    // The next open upgrades it: its CREATE texts must be a new file's, exactly.
    QVERIFY(Database::open());
    QCOMPARE(schemaText(), fresh);
    // group_concat over the table shows the orders unchanged and in insertion order.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT group_concat(order_sign, ' ') FROM order_data")).toString(),
             QStringLiteral("A1/A2 B1 c3/C4/c5"));
    // The keys come back lower-cased: the second parts of ids 1 and 3 are found, and B1, a sign of
    // one part, gives no entry.
    const QHash<QString, QList<qint64>> marks = ImportedRows::joinedMarks(100);
    QCOMPARE(marks.value(QStringLiteral("a2")), QList<qint64>{1});
    QCOMPARE(marks.value(QStringLiteral("c4")), QList<qint64>{3});
    QVERIFY(!marks.contains(QStringLiteral("b1")));
    // Writes of orders fire nothing.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'")).toInt(), 0);
}

void TstDatabase::unusableFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("problem");
    // The three damaged-file kinds share one expected problem.
    const int notDb = int(Database::OpenProblem::NotADatabase);
    QTest::newRow("not a database") << "garbage" << notDb;
    QTest::newRow("truncated") << "truncated" << notDb;
    QTest::newRow("bad header") << "bad header" << notDb;
    // A folder at the file's path opens as nothing, so the problem is CannotOpen rather than
    // NotADatabase.
    QTest::newRow("a folder in its place") << "folder" << int(Database::OpenProblem::CannotOpen);
    QTest::newRow("no permission") << "unreadable" << int(Database::OpenProblem::CannotOpen);
    // A plain file named data stands where the data folder must go, so the folder cannot be made.
    QTest::newRow("data folder cannot be made") << "no folder" << int(Database::OpenProblem::CannotCreate);
}

void TstDatabase::unusableFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, problem);
    // The data folder is made for every kind; "no folder" removes it again below.
    QDir().mkpath(m_dir->filePath(QStringLiteral("data")));
    // The bytes written for "garbage" and "unreadable", and the bytes the damaged file must still
    // hold at the end.
    QByteArray garbage("This is not a database file, but the user's own text.\n");
    if (kind == u"truncated" || kind == u"bad header") {
        // A real database with orders, cut short or with its header spoilt.
        QVERIFY(Database::open());
        // 2000 orders give a file of many pages, so cutting it to a third stops inside the stored
        // data.
        fillOrders(2000);
        Database::close();
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // garbage now holds the real file, changed below; it is both what is written back and what
        // the file must still hold after the failed open.
        garbage = f.readAll();
        f.close();
        if (kind == u"truncated")
            garbage.truncate(garbage.size() / 3);
        else
            garbage.replace(0, 16, "SQLite formet 3");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
        f.close();
    } else if (kind == u"no folder") {
        // The data folder is still empty here, so rmdir can remove it.
        QDir(m_dir->path()).rmdir(QStringLiteral("data"));
        QFile blocker(m_dir->filePath(QStringLiteral("data")));
        // Opening for writing creates the empty file that blocks the folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (kind == u"folder") {
        // mkpath makes a directory with the database file's own name.
        QDir().mkpath(dbPath());
    } else {
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
        f.close();
        if (kind == u"unreadable") {
            // Root reads a file whatever its permission bits, so this kind cannot fail as root.
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            // No permission bits at all: the owner can neither read nor write.
            QFile::setPermissions(dbPath(), QFileDevice::Permissions());
        }
    }

    // The open fails, the state stays closed, and the reported problem, path and detail text
    // describe the failure.
    QVERIFY(!Database::open());
    QVERIFY(!Database::isOpen());
    QCOMPARE(int(Database::openProblem()), problem);
    QCOMPARE(Database::openFile(), dbPath());
    QVERIFY(!Database::openDetail().isEmpty());
    // Every statement fails with the closed-connection error; the program goes on.
    try {
        // A statement on the closed connection raises the closed-connection number instead of
        // running.
        Database::execute(QStringLiteral("DELETE FROM order_data"));
        QFAIL("a statement ran on a closed connection");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::ConnectionClosed);
    }
    Recordset rs;
    // The failed Open is trapped without stopping the test, and the recordset stays closed.
    QVERIFY(!quietTrap([&] { rs.Open(QStringLiteral("select * from order_data")); }));
    QVERIFY(!rs.isOpen());
    // The file is left as it was, and nothing is left beside it.
    if (kind == u"garbage" || kind == u"truncated" || kind == u"bad header") {
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("data"))).entryList(QDir::Files), QStringList{"vqposj.db"});
    }
}

// Another program holds the file: the open waits its time, then says so; a lock given up while
// the open waits lets it open; once the lock is gone the file opens as ever.
void TstDatabase::busyFileIsWaitedForThenReported()
{
    // Three orders so the holder below has rows to lock by writing.
    QVERIFY(Database::open());
    fillOrders(3);
    Database::close();
    {
        // A second connection of this process stands for another program.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(dbPath());
        QVERIFY(other.open());
        QSqlQuery q(other);
        // An exclusive transaction with a pending write keeps the file locked against any other
        // connection.
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("UPDATE order_data SET buy_name = 'x'")));
        // The open waits at most 300 and must give up with Busy, leaving the database closed.
        QVERIFY(!Database::open({}, 300));
        QCOMPARE(Database::openProblem(), Database::OpenProblem::Busy);
        QVERIFY(!Database::isOpen());
        // The rollback drops the 'x' write, checked at the end of the test.
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    // The wait itself: the holder (a thread of its own) gives its lock up once it sees the open
    // asleep in its wait (this thread's state in /proc: 'S'); the open then opens the file.
    const pid_t opener = ::gettid();
    // opening tells the holder the open is about to start; opened tells it the open has returned.
    std::atomic<bool> opening{false};
    std::atomic<bool> opened{false};
    std::atomic<int> held{0}; // 1 held, -1 could not be taken
    // Set by the holder once it has seen the opening thread asleep.
    bool sawItWait = false;
    // The holder runs on its own thread so the lock can be given up while this thread is blocked
    // inside the open.
    std::thread holder([&] {
        {
            // Qt requires a connection to be used only in the thread that made it, so it is
            // created, used and removed inside this thread.
            QSqlDatabase own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            own.setDatabaseName(dbPath());
            QSqlQuery q(own);
            // The lock is held only if open, BEGIN EXCLUSIVE and the write all succeed; otherwise
            // -1 lets the main thread stop waiting.
            held = own.open() && q.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
                           q.exec(QStringLiteral("UPDATE order_data SET buy_name = 'y'"))
                       ? 1
                       : -1;
            if (held == 1) {
                // Waits until the main thread is about to open (or already has).
                while (!opening && !opened)
                    std::this_thread::yield();
                // Both threads belong to this process, so the opener's task entry is under
                // /proc/self/task by its thread id.
                const QString stat = QStringLiteral("/proc/self/task/%1/stat").arg(opener);
                // Polls until the opener is seen asleep; opened ends the loop if the open returned
                // without ever sleeping.
                while (!opened && !sawItWait) {
                    QFile f(stat);
                    const QByteArray line = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                    // "tid (name) state ...".
                    sawItWait = line.mid(line.lastIndexOf(')') + 2, 1) == "S";
                    // One millisecond between reads of the stat file.
                    if (!sawItWait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                // Giving up the lock lets the waiting open go on; the 'y' write never lands.
                q.exec(QStringLiteral("ROLLBACK"));
            }
            own.close();
        }
        // Removed after the block ended, so no handle to the connection is left.
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    });
    // Until the holder has its lock (or could not take it).
    while (held == 0)
        std::this_thread::yield();
    // Set just before the open so the holder starts watching this thread's state.
    opening = true;
    // The open is tried only when the holder has its lock; TestWait::Ceiling bounds the wait, long
    // enough to outlast the holder's hold.
    const bool open = held == 1 && Database::open({}, TestWait::Ceiling);
    // Ends the holder's loops in case the open returned before it was seen asleep.
    opened = true;
    // Joined before any check, so the holder's connection is gone whatever the outcome.
    holder.join();
    QCOMPARE(held.load(), 1);
    QVERIFY(open);
    QVERIFY(sawItWait);
    // No 'y' was stored, since the holder rolled back.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE buy_name = 'y'")).toInt(), 0);
    Database::close();

    // With no other holder, the short wait is enough and the problem is None; the 'x' write from
    // the first holder never landed either.
    QVERIFY(Database::open({}, 300));
    QCOMPARE(Database::openProblem(), Database::OpenProblem::None);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE buy_name = 'x'")).toInt(), 0);
}

void TstDatabase::readOnlyFileOrFolder_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

// A file that cannot be written says so (and opens for reading when its folder allows). Root
// writes every file, so as root the open is tried by a child process of another user.
void TstDatabase::readOnlyFileOrFolder()
{
    // Each row first writes three orders, then takes write permission from the file or from its
    // folder.
    QFETCH(bool, folder);
    QVERIFY(Database::open());
    fillOrders(3);
    Database::close();
    const QString data = m_dir->filePath(QStringLiteral("data"));
    QFile f(dbPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file's bytes before the test, compared at the end: no attempt may change it.
    const QByteArray before = f.readAll();
    f.close();
    const bool root = ::geteuid() == 0;
    if (root) {
        // QTemporaryDir makes its folder for the owner only, so the child of another user needs it
        // opened up to reach the data folder.
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        // Giving the folder and file to user and group 65534 makes the child, running as that id,
        // their owner, so the owner bits set below decide its access.
        QVERIFY(::chown(QFile::encodeName(data).constData(), 65534, 65534) == 0);
        QVERIFY(::chown(QFile::encodeName(dbPath()).constData(), 65534, 65534) == 0);
    }
    // 0555 leaves the folder readable and enterable but not writable; 0444 leaves the file
    // readable only.
    if (folder)
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0555) == 0);
    else
        QVERIFY(::chmod(QFile::encodeName(dbPath()).constData(), 0444) == 0);
    // Packs three outcomes as bits so they fit an exit status: 1 opened, 2 the three orders read,
    // 4 the ReadOnly problem reported; a read-only file gives 1 + 2 + 4 = 7.
    auto tryOpen = [this] {
        const bool opened = Database::open();
        const bool readable = opened && Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt() == 3;
        const Database::OpenProblem p = Database::openProblem();
        Database::close();
        return (opened ? 1 : 0) + (readable ? 2 : 0) + (p == Database::OpenProblem::ReadOnly ? 4 : 0);
    };
    // Stays -1 if the child did not end normally.
    int result = -1;
    if (root) {
        // The child changes its group before its user, since after setuid it could no longer
        // change the group; 100 marks that the change failed.
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(100);
            ::_exit(tryOpen());
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        // A non-root user is already bound by the permission bits, so the open is tried in this
        // process.
        result = tryOpen();
    }
    ::chmod(QFile::encodeName(data).constData(), 0755);
    ::chmod(QFile::encodeName(dbPath()).constData(), 0600);
    // A file in write-ahead mode cannot even be read without its folder; it is still named as
    // one that cannot be written.
    QCOMPARE(result, folder ? 4 : 1 + 2 + 4);
    // The file is reopened after the permissions are restored; its bytes must be as before.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TstDatabase::quickCheckFindsDamage()
{
    QVERIFY(Database::open());
    fillOrders(3000);
    Database::close();
    // An undamaged file checks as "ok".
    QCOMPARE(Database::quickCheck(dbPath()), QStringLiteral("ok"));
    // A page in the middle of the orders is overwritten; the file still opens.
    QFile f(dbPath());
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // (size / 4096 / 2) * 4096 is the start of the middle 4096-byte page: a 409600-byte file has
    // 100 pages and page 50 starts at 204800.
    f.seek((size / 4096 / 2) * 4096);
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    // The open must succeed on the damaged file.
    QVERIFY(Database::open());
    Database::close();
    // The check of the damaged file must report something other than "ok".
    const QString found = Database::quickCheck(dbPath());
    QVERIFY(!found.isEmpty());
    QVERIFY(found != u"ok");
}

void TstDatabase::valuesAreVerbatim_data()
{
    QTest::addColumn<QString>("value");
    // Each value must come back exactly as written, through a bound parameter and through a
    // recordset write.
    QTest::newRow("single quote") << "O'Brien's \"shop\"";
    QTest::newRow("wildcards") << "100% _off_ [x]*?";
    QTest::newRow("SQL text") << "x'); DROP TABLE order_data; --";
    QTest::newRow("line breaks and Chinese") << "第一行\r\n第二行 \t";
    QTest::newRow("leading zeros") << "007";
    // The empty text must stay an empty text and not become Null.
    QTest::newRow("empty") << "";
}

void TstDatabase::valuesAreVerbatim()
{
    QFETCH(QString, value);
    QVERIFY(Database::open());
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data"));
    // AddNew starts a new row, setValue fills it, and Update stores it; Close ends the recordset
    // so it can be opened again.
    rs.AddNew();
    rs.setValue(QStringLiteral("buy_name"), value);
    rs.setValue(QStringLiteral("buy_goods"), value);
    rs.Update();
    rs.Close();

    // The value is bound as a parameter, so its quotes and SQL text are matched as plain
    // characters.
    rs.Open(QStringLiteral("select * from order_data where buy_name = ?"), {value});
    // Exactly one row matches, so the stored text equals the written one.
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.value(QStringLiteral("buy_name")).toString(), value);
    QCOMPARE(rs.text(QStringLiteral("buy_goods")), value);
    // Also holds for the empty value: it is stored as text, not Null.
    QVERIFY(!rs.isNull(QStringLiteral("buy_goods")));
    // The only row must match a LIKE pattern built from the value; with "wildcards" the value's %
    // and _ act as wildcards, which still match the one row.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE buy_goods LIKE ? || '%'"), {value})
                 .toInt(),
             1);
}

void TstDatabase::tooLongValueFailsWholeWrite()
{
    QVERIFY(Database::open());
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data"));
    rs.AddNew();
    rs.setValue(QStringLiteral("buy_name"), QStringLiteral("张三"));
    // The value that exactly fills a column must be stored, as the line beside it says.
    rs.setValue(QStringLiteral("wuliu_code"), QString(20, u'9')); // exactly the width
    rs.Update();
    // After Update the new row is current, so its id can be read from the recordset.
    const qint64 id = rs.value(QStringLiteral("id")).toLongLong();

    // A change with one value too long: nothing of it lands, and the failure is logged by the trap.
    rs.setValue(QStringLiteral("buy_name"), QStringLiteral("李四"));
    // 256 characters, one more than the 255 of buy_address in the layout makeOldFile shows.
    rs.setValue(QStringLiteral("buy_address"), QString(256, u'路'));
    // trap logs the failure under tag "T1", with the error number and text, and reports the failed
    // Update.
    QVERIFY(!trap("T1", [&] { rs.Update(); }));
    QVERIFY(TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT")))
                .contains(QStringLiteral("|T1|-2147467259|The field is too small")));
    // The failed Update leaves the edit pending; CancelUpdate drops it, and both the recordset and
    // the table still show the stored name.
    QVERIFY(rs.isEditing());
    rs.CancelUpdate();
    QCOMPARE(rs.text(QStringLiteral("buy_name")), QStringLiteral("张三"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT buy_name FROM order_data WHERE id = ?"), {id}).toString(),
             QStringLiteral("张三"));

    // A new row with a too-long value is not stored at all; the same holds for plain statements.
    rs.AddNew();
    rs.setValue(QStringLiteral("buy_name"), QStringLiteral("王五"));
    // 51 characters against the 50 of my_id, so the new row must not be stored at all.
    rs.setValue(QStringLiteral("my_id"), QString(51, u'x'));
    QVERIFY(!quietTrap([&] { rs.Update(); }));
    rs.CancelUpdate();
    // A plain statement with a too-long value fails the same way.
    QVERIFY(!quietTrap([&] {
        Database::execute(QStringLiteral("INSERT INTO order_data(buy_name, wuliu_code) VALUES (?, ?)"),
                          {QStringLiteral("赵六"), QString(21, u'1')});
    }));
    // Only the row stored first exists.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 1);
}

void TstDatabase::textComparesIgnoreCase()
{
    QVERIFY(Database::open());
    // '淘宝:Shop' and 'EMS' are stored; the lookup below uses other letter case.
    Database::execute(QStringLiteral("INSERT INTO order_data(my_id, delivery) VALUES (?, ?)"),
                      {QStringLiteral("淘宝:Shop"), QStringLiteral("EMS")});
    // Both = comparisons match although the letter case differs.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE my_id = ? AND delivery = ?"),
                              {QStringLiteral("淘宝:SHOP"), QStringLiteral("ems")})
                 .toInt(),
             1);
}

void TstDatabase::containsMatchesAsLike_data()
{
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("holds");
    QTest::newRow("inside") << QVariant(QStringLiteral("上海市浦东新区世纪大道42号")) << "世纪大道42" << true;
    QTest::newRow("whole") << QVariant(QStringLiteral("圆通")) << "圆通" << true;
    QTest::newRow("longer keyword") << QVariant(QStringLiteral("圆通")) << "圆通快递" << false;
    QTest::newRow("at the end") << QVariant(QStringLiteral("abcabd")) << "abd" << true;
    // Latin letters match in either case, as LIKE matches them.
    QTest::newRow("letters either case") << QVariant(QStringLiteral("O'Neil")) << "o'NEIL" << true;
    // LIKE folds the case of ASCII letters only, so full-width letters keep their case.
    QTest::newRow("wide letters keep their case") << QVariant(QStringLiteral("ＡＢ")) << "ａｂ" << false;
    QTest::newRow("accented letters keep their case") << QVariant(QStringLiteral("Ärger")) << "ärger" << false;
    QTest::newRow("empty keyword, empty text") << QVariant(QStringLiteral("")) << "" << true;
    // LIKE with a Null text gives Null, so even the empty keyword does not match.
    QTest::newRow("empty keyword, Null text") << QVariant() << "" << false;
    QTest::newRow("Null text") << QVariant() << "a" << false;
    // A stored number is matched through its text, "13800138000", which contains "0013".
    QTest::newRow("number stored") << QVariant(13800138000LL) << "0013" << true;
    // LIKE has no bracket classes, so brackets match only themselves.
    QTest::newRow("brackets are plain") << QVariant(QStringLiteral("[x]")) << "[x]" << true;
}

// The engine's contains function stands for "like '%k%'" whenever k has no wildcard: every
// case is checked against the engine's own LIKE.
void TstDatabase::containsMatchesAsLike()
{
    QFETCH(QVariant, text);
    QFETCH(QString, keyword);
    QFETCH(bool, holds);
    QVERIFY(Database::open());
    // Exactly one row, so each count below is 0 or 1.
    Database::execute(QStringLiteral("INSERT INTO order_data(buy_address) VALUES (?)"), {text});
    const QString like = QStringLiteral("SELECT count(*) FROM order_data WHERE buy_address like ?");
    const QString contains = QStringLiteral("SELECT count(*) FROM order_data WHERE vqpo_contains(?, buy_address)");
    // The engine's own LIKE with the keyword between % signs decides what holds.
    QCOMPARE(Database::scalar(like, {QStringLiteral("%") + keyword + QStringLiteral("%")}).toInt(), int(holds));
    // vqpo_contains must give the same count as the LIKE above.
    QCOMPARE(Database::scalar(contains, {keyword}).toInt(), int(holds));
    // Any of several columns; a Null keyword holds nowhere.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE vqpo_contains(?, buy_name, "
                                             "buy_address, buy_goods)"),
                              {keyword})
                 .toInt(),
             int(holds));
    // A Null keyword matches no row, whatever the text.
    QCOMPARE(Database::scalar(contains, {QVariant()}).toInt(), 0);
}

void TstDatabase::newRowDefaultsAndIdsNeverReused()
{
    QVERIFY(Database::open());
    Recordset rs;
    // Ordered by id, so rows added through this recordset come last.
    rs.Open(QStringLiteral("select * from order_data order by id"));
    // One second is taken off before the writes, so a time_get stored in the same second still
    // counts as after.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    for (int i = 0; i < 2; ++i) {
        rs.AddNew();
        rs.setValue(QStringLiteral("order_sign"), QStringLiteral("o%1").arg(i));
        rs.Update();
    }
    // The second added row is current after Update, at position 2 of 2.
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.AbsolutePosition(), 2);
    // Field names are looked up ignoring case, so "ID" reads the id column.
    const qint64 last = rs.value(QStringLiteral("ID")).toLongLong();
    // Columns that were not written take their default of 0.
    for (const char *c : {"kd_sign", "kd_print", "fh_sign", "fh_print", "dj_type", "cf_sign"})
        QCOMPARE(rs.value(QString::fromLatin1(c)).toInt(), 0);
    // time_get was filled with the time of the write, within one second either side.
    const QDateTime got = rs.value(QStringLiteral("time_get")).toDateTime();
    QVERIFY2(got >= before && got <= QDateTime::currentDateTime().addSecs(1), qPrintable(got.toString()));
    // NumSign has no default and stays Null.
    QVERIFY(rs.isNull(QStringLiteral("NumSign")));

    // Deleting the newest row does not free its id.
    rs.Delete();
    Database::execute(QStringLiteral("INSERT INTO order_data(order_sign) VALUES ('o3')"));
    // The table's AUTOINCREMENT does not give the deleted row's id again.
    QVERIFY(Database::scalar(QStringLiteral("SELECT max(id) FROM order_data")).toLongLong() > last);
}

void TstDatabase::paging_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnPage");
    // Pages are rows / 10 rounded up; page 3 of 25 rows holds rows 21 to 25, so 5 rows.
    QTest::newRow("25 rows, page 1") << 25 << 1 << 3 << 10;
    QTest::newRow("25 rows, page 3") << 25 << 3 << 3 << 5;
    QTest::newRow("20 rows, page 2") << 20 << 2 << 2 << 10;
    QTest::newRow("1 row") << 1 << 1 << 1 << 1;
}

void TstDatabase::paging()
{
    QFETCH(int, rows);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(int, rowsOnPage);
    QVERIFY(Database::open());
    fillOrders(rows);
    Recordset rs;
    // The list sorted by NumSign, highest first.
    rs.Open(QStringLiteral("select * from order_data where dj_type >= ? order by NumSign desc"), {0});
    // The page size is 10 unless set otherwise.
    QCOMPARE(rs.PageSize(), 10);
    QCOMPARE(rs.RecordCount(), rows);
    QCOMPARE(rs.PageCount(), pages);
    // Setting the page moves to its first row.
    rs.setAbsolutePage(page);
    QCOMPARE(rs.AbsolutePage(), page);
    int seen = 0;
    // fillOrders gives row i the NumSign i, so page p starts at rows - (p - 1) * 10: 25 rows, page
    // 3 start at 5.
    int expected = rows - (page - 1) * 10; // newest mark first
    // A page ends after 10 rows or at EOF, whichever comes first.
    while (!rs.isEOF() && seen < 10) {
        QCOMPARE(rs.text(QStringLiteral("NumSign")), QString::number(expected--));
        ++seen;
        rs.MoveNext();
    }
    QCOMPARE(seen, rowsOnPage);
}

void TstDatabase::outOfRangePositions()
{
    QVERIFY(Database::open());
    fillOrders(3);
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data order by id"));
    // Moves to the second row, the position that must survive the failed page changes.
    rs.MoveNext();
    // Three rows with a page size of 10 have only page 1, so 0, 2 and -1 are all absent.
    for (int page : {0, 2, -1}) {
        try {
            rs.setAbsolutePage(page);
            QFAIL("an absent page was set");
        } catch (const VbError &e) {
            QCOMPARE(e.number(), DbError::ArgumentsOutOfRange);
        }
    }
    // The record stays where it stood.
    QCOMPARE(rs.AbsolutePosition(), 2);
    // Only three rows, so position 4 is refused.
    QVERIFY(!quietTrap([&] { rs.setAbsolutePosition(4); }));
    // Position 3 is the last row, o3.
    rs.setAbsolutePosition(3);
    QCOMPARE(rs.text(QStringLiteral("order_sign")), QStringLiteral("o3"));
    // Going to the current row's own bookmark keeps it where it is.
    rs.setBookmark(rs.Bookmark());
    QCOMPARE(rs.AbsolutePosition(), 3);
    // 999 names no row of the list.
    QVERIFY_THROWS_EXCEPTION(VbError, rs.setBookmark(999));
    // A page size of 0 is refused.
    QVERIFY_THROWS_EXCEPTION(VbError, rs.setPageSize(0));
}

void TstDatabase::fieldsAtBofEofRaise()
{
    QVERIFY(Database::open());
    fillOrders(1);
    Recordset rs;
    // No row matches, so BOF and EOF are both true at once.
    rs.Open(QStringLiteral("select * from order_data where order_sign = ?"), {QStringLiteral("none")});
    QVERIFY(rs.isBOF() && rs.isEOF());
    QCOMPARE(rs.RecordCount(), 0);
    QCOMPARE(rs.PageCount(), 0);
    // Reading a field with no current row fails; the trap logs it under "T2" with number 3021 and
    // the text below.
    QVERIFY(!trap("T2", [&] { rs.text(QStringLiteral("buy_name")); }));
    QVERIFY(TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT")))
                .contains(QStringLiteral("|T2|3021|Either BOF or EOF is True, or the current record has been deleted. "
                                         "Requested operation requires a current record.")));
    // An empty list has no page 1.
    QVERIFY(!quietTrap([&] { rs.setAbsolutePage(1); }));
    rs.Close();

    // One row: it is current after the open.
    rs.Open(QStringLiteral("select * from order_data"));
    QVERIFY(!rs.isBOF() && !rs.isEOF());
    rs.MoveNext();
    QVERIFY(rs.isEOF());
    // At EOF the position is -3, not a row number.
    QCOMPARE(rs.AbsolutePosition(), -3);
    QVERIFY_THROWS_EXCEPTION(VbError, rs.value(QStringLiteral("id")));
    // Moving past EOF raises an error.
    QVERIFY_THROWS_EXCEPTION(VbError, rs.MoveNext());
    // The first move goes back to the one row, the second to BOF, where the position is -2.
    rs.MovePrevious();
    rs.MovePrevious();
    QVERIFY(rs.isBOF());
    QCOMPARE(rs.AbsolutePosition(), -2);
    // Writing a field at BOF raises an error.
    QVERIFY_THROWS_EXCEPTION(VbError, rs.setValue(QStringLiteral("buy_name"), QStringLiteral("x")));
    // MoveLast returns to the one row.
    rs.MoveLast();
    QCOMPARE(rs.text(QStringLiteral("order_sign")), QStringLiteral("o1"));
}

void TstDatabase::fieldNamesIgnoreCase()
{
    QVERIFY(Database::open());
    fillOrders(1);
    Recordset rs;
    // Only three columns are selected, so only they are fields of the recordset.
    rs.Open(QStringLiteral("SELECT id, Seller_mem, order_sign FROM order_data"));
    // The names keep the case written in the select text.
    QCOMPARE(rs.fieldNames(), QStringList({"id", "Seller_mem", "order_sign"}));
    // A name in another case still finds the field; Update stores the value.
    rs.setValue(QStringLiteral("SELLER_MEM"), QStringLiteral("备注"));
    rs.Update();
    QCOMPARE(rs.text(QStringLiteral("seller_mem")), QStringLiteral("备注"));
    try {
        // buy_name is in the table but not among the selected fields, so it is not found.
        rs.value(QStringLiteral("buy_name"));
        QFAIL("a field outside the list was read");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::ItemNotFound);
    }
}

void TstDatabase::rowsReadFresh()
{
    QVERIFY(Database::open());
    fillOrders(3);
    Recordset rs;
    // The keys of o1, o2 and o3 are taken at the open; the changes below come after.
    rs.Open(QStringLiteral("select * from order_data where kd_sign = 0 order by id"));
    // Changed elsewhere: read with its new values, still in the keyset though it no longer matches.
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1, buy_name = ? WHERE order_sign = 'o2'"),
                      {QStringLiteral("新")});
    // Deleted elsewhere: stays in the keyset and reads as deleted.
    Database::execute(QStringLiteral("DELETE FROM order_data WHERE order_sign = 'o3'"));
    // The row deleted elsewhere still counts, since the keys were taken at the open.
    QCOMPARE(rs.RecordCount(), 3);
    // o2 is read with its new values, though its kd_sign of 1 no longer matches the query.
    rs.MoveNext();
    QCOMPARE(rs.text(QStringLiteral("buy_name")), QStringLiteral("新"));
    QCOMPARE(rs.value(QStringLiteral("kd_sign")).toInt(), 1);
    rs.MoveNext();
    // The deleted row holds its place: it is not EOF, it reads as deleted, and its fields raise
    // DeletedRow.
    QVERIFY(rs.isDeleted());
    QVERIFY(!rs.isEOF());
    try {
        rs.value(QStringLiteral("id"));
        QFAIL("a deleted row was read");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::DeletedRow);
    }
    rs.MoveNext();
    QVERIFY(rs.isEOF());
    // Requery takes the keys again: only o1 still matches.
    rs.Requery();
    QCOMPARE(rs.RecordCount(), 1);
}

void TstDatabase::deleteThroughRecordset()
{
    QVERIFY(Database::open());
    fillOrders(12);
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data order by id"));
    // Walk every row and delete the even marks, as the deletion of chosen orders does.
    QStringList kept;
    while (!rs.isEOF()) {
        // The number after the leading "o", so "o12" gives 12.
        const int n = rs.text(QStringLiteral("order_sign")).mid(1).toInt();
        if (n % 2 == 0) {
            // The deleted row stays current and marked deleted, so the MoveNext below goes on to
            // the next row.
            rs.Delete();
            QVERIFY(rs.isDeleted());
            QVERIFY(!rs.isEOF());
            QVERIFY_THROWS_EXCEPTION(VbError, rs.value(QStringLiteral("id")));
        } else {
            kept << rs.text(QStringLiteral("order_sign"));
        }
        rs.MoveNext();
    }
    // The odd signs were walked and kept in order.
    QCOMPARE(kept, QStringList({"o1", "o3", "o5", "o7", "o9", "o11"}));
    // Rows deleted through the recordset drop out of its count.
    QCOMPARE(rs.RecordCount(), 6);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 6);
    // The page shown again from the same recordset has the remaining rows.
    rs.setAbsolutePage(1);
    QCOMPARE(rs.text(QStringLiteral("order_sign")), QStringLiteral("o1"));
    rs.setAbsolutePosition(6);
    QCOMPARE(rs.text(QStringLiteral("order_sign")), QStringLiteral("o11"));
}

void TstDatabase::editsAndCancel()
{
    QVERIFY(Database::open());
    fillOrders(2);
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data order by id"));
    // setValue without Update starts an edit; the recordset already reads the pending value.
    rs.setValue(QStringLiteral("buy_name"), QStringLiteral("甲"));
    QCOMPARE(rs.text(QStringLiteral("buy_name")), QStringLiteral("甲"));
    // CancelUpdate drops the edit, and the stored Null shows again.
    rs.CancelUpdate();
    QVERIFY(rs.isNull(QStringLiteral("buy_name")));

    // A move with an edit pending stores it first; a Null write stores Null.
    rs.setValue(QStringLiteral("buy_name"), QStringLiteral("乙"));
    // Writing Null is a value to store, not a skipped field.
    rs.setValue(QStringLiteral("NumSign"), QVariant());
    // Moving with an edit pending stores it first and ends the edit.
    rs.MoveNext();
    QVERIFY(!rs.isEditing());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT buy_name FROM order_data WHERE order_sign = 'o1'")).toString(),
             QStringLiteral("乙"));
    QVERIFY(Database::scalar(QStringLiteral("SELECT NumSign FROM order_data WHERE order_sign = 'o1'")).isNull());

    // An edit of a row deleted elsewhere cannot be stored.
    Database::execute(QStringLiteral("DELETE FROM order_data WHERE order_sign = 'o2'"));
    // o2 was deleted after the open, so storing the edit finds no row.
    rs.setValue(QStringLiteral("buy_name"), QStringLiteral("丙"));
    try {
        rs.Update();
        QFAIL("an update of a deleted row succeeded");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::RowNotFoundForUpdate);
    }
    // The failed Update leaves the edit pending; CancelUpdate ends it before the Close.
    rs.CancelUpdate();
    rs.Close();
    QVERIFY(!rs.isEditing());
}

void TstDatabase::addNewAndCancel()
{
    QVERIFY(Database::open());
    fillOrders(3);
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data order by id"));
    // The current row is o2 before the AddNew.
    rs.MoveNext();
    // The new row is current, so neither BOF nor EOF, and its fields start Null.
    rs.AddNew();
    QVERIFY(!rs.isEOF() && !rs.isBOF());
    QVERIFY(rs.isNull(QStringLiteral("order_sign")));
    rs.setValue(QStringLiteral("order_sign"), QStringLiteral("new"));
    // Cancelling the new row returns to o2, and no row was added.
    rs.CancelUpdate();
    QCOMPARE(rs.text(QStringLiteral("order_sign")), QStringLiteral("o2"));
    QCOMPARE(rs.RecordCount(), 3);

    // A row added to a list ordered otherwise still comes last in this recordset.
    rs.AddNew();
    rs.setValue(QStringLiteral("order_sign"), QStringLiteral("new"));
    // 0.5 goes to NumSign so the stored number can be read back below.
    rs.setValue(QStringLiteral("NumSign"), 0.5);
    rs.Update();
    // The stored row is current at position 4, after the three rows of the open.
    QCOMPARE(rs.AbsolutePosition(), 4);
    QCOMPARE(rs.text(QStringLiteral("NumSign")), QStringLiteral("0.5"));
    // One step back from the added row reaches o3.
    rs.MovePrevious();
    QCOMPARE(rs.text(QStringLiteral("order_sign")), QStringLiteral("o3"));
}

void TstDatabase::sortKeyNullsLast()
{
    QVERIFY(Database::open());
    // Two Nulls, a small number and a number past the range a double holds exactly, all in the
    // NumSign sort key.
    Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, NumSign) VALUES ('a', NULL), ('b', 2), "
                                     "('c', NULL), ('d', 123456789012345678)"));
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data where dj_type >= 0 order by NumSign desc"));
    QStringList marks;
    for (; !rs.isEOF(); rs.MoveNext())
        marks << rs.text(QStringLiteral("order_sign"));
    // Sorted highest first, the large number comes before 2 and the two Nulls come after both;
    // only their count is checked, not their order.
    QCOMPARE(marks.mid(0, 2), QStringList({"d", "b"}));
    QCOMPARE(marks.size(), 4);
}

void TstDatabase::openAndCloseRules()
{
    QVERIFY(Database::open());
    Recordset rs;
    try {
        // A recordset never opened raises ObjectClosed.
        rs.RecordCount();
        QFAIL("a closed recordset answered");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::ObjectClosed);
    }
    rs.Open(QStringLiteral("select * from my_data"));
    try {
        // Opening a recordset that is already open raises ObjectOpen.
        rs.Open(QStringLiteral("select * from my_data"));
        QFAIL("an open recordset was opened again");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::ObjectOpen);
    }
    rs.Close();
    // A second Close on a closed recordset is allowed.
    rs.Close();
    // The texts the list, sender and courier openers use, blanks and all.
    for (const char *sql : {"select * from my_data  order by id ", "select  * from order_data  order by id",
                            "select * from Delivery_list ", "SELECT * FROM PrintItem_data;"}) {
        // Extra blanks and a closing semicolon are accepted, and each empty table gives 0 rows.
        rs.Open(QString::fromLatin1(sql));
        QCOMPARE(rs.RecordCount(), 0);
        rs.Close();
    }
    // Selects over two tables and statements other than a select are refused.
    for (const char *sql :
         {"select * from order_data, my_data", "select * from order_data join my_data on 1", "delete from order_data"})
        QVERIFY2(!quietTrap([&] { rs.Open(QString::fromLatin1(sql)); }), sql);
    // A missing table makes the Open fail, and the recordset stays closed.
    QVERIFY(!quietTrap([&] { rs.Open(QStringLiteral("select * from no_such_table")); }));
    QVERIFY(!rs.isOpen());
}

// A query run again lists the rows as they are now, whatever changed in between and whoever
// changed it (the keys of an unchanged table may be kept from the last run).
void TstDatabase::sameQueryAfterAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed");
    // Whether the second list reads its ids again (else they are kept or mended).
    QTest::addColumn<bool>("readAgain");
    // The base list: fillOrders(5) gives NumSign 1 to 5, and o3 is marked printed, so o5, o4, o2,
    // o1.
    QTest::newRow("nothing") << "" << QStringList({"o5", "o4", "o2", "o1"}) << false;
    QTest::newRow("a row stops matching") << "UPDATE order_data SET kd_sign = 1 WHERE order_sign = 'o4'"
                                          << QStringList({"o5", "o2", "o1"}) << false;
    QTest::newRow("a row starts matching") << "UPDATE order_data SET kd_sign = 0 WHERE order_sign = 'o3'"
                                           << QStringList({"o5", "o4", "o3", "o2", "o1"}) << false;
    QTest::newRow("a sort key moves") << "UPDATE order_data SET NumSign = 9 WHERE order_sign = 'o1'"
                                      << QStringList({"o1", "o5", "o4", "o2"}) << false;
    // A Null sort key moves the row to the end of the descending list.
    QTest::newRow("a sort key becomes Null") << "UPDATE order_data SET NumSign = NULL WHERE order_sign = 'o4'"
                                             << QStringList({"o5", "o2", "o1", "o4"}) << false;
    QTest::newRow("an unlisted field") << "UPDATE order_data SET buy_ly = 'x' WHERE order_sign = 'o2'"
                                       << QStringList({"o5", "o4", "o2", "o1"}) << false;
    QTest::newRow("a new row") << "INSERT INTO order_data(order_sign, NumSign) VALUES ('o6', 3.5)"
                               << QStringList({"o5", "o4", "o6", "o2", "o1"}) << false;
    QTest::newRow("a new row first") << "INSERT INTO order_data(order_sign, NumSign) VALUES ('o6', 7)"
                                     << QStringList({"o6", "o5", "o4", "o2", "o1"}) << false;
    QTest::newRow("a row deleted") << "DELETE FROM order_data WHERE order_sign = 'o2'"
                                   << QStringList({"o5", "o4", "o1"}) << false;
    // An equal sort value: the engine's own order among equals decides, so the ids are read.
    QTest::newRow("an equal sort key") << "INSERT INTO order_data(order_sign, NumSign) VALUES ('o6', 4)"
                                       << QStringList({"o5", "o6", "o4", "o2", "o1"}) << true;
    // In the engine's order a text value sorts above every number, so 'x' puts o1 first.
    QTest::newRow("a text sort key") << "UPDATE order_data SET NumSign = 'x' WHERE order_sign = 'o1'"
                                     << QStringList({"o1", "o5", "o4", "o2"}) << true;
    // Every row deleted gives an empty list.
    QTest::newRow("every row deleted") << "DELETE FROM order_data" << QStringList() << true;
    QTest::newRow("another table") << "INSERT INTO my_data (my_idh) VALUES ('x')"
                                   << QStringList({"o5", "o4", "o2", "o1"}) << true;
    // "other:" runs the change on a second connection; "rollback:" runs it inside a transaction
    // that is then rolled back.
    QTest::newRow("by another connection") << "other:UPDATE order_data SET kd_sign = 1 WHERE order_sign = 'o5'"
                                           << QStringList({"o4", "o2", "o1"}) << true;
    // Read inside a transaction that is then rolled back: the rows as they were before it.
    QTest::newRow("a change rolled back") << "rollback:DELETE FROM order_data WHERE order_sign = 'o1'"
                                          << QStringList({"o5", "o4", "o2", "o1"}) << false;
    QTest::newRow("an index dropped") << "DROP INDEX order_data_list" << QStringList({"o5", "o4", "o2", "o1"})
                                      << true;
}

void TstDatabase::sameQueryAfterAChange()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    QFETCH(bool, readAgain);
    QVERIFY(Database::open());
    fillOrders(5);
    // Marks o3 printed, so it leaves the list before the first run.
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1 WHERE order_sign = 'o3'"));
    const QString list = QStringLiteral("select * from order_data where dj_type >= 0 and kd_sign = ? order by NumSign desc");
    // The rows as listed, and the count the recordset gives as the last entry.
    auto signs = [&] {
        Recordset rs;
        rs.Open(list, {0});
        QStringList out;
        for (; !rs.isEOF(); rs.MoveNext())
            out << rs.text(QStringLiteral("order_sign"));
        // The count is added only when it differs from the rows walked, so a wrong count shows in
        // the compare.
        if (rs.RecordCount() != out.size())
            out << QStringLiteral("count %1").arg(rs.RecordCount());
        return out;
    };
    // The first run, which every change is measured from.
    QCOMPARE(signs(), QStringList({"o5", "o4", "o2", "o1"}));
    if (change.startsWith(u"rollback:")) {
        Database::execute(QStringLiteral("BEGIN"));
        // mid(9) strips the "rollback:" prefix.
        Database::execute(change.mid(9));
        // Inside the transaction the list already lacks o1.
        QCOMPARE(signs(), QStringList({"o5", "o4", "o2"}));
        Database::execute(QStringLiteral("ROLLBACK"));
    } else {
        if (change.startsWith(u"other:")) {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                other.setDatabaseName(dbPath());
                QVERIFY(other.open());
                QSqlQuery q(other);
                // mid(6) strips the "other:" prefix.
                QVERIFY(q.exec(change.mid(6)));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else if (!change.isEmpty()) {
            Database::execute(change);
        }
    }
    // keysetsRead counts reads of a list's keys, so the difference shows whether the second run
    // read its ids again.
    const int reads = DbBinding::keysetsRead();
    QCOMPARE(signs(), listed);
    QCOMPARE(DbBinding::keysetsRead() - reads, readAgain ? 1 : 0);
    // Another value for the same text is another list.
    Recordset printed;
    // The same text with 1 bound is another list, whose count must equal the printed orders.
    printed.Open(list, {1});
    QCOMPARE(printed.RecordCount(), Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1")).toInt());
}

// The mark of what the database holds moves with every write, whoever makes it, and with the
// connection; reads leave it.
void TstDatabase::writeMarkChangesWithEveryWrite()
{
    // With no connection there is no mark.
    QVERIFY(!DbBinding::writeMark());
    QVERIFY(Database::open());
    fillOrders(3);
    const std::optional<DbBinding::WriteMark> start = DbBinding::writeMark();
    QVERIFY(start);
    // A scalar read and an opened and closed recordset must leave the mark as it was.
    Database::scalar(QStringLiteral("SELECT count(*) FROM order_data"));
    Recordset rs;
    rs.Open(QStringLiteral("select * from order_data order by id"));
    rs.Close();
    QCOMPARE(DbBinding::writeMark(), start);

    // A write that changes nothing seen is a write all the same.
    Database::execute(QStringLiteral("UPDATE order_data SET buy_ly = buy_ly WHERE order_sign = 'o1'"));
    // An UPDATE that sets a column to itself still moves the mark.
    const std::optional<DbBinding::WriteMark> written = DbBinding::writeMark();
    QVERIFY(written && !(*written == *start));
    // None inside a transaction; one that is rolled back still moves it.
    Database::execute(QStringLiteral("BEGIN"));
    // Inside a transaction there is no mark.
    QVERIFY(!DbBinding::writeMark());
    Database::execute(QStringLiteral("DELETE FROM order_data"));
    Database::execute(QStringLiteral("ROLLBACK"));
    // The rolled-back DELETE still moved the mark.
    const std::optional<DbBinding::WriteMark> rolledBack = DbBinding::writeMark();
    QVERIFY(rolledBack && !(*rolledBack == *written));
    // A write by another connection.
    {
        // A write by a second connection of the same file moves it too.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(dbPath());
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM order_data WHERE order_sign = 'o2'")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const std::optional<DbBinding::WriteMark> byOther = DbBinding::writeMark();
    QVERIFY(byOther && !(*byOther == *rolledBack));
    // The same file opened again.
    Database::close();
    // Reopening the same file gives a new mark, and reading it twice gives the same one.
    QVERIFY(Database::open());
    const std::optional<DbBinding::WriteMark> reopened = DbBinding::writeMark();
    QVERIFY(reopened && !(*reopened == *byOther));
    QCOMPARE(DbBinding::writeMark(), reopened);
}

// Many rounds of a few changes each (sort values often equal, some rows without one, changes
// inside transactions and rolled back): the list each time is the one the query gives, whether
// its ids were kept, mended or read again, and most rounds need no reading.
void TstDatabase::mendedListsMatchTheQuery()
{
    QVERIFY(Database::open());
    // A fixed seed makes every run make the same changes.
    QRandomGenerator rnd(33);
    Database::execute(QStringLiteral("BEGIN"));
    // 300 rows with NumSign = random / 7.0; bounded(3) is 0 one time in three, giving kd_sign 1,
    // so about two in three are listed.
    for (int i = 1; i <= 300; ++i)
        Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, NumSign, kd_sign) VALUES (?, ?, ?)"),
                          {QStringLiteral("o%1").arg(i), rnd.bounded(100000) / 7.0, rnd.bounded(3) ? 0 : 1});
    Database::execute(QStringLiteral("COMMIT"));
    const QString list = QStringLiteral("select * from order_data where dj_type >= 0 and kd_sign = ? order by NumSign desc");
    // The count is always appended, so list and count are compared together.
    auto listed = [&] {
        Recordset rs;
        rs.Open(list, {0});
        QStringList out;
        for (; !rs.isEOF(); rs.MoveNext())
            out << rs.text(QStringLiteral("order_sign"));
        out << QStringLiteral("count %1").arg(rs.RecordCount());
        return out;
    };
    // The same list from a plain query, with its row count appended.
    auto queried = [&] {
        QSqlQuery q = Database::query(
            QStringLiteral("select order_sign from order_data where dj_type >= 0 and kd_sign = ? order by NumSign desc"), {0});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        out << QStringLiteral("count %1").arg(out.size());
        return out;
    };
    // Before any change the list must match the query.
    QCOMPARE(listed(), queried());
    const int reads = DbBinding::keysetsRead();
    constexpr int Rounds = 200;
    for (int round = 0; round < Rounds; ++round) {
        // One round in ten runs inside a transaction that is rolled back.
        const bool rolledBack = rnd.bounded(10) == 0;
        if (rolledBack)
            Database::execute(QStringLiteral("BEGIN"));
        // One to four changes in each round.
        for (int n = 1 + rnd.bounded(4); n > 0; --n) {
            // Ids up to 330 may name rows added in earlier rounds or rows that do not exist.
            const qint64 id = 1 + rnd.bounded(330);
            switch (rnd.bounded(6)) {
            case 0:
                // Flips kd_sign, so the row joins or leaves the list.
                Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1 - kd_sign WHERE id = ?"), {id});
                break;
            case 1:
                Database::execute(QStringLiteral("UPDATE order_data SET NumSign = ? WHERE id = ?"),
                                  {rnd.bounded(100000) / 7.0, id});
                break;
            case 2:
                // Often equal to another row's.
                Database::execute(QStringLiteral("UPDATE order_data SET NumSign = (SELECT NumSign FROM order_data "
                                                 "WHERE id = ?) WHERE id = ?"),
                                  {qint64(1 + rnd.bounded(300)), id});
                break;
            case 3:
                // A new row joins the list, half the time with a Null sort key.
                Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, NumSign) VALUES (?, ?)"),
                                  {QStringLiteral("n%1").arg(round), rnd.bounded(2) ? QVariant(rnd.bounded(100000) / 7.0)
                                                                                     : QVariant()});
                break;
            case 4:
                Database::execute(QStringLiteral("DELETE FROM order_data WHERE id = ?"), {id});
                break;
            default:
                // A write to a column the list neither filters nor sorts on.
                Database::execute(QStringLiteral("UPDATE order_data SET buy_ly = ? WHERE id = ?"),
                                  {QString::number(round), id});
            }
        }
        if (rolledBack)
            Database::execute(QStringLiteral("ROLLBACK"));
        // After every round the list must match the query, whether its keys were kept, mended or
        // read.
        QCOMPARE(listed(), queried());
    }
    // Equal sort values and Nulls send some rounds to reading; most are mended.
    QVERIFY2(DbBinding::keysetsRead() - reads < Rounds / 2, qPrintable(QString::number(DbBinding::keysetsRead() - reads)));

    // More rows written than are logged: read again; after that, mended again.
    Database::execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                                     "INSERT INTO order_data(order_sign, NumSign) SELECT 'm' || i, 5000 + i / 3.0 FROM n"));
    // 2500 new rows in one write: the next list must read its keys again, exactly once.
    int before = DbBinding::keysetsRead();
    QCOMPARE(listed(), queried());
    QCOMPARE(DbBinding::keysetsRead() - before, 1);
    // One change after that read: the list is mended with no read.
    Database::execute(QStringLiteral("UPDATE order_data SET NumSign = 99999 WHERE order_sign = 'm7'"));
    before = DbBinding::keysetsRead();
    QCOMPARE(listed(), queried());
    QCOMPARE(DbBinding::keysetsRead() - before, 0);

    // Many small changes one list after another: more rows in all than the log holds at once,
    // each list still mended.
    for (int round = 0; round < 30; ++round) {
        // 100 updates per round, on m1, m8, ... m694, 3000 in all over the 30 rounds.
        for (int n = 0; n < 100; ++n)
            Database::execute(QStringLiteral("UPDATE order_data SET buy_ly = ? WHERE order_sign = ?"),
                              {QString::number(round), QStringLiteral("m%1").arg(1 + n * 7)});
        QCOMPARE(listed(), queried());
    }
    // Not one of the 30 lists needed a read.
    QCOMPARE(DbBinding::keysetsRead() - before, 0);
}

void TstDatabase::longListsShowFirstThenComplete_data()
{
    QTest::addColumn<int>("orders");
    // Four in five orders are listed: the rows around ten, around the first keys read at once
    // (500), and a long list.
    for (int n : {0, 12, 13, 14, 623, 624, 625, 626, 627, 638, 7500})
        QTest::addRow("%d orders, %d listed", n, n - n / 5) << n;
}

// A long list shows its first page from its first keys; whatever then needs the others waits for
// them, and in the end the list is the query's, row for row.
void TstDatabase::longListsShowFirstThenComplete()
{
    QFETCH(int, orders);
    QVERIFY(Database::open());
    fillOrdersFast(orders);
    const QList<qint64> expected = queriedIds();
    // Pages are the listed count / 10 rounded up: 501 rows give 51 pages.
    const int pages = int((expected.size() + 9) / 10);
    // Over 500 listed rows the keys are read apart; 625 orders list 500 and 626 list 501.
    const bool apart = expected.size() > 500;
    // keysetsReadApart counts reads done apart, so the loop's total can be checked after it.
    const int readApart = DbBinding::keysetsReadApart();

    // Four ways of walking the same list, each from a list not yet kept.
    for (const char *how : {"page by page", "last page first", "count first", "bookmark past the first keys"}) {
        const QByteArray step(how);
        // Forgetting kept keys makes each way start with a fresh read.
        DbBinding::forgetKeysets();
        Recordset rs;
        int told = 0;
        // Counts the calls that tell the list is complete.
        rs.setOnComplete([&] { ++told; });
        rs.Open(LongList, {0});
        rs.setPageSize(10);
        // With no orders there is nothing to walk, and the break ends the whole loop, so no read
        // apart is counted.
        if (expected.isEmpty()) {
            QVERIFY(rs.isEOF() && rs.isEmpty());
            QCOMPARE(rs.RecordCount(), 0);
            break;
        }
        QVERIFY2(!rs.isEmpty(), how);
        // The first 10 rows must already be right before anything else is asked.
        QList<qint64> firstPage;
        for (int i = 0; i < 10 && !rs.isEOF(); ++i, rs.MoveNext())
            firstPage << rs.Bookmark();
        QCOMPARE(firstPage, expected.mid(0, 10));

        if (step == "page by page") {
            QList<qint64> all;
            for (int page = 1; page <= pages; ++page) {
                // Setting each page in turn walks the whole list, 10 rows a page.
                rs.setAbsolutePage(page);
                QCOMPARE(rs.AbsolutePage(), page);
                for (int i = 0; i < 10 && !rs.isEOF(); ++i, rs.MoveNext())
                    all << rs.Bookmark();
            }
            QVERIFY(rs.isEOF());
            QCOMPARE(all, expected);
        } else if (step == "last page first") {
            // Going to the last page at once needs keys past the first ones.
            rs.setAbsolutePage(pages);
            QList<qint64> last;
            for (; !rs.isEOF(); rs.MoveNext())
                last << rs.Bookmark();
            QCOMPARE(last, expected.mid((pages - 1) * 10));
            // The page after the last does not exist.
            QVERIFY_THROWS_EXCEPTION(VbError, rs.setAbsolutePage(pages + 1));
            // One step back from EOF reaches the last row.
            rs.MovePrevious();
            QCOMPARE(rs.Bookmark(), expected.last());
        } else if (step == "count first") {
            // Asking the count first gives the full count and page count, and the list is complete
            // at once.
            QCOMPARE(rs.RecordCount(), expected.size());
            QCOMPARE(rs.PageCount(), pages);
            QVERIFY(rs.isComplete());
            QCOMPARE(walkedIds(rs), expected);
        } else {
            // A bookmark near the end of the list is found, and its position is its place in the
            // query's order.
            rs.setBookmark(expected.last());
            QCOMPARE(rs.AbsolutePosition(), expected.size());
            rs.MoveLast();
            QCOMPARE(rs.Bookmark(), expected.last());
            rs.MoveNext();
            QVERIFY(rs.isEOF());
        }
        // Every way ends with the full count.
        QCOMPARE(rs.RecordCount(), expected.size());
        // Told once, from the event loop, when the keys were read apart; never otherwise.
        if (apart)
            QTRY_COMPARE_WITH_TIMEOUT(told, 1, TestWait::Ceiling);
        // Processing events after the wait shows that the list is told no second time.
        QCoreApplication::processEvents();
        QCOMPARE(told, apart ? 1 : 0);
        // The list is kept as a plain read would keep it: the same query again reads nothing.
        const int reads = DbBinding::keysetsRead();
        Recordset again;
        again.Open(LongList, {0});
        QVERIFY(again.isComplete());
        QCOMPARE(walkedIds(again), expected);
        QCOMPARE(DbBinding::keysetsRead(), reads);
    }
    // When the keys are read apart, each of the four ways reads apart once.
    QCOMPARE(DbBinding::keysetsReadApart() - readApart, apart ? 4 : 0);
}

void TstDatabase::writesWhileCompletingReachTheList_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("new order first in the list")
        << "INSERT INTO order_data(order_sign, NumSign, kd_sign) VALUES ('new', 999999, 0)" << QVariantList();
    QTest::newRow("new order far down the list")
        << "INSERT INTO order_data(order_sign, NumSign, kd_sign) VALUES ('new', 7.5, 0)" << QVariantList();
    // o7999 has NumSign 7999 / 3 = 2666 and is listed, so it is on the first page.
    QTest::newRow("order on the first page deleted")
        << "DELETE FROM order_data WHERE order_sign = ?" << QVariantList{QStringLiteral("o7999")};
    QTest::newRow("order far down deleted")
        << "DELETE FROM order_data WHERE order_sign = ?" << QVariantList{QStringLiteral("o101")};
    // 5002 is not a multiple of 5, so o5002 is listed until this write marks it printed.
    QTest::newRow("order printed (leaves the list)")
        << "UPDATE order_data SET kd_sign = 1 WHERE order_sign = ?" << QVariantList{QStringLiteral("o5002")};
    // 50 is a multiple of 5, so o50 starts printed and joins the list.
    QTest::newRow("printed order back (joins the list)")
        << "UPDATE order_data SET kd_sign = 0 WHERE order_sign = ?" << QVariantList{QStringLiteral("o50")};
    // o7 has NumSign 2, near the end, and 888888 moves it to the top.
    QTest::newRow("order moved from the end to the top")
        << "UPDATE order_data SET NumSign = 888888 WHERE order_sign = ?" << QVariantList{QStringLiteral("o7")};
    QTest::newRow("many orders stored")
        << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
           "INSERT INTO order_data(order_sign, NumSign, kd_sign) SELECT 'm' || i, i + 0.5, 0 FROM n"
        << QVariantList();
}

// Writes on the program's connection while the keys are read apart: the list opened before keeps
// the rows it had at its open (as any list does), and the next run of the query has the writes.
void TstDatabase::writesWhileCompletingReachTheList()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QVERIFY(Database::open());
    // 8000 orders list 6400 rows, above 500, so the Open below reads its keys apart.
    fillOrdersFast(8000);
    const QList<qint64> atOpen = queriedIds();
    const int readApart = DbBinding::keysetsReadApart();
    Recordset rs;
    rs.Open(LongList, {0});
    // Exactly one read apart was started by the Open.
    QCOMPARE(DbBinding::keysetsReadApart() - readApart, 1);
    Database::execute(sql, values);
    const QList<qint64> now = queriedIds();
    // The write must change the query's answer, or the checks below would prove nothing.
    QVERIFY(now != atOpen);
    // The list opened before the write keeps the rows it had at its open.
    QCOMPARE(walkedIds(rs), atOpen);
    QCOMPARE(rs.RecordCount(), atOpen.size());
    // Requery gives the rows as they are now.
    rs.Requery();
    QCOMPARE(rs.RecordCount(), now.size());
    // A list opened after the write has it.
    Recordset other;
    other.Open(LongList, {0});
    QCOMPARE(walkedIds(other), now);
    QCOMPARE(other.RecordCount(), now.size());
}

void TstDatabase::closingWhileCompletingIsClean_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"Close", "Requery", "destroyed", "database closed first", "edited, then closed"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// Ending a list, or the program's connection, while its keys are read apart: the thread ends with
// its connection, nothing is told afterwards, and the program's connection goes on.
void TstDatabase::closingWhileCompletingIsClean()
{
    QFETCH(QString, how);
    QVERIFY(Database::open());
    // 100000 orders list 80000 rows, so their keys are still being read when the list is ended
    // below.
    fillOrdersFast(100000);
    // The count of this process's files on the database before the list is opened.
    const int files = openDatabaseFiles();
    int told = 0;
    {
        // Held by pointer so the "destroyed" cases can destroy the recordset before the end of the
        // block.
        auto rs = std::make_unique<Recordset>();
        rs->setOnComplete([&] { ++told; });
        rs->Open(LongList, {0});
        QVERIFY(!rs->isEmpty());
        if (how == u"Close") {
            rs->Close();
        } else if (how == u"Requery") {
            // Requery starts a new list whose completion is told once; told is reset so the check
            // below sees only what comes later.
            rs->Requery();
            QCOMPARE(rs->RecordCount(), queriedIds().size());
            QTRY_COMPARE_WITH_TIMEOUT(told, 1, TestWait::Ceiling);
            told = 0;
        } else if (how == u"destroyed") {
            rs.reset();
        } else if (how == u"database closed first") {
            // The program's connection closes while the list still exists and its keys are being
            // read.
            Database::close();
            rs.reset();
            QVERIFY(Database::open());
        } else {
            // A pending edit, then Close: the edit must not be stored.
            rs->setValue(QStringLiteral("buy_ly"), QStringLiteral("edited"));
            rs->Close();
        }
    }
    // The same count of open files: the connection that read the keys is gone.
    QCOMPARE(openDatabaseFiles(), files);
    QCoreApplication::processEvents();
    // Nothing was told after the list was ended.
    QCOMPARE(told, 0);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE buy_ly = 'edited'")).toInt(), 0);
    // The program's connection still writes: execute gives 1 changed row.
    QCOMPARE(Database::execute(QStringLiteral("UPDATE order_data SET buy_ly = 'x' WHERE id = 1")), 1);
}

// The test runs under a QCoreApplication, whose event loop carries the completion calls the tests
// wait for.
QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
