#pragma once

#include "CliCommand.h"
#include "frame/AppContext.h"
#include "printer/TransferJob.h"

#include <memory>

namespace ruvo::cli {

// What the commands that write transfer files share: an installation with
// its master and system databases open, and the code pages of the settings.
class TransferSetup
{
public:
    // False (with the message printed) when the installation is not usable.
    bool open(CliEnvironment& env);

    AppContext& context() { return *m_context; }
    TransferJob job() const;
    TransferResult run(TransferRequest& request) const;

    // The transfer file of the communication program; "" (message printed)
    // when no exchange folder is set up.
    QString txPath(CliEnvironment& env) const;

    // Clears the change marks of what a delivered transfer carried.
    bool clearMarks(const TransferResult& result, CliEnvironment& env) const;

    // Action names separated by ";" that the transfer knows; prints the first unknown one.
    static bool parseActions(const QString& text, QStringList& actions, CliEnvironment& env);

private:
    std::unique_ptr<AppContext> m_context;
    CodePage m_ansi;
    CodePage m_oem;
};

} // namespace ruvo::cli
