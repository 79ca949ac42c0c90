#pragma once

#include "DbError.h"
#include "base/UserMessage.h"

namespace ruvo {

// The one message of the database layer: the procedure that failed and the
// engine's description.
UserMessage ReportDatabaseError(const QString& programTitle, const QString& procedure, const DbError& error);

} // namespace ruvo
