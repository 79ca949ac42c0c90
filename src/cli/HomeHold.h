#pragma once

#include "CliCommand.h"

namespace ruvo {
class InstanceLock;
class ExchangeLock;
} // namespace ruvo

namespace ruvo::cli {

// The databases may be replaced or rebuilt only while no editor works on the
// home folder and no transfer reads them; both are held until the job is
// done. Says who holds them when they cannot be had.
bool holdHomeAndExchange(CliEnvironment& env, InstanceLock& editor, ExchangeLock& transfer);

} // namespace ruvo::cli
