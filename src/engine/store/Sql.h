#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

// The one place that turns statements and values into SQL. Identifiers are
// quoted here; every value is bound as a parameter, never spliced into text.
namespace ruvo::Sql {

QString quoteIdentifier(const QString& name);

// The two SQL dialects the store speaks: SQLite files and a PostgreSQL server.
enum class Dialect
{
    Sqlite,
    Server,
};

// A connection to a PostgreSQL server rather than an SQLite file: the few
// statements whose text differs between the two ask this.
bool isServer(const QSqlDatabase& db);

// Runs a statement with "?" placeholders bound to params in order.
bool exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
          DbError* error = nullptr);

// Prepares and runs a query, ready to step through with next(); check
// isActive() or the error for failure.
QSqlQuery select(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
                 DbError* error = nullptr);

// A statement prepared once and run many times with exec() after binding
// its values; on a server its names are adapted as select() does. Check
// the error: a statement that did not prepare runs nothing.
QSqlQuery prepare(const QSqlDatabase& db, const QString& sql, DbError* error = nullptr);

// The first column of the first row, or an invalid value when there is none.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
                DbError* error = nullptr);

// On a server, tables of the connection's schema; the row number column a
// server table adds (see ServerSchema) is not among the names.
bool tableExists(const QSqlDatabase& db, const QString& table, DbError* error = nullptr);
QStringList columnNames(const QSqlDatabase& db, const QString& table, DbError* error = nullptr);
// The table's name as the database spells it, found without regard to case;
// empty when there is none.
QString tableName(const QSqlDatabase& db, const QString& table, DbError* error = nullptr);
// The columns of an index in its order; empty when there is no such index.
QStringList indexColumns(const QSqlDatabase& db, const QString& index, DbError* error = nullptr);

// A database stores booleans as -1 and 0.
inline int boolValue(bool value)
{
    return value ? -1 : 0;
}

} // namespace ruvo::Sql
