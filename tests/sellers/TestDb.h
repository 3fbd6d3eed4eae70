#pragma once

// A fresh program folder with its database for each test function.
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestDb
{
public:
    TestDb()
    {
        ProgramFolder::setRoot(m_dir.path());
        ProgramFolder::ensureFolders();
        m_open = Database::open();
    }
    ~TestDb() { Database::close(); }
    bool isOpen() const { return m_open && m_dir.isValid(); }

    // The failure-log lines written so far.
    static QStringList errLines()
    {
        const QString path = ProgramFolder::file(QStringLiteral("ERR.TXT"));
        return QFile::exists(path) ? TextFile::readLines(path) : QStringList();
    }

    // Adds a row with the given columns set; the others stay Null (or take their defaults).
    static void addRow(const QString &table, const QVariantMap &columns)
    {
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        Database::execute(
            QStringLiteral("INSERT INTO %1(%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), values);
    }

    static void addSender(const QVariantMap &columns) { addRow(QStringLiteral("my_data"), columns); }

    // A column of the sender row whose key is exactly `key`; "<null>" for Null.
    static QString stored(const QString &key, const QString &column)
    {
        const QVariant v = Database::scalar(
            QStringLiteral("SELECT %1 FROM my_data WHERE my_idh = ? COLLATE BINARY").arg(column), {key});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

private:
    QTemporaryDir m_dir;
    bool m_open = false;
};
