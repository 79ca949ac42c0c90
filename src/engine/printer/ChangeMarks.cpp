#include "ChangeMarks.h"

#include "store/Sql.h"
#include "store/Transaction.h"

#include <QAtomicInt>
#include <QSqlQuery>

namespace ruvo::ChangeMarks {

namespace {

QAtomicInt snapshotCounter;

// The row's own id in the snapshot; no master table has a column of this name.
const QString RowIdColumn = QStringLiteral("ruvo_rowid");

QString snapshotTable(const QString& snapshot)
{
    return QStringLiteral("temp.") + Sql::quoteIdentifier(snapshot);
}

} // namespace

QString snapshot(const QSqlDatabase& master, const QString& table, DbError* error)
{
    const QString name = QStringLiteral("ruvo_marks_%1_%2").arg(table).arg(snapshotCounter.fetchAndAddRelaxed(1));
    DbError local;
    const bool ok = Sql::exec(master,
                              QStringLiteral("create temp table %1 as select rowid as %2, * from %3 "
                                             "where \"Update\" = 1")
                                  .arg(Sql::quoteIdentifier(name), RowIdColumn, Sql::quoteIdentifier(table)),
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
    const QStringList columns = Sql::columnNames(master, table);
    if (columns.isEmpty())
        return failed({1, QStringLiteral("no such table: %1").arg(table)});
    Transaction transaction(master);
    if (!transaction.isActive())
        return failed(transaction.error());

    // Same row, same values in every column: what went out is what is there.
    QStringList same{QStringLiteral("t.rowid = s.%1").arg(RowIdColumn)};
    for (const QString& column : columns) {
        if (column.compare(QLatin1String("Update"), Qt::CaseInsensitive) != 0)
            same << QStringLiteral("t.%1 is s.%1").arg(Sql::quoteIdentifier(column));
    }
    const QString target = Sql::quoteIdentifier(table);
    QSqlQuery clear(master);
    const bool ok = clear.exec(QStringLiteral("update %1 set \"Update\" = 0 where \"Update\" = 1 and rowid in "
                                              "(select t.rowid from %2 s join %1 t on %3)")
                                   .arg(target, snapshotTable(snapshot), same.join(QLatin1String(" and "))));
    if (!ok)
        return failed(DbError::fromSql(clear.lastError()));
    const qint64 cleared = clear.numRowsAffected();
    clear.finish();
    DbError local;
    if (!Sql::exec(master,
                   QStringLiteral("update UPD set F2 = 0 where F1 = ? and not exists "
                                  "(select 1 from %1 where \"Update\" = 1)")
                       .arg(target),
                   {table}, &local))
        return failed(local);
    if (!transaction.commit())
        return failed(transaction.error());
    discard(master, snapshot);
    return cleared;
}

void discard(const QSqlDatabase& master, const QString& snapshot)
{
    if (!snapshot.isEmpty())
        Sql::exec(master, QStringLiteral("drop table if exists ") + snapshotTable(snapshot));
}

} // namespace ruvo::ChangeMarks
