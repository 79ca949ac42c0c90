#pragma once

// The peak memory of this process, as the kernel counts it.
namespace ruvo::bench {

// The high-water mark of the resident set in MB; -1 where the system does not tell.
double peakRssMb();
// Starts the high-water mark again from the current resident set.
void resetPeakRss();

} // namespace ruvo::bench
