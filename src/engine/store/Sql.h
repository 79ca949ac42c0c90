#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

// The one place that turns statements and values into SQL. Identifiers are
// quoted here; every value is bound as a parameter, never spliced into text.
namespace ruvo::Sql {

QString quoteIdentifier(const QString& name);

// Runs a statement with "?" placeholders bound to params in order.
bool exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
          DbError* error = nullptr);

// Prepares and runs a query, ready to step through with next(); check
// isActive() or the error for failure.
QSqlQuery select(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
                 DbError* error = nullptr);

// The first column of the first row, or an invalid value when there is none.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
                DbError* error = nullptr);

bool tableExists(const QSqlDatabase& db, const QString& table);
QStringList columnNames(const QSqlDatabase& db, const QString& table);

// A database stores booleans as -1 and 0.
inline int boolValue(bool value)
{
    return value ? -1 : 0;
}

} // namespace ruvo::Sql
