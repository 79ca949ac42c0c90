#include "DatabaseRestore.h"

#include "DatabaseBackup.h"
#include "base/MessageText.h"
#include "store/DatabaseCopy.h"
#include "store/Databases.h"
#include "store/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

namespace ruvo {

namespace {

// A table each database has from its first day, by file name.
QString markTable(const QString& fileName)
{
    if (fileName == QLatin1String(Databases::MasterFile))
        return QStringLiteral("UPD");
    if (fileName == QLatin1String(Databases::SystemFile))
        return QStringLiteral("field");
    if (fileName == QLatin1String(Databases::SalesFile))
        return QStringLiteral("T01");
    return {};
}

bool hasTable(const QString& path, const QString& table)
{
    const QString name = QStringLiteral("restore-check-%1").arg(qHash(path));
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        found = db.open() && Sql::tableExists(db, table);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

} // namespace

QStringList DatabaseRestore::check(const QString& folder)
{
    QStringList problems;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        problems << QDir::toNativeSeparators(folder);
    for (const QFileInfo& file : files) {
        const QString complaint = DatabaseCopy::check(file.absoluteFilePath());
        const QString table = markTable(file.fileName());
        if (!complaint.isEmpty())
            problems << file.fileName() + QStringLiteral(": ") + complaint;
        else if (table.isEmpty() || !hasTable(file.absoluteFilePath(), table))
            problems << file.fileName() + QStringLiteral(": ") + table;
    }
    return problems;
}

DatabaseRestore::Result DatabaseRestore::restore(Databases& dbs, const QString& home, const QString& folder)
{
    Result result;
    result.problems = check(folder);
    if (!result.problems.isEmpty())
        return result;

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

    const QStringList live{dbs.system().path(), dbs.master().path(), dbs.sales().path()};
    dbs.closeAll();
    result.status = Status::Restored;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name)) {
        QString target;
        for (const QString& path : live) {
            if (QFileInfo(path).fileName() == file.fileName())
                target = path;
        }
        if (target.isEmpty())
            continue;
        // A journal left by a crash would be played into the restored file.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(target + QLatin1String(suffix));
        const DatabaseCopy::Result copied = DatabaseCopy::copy(file.absoluteFilePath(), target);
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
    QStringList lines;
    for (const QString& problem : result.problems)
        lines << texts(3903, {problem.section(u':', 0, 0), problem.section(u':', 1).trimmed()});
    return lines << texts(3901, {name, safety});
}

} // namespace ruvo
