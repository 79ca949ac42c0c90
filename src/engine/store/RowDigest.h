#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace ruvo::RowDigest {

// The SQL function that stands for a row's values: ruvo_row_digest(a, b, ...)
// gives a 64-bit number that changes when any value (or its type) changes.
inline constexpr char FunctionName[] = "ruvo_row_digest";

// Makes the function known to the connection; false when the connection is
// not an open SQLite one.
bool install(const QSqlDatabase& db);

// An SQL expression that stands for the values of the given column
// expressions in a row of db, to compare a row with itself at another time
// on the same backend; "" when db cannot compare rows. A server reads the
// row as its text, in which a null and an empty text differ, and hashes it
// to 64 bits as the function of a file does.
QString expression(const QSqlDatabase& db, const QStringList& values);

} // namespace ruvo::RowDigest
