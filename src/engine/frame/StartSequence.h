#pragma once

#include "InstanceLock.h"
#include "base/UserMessage.h"
#include "maintenance/PendingChanges.h"

#include <QStringList>

namespace ruvo {

class AppContext;

// The order in which the editor starts, without a window: the splash claims
// the home folder, the main window opens the databases, and its first tick
// decides between the working view and the settings of a first run. The
// windows only show what this decides; a test runs it as it stands.
class StartSequence
{
public:
    enum class Next
    {
        FirstView,       // the databases are open: the working view follows
        SchemaUpdate,    // the master database has an older layout: its update, then the working view
        FirstRunSettings // no usable data folder: the settings dialog in first-run mode
    };

    explicit StartSequence(AppContext& context);

    // The caption of the splash window, kept as AppCaption.
    QString splashCaption();
    // False when another editor of this home folder runs; refusal() says so.
    bool claimInstance();
    UserMessage refusal() const;

    // The main window loads: its caption, the registry entries, the
    // resource database (resource editor option), the sales and system
    // databases.
    void loadMainWindow();
    QString mainCaption();
    bool customerMode() const;

    // The main window's first tick: the first run without a usable data
    // folder, else the update of an older master database when its version
    // asks for one, else the working view.
    Next afterMainWindowShown();

    // Before the working view shows the articles: the changes whose day has
    // come go into them. Nothing happens for a master without the table.
    PendingChanges::Result applyScheduledChanges(const QDate& today = QDate::currentDate());

    void releaseInstance() { m_lock.release(); }

    // What ran, in order: for the curious and for tests.
    const QStringList& steps() const { return m_steps; }

private:
    AppContext& m_context;
    InstanceLock m_lock;
    QStringList m_steps;
};

} // namespace ruvo
