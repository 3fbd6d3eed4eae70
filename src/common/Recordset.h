#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <functional>

// The one database connection of the program, `conn`: the SQLite file data/vqposj.db in the
// program folder. Statements always carry their values as bound parameters; no SQL text is
// ever built by pasting values into it. Failures are thrown as VbError (the caller's trap logs
// them).
class Database
{
public:
    // Opens data/vqposj.db (or the given file), creating every table when the file is new,
    // then runs the schema upgrade. Returns false when the file cannot be opened; `conn` then
    // stays closed and every statement fails.
    //
    // A new file is created readable by its owner only. A file that exists is never recreated:
    // a damaged one makes open() return false and stays as it is.
    //
    // A file that another program holds locked is waited for busyTimeoutMs, then open() fails
    // with OpenProblem::Busy. A file that opens but cannot be written (the file or its folder
    // is read-only) stays open for reading: open() returns true and openProblem() says
    // ReadOnly. No write reaches the file during the open when it fails.
    static bool open(const QString &path = {}, int busyTimeoutMs = 2000);
    enum class OpenProblem {
        None,
        CannotCreate, // a new file could not be made
        NotADatabase, // not a database, truncated or damaged
        Busy,         // locked by another program
        ReadOnly,     // opened, but the file or its folder cannot be written
        CannotOpen,   // any other failure (the file cannot be read, say)
        DiskFull,     // the disk has no room left: the file itself may be sound
    };
    // What the last open() met, its file and the engine's own words.
    static OpenProblem openProblem();
    static QString openFile();
    static QString openDetail();
    // The engine's quick integrity check of a database file, on a connection of its own (any
    // thread may run it; it only reads): "ok", what it found wrong, or "" when the file could
    // not be checked (gone, locked, unreadable).
    static QString quickCheck(const QString &path);
    // The schema changes tried at every start (each failure ignored), then what an earlier
    // version's file lacks of the list indexes and the import's table and look-ups
    // (common/ImportedRows.h), step by step, each step in a transaction of its own (a start
    // killed meanwhile leaves each step made or not; the next start makes the rest). A failed
    // step is logged (tag "conn") and ends the upgrade; the import makes what is missing later.
    //
    // Steps over many orders run on a connection of their own, on a thread of their own, while
    // the upgrade's waiter (setUpgradeWait) shows that the data are being prepared; without a
    // waiter, or for a small file, they run here.
    static void upgrade();
    // The waiter: called on the program's thread with the share of the work done (thousandths)
    // and whether it has ended, both changing meanwhile; it returns once the work has ended.
    using UpgradeWait = std::function<void(const std::atomic<int> &permille, const std::atomic<bool> &ended)>;
    static void setUpgradeWait(UpgradeWait wait);
    // The orders (steps' rows in all) from which an upgrade runs beside the waiter.
    static constexpr qint64 LongUpgradeRows = 20000;
    // The file that says a start is preparing its data (beside the database, holding the
    // process id), so that a second start waits for the socket that much longer.
    static QString upgradeMarker();
    // Whether a transaction is open on the connection. The engine ends one itself after some
    // failures (a full disk among them): what the program thought one transaction goes on
    // statement by statement unless it asks.
    static bool inTransaction();
    static void close();
    static bool isOpen();
    static QSqlDatabase conn();

    // Runs a statement that returns no rows; returns the rows it affected.
    static int execute(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or an invalid QVariant when there is none.
    static QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Runs a statement and returns the forward-only query, before its first row, for reads that
    // need no recordset (a list of names, say). Throws VbError on failure.
    static QSqlQuery query(const QString &sql, const QVariantList &values = {});
    // The same on another connection (one of a thread of its own, say).
    static QSqlQuery queryOn(QSqlDatabase db, const QString &sql, const QVariantList &values = {});
};

// What the code relies on from a keyset recordset: opened on a SELECT over one table with
// bound values, it takes the ids of the matching rows at open and reads each row fresh when it
// becomes current. Rows are addressed by absolute position (1-based) and by pages (page size
// 10 unless set). Field names ignore case. Reading a field at BOF or EOF raises error 3021 as
// the run time did.
//
// The SELECT has the form "select <fields> from <table> [where ...] [order by ...]" with "?"
// placeholders only after the table name; no joins, no grouping. The keyset is the table's
// rowid (the `id` of tables that have one).
//
// Rows and their changes:
// - A row changed by another statement since the open reads with its new values when it next
//   becomes current; it stays in the keyset even when it no longer matches the WHERE.
// - A row deleted by another statement stays in the keyset; when it becomes current its fields
//   raise -2147217885 ("Row handle referred to a deleted row ...") and isDeleted() is true.
// - Delete() removes the current row and its key: RecordCount drops by one, the deleted row
//   stays current (its fields raise 3021) until a move; MoveNext then reaches the row that
//   followed it.
// - setValue() starts an edit of the current row (AddNew() one of a new row); Update() writes
//   the changed fields in one statement, so a value longer than its column's width fails the
//   whole write (nothing of it lands) and the edit stays pending until CancelUpdate(). A move
//   with an edit pending updates first, as the data objects did. Close() drops a pending edit.
// - After Update() of a new row, that row is current and is the last of the keyset; its `id`
//   and column defaults read back.
// - Opening an open recordset raises 3705; using a closed one raises 3704.
//
// A long list opens with its first keys, enough for its first pages, and the others are read on
// a thread of their own from the same data, so that a page shows before a million keys are read.
// Nothing answers from the first keys alone what needs the others: RecordCount, PageCount, a
// position or page past the first keys, EOF there, MoveLast, a bookmark not among them, AddNew and
// Delete wait for them (without processing events). isComplete() tells whether they are in, and
// the function given to setOnComplete() is called from the event loop once they are.
class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void Open(const QString &select, const QVariantList &values = {});
    void Close();
    bool isOpen() const;
    // Runs the same SELECT again with the same values: a fresh keyset, on the first row.
    void Requery();

    // Whether every key of the list is at hand (never waits).
    bool isComplete() const;
    // Waits until every key of the list is at hand.
    void waitComplete() const;
    // Called from the event loop when the keys read apart are in (not for a list whose keys were
    // all read at the open). Kept across opens; Close() ends a read still running, untold.
    void setOnComplete(std::function<void()> done);
    // Whether the list has no rows (never waits: a list still reading has rows).
    bool isEmpty() const;

    int RecordCount() const;
    int PageSize() const;
    void setPageSize(int size);
    int PageCount() const;
    int AbsolutePage() const;
    void setAbsolutePage(int page);
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);

    bool isBOF() const;
    bool isEOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    QStringList fieldNames() const;
    QVariant value(const QString &field) const;
    // The field as text; Null gives "".
    QString text(const QString &field) const;
    bool isNull(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);

    // The key (rowid) of the current row; setBookmark moves to the row with that key and
    // raises 3001 when the keyset does not hold it.
    qint64 Bookmark() const;
    void setBookmark(qint64 key);
    // Whether the current row was deleted since the open (by this recordset or another statement).
    bool isDeleted() const;
    // Whether an edit or a new row is pending.
    bool isEditing() const;

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();

private:
    struct Private;
    Private *d;
};
