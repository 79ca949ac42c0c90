/*
 * Builds the shared program state from the settings file and opens the databases, reporting
 * problems through the message sink the owner sets.
 */
#include "AppContext.h"

#include "base/SettingsFile.h"
#include "store/ResourceDatabase.h"

namespace ruvo {

// m_texts is built from m_databases.resource(); this works because m_databases is declared before
// m_texts and so is constructed first.
AppContext::AppContext(const QString& home, const QString& customerFolder, const QString& computerName)
    : m_settings(ReadSettings(home, computerName)), m_texts(m_settings, m_databases.resource()),
      m_customer(customerFolder)
{
    m_databases.setPaths(m_settings.dataFolder, m_customer);
    m_databases.setServer(m_settings.serverEntry);
    m_databases.setLockTimeout(m_settings.lockTimeoutS);
    m_texts.InitLanguage();
}

void AppContext::OpenDatabases()
{
    if (m_databases.OpenDatabases(m_sink))
        return;
    // Any failure marks the data path unusable, but only a server setup also shows a message with
    // the reason.
    m_settings.dataPathValid = false;
    if (m_databases.usesServer())
        showMessage({UserMessage::Icon::Error, LoadText(1002), serverProblem(m_databases.system())});
}

QString AppContext::serverProblem(const DatabaseHandle& handle)
{
    const ServerAddress& server = m_databases.server();
    // An unusable server entry is blamed on the settings file; otherwise the handle's own last
    // error is given.
    if (!server.isValid())
        return messages()(3843, {m_settings.settingsFilePath(), server.describeProblem(messages())});
    return messages()(3987, {server.entry(), handle.lastError().description});
}

void AppContext::openResourceAtStart()
{
    DatabaseHandle& resource = m_databases.resource();
    if (resource.isOpen() || resource.open())
        return;
    // Only a missing file leads to creating the database; any other open error is left as it is.
    if (resource.lastError().number != DbError::FileNotFound)
        return;
    ResourceDatabase::Create_Resource_Database(resource.path(), m_sink);
    // The built-in texts are kept for this run before the new database is filled from them.
    m_texts.keepBuiltInForThisRun();
    if (resource.open())
        ResourceDatabase::FillStrings(resource.db(), m_texts.builtIn());
}

void AppContext::showMessage(const UserMessage& message) const
{
    if (m_sink)
        m_sink(message);
}

} // namespace ruvo
