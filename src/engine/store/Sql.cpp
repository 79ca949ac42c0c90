#include "Sql.h"

#include <QSqlRecord>

namespace ruvo::Sql {

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QSqlQuery select(const QSqlDatabase& db, const QString& sql, const QVariantList& params, DbError* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& value : params)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (error)
        *error = ok ? DbError{} : DbError::fromSql(query.lastError());
    return query;
}

bool exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params, DbError* error)
{
    DbError local;
    QSqlQuery query = select(db, sql, params, &local);
    if (error)
        *error = local;
    return !local.isError();
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params, DbError* error)
{
    QSqlQuery query = select(db, sql, params, error);
    return query.isActive() && query.next() ? query.value(0) : QVariant();
}

bool tableExists(const QSqlDatabase& db, const QString& table)
{
    return scalar(db,
                  QStringLiteral(
                      "select count(*) from sqlite_master where type = 'table' and name = ? collate nocase"),
                  {table})
               .toInt() > 0;
}

QStringList columnNames(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    QSqlQuery query = select(db, QStringLiteral("select name from pragma_table_info(?)"), {table});
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace ruvo::Sql
