#include "QueryRunner.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace ruvo {

bool QueryRunner::runReadOnly(const QSqlDatabase& db, const QString& sql, QStringList& columns,
                              const RowCallback& onRow, DbError& error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        error = DbError::fromSql(query.lastError());
        return false;
    }
    // Ask SQLite itself whether the prepared statement writes, rather than
    // guessing from its text.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    auto* statement = handle.isValid() ? *static_cast<sqlite3_stmt* const*>(handle.constData()) : nullptr;
    if (!statement || !sqlite3_stmt_readonly(statement) || sqlite3_column_count(statement) == 0) {
        error = {NotAQuery, QStringLiteral("only a query that reads is accepted")};
        return false;
    }
    if (!query.exec()) {
        error = DbError::fromSql(query.lastError());
        return false;
    }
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

} // namespace ruvo
