#pragma once

#include "DbError.h"
#include "TableDef.h"

#include <QSqlDatabase>

namespace ruvo {

// The rows of one table copied between an SQLite file and a server, in
// either direction, with their row numbers: the engine finds rows by them.
// Rows go in batches through one prepared statement of many rows, so a
// server is asked once per batch, not once per row; the source is read as a
// stream. The caller owns the target's transaction and has created the table.
class TableCopy
{
public:
    static bool copy(const QSqlDatabase& from, const QSqlDatabase& to, const TableDef& table, qint64& rows,
                     DbError& error);

    // Rows per statement for a table of so many columns: large enough to save
    // round trips, small enough for every driver's limit of parameters.
    static int batchRows(int columns);
};

} // namespace ruvo
