#include "ExchangeLock.h"

#include "base/LockHolder.h"

#include <QDir>

namespace ruvo {

ExchangeLock::ExchangeLock(const QString& folder)
    : m_file(QDir(folder).filePath(QStringLiteral("ruvo-transfer.lock")))
{
    // A transfer may wait minutes for the printer: the lock is stale only when
    // its program is gone, never by its age.
    m_file.setStaleLockTime(0);
}

bool ExchangeLock::tryLock()
{
    return m_file.tryLock(0);
}

void ExchangeLock::unlock()
{
    m_file.unlock();
}

QStringList ExchangeLock::holder() const
{
    return lockHolder(m_file);
}

} // namespace ruvo
