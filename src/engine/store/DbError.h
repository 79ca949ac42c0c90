#pragma once

#include <QSqlError>
#include <QString>

namespace ruvo {

// An error of the database layer: a number and the engine's description.
struct DbError
{
    // The number reported when a database file does not exist.
    static constexpr int FileNotFound = 3024;

    int number = 0;
    QString description;

    bool isError() const { return number != 0 || !description.isEmpty(); }

    static DbError fromSql(const QSqlError& error);
    static DbError fileNotFound(const QString& path);
};

} // namespace ruvo
