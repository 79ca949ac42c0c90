/*
 * Builds a working installation under a home folder, step by step and in a fixed order. It creates
 * the fixed sub-folders, the workstation settings, the communication files, the data folder and
 * any customer folder. Then it handles the master, system, sales and resource databases in that
 * order. Each step makes only what is missing and adds one line per item it made to
 * Result.created. The first failure stops the run and returns ok false with its message; whatever
 * earlier steps made stays in place. An existing master or system database is opened and checked
 * for one table instead of being recreated.
 */
#include "Installation.h"

#include "DatabaseHandle.h"
#include "Databases.h"
#include "InstallationData.h"
#include "ResourceDatabase.h"
#include "SalesDatabase.h"
#include "SampleSales.h"
#include "Sql.h"
#include "base/BuiltInTexts.h"
#include "base/HomeFolder.h"
#include "base/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruvo {

namespace {

// Sub-folders every installation gets below the home folder.
const QStringList homeSubfolders{QStringLiteral("WS"),      QStringLiteral("Backup"),
                                 QStringLiteral("Office"),  QStringLiteral("Reports"),
                                 QStringLiteral("LanData"), QStringLiteral("Ostracom"),
                                 QStringLiteral("help")};

// Gives native separators plus a trailing separator, so file names can be appended directly.
QString withSeparator(const QString& folder)
{
    return QDir::toNativeSeparators(folder) + QDir::separator();
}

} // namespace

// An empty computer name is replaced by the workstation's own name.
Installation::Installation(QString home, QString computerName)
    : m_home(std::move(home)),
      m_computerName(computerName.isEmpty() ? GetWorkstationName() : std::move(computerName))
{}

QString Installation::defaultDataFolder() const
{
    return withSeparator(QDir(m_home).filePath(QStringLiteral("data")));
}

bool Installation::createDatabase(const QString& path, const QStringList& folders, QString& error)
{
    {
        // The block ends the handle's life before the file is removed on failure.
        DatabaseHandle handle(QStringLiteral("install"));
        handle.setPath(path);
        if (InstallationData::createDatabase(handle, folders, error))
            return true;
    }
    // Reached only when filling failed; the error text was already set by InstallationData.
    QFile::remove(path);
    return false;
}

bool Installation::installCommunication(const QString& exchangeFolder, Result& result)
{
    // The parameters of the communication program: port, interface, printer address.
    const QString parameters = QDir(m_home).filePath(QStringLiteral("ostracomstd.txt"));
    // An existing parameter file is kept as it is.
    if (!QFileInfo::exists(parameters)) {
        QFile file(parameters);
        if (!file.open(QIODevice::WriteOnly)) {
            result.ok = false;
            result.error = m_text(3438, {parameters});
            return false;
        }
        // Three default parameters, one per line with CRLF endings.
        file.write("-p COM1\r\n-m 0\r\n-d 00#0.0.0.0\r\n");
        result.created << m_text(3434, {QDir::toNativeSeparators(parameters)});
    }
    const QDir exchange(exchangeFolder);
    // A program under either name counts as present.
    const bool hasProgram = QFileInfo::exists(exchange.filePath(QStringLiteral("ostracom"))) ||
                            QFileInfo::exists(exchange.filePath(QStringLiteral("ostracom.exe")));
    if (!hasProgram && !m_standIn.isEmpty() && QFileInfo(m_standIn).isFile()) {
        if (!QDir().mkpath(exchange.path()) ||
            !QFile::copy(m_standIn, exchange.filePath(QStringLiteral("ostracom")))) {
            result.ok = false;
            result.error = m_text(3440, {exchange.path()});
            return false;
        }
        result.created << m_text(3435,
                                 {QDir::toNativeSeparators(exchange.filePath(QStringLiteral("ostracom")))});
    }
    return true;
}

// A database that exists is kept; one that is damaged, empty or locked is
// named, so nobody takes "nothing to do" for a working installation.
bool Installation::usable(DatabaseHandle& handle, const QString& table, QString& error) const
{
    const QString file = QDir::toNativeSeparators(handle.path());
    const QString advice = u' ' + m_text(3441);
    // A file that cannot be opened is reported with the engine's description and the shared advice
    // text.
    if (!handle.open(true)) {
        error = m_text(3112, {file, handle.lastError().description}) + advice;
        return false;
    }
    DbError failure;
    // Counts tables with the given name in sqlite_master; a query failure lands in failure rather
    // than in the count.
    const bool found =
        Sql::scalar(handle.db(),
                    QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
                    {table}, &failure)
            .toInt() > 0;
    // Closed on every path after a successful open, before the result is judged.
    handle.close();
    if (failure.isError())
        error = m_text(3102, {file, failure.description});
    else if (!found)
        error = m_text(3113, {file, table}) + advice;
    // True only when the table exists and the query raised no error.
    return found && !failure.isError();
}

Installation::Result Installation::create(bool sample, const MessageSink& sink)
{
    Result result;
    // Each early return goes through this, handing back a copy of result with ok false and the
    // message set.
    const auto fail = [&result](const QString& message) {
        result.ok = false;
        result.error = message;
        return result;
    };

    // Presence is tested before HomeFolder::subfolder runs, so only folders that did not exist are
    // reported as made. An empty return from subfolder stops the run.
    for (const QString& name : homeSubfolders) {
        const bool existed = QFileInfo(QDir(m_home).filePath(name)).isDir();
        if (HomeFolder::subfolder(m_home, name).isEmpty())
            return fail(m_text(3436, {QDir(m_home).filePath(name)}));
        if (!existed)
            result.created << m_text(3430, {QDir::toNativeSeparators(QDir(m_home).filePath(name))});
    }

    WorkstationSettings settings = ReadSettings(m_home, m_computerName);
    // The settings are rewritten only when their data path is not valid. A communication path that
    // is empty or starts with '?' counts as unset.
    if (!settings.dataPathValid) {
        settings.dataFolder = defaultDataFolder();
        if (settings.ostracomPath.isEmpty() || settings.ostracomPath.startsWith(u'?'))
            settings.ostracomPath = withSeparator(QDir(m_home).filePath(QStringLiteral("Ostracom")));
        if (!WriteSettings(settings))
            return fail(m_text(3438, {settings.settingsFilePath()}));
        result.created << m_text(3431, {settings.settingsFilePath()});
    }

    // A path starting with '?' still sends the communication files to the home folder's
    // "Ostracom".
    if (!installCommunication(settings.ostracomPath.startsWith(u'?')
                                  ? QDir(m_home).filePath(QStringLiteral("Ostracom"))
                                  : settings.ostracomPath,
                              result))
        return result;

    const QString dataFolder = settings.dataFolder;
    if (!QFileInfo(dataFolder).isDir()) {
        if (!QDir().mkpath(dataFolder))
            return fail(m_text(3436, {dataFolder}));
        result.created << m_text(3430, {dataFolder});
    }

    Databases databases;
    databases.setPaths(dataFolder, m_customer);
    if (!m_customer.isEmpty()) {
        // Derived from the master path, so it is exactly the folder that setPaths chose.
        const QString customerFolder = QFileInfo(databases.master().path()).absolutePath();
        if (!QFileInfo(customerFolder).isDir()) {
            if (!QDir().mkpath(customerFolder))
                return fail(m_text(3436, {customerFolder}));
            result.created << m_text(3430, {customerFolder});
        }
    }
    QString error;
    const QString master = databases.master().path();
    // The sample shop goes only into a newly made master database, which is the one case that sets
    // sampleAdded. An existing master must instead have the UPD table.
    if (!QFileInfo::exists(master)) {
        QStringList folders{QStringLiteral("master")};
        if (sample)
            folders << QStringLiteral("sample");
        if (!createDatabase(master, folders, error))
            return fail(m_text(3437, {master, error}));
        result.created << m_text(sample ? 3433 : 3432, {master});
        result.sampleAdded = sample;
    } else if (!usable(databases.master(), QStringLiteral("UPD"), error)) {
        return fail(error);
    }
    const QString system = databases.system().path();
    // An existing system database must have the AKT table.
    if (!QFileInfo::exists(system)) {
        if (!createDatabase(system, {QStringLiteral("system")}, error))
            return fail(m_text(3437, {system, error}));
        result.created << m_text(3432, {system});
    } else if (!usable(databases.system(), QStringLiteral("AKT"), error)) {
        return fail(error);
    }
    DatabaseHandle& sales = databases.sales();
    // A new sales file is filled with the shipped rows and, when asked, sample sales dated today.
    // If either fill fails the file is removed, so a later run creates it again. An existing sales
    // file is not checked.
    if (!QFileInfo::exists(sales.path())) {
        if (!SalesDatabase::Create_Sales_Database(sales.path(), sink) || !sales.open())
            return fail(m_text(3436, {sales.path()}));
        bool filled = InstallationData::load(sales.db(), QStringLiteral("sales"), error);
        if (filled && sample)
            filled = SampleSales::fill(sales.db(), QDate::currentDate(), &error);
        sales.close();
        if (!filled) {
            QFile::remove(sales.path());
            return fail(m_text(3439, {sales.path(), error}));
        }
        result.created << m_text(3432, {sales.path()});
    }
    DatabaseHandle& resource = databases.resource();
    // A new resource database gets the shipped built-in texts. An existing one is left as it is.
    if (!QFileInfo::exists(resource.path())) {
        if (!ResourceDatabase::Create_Resource_Database(resource.path(), sink) || !resource.open())
            return fail(m_text(3436, {resource.path()}));
        ResourceDatabase::FillStrings(resource.db(), BuiltInTexts::shipped());
        resource.close();
        result.created << m_text(3432, {resource.path()});
    }
    // Reaching this point leaves ok at its initial true.
    return result;
}

} // namespace ruvo
