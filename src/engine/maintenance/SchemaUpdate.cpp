/*
 * Reads the stored version and runs each later step in a transaction of its own, writing the next
 * version inside it. Once the current version is reached, it creates the search index.
 */
#include "SchemaUpdate.h"

#include "store/SchemaVersion.h"
#include "store/SearchIndex.h"
#include "store/Sql.h"
#include "store/Transaction.h"

namespace ruvo {

bool SchemaUpdate::needed(const QSqlDatabase& db)
{
    const int version = SchemaVersion::read(db);
    // The name index is SQLite's own; on a server the search reads the table.
    return version < SchemaVersion::Current ||
           (version == SchemaVersion::Current && !Sql::isServer(db) && !SearchIndex::present(db));
}

SchemaUpdate::Result SchemaUpdate::run(const QSqlDatabase& db,
                                       const std::function<void(const SchemaStep&)>& stepStarted,
                                       const QDateTime& now)
{
    Result result;
    result.from = SchemaVersion::read(db);
    result.reached = result.from;
    for (const SchemaStep& step : SchemaStep::all()) {
        // Example: stored version 5 skips the steps with from 0 to 4 and runs from 5 on.
        if (step.from < result.reached)
            continue;
        if (stepStarted)
            stepStarted(step);
        Transaction transaction(db);
        if (!transaction.isActive()) {
            result.failedStep = step.name;
            result.error = transaction.error();
            return result;
        }
        if (!step.run(db, now, result.error) || !SchemaVersion::write(db, step.from + 1, &result.error) ||
            !transaction.commit()) {
            // When neither the step nor the version write set an error, the failure came from the
            // commit.
            if (!result.error.isError())
                result.error = transaction.error();
            result.failedStep = step.name;
            return result;
        }
        result.reached = step.from + 1;
    }
    // After the steps: a step that rebuilds a table drops its triggers.
    if (result.reached == SchemaVersion::Current && !SearchIndex::create(db, &result.error))
        result.failedStep = QStringLiteral("search index");
    return result;
}

} // namespace ruvo
