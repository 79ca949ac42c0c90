#pragma once

#include "DbError.h"

#include <QSqlDatabase>

namespace ruvo {

// A write transaction that takes the write lock at once, so two programs on
// one data folder queue instead of failing half-way. Rolls back unless
// committed.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    const DbError& error() const { return m_error; }

    bool commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_active = false;
    DbError m_error;
};

} // namespace ruvo
