#pragma once

#include "store/DbError.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>

namespace ruvo::ChangeMarks {

// Notes a digest of every value of each row of table marked as changed in a
// snapshot table of the connection's temporary database (on disk, so memory
// stays flat however many rows are marked), before a transfer reads them.
// Returns the snapshot's name, or "" with error.
QString snapshot(const QSqlDatabase& master, const QString& table, DbError* error = nullptr);

// After a delivery, in one transaction: clears the marks of the rows whose
// values are still those of the snapshot, and the table's change flag in UPD
// when no row of it is marked any more; drops the snapshot. A row written in
// between keeps its mark whether or not its writer stamped it, because its
// values are compared, not its stamp. Returns the number of marks cleared,
// or -1 with error (then nothing is cleared and the snapshot stays).
qint64 ClearUPDFlag(const QSqlDatabase& master, const QString& table, const QString& snapshot,
                    DbError* error = nullptr);

// Drops a snapshot whose transfer was not delivered: its rows keep their marks.
void discard(const QSqlDatabase& master, const QString& snapshot);
// The same for the snapshots of every table of a transfer (table to snapshot).
void discard(const QSqlDatabase& master, const QMap<QString, QString>& snapshots);

} // namespace ruvo::ChangeMarks
