/*
 * Rebuilds a table into the target layout through a work table named with the suffix "_rebuild".
 * The old columns are read, an insert-select copies them or the fills in the target's column
 * order, the old table is dropped and the work table renamed, and only then are the target's
 * indexes created. Each step stops at the first failure and leaves the rest to the caller's
 * transaction.
 */
#include "TableRebuild.h"

#include "Sql.h"

namespace ruvo {

bool TableRebuild::run(const QSqlDatabase& db, const TableDef& target, DbError* error) const
{
    const QString table = target.name();
    const QString work = table + QStringLiteral("_rebuild");
    QHash<QString, QString> oldColumns;
    // Old names are keyed in lower case but keep their stored spelling for the select.
    for (const QString& column : Sql::columnNames(db, table))
        oldColumns.insert(column.toLower(), column);
    // No columns means there is no such table; this is reported before anything is dropped.
    if (oldColumns.isEmpty()) {
        if (error)
            *error = {3078, QStringLiteral("Table '%1' not found.").arg(table)};
        return false;
    }

    QStringList columns;
    QStringList values;
    QVariantList params;
    for (const FieldDef& field : target.fields()) {
        // A fill wins over an old column of the same name; names match without case.
        const auto fill = std::find_if(fills.keyValueBegin(), fills.keyValueEnd(), [&field](const auto& entry) {
            return entry.first.compare(field.name, Qt::CaseInsensitive) == 0;
        });
        if (fill != fills.keyValueEnd()) {
            values << QStringLiteral("?");
            params << fill->second;
        } else if (oldColumns.contains(field.name.toLower())) {
            values << Sql::quoteIdentifier(oldColumns.value(field.name.toLower()));
        } else {
            // A target column that is neither filled nor in the old table stays out of the insert,
            // so it takes its default.
            continue;
        }
        columns << Sql::quoteIdentifier(field.name);
    }
    // Rows are copied in rowid order, so with rowLimit 100 the 100 rows with the lowest rowid are
    // kept.
    QString copy = QStringLiteral("insert into %1 (%2) select %3 from %4 order by rowid")
                       .arg(Sql::quoteIdentifier(work), columns.join(QLatin1String(", ")),
                            values.join(QLatin1String(", ")), Sql::quoteIdentifier(table));
    if (rowLimit >= 0) {
        copy += QStringLiteral(" limit ?");
        params << rowLimit;
    }

    const QStringList create = target.createStatements();
    // Only the CREATE TABLE of the renamed definition runs here: index names include the table
    // name, so the indexes are made after the rename; dropping any leftover work table first keeps
    // the create from failing.
    if (!Sql::exec(db, QStringLiteral("drop table if exists ") + Sql::quoteIdentifier(work), {}, error)
        || !Sql::exec(db, target.renamed(work).createStatements().constFirst(), {}, error)
        || !Sql::exec(db, copy, params, error)
        || !Sql::exec(db, QStringLiteral("drop table ") + Sql::quoteIdentifier(table), {}, error)
        || !Sql::exec(db,
                      QStringLiteral("alter table %1 rename to %2")
                          .arg(Sql::quoteIdentifier(work), Sql::quoteIdentifier(table)),
                      {}, error))
        return false;
    // Entry 0 is the CREATE TABLE already run; the rest are the index statements.
    for (qsizetype i = 1; i < create.size(); ++i) {
        if (!Sql::exec(db, create[i], {}, error))
            return false;
    }
    return true;
}

} // namespace ruvo
