#pragma once

#include "DbError.h"

#include <QSqlDatabase>

namespace ruvo {

// The layout version of a master database, kept in its one-row table XUP.
namespace SchemaVersion {

// The version a new installation's master database has.
constexpr int Current = 13;

// 0 when the database has no XUP (or XUP has no row).
int read(const QSqlDatabase& db);

// Stores version, creating XUP as a new database has it when it is missing.
// Runs inside the caller's transaction.
bool write(const QSqlDatabase& db, int version, DbError* error = nullptr);

} // namespace SchemaVersion

} // namespace ruvo
