/*
 * Builds the error message of the database layer: the padded error number, the program title and
 * the procedure, then the engine's description after a blank line, with the caption being the
 * title plus "-database error".
 */
#include "DatabaseError.h"

#include "base/TextOps.h"

namespace ruvo {

UserMessage ReportDatabaseError(const QString& programTitle, const QString& procedure, const DbError& error)
{
    const QString text = QLatin1String("Error") + signPadded(error.number) +
                         QLatin1String(" occured for database'") + programTitle + QLatin1String("'") +
                         QLatin1String(" in module '") + procedure + QLatin1String("':") +
                         QLatin1String("\r\n\r\n") + error.description;
    return {UserMessage::Icon::Error, programTitle + QLatin1String("-database error"), text};
}

} // namespace ruvo
