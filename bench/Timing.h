#pragma once

#include <QString>
#include <functional>

namespace ruvo::bench {

// The best of three runs in milliseconds, or -1 when a run fails.
double bestOf3(const std::function<bool()>& run);
// Milliseconds as printed: one decimal.
QString ms(double value);

} // namespace ruvo::bench
