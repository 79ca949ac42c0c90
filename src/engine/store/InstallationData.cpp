/*
 * Reads the shipped table files (*.tsv) from the program's resource folders and writes them into
 * databases. readTable opens and parses one file. load applies every file of a folder inside one
 * transaction. createDatabase starts a new database, loads the given folders one after another and
 * builds the search index when master data is among them. Every error message names the file it
 * came from.
 */
#include "InstallationData.h"

#include "DatabaseHandle.h"
#include "SearchIndex.h"
#include "Sql.h"
#include "TableData.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>

namespace ruvo::InstallationData {

QString folderPath(const QString& folder)
{
    // For example "sales" becomes ":/ruvo/install/sales", a path inside the program's Qt
    // resources.
    return QStringLiteral(":/ruvo/install/") + folder;
}

namespace {

// One table file parsed; the error names the file.
bool readTable(const QDir& dir, const QString& fileName, TableData& out, QString& error)
{
    QFile file(dir.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read").arg(fileName);
        return false;
    }
    QString message;
    if (!TableData::parse(file.readAll(), out, message)) {
        error = QStringLiteral("%1, %2").arg(fileName, message);
        return false;
    }
    return true;
}

} // namespace

bool table(const QString& folder, const QString& name, TableData& out, QString& error)
{
    // The file is the table name with ".tsv" appended.
    return readTable(QDir(folderPath(folder)), name + QStringLiteral(".tsv"), out, error);
}

bool load(const QSqlDatabase& db, const QString& folder, QString& error)
{
    // A resource path or an absolute path is used as is; anything else is taken as the name of a
    // shipped folder.
    const QDir dir(folder.startsWith(u':') || QDir::isAbsolutePath(folder) ? folder : folderPath(folder));
    Transaction transaction(db);
    // When no transaction could be started, nothing is read.
    if (!transaction.isActive()) {
        error = transaction.error().description;
        return false;
    }
    // Files are applied in name order.
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        TableData table;
        // Returning here skips the commit, as do the other early returns below.
        if (!readTable(dir, name, table, error))
            return false;
        DbError failure;
        if (!table.apply(db, failure)) {
            error = QStringLiteral("%1: %2").arg(name, failure.description);
            return false;
        }
    }
    if (!transaction.commit()) {
        error = transaction.error().description;
        return false;
    }
    return true;
}

bool createDatabase(DatabaseHandle& handle, const QStringList& folders, QString& error)
{
    // Writing the header makes the file a database even before it has tables.
    if (!handle.createNew() || !Sql::exec(handle.db(), QStringLiteral("PRAGMA user_version = 1"))) {
        error = handle.lastError().description;
        return false;
    }
    for (const QString& folder : folders) {
        // Folders load in the given order and the first failure stops. Folders loaded before it
        // stay in the database, since each load commits on its own.
        if (!load(handle.db(), folder, error))
            return false;
    }
    DbError failure;
    // The search index is built only when the folders include "master", after all of them are
    // loaded.
    if (folders.contains(QStringLiteral("master")) && !SearchIndex::create(handle.db(), &failure)) {
        error = failure.description;
        return false;
    }
    return true;
}

} // namespace ruvo::InstallationData
