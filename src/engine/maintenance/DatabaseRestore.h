#pragma once

#include <QString>
#include <QStringList>

namespace ruvo {

class Databases;
class MessageText;

// Brings the databases back from a backup folder: the copy is checked first,
// the state it replaces is backed up first, and each database is replaced
// whole while no connection of this program holds it.
class DatabaseRestore
{
public:
    enum class Status
    {
        Restored,
        CopyNotSound,    // the backup failed its check; nothing changed
        SafetyFailed,    // the current state could not be backed up; nothing changed
        ReplaceFailed,   // a database could not be replaced; the safety backup holds the old state
    };

    struct Result
    {
        Status status = Status::CopyNotSound;
        QString safetyFolder; // the backup of the state before
        QStringList problems;
        bool ok() const { return status == Status::Restored; }
    };

    // The complaints about the databases of folder: a copy that fails
    // integrity_check or lacks a table every such database has; empty when
    // it can be restored.
    static QStringList check(const QString& folder);

    // Restores every database of folder onto the file of the same name among
    // dbs' paths. dbs is closed while the files are replaced and left closed.
    static Result restore(Databases& dbs, const QString& home, const QString& folder);

    // What the user is told of a restore from the backup called name: one
    // line, or one per file that could not be replaced and then where the
    // state before is kept.
    static QStringList describe(const Result& result, const QString& name, const MessageText& texts);
};

} // namespace ruvo
