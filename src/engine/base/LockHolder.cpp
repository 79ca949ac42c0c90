/*
 * Reads the holder recorded in a QLockFile and orders it as program, process id and host for a
 * message.
 */
#include "LockHolder.h"

namespace ruvo {

QStringList lockHolder(const QLockFile& file)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!file.getLockInfo(&pid, &host, &program))
        return {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    return {program, QString::number(pid), host};
}

} // namespace ruvo
