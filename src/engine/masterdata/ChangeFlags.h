#pragma once

#include "store/DbError.h"

#include <QDate>
#include <QSqlDatabase>

namespace ruvo::ChangeFlags {

// Marks a table in UPD as changed (or not) on day, adding its row when it
// has none. storeOne: only the row of store 1, as linked tables keep it.
bool raise(const QSqlDatabase& master, const QString& table, bool changed, bool storeOne, const QDate& day,
           DbError* error = nullptr);

} // namespace ruvo::ChangeFlags
