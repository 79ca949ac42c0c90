#pragma once

#include "store/DbError.h"

#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// A master table the program added after a system database was made needs
// its catalogue rows (its node in the console tree, its columns for the grid
// and the record editor), or it stays out of sight. They are taken from the
// shipped installation data; a table the catalogue knows keeps its rows.
namespace CatalogueAdditions {

// The master tables added since the first layout, with catalogue rows.
const QStringList& addedTables();

// Adds what system lacks of the tables' shipped rows, in one transaction.
bool addMissing(const QSqlDatabase& system, const QStringList& tables, DbError* error = nullptr);

} // namespace CatalogueAdditions

} // namespace ruvo
