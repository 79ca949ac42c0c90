/*
 * Replaces the live databases with a backup's copies. restore first refuses a folder that check
 * finds fault with, before touching anything. It then copies the current databases to a new dated
 * safety backup and stops if that fails. Only after that does it close every database and copy
 * each backup file over the live file of the same name. describe turns the result into message
 * lines.
 */
#include "DatabaseRestore.h"

#include "DatabaseBackup.h"
#include "base/MessageText.h"
#include "store/DatabaseCopy.h"
#include "store/Databases.h"

#include <QDir>
#include <QFileInfo>

namespace ruvo {

QStringList DatabaseRestore::check(const QString& folder)
{
    return DatabaseBackup::check(folder);
}

DatabaseRestore::Result DatabaseRestore::restore(Databases& dbs, const QString& home, const QString& folder)
{
    Result result;
    result.problems = check(folder);
    if (!result.problems.isEmpty())
        return result;

    // The safety copy is made while the databases are still open, so what is replaced can be
    // brought back.
    const DatabaseBackup::Result safety = DatabaseBackup::run(dbs, DatabaseBackup::datedFolder(home));
    result.safetyFolder = safety.folder;
    if (!safety.ok()) {
        result.status = Status::SafetyFailed;
        for (const DatabaseBackup::Copied& file : safety.files) {
            if (!file.ok())
                result.problems << QFileInfo(file.target).fileName() + QStringLiteral(": ") + file.error;
        }
        if (!safety.error.isEmpty())
            result.problems << safety.error;
        return result;
    }

    // The live paths are read before closeAll, and the backup's files are matched to them by file
    // name.
    const QStringList live{dbs.system().path(), dbs.master().path(), dbs.sales().path()};
    dbs.closeAll();
    result.status = Status::Restored;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name)) {
        QString target;
        for (const QString& path : live) {
            if (QFileInfo(path).fileName() == file.fileName())
                target = path;
        }
        // A backup file with no matching live database is skipped.
        if (target.isEmpty())
            continue;
        // A journal left by a crash would be played into the restored file.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(target + QLatin1String(suffix));
        const DatabaseCopy::Result copied = DatabaseCopy::copy(file.absoluteFilePath(), target);
        // A failed copy marks the result but does not stop the others, so the files that can be
        // restored still are.
        if (!copied.ok) {
            result.status = Status::ReplaceFailed;
            result.problems << file.fileName() + QStringLiteral(": ") + copied.error;
        }
    }
    return result;
}

QStringList DatabaseRestore::describe(const Result& result, const QString& name, const MessageText& texts)
{
    const QString safety = QDir::toNativeSeparators(result.safetyFolder);
    switch (result.status) {
    case Status::Restored:
        return {texts(3901, {name, safety})};
    case Status::CopyNotSound:
        return {texts(3899, {name, result.problems.join(QStringLiteral("; "))})};
    case Status::SafetyFailed:
        return {texts(3902) + u' ' + result.problems.join(QStringLiteral("; "))};
    case Status::ReplaceFailed:
        break;
    }
    // For a failed replace, each problem is split at its first colon into file and complaint, and
    // the restored line, which names the safety folder, follows.
    QStringList lines;
    for (const QString& problem : result.problems)
        lines << texts(3903, {problem.section(u':', 0, 0), problem.section(u':', 1).trimmed()});
    return lines << texts(3901, {name, safety});
}

} // namespace ruvo
