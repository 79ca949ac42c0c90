#pragma once

#include "DatabaseBackup.h"
#include "SchemaUpdate.h"

namespace ruvo {

class Databases;
class MessageText;

// The update of an installation's master database to the current layout, as
// the editor runs it at start and ruvo-cli upgrade on demand: a checked
// backup of the databases first, then the steps. Without a sound backup no
// step runs.
class MasterUpgrade
{
public:
    enum class Status
    {
        UpToDate,     // nothing to do, no backup made
        Newer,        // a version above this program's: left as it is
        Updated,
        NoMaster,     // the master database cannot be opened
        BackupFailed, // no step ran
        StepFailed,   // the database stayed at the last whole version
    };

    struct Result
    {
        Status status = Status::UpToDate;
        int from = 0;
        QString masterPath;
        DatabaseBackup::Result backup;
        SchemaUpdate::Result ladder;
        bool ok() const { return status == Status::UpToDate || status == Status::Newer || status == Status::Updated; }
    };

    // The stored version of dbs' master database, opening it when needed;
    // -1 when it cannot be opened.
    static int storedVersion(Databases& dbs);

    // progress hears each line as it happens (the backup and its files, each
    // step); the last line is summary().
    static Result run(Databases& dbs, const QString& home, const MessageText& texts,
                      const std::function<void(const QString& line)>& progress = {},
                      const QDateTime& now = QDateTime::currentDateTime());

    static QString summary(const Result& result, const MessageText& texts);
};

} // namespace ruvo
