/*
 * Copies the shipped catalogue rows of master tables into a system database. addMissing opens one
 * transaction and, for each table, adds its "data" rows and then its "field" rows through addRows,
 * stopping at the first failure. It commits only when every step succeeded. addRows leaves a
 * catalogue table alone when it already holds any row for the table.
 */
#include "CatalogueAdditions.h"

#include "masterdata/TableNames.h"
#include "store/InstallationData.h"
#include "store/Sql.h"
#include "store/TableData.h"
#include "store/Transaction.h"

namespace ruvo::CatalogueAdditions {

namespace {

// The shipped rows of one catalogue table ("data" or "field") that belong to
// the master table, when the system database has none of them.
bool addRows(const QSqlDatabase& system, const QString& catalogue, const QString& tableColumn,
             const QString& table, DbError& error)
{
    // The table name is bound as a parameter; only the catalogue and column names are built into
    // the SQL.
    const QVariant known = Sql::scalar(
        system, QStringLiteral("select count(*) from %1 where %2 = ?").arg(catalogue, Sql::quoteIdentifier(tableColumn)),
        {table}, &error);
    if (error.isError())
        return false;
    // One existing row is enough to keep the table's rows as they are: nothing is topped up.
    if (known.toLongLong() > 0)
        return true;
    TableData shipped;
    QString message;
    if (!InstallationData::table(QStringLiteral("system"), catalogue, shipped, message)) {
        error = {0, message};
        return false;
    }
    // The position of the table column within the shipped rows, used to pick out this table's
    // rows.
    const qsizetype at = shipped.rowColumns.indexOf(tableColumn);
    if (at < 0) {
        error = {0, QStringLiteral("%1: no column %2").arg(catalogue, tableColumn)};
        return false;
    }
    QStringList quoted;
    for (const QString& column : std::as_const(shipped.rowColumns))
        quoted << Sql::quoteIdentifier(column);
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(catalogue, quoted.join(u", "),
                                    QStringList(quoted.size(), QStringLiteral("?")).join(u", "));
    for (const QVariantList& row : std::as_const(shipped.rows)) {
        // Shipped rows are matched to the table case-insensitively and inserted with all their
        // columns in shipped order.
        if (row.value(at).toString().compare(table, Qt::CaseInsensitive) == 0 && !Sql::exec(system, insert, row, &error))
            return false;
    }
    return true;
}

} // namespace

const QStringList& addedTables()
{
    static const QStringList tables{Tables::PendingChanges};
    return tables;
}

bool addMissing(const QSqlDatabase& system, const QStringList& tables, DbError* error)
{
    DbError failed;
    Transaction transaction(system);
    bool ok = transaction.isActive();
    if (!ok)
        failed = transaction.error();
    for (const QString& table : tables) {
        if (!ok)
            break;
        // The catalogue column naming the table is "Table" in data and "table" in field.
        ok = addRows(system, QStringLiteral("data"), QStringLiteral("Table"), table, failed)
             && addRows(system, QStringLiteral("field"), QStringLiteral("table"), table, failed);
    }
    if (ok && !transaction.commit()) {
        failed = transaction.error();
        ok = false;
    }
    // The caller's error is written only on failure.
    if (!ok && error)
        *error = failed;
    return ok;
}

} // namespace ruvo::CatalogueAdditions
