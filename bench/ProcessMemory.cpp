/*
 * Reads and resets this process's peak resident memory through the /proc files, so a benchmark can
 * measure one phase on its own.
 */
#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>

namespace ruvo::bench {

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The value is in kB, so a line "VmHWM:  2048 kB" yields 2.0.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace ruvo::bench
