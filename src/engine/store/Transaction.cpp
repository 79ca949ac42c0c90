#include "Transaction.h"

#include "Sql.h"

namespace ruvo {

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    // A server's rows are locked row by row as they are written; BEGIN
    // IMMEDIATE is SQLite's alone.
    m_active = Sql::exec(m_db, Sql::isServer(m_db) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"),
                         {}, &m_error);
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (Sql::exec(m_db, QStringLiteral("COMMIT"), {}, &m_error))
        return true;
    Sql::exec(m_db, QStringLiteral("ROLLBACK"));
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    Sql::exec(m_db, QStringLiteral("ROLLBACK"));
}

} // namespace ruvo
