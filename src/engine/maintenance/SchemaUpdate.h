#pragma once

#include "SchemaStep.h"

namespace ruvo {

// Brings a master database from its stored version to the current one, step
// by step. Each step and the write of its version are one transaction: a step
// that fails, or a program stopped in the middle of one, leaves the database
// exactly at the last version, and the next run goes on from there.
class SchemaUpdate
{
public:
    struct Result
    {
        int from = 0;
        int reached = 0;
        QString failedStep; // empty when every step ran
        DbError error;
        bool ok() const { return failedStep.isEmpty() && !error.isError(); }
    };

    // Below the current version, or at it without the indexes a new
    // installation has.
    static bool needed(const QSqlDatabase& db);

    // Runs every step above the stored version, then makes the indexes a new
    // installation has where they are missing; stepStarted hears each step
    // before it runs.
    static Result run(const QSqlDatabase& db, const std::function<void(const SchemaStep&)>& stepStarted = {},
                      const QDateTime& now = QDateTime::currentDateTime());
};

} // namespace ruvo
