/*
 * Gathers the lines that support asks for. Each caption comes from the caller's text source by a
 * fixed number, and each value comes from the settings, QSysInfo, QLocale or SQLite. The folder
 * and computer values fall back to the "not set" caption. asText joins the lines into one text for
 * the clipboard.
 */
#include "SystemInfo.h"

#include "base/Version.h"
#include "base/WorkstationSettings.h"

#include <QDir>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>
#include <sqlite3.h>

namespace ruvo {

namespace {

// Text numbers of the captions.
enum : int
{
    ProgramVersionText = 3650,
    QtVersionText = 3651,
    SystemText = 3652,
    SqliteVersionText = 3653,
    ComputerText = 3654,
    HomeFolderText = 3655,
    DataFolderText = 3656,
    LocaleText = 3657,
    NotSetText = 3658,
};

QString qtVersion()
{
    // A program built against one Qt may run with a newer one; support needs both.
    const QString running = QString::fromLatin1(qVersion());
    const QString built = QStringLiteral(QT_VERSION_STR);
    // Equal versions are shown once. Otherwise the running version comes first, with the version
    // it was built against in brackets.
    return running == built ? running : QStringLiteral("%1 (built with %2)").arg(running, built);
}

QString operatingSystem()
{
    // Gives the product name, then the kernel type, kernel version and processor architecture, all
    // on one line.
    return QStringLiteral("%1 (%2 %3, %4)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

} // namespace

QList<SystemInfoEntry> SystemInfo::entries(const WorkstationSettings& settings, const TextSource& text)
{
    const QString notSet = text(NotSetText);
    const auto folder = [&](const QString& path) {
        // An empty folder or the stored "?" shows the not-set caption; any other path gets the
        // platform's separators.
        return path.isEmpty() || path == QLatin1String("?") ? notSet : QDir::toNativeSeparators(path);
    };
    // The computer name from the settings wins. Without one the host name is asked, and if that is
    // empty too the line shows the not-set caption.
    const QString computer =
        settings.computerName.isEmpty() ? QSysInfo::machineHostName() : settings.computerName;

    return {
        {QStringLiteral("program"), text(ProgramVersionText),
         QStringLiteral("%1 %2").arg(QLatin1String(ProgramTitle), QLatin1String(VersionText))},
        {QStringLiteral("qt"), text(QtVersionText), qtVersion()},
        {QStringLiteral("system"), text(SystemText), operatingSystem()},
        {QStringLiteral("sqlite"), text(SqliteVersionText), sqliteVersion()},
        {QStringLiteral("computer"), text(ComputerText), computer.isEmpty() ? notSet : computer},
        {QStringLiteral("home"), text(HomeFolderText), folder(settings.programFolder)},
        {QStringLiteral("data"), text(DataFolderText), folder(settings.dataFolder)},
        {QStringLiteral("locale"), text(LocaleText), QLocale::system().name()},
    };
}

QString SystemInfo::sqliteVersion()
{
    QString version;
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        // A private in-memory connection: the program's own handles may be
        // closed or busy, and this must not disturb them.
        const QString name =
            QStringLiteral("ruvo-sysinfo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // The inner block ends the QSqlDatabase object before removeDatabase, which Qt needs
            // in order to drop a connection without warning that it is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("select sqlite_version()")) && query.next())
                    version = query.value(0).toString();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The linked library's version is also given when the driver opens nothing or the query fails.
    return version.isEmpty() ? QString::fromLatin1(sqlite3_libversion()) : version;
}

QString SystemInfo::asText(const QList<SystemInfoEntry>& entries)
{
    QString text;
    for (const SystemInfoEntry& entry : entries)
        text += entry.label + QStringLiteral(": ") + entry.value + u'\n';
    return text;
}

} // namespace ruvo
