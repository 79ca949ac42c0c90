/*
 * Runs one statement typed by a user and accepts it only when it reads and yields a result set,
 * reporting any other statement as NotAQuery. runReadOnly chooses the path by backend. On a server
 * the statement runs inside a read-only transaction that is always rolled back, so the server
 * itself refuses writes. On SQLite the prepared statement is checked through the native handle
 * before it runs. Both paths end in readRows, which appends the column names and then hands each
 * row to the callback.
 */
#include "QueryRunner.h"

#include "ServerNames.h"
#include "Sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace ruvo {

namespace {

// The server's code for a statement that would write in a read-only transaction.
const QString ReadOnlyViolation = QStringLiteral("25006");

// Names are appended to columns, not replacing what the caller left there. An error found after
// the loop still returns false, but the rows already passed to onRow stay delivered.
bool readRows(QSqlQuery& query, QStringList& columns, const QueryRunner::RowCallback& onRow, DbError& error)
{
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        onRow(row);
    }
    if (query.lastError().isValid()) {
        error = DbError::fromSql(query.lastError());
        return false;
    }
    return true;
}

// The server itself refuses every write inside a read-only transaction, and a
// prepared statement is one statement, so a "commit" cannot end it early.
bool runOnServer(const QSqlDatabase& db, const QString& sql, QStringList& columns,
                 const QueryRunner::RowCallback& onRow, DbError& error)
{
    // The transaction starts before the statement is even prepared, so everything the statement
    // does runs under the read-only rule; when it cannot start, nothing else runs.
    if (!Sql::exec(db, QStringLiteral("begin transaction read only"), {}, &error))
        return false;
    bool ok = false;
    {
        // The query lives in its own block so it is destroyed before the rollback below is sent.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(ServerNames::adapt(db, sql)) || !query.exec()) {
            const QSqlError failure = query.lastError();
            // A write the server refuses with the read-only code gets the same NotAQuery error as
            // a statement that reads nothing; any other failure keeps the server's error.
            error =
                failure.nativeErrorCode() == ReadOnlyViolation
                    ? DbError{QueryRunner::NotAQuery, QStringLiteral("only a query that reads is accepted")}
                    : DbError::fromSql(failure);
        } else if (!query.isSelect()) {
            // The statement ran but produced no result set, which is refused as well.
            error = {QueryRunner::NotAQuery, QStringLiteral("only a query that reads is accepted")};
        } else {
            ok = readRows(query, columns, onRow, error);
        }
    }
    // Rolled back on every path and its result ignored, so nothing the statement did is kept.
    Sql::exec(db, QStringLiteral("rollback"));
    return ok;
}

} // namespace

bool QueryRunner::runReadOnly(const QSqlDatabase& db, const QString& sql, QStringList& columns,
                              const RowCallback& onRow, DbError& error)
{
    if (Sql::isServer(db))
        return runOnServer(db, sql, columns, onRow, error);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Preparing only compiles the statement; the checks below happen before any of it executes.
    if (!query.prepare(sql)) {
        error = DbError::fromSql(query.lastError());
        return false;
    }
    // Ask SQLite itself whether the prepared statement writes, rather than
    // guessing from its text.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The SQLite driver's handle QVariant holds the sqlite3_stmt pointer itself; without a handle
    // the statement stays null and is refused below.
    auto* statement = handle.isValid() ? *static_cast<sqlite3_stmt* const*>(handle.constData()) : nullptr;
    // Refused when it could write or has no result columns.
    if (!statement || !sqlite3_stmt_readonly(statement) || sqlite3_column_count(statement) == 0) {
        error = {NotAQuery, QStringLiteral("only a query that reads is accepted")};
        return false;
    }
    if (!query.exec()) {
        error = DbError::fromSql(query.lastError());
        return false;
    }
    return readRows(query, columns, onRow, error);
}

} // namespace ruvo
