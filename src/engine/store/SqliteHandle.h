#pragma once

#include <QSqlDatabase>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace ruvo {

// The SQLite handle beneath a Qt connection; nullptr when it is not open.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Binds a value to the parameter at index (from 1); returns SQLite's result code.
int bindSqliteValue(sqlite3_stmt* statement, int index, const QVariant& value);

} // namespace ruvo
