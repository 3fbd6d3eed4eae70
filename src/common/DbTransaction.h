#pragma once

#include "common/DbError.h"
#include "common/Recordset.h"

// One transaction on the connection `conn`: begun when made, rolled back when left without
// commit() (a failure thrown half-way then changes nothing). Transactions do not nest.
class DbTransaction
{
public:
    DbTransaction()
    {
        if (!Database::isOpen())
            throw DbError::connectionClosed();
        QSqlDatabase db = Database::conn();
        if (!db.transaction())
            throw DbError::fromSql(db.lastError());
    }
    ~DbTransaction()
    {
        if (!m_done)
            Database::conn().rollback();
    }
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void commit()
    {
        QSqlDatabase db = Database::conn();
        if (!db.commit())
            throw DbError::fromSql(db.lastError());
        m_done = true;
    }

private:
    bool m_done = false;
};
