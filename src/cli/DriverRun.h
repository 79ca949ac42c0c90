#pragma once

#include "CliCommand.h"
#include "printer/TransferDriver.h"

namespace ruvo {
class AppContext;
}

namespace ruvo::cli {

// Runs the communication program driver to its end and prints its progress
// texts as they grow.
class DriverRun
{
public:
    DriverRun(AppContext& context, bool ethernet, CliEnvironment& env);

    TransferDriver& driver() { return m_driver; }
    QString exchangeFolder() const;

    // Waits for the end of a transfer or request started on driver().
    TransferDriver::Outcome wait(QString& message);

    // The exit status and message of an outcome.
    int report(TransferDriver::Outcome outcome, const QString& message);

private:
    void print(const QString& text);

    CliEnvironment& m_env;
    TransferDriver m_driver;
    QString m_printed;
    bool m_done = false;
    TransferDriver::Outcome m_outcome = TransferDriver::Outcome::Failed;
    QString m_message;
};

// Settings of the driver from the workstation's settings.
DriverSettings driverSettings(AppContext& context, bool ethernet);

enum
{
    StalledStatus = 3
};

} // namespace ruvo::cli
