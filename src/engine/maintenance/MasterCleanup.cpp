/*
 * Clears chosen tables of the master database and compacts it. run opens the master if needed,
 * copies it into the Backup folder under the next backup number, clears each chosen table in one
 * transaction through clearTable, closes the master, compacts it and opens it again. clearTable
 * runs the statements statementsFor gives for a table name; compact vacuums into a .tmp file
 * beside the database, rebuilds the search index in it, checks it and renames it over the
 * original. entries lists the tables the system database's cleanup table offers.
 */
#include "MasterCleanup.h"

#include "base/SettingsFile.h"
#include "store/ChangeStamp.h"
#include "store/DatabaseCopy.h"
#include "store/Databases.h"
#include "store/SearchIndex.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <cstdio>

namespace ruvo {

namespace {

using Statements = QList<QPair<QString, QVariantList>>;

// What clearing each table runs; stamp is date, time and user of the change.
Statements statementsFor(const QString& table, const QString& operatorText, const QVariantList& stamp)
{
    // Each reset sets Update to 0 and the three change columns, bound last; reset puts the stamp
    // after any values its statement binds before %1.
    const QString set = QStringLiteral("\"Update\" = 0, ChangeDate = ?, ChangeTime = ?, ChangeUser = ?");
    const auto reset = [&](const QString& sql, QVariantList before = {}) {
        return qMakePair(sql.arg(set), before + stamp);
    };
    Statements s;
    if (table == QLatin1String("D05") || table == QLatin1String("D08") || table == QLatin1String("D30") ||
        table == QLatin1String("D31")) {
        // These four tables are emptied outright.
        s << qMakePair(QStringLiteral("delete from %1").arg(table), QVariantList{});
    } else if (table == QLatin1String("D05L")) {
        // Blocked articles carry their status in F31, as the transfers read it.
        s << qMakePair(QStringLiteral("delete from D05 where F31 = 1"), QVariantList{});
    } else if (table == QLatin1String("D02")) {
        s << qMakePair(QStringLiteral("delete from D02"), QVariantList{});
        // D02 is refilled with 50 empty rows numbered 1 to 50, so its numbered lines exist again
        // after clearing.
        for (int n = 1; n <= 50; ++n)
            s << qMakePair(QStringLiteral("insert into D02 (F1, F2, F3, \"Update\", ChangeDate, ChangeTime, "
                                          "ChangeUser) values (?, '', 0, 0, ?, ?, ?)"),
                           QVariantList{n} + stamp);
    } else if (table == QLatin1String("D15")) {
        s << qMakePair(QStringLiteral("delete from D15"), QVariantList{});
        // D15 gets 9 rows numbered 1 to 9 with F2 at 0.
        for (int n = 1; n <= 9; ++n)
            s << qMakePair(QStringLiteral("insert into D15 (F1, F2, \"Update\", ChangeDate, ChangeTime, ChangeUser) "
                                          "values (?, 0, 0, ?, ?, ?)"),
                           QVariantList{n} + stamp);
    } else if (table == QLatin1String("D14")) {
        // Formats keep their rows: names go back to "Format n" above 20 and "Intern n" otherwise,
        // sizes to 0, and every printed field in D16 is deleted. E.g. F1 = 21 gives "Format 21".
        s << reset(QStringLiteral("update D14 set F2 = case when F1 > 20 then 'Format ' else 'Intern ' end || F1, "
                                  "F3 = 0, F4 = 0, %1"))
          << qMakePair(QStringLiteral("delete from D16"), QVariantList{});
    } else if (table == QLatin1String("D20")) {
        // Only logos above 10 are reset, with picture, height and width emptied; logos 1 to 10
        // stay as they are.
        s << reset(QStringLiteral("update D20 set F2 = 'Logo ' || F1, F3 = '', F4 = 0, F5 = 0, %1 where F1 > 10"));
    } else if (table == QLatin1String("D21")) {
        s << reset(QStringLiteral("update D21 set F2 = '', %1"));
    } else if (table == QLatin1String("D22")) {
        s << reset(QStringLiteral("update D22 set F3 = '', %1"));
    } else if (table == QLatin1String("D03")) {
        s << reset(QStringLiteral("update D03 set F2 = '', %1"));
    } else if (table == QLatin1String("D17")) {
        // operatorText binds before the stamp, so each row's F2 becomes that text followed by its
        // F1.
        s << reset(QStringLiteral("update D17 set F2 = ? || F1, F3 = 0, %1"), {operatorText});
    } else if (table == QLatin1String("D91")) {
        // Clearing D91 resets columns of D01.
        s << reset(QStringLiteral("update D01 set Parameter = 0, P2 = 0, Text1 = '', Text2 = '', %1"));
    } else if (table == QLatin1String("UPD")) {
        // UPD only has F2 set to 0, without a change stamp.
        s << qMakePair(QStringLiteral("update UPD set F2 = 0"), QVariantList{});
    }
    // An unknown name gives no statements, so clearTable succeeds and changes nothing.
    return s;
}

// The compacted copy may number the rows of a table anew; the name index
// finds rows by their number, so it is read again from the copy.
bool rebuildSearchIndex(const QString& path, QString* error)
{
    // The connection gets its own name from the path's hash; the inner block ends the QSqlDatabase
    // handle before removeDatabase is called.
    const QString connection = QStringLiteral("compact-index-%1").arg(qHash(path));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        DbError failure;
        ok = db.open() && SearchIndex::rebuild(db, &failure);
        // The index's error is preferred; when the open itself failed that is empty, so the
        // driver's text is used.
        if (!ok && error)
            *error = failure.isError() ? failure.description : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

QList<MasterCleanup::Entry> MasterCleanup::entries(const QSqlDatabase& system)
{
    QList<Entry> list;
    QSqlQuery rows = Sql::select(system, QStringLiteral("select \"Table\", Description from cleanup where F0 = 1 "
                                                        "order by \"Table\" asc"));
    while (rows.next())
        list << Entry{rows.value(0).toString().trimmed(), rows.value(1).toInt()};
    return list;
}

QString MasterCleanup::copyPath(const QString& home, const QString& masterPath, int number)
{
    // E.g. a master at data/master.db with number 7 gives Backup/master.007 under home.
    const QString stem = QFileInfo(masterPath).fileName().section(u'.', 0, 0);
    return QDir(home).filePath(QStringLiteral("Backup/%1.%2").arg(stem).arg(number, 3, 10, QLatin1Char('0')));
}

bool MasterCleanup::clearTable(const QSqlDatabase& master, const QString& table, const QString& operatorText,
                               const QDateTime& now, QString* error)
{
    // Only date, time and user of the stamp are bound, in the order the statements name them.
    const QVariantMap stamp = changeStampValues({}, now);
    const QVariantList stampValues{stamp.value(QStringLiteral("ChangeDate")),
                                   stamp.value(QStringLiteral("ChangeTime")),
                                   stamp.value(QStringLiteral("ChangeUser"))};
    // Names are trimmed and upper-cased first, so "d05 " clears D05. The statements run in order,
    // and the first that fails to prepare or run stops the rest, leaving the earlier ones to the
    // caller's transaction.
    for (const auto& [sql, params] : statementsFor(table.trimmed().toUpper(), operatorText, stampValues)) {
        QSqlQuery query(master);
        if (!query.prepare(sql)) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
        for (const QVariant& value : params)
            query.addBindValue(value);
        if (!query.exec()) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool MasterCleanup::compact(const QString& path, QString* error)
{
    const QFileInfo database(path);
    const QString work = database.absolutePath() + u'/' + database.fileName().section(u'.', 0, 0) +
                         QStringLiteral(".tmp");
    // A work file left from an earlier attempt is removed first, since SQLite's vacuum into needs
    // a target that does not exist or is empty.
    QFile::remove(work);
    // The compacted copy needs at most the database's size again.
    const QStorageInfo disk(database.absolutePath());
    // When the free space is unknown, an invalid volume or a negative count, the compaction goes
    // ahead.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < database.size()) {
        if (error)
            *error = QStringLiteral("%1: not enough free disk space").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QString connection = QStringLiteral("compact-%1").arg(qHash(path));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery vacuum(db);
            // vacuum into writes a compacted copy and leaves the open database unchanged.
            vacuum.prepare(QStringLiteral("vacuum into ?"));
            vacuum.addBindValue(work);
            ok = vacuum.exec();
            if (!ok && error)
                *error = vacuum.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Each later step runs only when the one before succeeded: index, check, then rename.
    if (ok)
        ok = rebuildSearchIndex(work, error);
    if (ok) {
        const QString complaint = DatabaseCopy::check(work);
        if (!complaint.isEmpty()) {
            ok = false;
            if (error)
                *error = complaint;
        }
    }
    // rename() over an existing file replaces it in one step on POSIX; Qt's
    // QFile::rename refuses to, so the old file goes first only where needed.
    if (ok && std::rename(QFile::encodeName(work).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        if (error)
            *error = QStringLiteral("%1: cannot replace %2").arg(work, path);
    }
    // On any failure the work file goes and the original stays in place.
    if (!ok)
        QFile::remove(work);
    return ok;
}

MasterCleanup::Result MasterCleanup::run(Databases& dbs, const WorkstationSettings& settings,
                                         const QStringList& tables, const QString& operatorText,
                                         const std::function<void(const QString&)>& progress, const QDateTime& now)
{
    Result result;
    const QString path = dbs.master().path();
    // A master already open is used as it is.
    if (!dbs.master().isOpen() && !dbs.openMaster()) {
        result.error = dbs.master().lastError().description;
        return result;
    }
    // The copy comes first and must be sound: it is the way back.
    QDir().mkpath(QDir(settings.programFolder).filePath(QStringLiteral("Backup")));
    // The copy is taken before any change; if it fails nothing is cleared.
    result.copy = copyPath(settings.programFolder, path, NextBackupNumber(settings));
    const DatabaseCopy::Result copied = DatabaseCopy::copy(path, result.copy);
    if (!copied.ok) {
        result.error = copied.error;
        return result;
    }
    {
        const QSqlDatabase master = dbs.master().db();
        // All tables clear in one transaction, so a failure in any table leaves each table as it
        // was.
        Transaction transaction(master);
        for (const QString& table : tables) {
            if (progress)
                progress(table);
            QString error;
            if (!clearTable(master, table, operatorText, now, &error)) {
                result.error = table + QStringLiteral(": ") + error;
                return result; // the transaction rolls back
            }
        }
        if (!transaction.commit()) {
            result.error = transaction.error().description;
            return result;
        }
    }
    result.cleared = true;
    // The master is closed before compaction, which renames a new file over its path.
    dbs.master().close();
    QString error;
    result.compacted = compact(path, &error);
    // A failed compaction leaves cleared true: the tables are cleared, only not compacted.
    if (!result.compacted)
        result.error = error;
    // The master is opened again whether or not compaction worked.
    dbs.openMaster();
    return result;
}

} // namespace ruvo
