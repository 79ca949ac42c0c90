#pragma once

#include <QSqlDatabase>

namespace ruvo::RowDigest {

// The SQL function that stands for a row's values: ruvo_row_digest(a, b, ...)
// gives a 64-bit number that changes when any value (or its type) changes.
inline constexpr char FunctionName[] = "ruvo_row_digest";

// Makes the function known to the connection; false when the connection is
// not an open SQLite one.
bool install(const QSqlDatabase& db);

} // namespace ruvo::RowDigest
