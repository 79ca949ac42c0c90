#include "Sql.h"

#include "ServerNames.h"
#include "ServerSchema.h"

#include <QSqlRecord>

namespace ruvo::Sql {

namespace {

// Why a query failed. A connection that is closed (a server that went away
// closes it) fails a query without a word: that is an error all the same.
DbError failure(const QSqlDatabase& db, const QSqlQuery& query)
{
    DbError error = DbError::fromSql(query.lastError());
    if (!error.isError()) {
        error = DbError::fromSql(db.lastError());
        if (!error.isError())
            error = {1, QStringLiteral("the connection to the database %1 is closed").arg(db.databaseName())};
    }
    return error;
}

} // namespace

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

bool isServer(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

namespace {

// A statement as written: its names are the server's already, or none of the
// schema's (a question about the server's own catalog).
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& params, DbError* error)
{
    QSqlQuery query(db);
    // Qt reads a forward-only result of a server row by row, and the next
    // statement on the connection (a lookup while the rows are read) takes
    // the rest of them away unseen; there a result is read whole, and many
    // rows are read through RowCursor.
    query.setForwardOnly(!isServer(db));
    // A server prepares only queries and row changes, not DDL or SET; a
    // statement without values needs no preparing.
    if (params.isEmpty() && isServer(db)) {
        const bool ran = query.exec(sql);
        if (error)
            *error = ran ? DbError{} : failure(db, query);
        return query;
    }
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& value : params)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (error)
        *error = ok ? DbError{} : failure(db, query);
    return query;
}

QString adapted(const QSqlDatabase& db, const QString& text)
{
    return isServer(db) ? ServerNames::adapt(db, text) : text;
}

} // namespace

QSqlQuery select(const QSqlDatabase& db, const QString& text, const QVariantList& params, DbError* error)
{
    return run(db, adapted(db, text), params, error);
}

QSqlQuery prepare(const QSqlDatabase& db, const QString& text, DbError* error)
{
    QSqlQuery query(db);
    // Read whole on a server, as select() does, so a lookup run between its rows takes none away.
    query.setForwardOnly(!isServer(db));
    const bool ok = query.prepare(adapted(db, text));
    if (error)
        *error = ok ? DbError{} : failure(db, query);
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

bool tableExists(const QSqlDatabase& db, const QString& table, DbError* error)
{
    return !tableName(db, table, error).isEmpty();
}

QStringList columnNames(const QSqlDatabase& db, const QString& table, DbError* error)
{
    QStringList names;
    QSqlQuery query =
        isServer(db) ? select(db,
                              QStringLiteral("select column_name from information_schema.columns where "
                                             "table_schema = current_schema() and table_name = ? and "
                                             "column_name <> ? order by ordinal_position"),
                              {table, QLatin1String(ServerSchema::RowIdColumn)}, error)
                     : select(db, QStringLiteral("select name from pragma_table_info(?)"), {table}, error);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString tableName(const QSqlDatabase& db, const QString& table, DbError* error)
{
    // Several spellings of one name can only be told apart on a server; the
    // first in the order of the names wins there, as an upper case one sorts first.
    const QString sql = isServer(db)
                            ? QStringLiteral("select table_name from information_schema.tables where "
                                             "table_schema = current_schema() and lower(table_name) = "
                                             "lower(?) order by table_name limit 1")
                            : QStringLiteral("select name from sqlite_master where type = 'table' and "
                                             "name = ? collate nocase");
    QSqlQuery query = run(db, sql, {table}, error);
    return query.next() ? query.value(0).toString() : QString();
}

QStringList indexColumns(const QSqlDatabase& db, const QString& index, DbError* error)
{
    const QString sql =
        isServer(db) ? QStringLiteral("select a.attname from pg_index i join pg_class c on c.oid = i.indexrelid "
                                      "cross join lateral unnest(i.indkey) with ordinality as k(attnum, position) "
                                      "join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum "
                                      "where c.relname = ? and c.relnamespace = (select oid from pg_namespace where nspname = current_schema()) "
                                      "order by k.position")
                     : QStringLiteral("select name from pragma_index_info(?) order by seqno");
    QStringList names;
    QSqlQuery query = run(db, sql, {index}, error);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace ruvo::Sql
