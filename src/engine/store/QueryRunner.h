#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace ruvo {

// Runs a statement typed by a user for looking at data: only a single
// statement that reads is accepted, whatever the connection allows.
class QueryRunner
{
public:
    using RowCallback = std::function<void(const QVariantList& row)>;

    // The error number when the statement would write or returns no rows.
    static constexpr int NotAQuery = -1;

    // Calls onRow for every row; columns receives the column names first.
    static bool runReadOnly(const QSqlDatabase& db, const QString& sql, QStringList& columns,
                            const RowCallback& onRow, DbError& error);
};

} // namespace ruvo
