/*
 * Runs the editor's start steps against the shared AppContext and records the name of each step in
 * m_steps in the order it runs. Each method appends its name before it acts, so steps() also lists
 * a step whose action failed. m_lock is built for the home folder at construction but is taken
 * only in claimInstance and given back in releaseInstance.
 */
#include "StartSequence.h"

#include "AppContext.h"
#include "base/OptionBits.h"
#include "base/RegistryInfo.h"
#include "maintenance/ArticleValueRule.h"
#include "maintenance/MasterUpgrade.h"
#include "store/Databases.h"
#include "store/SchemaVersion.h"

namespace ruvo {

// Building the lock only names the home folder; nothing is held until claimInstance.
StartSequence::StartSequence(AppContext& context) : m_context(context), m_lock(context.home()) {}

QString StartSequence::splashCaption()
{
    m_steps << QStringLiteral("splash");
    const QString caption = m_context.LoadText(1000);
    // The caption is also stored in the texts, not only returned to the splash.
    m_context.texts().setAppCaption(caption);
    return caption;
}

bool StartSequence::claimInstance()
{
    m_steps << QStringLiteral("instance");
    return m_lock.acquire();
}

UserMessage StartSequence::refusal() const
{
    // The settings are read when the splash shows: the refusal speaks their language.
    return {UserMessage::Icon::Warning, m_context.LoadText(1001), m_context.LoadText(1102)};
}

void StartSequence::loadMainWindow()
{
    m_steps << QStringLiteral("main window");
    RegistryInfo::UpdateRegInfo(m_context.home());
    // The resource database opens only with the resource editor option, and the databases open
    // only when the data path is valid.
    if (m_context.settings().HasOption(Option::ResourceEditor)) {
        m_steps << QStringLiteral("resource database");
        m_context.openResourceAtStart();
    }
    if (m_context.settings().dataPathValid) {
        m_steps << QStringLiteral("databases");
        m_context.OpenDatabases();
    }
}

QString StartSequence::mainCaption()
{
    QString caption = m_context.LoadText(1110);
    // In customer mode the folder is appended in brackets, as in "Caption [folder]".
    if (customerMode())
        caption += QStringLiteral(" [%1]").arg(m_context.customerFolder());
    return caption;
}

bool StartSequence::customerMode() const
{
    return !m_context.customerFolder().isEmpty();
}

StartSequence::Next StartSequence::afterMainWindowShown()
{
    if (!m_context.settings().dataPathValid) {
        m_steps << QStringLiteral("first run");
        return Next::FirstRunSettings;
    }
    // Before any view reads the master data.
    const int version = MasterUpgrade::storedVersion(m_context.databases());
    // An update is offered only when the stored version lies from 0 up to Current and SchemaUpdate
    // reports it as needed. A negative version, or one newer than this program, goes straight to
    // the working view.
    if (version >= 0 && version <= SchemaVersion::Current &&
        SchemaUpdate::needed(m_context.databases().master().db())) {
        m_steps << QStringLiteral("schema update");
        return Next::SchemaUpdate;
    }
    m_steps << QStringLiteral("first view");
    return Next::FirstView;
}

PendingChanges::Result StartSequence::applyScheduledChanges(const QDate& today)
{
    Databases& databases = m_context.databases();
    // An empty Result, with no step recorded, is returned when the stored version is negative or
    // no pending changes are present.
    if (MasterUpgrade::storedVersion(databases) < 0 || !PendingChanges::present(databases.master().db()))
        return {};
    m_steps << QStringLiteral("scheduled changes");
    const ArticleValueRule rule(databases.master().db(), databases.system().db(), LocaleSeparators::system(),
                                m_context.messages());
    return PendingChanges::applyDue(databases.master().db(), rule, today, QString(),
                                    m_context.messages());
}

} // namespace ruvo
