#include "InstallationData.h"

#include "DatabaseHandle.h"
#include "Sql.h"
#include "TableData.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>

namespace ruvo::InstallationData {

QString folderPath(const QString& folder)
{
    return QStringLiteral(":/ruvo/install/") + folder;
}

bool table(const QString& folder, const QString& name, TableData& out, QString& error)
{
    QFile file(QDir(folderPath(folder)).filePath(name + QStringLiteral(".tsv")));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1.tsv: cannot be read").arg(name);
        return false;
    }
    QString message;
    if (!TableData::parse(file.readAll(), out, message)) {
        error = QStringLiteral("%1.tsv, %2").arg(name, message);
        return false;
    }
    return true;
}

bool load(const QSqlDatabase& db, const QString& folder, QString& error)
{
    const QDir dir(folder.startsWith(u':') || QDir::isAbsolutePath(folder) ? folder : folderPath(folder));
    Transaction transaction(db);
    if (!transaction.isActive()) {
        error = transaction.error().description;
        return false;
    }
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("%1: cannot be read").arg(name);
            return false;
        }
        TableData table;
        QString message;
        if (!TableData::parse(file.readAll(), table, message)) {
            error = QStringLiteral("%1, %2").arg(name, message);
            return false;
        }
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
        if (!load(handle.db(), folder, error))
            return false;
    }
    return true;
}

} // namespace ruvo::InstallationData
