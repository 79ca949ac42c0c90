/*
 * Makes and inspects database backups. run creates the target folder and copies the system, master
 * and sales databases in that order, recording each file's outcome. check judges every .db file in
 * a folder, first by DatabaseCopy::check and then by a table that database always has. list scans
 * the home's Backup/ for dated folders, sums their sizes, checks each one and sorts newest first.
 * datedFolder and list share DateFormat, so every folder datedFolder names parses back into a
 * time.
 */
#include "DatabaseBackup.h"

#include "store/DatabaseCopy.h"
#include "store/Databases.h"
#include "store/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace ruvo {

namespace {

// datedFolder writes names in this format and list's pattern expects them, eight digits, a dash
// and six digits: the two change together.
constexpr char DateFormat[] = "yyyyMMdd-HHmmss";

bool hasPath(const QString& path)
{
    // A path of "?" counts as no path, like an empty one.
    return !path.trimmed().isEmpty() && path.trimmed() != QLatin1String("?");
}

// A table each database has from its first day, by file name.
QString markTable(const QString& fileName)
{
    if (fileName == QLatin1String(Databases::MasterFile))
        return QStringLiteral("UPD");
    if (fileName == QLatin1String(Databases::SystemFile))
        return QStringLiteral("field");
    if (fileName == QLatin1String(Databases::SalesFile))
        return QStringLiteral("T01");
    // An unknown file name gives no table, which check reports as a problem.
    return {};
}

bool hasTable(const QString& path, const QString& table)
{
    // The connection name comes from the path's hash, so checks of different files use different
    // connections; it is opened read-only.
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

bool DatabaseBackup::Result::ok() const
{
    // A folder that could not be made fails the whole result; otherwise any failed file does.
    if (!error.isEmpty())
        return false;
    for (const Copied& file : files) {
        if (!file.ok())
            return false;
    }
    return true;
}

QString DatabaseBackup::datedFolder(const QString& home, const QDateTime& now)
{
    const QString base = QDir(home).filePath(QStringLiteral("Backup/") + now.toString(QLatin1String(DateFormat)));
    QString folder = base;
    // The first free name wins: when ".../20240101-120000" exists, "-2" is tried, then "-3", and
    // so on.
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = base + u'-' + QString::number(n);
    return folder;
}

QString DatabaseBackup::programFolder(const QString& chosen, const QString& argument)
{
    QString folder = QDir(chosen).filePath(QStringLiteral("Backup-RUVO"));
    static const QRegularExpression separators(QStringLiteral("[|/\\\\]"));
    for (const QString& part : argument.split(separators, Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        // Empty parts, "." and "..", and anything with a drive colon are dropped: "a|..|b" gives
        // Backup-RUVO/a/b.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u':'))
            continue;
        folder += u'/' + name;
    }
    return folder;
}

DatabaseBackup::Result DatabaseBackup::run(Databases& dbs, const QString& folder,
                                           const std::function<void(const QString& file)>& fileStarted)
{
    Result result;
    result.folder = folder;
    if (!QDir().mkpath(folder)) {
        result.error = QDir::toNativeSeparators(folder);
        return result;
    }
    for (const QString& source : {dbs.system().path(), dbs.master().path(), dbs.sales().path()}) {
        // A database without a path is skipped, not reported.
        if (!hasPath(source))
            continue;
        const QString name = QFileInfo(source).fileName();
        if (fileStarted)
            fileStarted(name);
        // The copy keeps the source's file name inside folder.
        Copied copied{source, QDir(folder).filePath(name), {}};
        const DatabaseCopy::Result copy = DatabaseCopy::copy(source, copied.target);
        if (!copy.ok)
            copied.error = copy.error;
        result.files << copied;
    }
    return result;
}

QStringList DatabaseBackup::check(const QString& folder)
{
    QStringList problems;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        problems << QDir::toNativeSeparators(folder);
    for (const QFileInfo& file : files) {
        const QString complaint = DatabaseCopy::check(file.absoluteFilePath());
        const QString table = markTable(file.fileName());
        // An integrity complaint comes first; otherwise a file of unknown name or one lacking its
        // table is reported with that table's name, empty for an unknown name.
        if (!complaint.isEmpty())
            problems << file.fileName() + QStringLiteral(": ") + complaint;
        else if (table.isEmpty() || !hasTable(file.absoluteFilePath(), table))
            problems << file.fileName() + QStringLiteral(": ") + table;
    }
    return problems;
}

QList<DatabaseBackup::Listed> DatabaseBackup::list(const QString& home)
{
    QList<Listed> backups;
    const QDir root(QDir(home).filePath(QStringLiteral("Backup")));
    // Only names in datedFolder's form, with or without its "-n" suffix, are listed; other folders
    // are ignored.
    static const QRegularExpression dated(QStringLiteral("^(\\d{8}-\\d{6})(-\\d+)?$"));
    for (const QFileInfo& entry : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = dated.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        Listed listed;
        listed.name = entry.fileName();
        listed.folder = entry.absoluteFilePath();
        // The time is read from the first capture, without the suffix.
        listed.made = QDateTime::fromString(match.captured(1), QLatin1String(DateFormat));
        for (const QFileInfo& file : QDir(listed.folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
            listed.bytes += file.size();
        // A backup is sound only as the restore would take it.
        listed.problems = check(listed.folder);
        backups << listed;
    }
    std::sort(backups.begin(), backups.end(), [](const Listed& a, const Listed& b) {
        // Backups of the same second sort by name, descending, so "...-2" comes ahead of the
        // unsuffixed folder.
        return a.made != b.made ? a.made > b.made : a.name > b.name;
    });
    return backups;
}

} // namespace ruvo
