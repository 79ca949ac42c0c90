/*
 * Times a callback several times and keeps the fastest run, and formats milliseconds for printing.
 */
#include "Timing.h"

#include <QElapsedTimer>
#include <algorithm>

namespace ruvo::bench {

double bestOf(int runs, const std::function<bool()>& run)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        // Nanoseconds divided by 1e6 give milliseconds; a failing run has already returned -1.
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace ruvo::bench
