#pragma once

#include <QSqlError>
#include <QString>

namespace ruvo {

// An error of the database layer: a number and the engine's description.
struct DbError
{
    // The number reported when a database file does not exist.
    static constexpr int FileNotFound = 3024;

    // SQLite's code for a lock it waited for in vain.
    static constexpr int SqliteBusy = 5;
    // The server's SQLSTATE for a lock it waited for in vain (lock_timeout).
    static constexpr char LockNotAvailable[] = "55P03";

    int number = 0;
    QString description;
    // The server's five-character SQLSTATE; empty for SQLite.
    QString state{};

    bool isError() const { return number != 0 || !description.isEmpty(); }
    // Another connection held the rows or the table longer than this one
    // waits for them: nothing was written, and a later try may succeed.
    bool isLockTimeout() const
    {
        return state.isEmpty() ? number == SqliteBusy : state == QLatin1String(LockNotAvailable);
    }

    static DbError fromSql(const QSqlError& error);
    static DbError fileNotFound(const QString& path);
};

} // namespace ruvo
