#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Key numbers of the printer's keyboard (1 .. 105) from the command line.
bool parseKeys(const QStringList& texts, QList<int>& keys, CliEnvironment& env);

} // namespace ruvo::cli
