/*
 * Keeps a change mark set only on rows that have changed since a transfer read them. Before the
 * transfer reads the rows, snapshot() copies the rowid and a digest of each row where "Update" = 1
 * into a temporary table. Afterwards, either ClearUPDFlag or discard must follow; ClearUPDFlag
 * drops the snapshot itself once its transaction commits. Both sides build the digest from
 * rowDigest over the same column list, so a row matches only if every column other than "Update"
 * is unchanged.
 */
#include "ChangeMarks.h"

#include "store/RowDigest.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QAtomicInt>
#include <QSqlQuery>

namespace ruvo::ChangeMarks {

namespace {

// Shared by all callers; fetchAndAddRelaxed gives each snapshot its own suffix, starting at 0.
QAtomicInt snapshotCounter;

// The row's own id in the snapshot; no master table has a column of this name.
const QString RowIdColumn = QStringLiteral("ruvo_rowid");

const QString DigestColumn = QStringLiteral("ruvo_digest");

QString snapshotTable(const QSqlDatabase& master, const QString& snapshot)
{
    // Qualifying the name with the temporary schema makes the name resolve to the snapshot rather
    // than to a master table.
    return (Sql::isServer(master) ? QStringLiteral("pg_temp.") : QStringLiteral("temp.")) +
           Sql::quoteIdentifier(snapshot);
}

// The digest of a row of table over every column but the mark itself, as an
// SQL expression on columns with prefix; "" with error.
QString rowDigest(const QSqlDatabase& master, const QString& table, const QString& prefix, DbError& error)
{
    const QStringList columns = Sql::columnNames(master, table);
    // An empty column list is reported as a missing table.
    if (columns.isEmpty()) {
        error = {1, QStringLiteral("no such table: %1").arg(table)};
        return {};
    }
    QStringList values;
    for (const QString& column : columns) {
        if (column.compare(QLatin1String("Update"), Qt::CaseInsensitive) != 0)
            values << prefix + Sql::quoteIdentifier(column);
    }
    // ClearUPDFlag passes the prefix "t." so the expression refers to the alias t in its join;
    // snapshot passes none because it selects from the table directly.
    const QString digest = RowDigest::expression(master, values);
    if (digest.isEmpty())
        error = {1, QStringLiteral("%1 cannot compare rows").arg(master.databaseName())};
    return digest;
}

} // namespace

QString snapshot(const QSqlDatabase& master, const QString& table, DbError* error)
{
    // For example, the first snapshot of table D08 is named ruvo_marks_D08_0.
    const QString name =
        QStringLiteral("ruvo_marks_%1_%2").arg(table).arg(snapshotCounter.fetchAndAddRelaxed(1));
    DbError local;
    const QString digest = rowDigest(master, table, QString(), local);
    // The && means the create statement runs only when a digest expression was built.
    const bool ok =
        !digest.isEmpty() &&
        Sql::exec(master,
                  QStringLiteral("create temp table %1 as select rowid as %2, %3 as %4 from %5 where \"Update\" = 1")
                      .arg(Sql::quoteIdentifier(name), RowIdColumn, digest, DigestColumn, Sql::quoteIdentifier(table)),
                  {}, &local);
    if (!ok) {
        if (error)
            *error = local;
        return {};
    }
    return name;
}

qint64 ClearUPDFlag(const QSqlDatabase& master, const QString& table, const QString& snapshot,
                    DbError* error)
{
    const auto failed = [error](const DbError& e) {
        if (error)
            *error = e;
        return qint64(-1);
    };
    DbError local;
    // The digest is recomputed on the current rows and compared inside the same statement with the
    // one stored at snapshot time.
    const QString digest = rowDigest(master, table, QStringLiteral("t."), local);
    if (digest.isEmpty())
        return failed(local);
    Transaction transaction(master);
    // Every early return after this point leaves before the commit.
    if (!transaction.isActive())
        return failed(transaction.error());

    // Same row, same values: what went out is what is there.
    const QString target = Sql::quoteIdentifier(table);
    QSqlQuery clear(master);
    // A row edited since the snapshot has a different digest and keeps its mark. A row that was
    // marked after the snapshot has no snapshot row, so the join never reaches it.
    const bool ok = clear.exec(
        QStringLiteral("update %1 set \"Update\" = 0 where \"Update\" = 1 and rowid in "
                       "(select t.rowid from %2 s join %1 t on t.rowid = s.%3 where s.%4 = %5)")
            .arg(target, snapshotTable(master, snapshot), RowIdColumn, DigestColumn, digest));
    if (!ok)
        return failed(DbError::fromSql(clear.lastError()));
    // This is read before finish(), which releases the query's result.
    const qint64 cleared = clear.numRowsAffected();
    clear.finish();
    // The UPD row whose F1 is the table name is reset only if no marked row remains. For example,
    // if 2 of 5 marked rows changed meanwhile, F2 stays set.
    if (!Sql::exec(master,
                   QStringLiteral("update UPD set F2 = 0 where F1 = ? and not exists "
                                  "(select 1 from %1 where \"Update\" = 1)")
                       .arg(target),
                   {table}, &local))
        return failed(local);
    if (!transaction.commit())
        return failed(transaction.error());
    // The snapshot is dropped only after the commit, so after a failure it still exists for a
    // retry or for discard.
    discard(master, snapshot);
    return cleared;
}

void discard(const QSqlDatabase& master, const QString& snapshot)
{
    // The empty name that a failed snapshot returns is ignored; the result of the drop is not
    // checked.
    if (!snapshot.isEmpty())
        Sql::exec(master, QStringLiteral("drop table if exists ") + snapshotTable(master, snapshot));
}

void discard(const QSqlDatabase& master, const QMap<QString, QString>& snapshots)
{
    // This iterates the map's values, which are the snapshot names.
    for (const QString& snapshot : snapshots)
        discard(master, snapshot);
}

} // namespace ruvo::ChangeMarks
