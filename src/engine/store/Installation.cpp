#include "Installation.h"

#include "DatabaseHandle.h"
#include "Databases.h"
#include "InstallationData.h"
#include "ResourceDatabase.h"
#include "SalesDatabase.h"
#include "Sql.h"
#include "base/BuiltInTexts.h"
#include "base/HomeFolder.h"
#include "base/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruvo {

namespace {

const QStringList homeSubfolders{QStringLiteral("WS"),      QStringLiteral("Backup"),
                                 QStringLiteral("Office"),  QStringLiteral("Reports"),
                                 QStringLiteral("LanData"), QStringLiteral("Ostracom"),
                                 QStringLiteral("help")};

QString withSeparator(const QString& folder)
{
    return QDir::toNativeSeparators(folder) + QDir::separator();
}

} // namespace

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
        DatabaseHandle handle(QStringLiteral("install"));
        handle.setPath(path);
        // Writing the header makes the file a database even before it has tables.
        bool ok = handle.createNew() && Sql::exec(handle.db(), QStringLiteral("PRAGMA user_version = 1"));
        if (!ok)
            error = handle.lastError().description;
        for (const QString& folder : folders) {
            if (ok)
                ok = InstallationData::load(handle.db(), folder, error);
        }
        if (ok)
            return true;
    }
    QFile::remove(path);
    return false;
}

bool Installation::installCommunication(const QString& exchangeFolder, Result& result)
{
    // The parameters of the communication program: port, interface, printer address.
    const QString parameters = QDir(m_home).filePath(QStringLiteral("ostracomstd.txt"));
    if (!QFileInfo::exists(parameters)) {
        QFile file(parameters);
        if (!file.open(QIODevice::WriteOnly)) {
            result.ok = false;
            result.error = QStringLiteral("Cannot write %1.").arg(parameters);
            return false;
        }
        file.write("-p COM1\r\n-m 0\r\n-d 00#0.0.0.0\r\n");
        result.created << QStringLiteral("parameters %1").arg(QDir::toNativeSeparators(parameters));
    }
    const QDir exchange(exchangeFolder);
    const bool hasProgram = QFileInfo::exists(exchange.filePath(QStringLiteral("ostracom"))) ||
                            QFileInfo::exists(exchange.filePath(QStringLiteral("ostracom.exe")));
    if (!hasProgram && !m_standIn.isEmpty() && QFileInfo(m_standIn).isFile()) {
        if (!QDir().mkpath(exchange.path()) ||
            !QFile::copy(m_standIn, exchange.filePath(QStringLiteral("ostracom")))) {
            result.ok = false;
            result.error =
                QStringLiteral("Cannot copy the communication program into %1.").arg(exchange.path());
            return false;
        }
        result.created << QStringLiteral("stand-in communication program %1")
                              .arg(QDir::toNativeSeparators(exchange.filePath(QStringLiteral("ostracom"))));
    }
    return true;
}

// A database that exists is kept; one that is damaged, empty or locked is
// named, so nobody takes "nothing to do" for a working installation.
bool Installation::usable(DatabaseHandle& handle, const QString& table, QString& error)
{
    const QString file = QDir::toNativeSeparators(handle.path());
    const QString advice = QStringLiteral("; move it away to have a new one created");
    if (!handle.open(true)) {
        error = QStringLiteral("The database %1 cannot be opened: %2%3")
                    .arg(file, handle.lastError().description, advice);
        return false;
    }
    DbError failure;
    const bool found =
        Sql::scalar(handle.db(),
                    QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
                    {table}, &failure)
            .toInt() > 0;
    handle.close();
    if (failure.isError())
        error = QStringLiteral("The database %1 cannot be read: %2").arg(file, failure.description);
    else if (!found)
        error = QStringLiteral("The database %1 has no table %2 (it is empty or damaged)%3")
                    .arg(file, table, advice);
    return found && !failure.isError();
}

Installation::Result Installation::create(bool sample, const MessageSink& sink)
{
    Result result;
    const auto fail = [&result](const QString& message) {
        result.ok = false;
        result.error = message;
        return result;
    };

    for (const QString& name : homeSubfolders) {
        const bool existed = QFileInfo(QDir(m_home).filePath(name)).isDir();
        if (HomeFolder::subfolder(m_home, name).isEmpty())
            return fail(QStringLiteral("Cannot create the folder %1.").arg(QDir(m_home).filePath(name)));
        if (!existed)
            result.created
                << QStringLiteral("folder %1").arg(QDir::toNativeSeparators(QDir(m_home).filePath(name)));
    }

    WorkstationSettings settings = ReadSettings(m_home, m_computerName);
    if (!settings.dataPathValid) {
        settings.dataFolder = defaultDataFolder();
        if (settings.ostracomPath.isEmpty() || settings.ostracomPath.startsWith(u'?'))
            settings.ostracomPath = withSeparator(QDir(m_home).filePath(QStringLiteral("Ostracom")));
        if (!WriteSettings(settings))
            return fail(
                QStringLiteral("Cannot write the settings file %1.").arg(settings.settingsFilePath()));
        result.created << QStringLiteral("settings %1").arg(settings.settingsFilePath());
    }

    if (!installCommunication(settings.ostracomPath.startsWith(u'?')
                                  ? QDir(m_home).filePath(QStringLiteral("Ostracom"))
                                  : settings.ostracomPath,
                              result))
        return result;

    const QString dataFolder = settings.dataFolder;
    if (!QFileInfo(dataFolder).isDir()) {
        if (!QDir().mkpath(dataFolder))
            return fail(QStringLiteral("Cannot create the data folder %1.").arg(dataFolder));
        result.created << QStringLiteral("folder %1").arg(dataFolder);
    }

    Databases databases;
    databases.setPaths(dataFolder, m_customer);
    if (!m_customer.isEmpty()) {
        const QString customerFolder = QFileInfo(databases.master().path()).absolutePath();
        if (!QFileInfo(customerFolder).isDir()) {
            if (!QDir().mkpath(customerFolder))
                return fail(QStringLiteral("Cannot create the customer folder %1.").arg(customerFolder));
            result.created << QStringLiteral("folder %1").arg(customerFolder);
        }
    }
    QString error;
    const QString master = databases.master().path();
    if (!QFileInfo::exists(master)) {
        QStringList folders{QStringLiteral("master")};
        if (sample)
            folders << QStringLiteral("sample");
        if (!createDatabase(master, folders, error))
            return fail(QStringLiteral("Cannot create %1: %2").arg(master, error));
        result.created << QStringLiteral("database %1%2")
                              .arg(master, sample ? QStringLiteral(" with the sample shop") : QString());
    } else if (!usable(databases.master(), QStringLiteral("UPD"), error)) {
        return fail(error);
    }
    const QString system = databases.system().path();
    if (!QFileInfo::exists(system)) {
        if (!createDatabase(system, {QStringLiteral("system")}, error))
            return fail(QStringLiteral("Cannot create %1: %2").arg(system, error));
        result.created << QStringLiteral("database %1").arg(system);
    } else if (!usable(databases.system(), QStringLiteral("AKT"), error)) {
        return fail(error);
    }
    DatabaseHandle& sales = databases.sales();
    if (!QFileInfo::exists(sales.path())) {
        if (!SalesDatabase::Create_Sales_Database(sales.path(), sink) || !sales.open())
            return fail(QStringLiteral("Cannot create %1.").arg(sales.path()));
        const bool filled = InstallationData::load(sales.db(), QStringLiteral("sales"), error);
        sales.close();
        if (!filled) {
            QFile::remove(sales.path());
            return fail(QStringLiteral("Cannot fill %1: %2").arg(sales.path(), error));
        }
        result.created << QStringLiteral("database %1").arg(sales.path());
    }
    DatabaseHandle& resource = databases.resource();
    if (!QFileInfo::exists(resource.path())) {
        if (!ResourceDatabase::Create_Resource_Database(resource.path(), sink) || !resource.open())
            return fail(QStringLiteral("Cannot create %1.").arg(resource.path()));
        ResourceDatabase::FillStrings(resource.db(), BuiltInTexts::shipped());
        resource.close();
        result.created << QStringLiteral("database %1").arg(resource.path());
    }
    return result;
}

} // namespace ruvo
