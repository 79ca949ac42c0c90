#pragma once

#include "CliCommand.h"
#include "services/TransferService.h"

#include <functional>

namespace ruvo::cli {

// What the commands that write transfer files share: the transfer service of
// the installation, its progress printed as it grows, and the report of how
// the transfer ended with the exit status that goes with it.
class TransferRun
{
public:
    explicit TransferRun(CliEnvironment& env);

    // False (with the message printed) when the installation is not usable.
    bool open();
    TransferService& service() { return m_service; }

    // Starts a send or request on service() through start and waits for its end.
    TransferOutcome wait(const std::function<void()>& start);
    // Prints how it ended and returns the exit status.
    int report(const TransferOutcome& outcome);

    // Action names separated by ";"; prints what is wrong.
    static bool parseActions(const QString& text, QStringList& actions, CliEnvironment& env);
    // A mode name of the command line, among those allowed.
    static bool parseMode(const QString& text, const QList<SendMode>& allowed, SendMode& mode,
                          CliEnvironment& env);

private:
    void print(const QString& text);

    CliEnvironment& m_env;
    TransferService m_service;
    QString m_printed;
    qint64 m_total = 0;
};

} // namespace ruvo::cli
