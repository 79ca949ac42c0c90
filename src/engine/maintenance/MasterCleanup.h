#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace ruvo {

class Databases;
struct WorkstationSettings;

// Empties or resets the master tables a user ticks, after a checked
// numbered copy of the master database, then compacts it. All ticked tables
// change in one transaction: a failure leaves every one as it was.
class MasterCleanup
{
public:
    // A table the cleanup offers, with the text that describes it.
    struct Entry
    {
        QString table;
        int description = 0;
    };

    struct Result
    {
        QString copy;        // the numbered copy made first
        QString error;       // why nothing (or, for the compaction, nothing more) changed
        bool cleared = false;
        bool compacted = false;
        bool ok() const { return error.isEmpty(); }
    };

    // The rows of the system table cleanup with F0 = 1, by table name.
    static QList<Entry> entries(const QSqlDatabase& system);

    // Backup/{master file up to its first dot}.{number as 000} below home.
    static QString copyPath(const QString& home, const QString& masterPath, int number);

    // Clears one table as the cleanup does (rows reset get Update = 0 and
    // the change stamp of now); a name it does not know changes nothing.
    // False with error when a statement fails.
    static bool clearTable(const QSqlDatabase& master, const QString& table, const QString& operatorText,
                           const QDateTime& now, QString* error = nullptr);

    // Compacts the database at path through a work file in its folder that
    // takes the database's place only when whole; false with error, the
    // database unchanged, when it cannot.
    static bool compact(const QString& path, QString* error = nullptr);

    // The whole cleanup: the numbered copy (its number from the settings),
    // the tables in one transaction, the compaction; the master database is
    // closed and opened again. progress hears each table before it is cleared.
    static Result run(Databases& dbs, const WorkstationSettings& settings, const QStringList& tables,
                      const QString& operatorText, const std::function<void(const QString&)>& progress = {},
                      const QDateTime& now = QDateTime::currentDateTime());
};

} // namespace ruvo
