/*
 * Builds a thread's own database handles and text lookup from the program's context. open opens
 * the master and system databases, and close closes all three handles together.
 */
#include "WorkerContext.h"

#include "AppContext.h"

#include <QDir>

namespace ruvo {

// m_settings and m_resource are declared before m_texts, so they exist when the lookup copy binds
// to them.
WorkerContext::WorkerContext(AppContext& context)
    : m_settings(context.settings()), m_texts(context.texts(), m_settings, m_resource)
{
    Databases& databases = context.databases();
    m_master.setSameDatabaseAs(databases.master());
    m_system.setSameDatabaseAs(databases.system());
    m_resource.setPath(databases.resource().path());
}

WorkerContext::~WorkerContext()
{
    close();
}

bool WorkerContext::open(QString& error)
{
    // Only master and system open here; the text lookup opens the resource handle when a text
    // needs it.
    for (DatabaseHandle* handle : {&m_master, &m_system}) {
        if (!handle->open()) {
            error = messages()(3112, {handle->location(), handle->lastError().description});
            close();
            return false;
        }
    }
    return true;
}

void WorkerContext::close()
{
    m_master.close();
    m_system.close();
    m_resource.close();
}

MessageText WorkerContext::messages()
{
    // The function keeps this, so it must not be called after the context is gone.
    return MessageText([this](int number) { return m_texts.LoadText(number); });
}

} // namespace ruvo
