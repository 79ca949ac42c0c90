#pragma once

#include "store/InstallationData.h"

#include <QSqlDatabase>
#include <cstdlib>

// An in-memory database with the tables of an installation data folder, so
// an input costs no file writes.
inline QSqlDatabase fuzzDatabase(const QString& name, const QString& folder)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    QString error;
    if (!db.open() || !ruvo::InstallationData::load(db, folder, error)) {
        qCritical("%s: %s", qPrintable(folder), qPrintable(error));
        std::abort();
    }
    return db;
}
