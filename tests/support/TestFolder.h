#pragma once

// A fresh program folder for one test (one test function, or one test case): it is the
// program folder while the object lives, with its folders made and, unless told otherwise, its
// database open.
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"

#include <QTemporaryDir>
#include <QVariantMap>

class TestFolder
{
public:
    enum Database { WithDatabase, WithoutDatabase };

    explicit TestFolder(Database db = WithDatabase)
    {
        ProgramFolder::setRoot(m_dir.path());
        ProgramFolder::ensureFolders();
        if (db == WithDatabase)
            m_open = ::Database::open();
    }
    ~TestFolder()
    {
        if (m_open)
            ::Database::close();
    }
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    bool isOpen() const { return m_open && m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // A file of the folder, by its name under the folder.
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // The failure log as written so far, and its lines.
    static QString errLog()
    {
        const QString path = ProgramFolder::file(QStringLiteral("ERR.TXT"));
        return QFile::exists(path) ? TextFile::read(path) : QString();
    }
    static QStringList errLines()
    {
        const QString path = ProgramFolder::file(QStringLiteral("ERR.TXT"));
        return QFile::exists(path) ? TextFile::readLines(path) : QStringList();
    }

    // Adds a row to a table of the open database with the given columns set, bound; the
    // others stay Null (or take their defaults).
    static void insertRow(const QString &table, const QVariantMap &columns)
    {
        const QStringList marks(columns.size(), QStringLiteral("?"));
        ::Database::execute(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                                .arg(table, columns.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                            columns.values());
    }

    // A column of the sender row whose key is exactly `key`; "<null>" for Null.
    static QString stored(const QString &key, const QString &column)
    {
        const QVariant v = ::Database::scalar(
            QStringLiteral("SELECT %1 FROM my_data WHERE my_idh = ? COLLATE BINARY").arg(column), {key});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

private:
    QTemporaryDir m_dir;
    bool m_open = false;
};
