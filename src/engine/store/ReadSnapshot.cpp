#include "ReadSnapshot.h"

#include "Sql.h"

namespace ruvo {

ReadSnapshot::ReadSnapshot(QSqlDatabase db) : m_db(std::move(db))
{
    // Not read only: the snapshot of the marked rows is a temporary table.
    m_active = Sql::isServer(m_db) &&
               Sql::exec(m_db, QStringLiteral("start transaction isolation level repeatable read"));
}

ReadSnapshot::~ReadSnapshot()
{
    // Committed, not rolled back, so the temporary tables made in it stay.
    if (m_active)
        Sql::exec(m_db, QStringLiteral("commit"));
}

} // namespace ruvo
