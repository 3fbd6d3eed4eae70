#pragma once

#include "common/DbError.h"
#include "common/Recordset.h"

// One transaction on the connection `conn`: begun when made, rolled back when left without
// commit() (a failure thrown half-way then changes nothing). Transactions do not nest.
//
// The connection commits without waiting for the disk (a power cut may lose the last commits).
// A transaction made Synced is on the disk when commit() returns: for a change that something
// outside the database relies on from then on (files that go with it).
class DbTransaction
{
public:
    enum class Sync { Normal, Synced };

    explicit DbTransaction(Sync sync = Sync::Normal)
    {
        if (!Database::isOpen())
            throw DbError::connectionClosed();
        QSqlDatabase db = Database::conn();
        // The engine takes the level only outside a transaction.
        if (sync == Sync::Synced) {
            QSqlQuery full(db);
            if (!full.exec(QStringLiteral("PRAGMA synchronous=FULL")))
                throw DbError::fromSql(full.lastError());
            m_synced = true;
        }
        if (!db.transaction()) {
            const QSqlError error = db.lastError();
            normalSync();
            throw DbError::fromSql(error);
        }
    }
    ~DbTransaction()
    {
        if (!m_done)
            Database::conn().rollback();
        normalSync();
    }
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void commit()
    {
        QSqlDatabase db = Database::conn();
        if (!db.commit())
            throw DbError::fromSql(db.lastError());
        m_done = true;
        normalSync();
    }

private:
    void normalSync()
    {
        if (!m_synced || !Database::isOpen())
            return;
        m_synced = false;
        QSqlQuery(Database::conn()).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }

    bool m_done = false;
    bool m_synced = false;
};
