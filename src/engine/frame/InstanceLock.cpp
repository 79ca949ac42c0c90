#include "InstanceLock.h"

#include "base/LockHolder.h"

#include <QDir>

namespace ruvo {

InstanceLock::InstanceLock(const QString& home)
    : m_folder(home), m_file(QDir(home).filePath(QStringLiteral("ruvo-editor.lock")))
{
    // The editor runs for days: only a lock whose program is gone is stale.
    m_file.setStaleLockTime(0);
}

bool InstanceLock::acquire()
{
    QDir().mkpath(m_folder);
    return m_file.tryLock(0);
}

void InstanceLock::release()
{
    m_file.unlock();
}

QStringList InstanceLock::holder() const
{
    return lockHolder(m_file);
}

} // namespace ruvo
