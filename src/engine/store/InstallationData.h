#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

class DatabaseHandle;
struct TableData;

// The installation data shipped with the program: the tables and start rows
// of new databases, read from text files (see data/install/README.md).
namespace InstallationData {

// The folders of the shipped data: "master", "system", "sales", "sample".
QString folderPath(const QString& folder);

// One table file of folder, parsed: the layout and start rows a new
// database gets for that table.
bool table(const QString& folder, const QString& name, TableData& out, QString& error);

// Loads every table file of folder into db in one transaction: all of it or,
// after an error, nothing. The error names the file and the line or row.
bool load(const QSqlDatabase& db, const QString& folder, QString& error);

// A new database at the handle's path (one there is replaced), filled from
// the folders in order and left open on the handle.
bool createDatabase(DatabaseHandle& handle, const QStringList& folders, QString& error);

} // namespace InstallationData

} // namespace ruvo
