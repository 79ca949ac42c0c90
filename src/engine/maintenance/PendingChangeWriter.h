#pragma once

#include "PendingChanges.h"

#include <QSqlQuery>

namespace ruvo {

// Writes waiting changes inside the caller's transaction; a change for the
// same article, column and day replaces the one written before, so an
// import run twice leaves one change.
class PendingChangeWriter
{
public:
    explicit PendingChangeWriter(const QSqlDatabase& master);
    bool add(const PendingChanges::Change& change, const QDateTime& now, DbError* error);

private:
    QSqlDatabase m_master;
    QSqlQuery m_replace;
    QSqlQuery m_insert;
    qlonglong m_next = 0; // the next free number, read at the first change
};

} // namespace ruvo
