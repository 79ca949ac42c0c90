#pragma once

#include <QString>
#include <functional>

namespace ruvo::bench {

// The best of the runs in milliseconds, or -1 when a run fails.
double bestOf(int runs, const std::function<bool()>& run);
inline double bestOf3(const std::function<bool()>& run)
{
    return bestOf(3, run);
}
// The best of three runs in seconds, or a negative value when a run fails.
inline double bestSeconds(const std::function<bool()>& run)
{
    const double best = bestOf3(run);
    return best < 0 ? best : best / 1000;
}

// Milliseconds as printed: one decimal.
QString ms(double value);

} // namespace ruvo::bench
