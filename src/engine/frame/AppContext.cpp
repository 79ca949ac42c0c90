#include "AppContext.h"

#include "SettingsFile.h"

namespace ruvo {

AppContext::AppContext(const QString& home, const QString& customerFolder, const QString& computerName)
    : m_settings(ReadSettings(home, computerName)), m_texts(m_settings, m_databases.resource()),
      m_customer(customerFolder)
{
    m_databases.setPaths(m_settings.dataFolder, m_customer);
    m_texts.InitLanguage();
}

void AppContext::showMessage(const UserMessage& message) const
{
    if (m_sink)
        m_sink(message);
}

} // namespace ruvo
