#pragma once

#include "TableDef.h"

#include <QSqlDatabase>

// The tables of an SQLite database file read back as definitions, so that
// a copy elsewhere (a server) gets the same columns, types, defaults and
// indexes.
namespace ruvo::SqliteSchema {

// The tables of the file by name, without SQLite's own.
QStringList tables(const QSqlDatabase& db, DbError* error = nullptr);

// The definition of one table; false with the reason when it cannot be read.
bool read(const QSqlDatabase& db, const QString& table, TableDef& out, QString& error);

} // namespace ruvo::SqliteSchema
