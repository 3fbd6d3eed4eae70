#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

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
    static bool open(const QString &path = {});
    static void close();
    static bool isOpen();
    static QSqlDatabase conn();

    // Runs a statement that returns no rows; returns the rows it affected.
    static int execute(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or an invalid QVariant when there is none.
    static QVariant scalar(const QString &sql, const QVariantList &values = {});
};

// What the code relies on from a keyset recordset: opened on a SELECT over one table with
// bound values, it takes the ids of the matching rows at open and reads each row fresh when it
// becomes current. Rows are addressed by absolute position (1-based) and by pages (page size
// 10 unless set). Field names ignore case. Reading a field at BOF or EOF raises error 3021 as
// the run time did.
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

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();

private:
    struct Private;
    Private *d;
};
