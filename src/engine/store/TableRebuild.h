#pragma once

#include "DbError.h"
#include "TableDef.h"

#include <QVariantMap>

namespace ruvo {

// A table brought into another layout, the way SQLite changes what ALTER
// TABLE cannot: a new table is filled from the old one, the old one dropped,
// and the new one takes its name and indexes. Columns stay in the order of
// the target, so a column added later still sits where a new database has it.
// Runs inside the caller's transaction.
struct TableRebuild
{
    // A value every row gets in that column, whatever the old row held.
    QVariantMap fills;
    // Only the first rows in stored order are kept; all when negative.
    int rowLimit = -1;

    // A column of both layouts keeps its values unless fills names it; a new
    // column without a fill gets its default.
    bool run(const QSqlDatabase& db, const TableDef& target, DbError* error = nullptr) const;
};

} // namespace ruvo
