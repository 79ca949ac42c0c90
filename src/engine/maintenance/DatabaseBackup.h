#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ruvo {

class Databases;

// Copies of the system, master and sales databases: into a new dated folder
// below the home's Backup/, or into Backup-RUVO of a folder the user
// chooses. Every copy is consistent and checked; a copy that fails is named,
// and does not stop the others.
class DatabaseBackup
{
public:
    struct Copied
    {
        QString source;
        QString target;
        QString error; // empty when the copy is good
        bool ok() const { return error.isEmpty(); }
    };

    struct Result
    {
        QString folder;
        QList<Copied> files;
        QString error; // the folder could not be made
        bool ok() const;
    };

    // A backup folder found below the home's Backup/.
    struct Listed
    {
        QString name;
        QString folder;
        QDateTime made;
        qint64 bytes = 0;
        QStringList problems; // "file: complaint" for every copy that fails its check
    };

    // Backup/yyyyMMdd-hhmmss of home; a second backup in the same second gets
    // "-2", "-3"... so no backup ever replaces another.
    static QString datedFolder(const QString& home, const QDateTime& now = QDateTime::currentDateTime());
    // chosen/Backup-RUVO, extended by the start argument's path ("|" between
    // folder names). Only plain folder names are taken from the argument: it
    // cannot lead out of Backup-RUVO.
    static QString programFolder(const QString& chosen, const QString& argument = {});

    // Copies the databases of dbs that have a path into folder (made when
    // missing); fileStarted hears each file's name before it is copied.
    static Result run(Databases& dbs, const QString& folder,
                      const std::function<void(const QString& file)>& fileStarted = {});

    // The complaints about the databases of folder: none there, a copy that
    // fails integrity_check or lacks a table every such database has; empty
    // when the backup is sound.
    static QStringList check(const QString& folder);

    // The dated backups of home, newest first, each checked.
    static QList<Listed> list(const QString& home);
};

} // namespace ruvo
