#pragma once

#include "TextLookup.h"
#include "base/MessageText.h"
#include "base/WorkstationSettings.h"
#include "store/DatabaseHandle.h"

namespace ruvo {

class AppContext;

// What work off the window's thread needs of the program: connections of
// its own to the master and the system database (an SQLite connection
// serves only the thread that opened it), and copies of the settings and
// the text lookup as they were when the work was handed over. Made on the
// program's thread; opened, used and closed on the work's thread.
class WorkerContext
{
public:
    explicit WorkerContext(AppContext& context);
    ~WorkerContext();
    WorkerContext(const WorkerContext&) = delete;
    WorkerContext& operator=(const WorkerContext&) = delete;

    // On the work's thread: opens the two databases; false with the reason.
    bool open(QString& error);
    // On the work's thread, before it ends.
    void close();

    const WorkstationSettings& settings() const { return m_settings; }
    DatabaseHandle& master() { return m_master; }
    DatabaseHandle& system() { return m_system; }
    MessageText messages();

private:
    WorkstationSettings m_settings;
    DatabaseHandle m_master{QStringLiteral("worker-master")};
    DatabaseHandle m_system{QStringLiteral("worker-system")};
    DatabaseHandle m_resource{QStringLiteral("worker-resource")};
    TextLookup m_texts;
};

} // namespace ruvo
