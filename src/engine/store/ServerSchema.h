#pragma once

#include "DbError.h"
#include "TableDef.h"

#include <QSqlDatabase>
#include <QStringList>

// The tables of the system, master and sales databases on a PostgreSQL
// server: one server database holds the three, each in a schema of its own
// (named below), so one connection entry, one login and one server backup
// cover an installation, and a connection that sets its search path to a
// schema sees the same unqualified table names as the SQLite file.
namespace ruvo::ServerSchema {

inline constexpr char SystemSchema[] = "system";
inline constexpr char MasterSchema[] = "master";
inline constexpr char SalesSchema[] = "sales";
QStringList schemas();

// The engine addresses rows by SQLite's implicit rowid ("where rowid = ?",
// "select rowid, ..."). A server table gets it as a real column of that name,
// lower case so that the engine's unquoted rowid finds it: a bigint identity,
// unique, numbering new rows as SQLite does. It is the table's last column:
// writers read "select *" by position, and those positions stay the SQLite
// file's; only a reader that walks every column of "select *" meets it at
// the end. Sql::columnNames leaves it out. A column that a later layout adds
// must therefore go before it: on a server that means rebuilding the table,
// not ALTER TABLE ... ADD COLUMN.
inline constexpr char RowIdColumn[] = "rowid";
QString rowIdDefinition();

// The server's type of a column: Text(n) varchar(n), Long integer, Integer
// and Byte smallint, Boolean smallint (the -1 and 0 the engine stores),
// Currency, Single and Double double precision, DateTime text (the ISO text
// the engine stores), Memo text, Binary and LongBinary bytea, AutoIncrement
// an integer identity.
QString columnType(const FieldDef& field);

// Creates the table and keeps its definition, in the installation data's
// format, as the table's comment: the server's types do not tell Boolean from
// Byte or a date from a memo, and a copy back into an SQLite file must give
// the columns their own types again. The caller owns the transaction.
bool create(const QSqlDatabase& db, const TableDef& table, DbError* error = nullptr);

// The definition kept by create; false with the reason when the table has none.
bool definition(const QSqlDatabase& db, const QString& table, TableDef& out, QString& error);

// The tables of the connection's schema, by name.
QStringList tables(const QSqlDatabase& db, DbError* error = nullptr);

// The tables of every schema that is not the server's own, as schema.table.
QStringList userTables(const QSqlDatabase& db, DbError* error = nullptr);

// Makes unqualified names resolve in schema.
bool useSchema(const QSqlDatabase& db, const QString& schema, DbError* error = nullptr);

// After rows were written with their own row numbers, the identity columns
// continue after the highest one.
bool resetIdentities(const QSqlDatabase& db, const TableDef& table, DbError* error = nullptr);

} // namespace ruvo::ServerSchema
