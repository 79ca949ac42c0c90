#include "ExchangeLock.h"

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
    qint64 pid = 0;
    QString host;
    QString program;
    if (!m_file.getLockInfo(&pid, &host, &program))
        return {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    return {program, QString::number(pid), host};
}

} // namespace ruvo
