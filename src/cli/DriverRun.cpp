/*
 * Wraps a TransferDriver for the command line. It builds the driver's settings from the
 * workstation's settings, echoes its progress text to out as the text grows, records how the
 * driver finished, and turns that outcome into an exit status. A command starts a job on driver(),
 * then calls wait and passes wait's result to report.
 */
#include "DriverRun.h"

#include "frame/AppContext.h"

#include <QDir>
#include <QEventLoop>

namespace ruvo::cli {

DriverSettings driverSettings(AppContext& context, bool ethernet)
{
    const WorkstationSettings& s = context.settings();
    DriverSettings settings;
    settings.startDelayMs = s.startDelayMs;
    settings.commandDelayMs = s.commandDelayMs;
    settings.pollIntervalMs = s.pollIntervalMs;
    settings.stallLimit = s.stallLimit;
    settings.comPort = s.comPort;
    settings.ethernet = ethernet;
    settings.address = s.ipAddress;
    // Both paths lie in the home folder: the template file ostracomstd.txt and the Backup folder.
    settings.templatePath = QDir(context.home()).filePath(QStringLiteral("ostracomstd.txt"));
    settings.backupFolder = QDir(context.home()).filePath(QStringLiteral("Backup"));
    return settings;
}

DriverRun::DriverRun(AppContext& context, bool ethernet, CliEnvironment& env)
    : m_env(env), m_driver(context.settings().ostracomPath, driverSettings(context, ethernet),
                           [&context](int number) { return context.LoadText(number); })
{
    QObject::connect(&m_driver, &TransferDriver::progressChanged, &m_driver,
                     [this](const QString& text) { print(text); });
    // The outcome is stored here, so wait can return it even when finished arrived before wait was
    // called.
    QObject::connect(&m_driver, &TransferDriver::finished, &m_driver,
                     [this](TransferDriver::Outcome outcome, const QString& message) {
                         m_done = true;
                         m_outcome = outcome;
                         m_message = message;
                     });
}

QString DriverRun::exchangeFolder() const
{
    return m_driver.files().folder();
}

void DriverRun::print(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Progress texts grow. When the new text extends what was already printed, only the new tail
    // is written: after "A\n", the text "A\nB" prints just "B".
    if (shown.startsWith(m_printed)) {
        m_env.out << shown.mid(m_printed.size());
    } else {
        // The count of sent lines replaced its previous value: show it on a line of its own.
        m_env.out << '\n' << shown.section(u'\n', -1);
    }
    m_env.out.flush();
    m_printed = shown;
}

TransferDriver::Outcome DriverRun::wait(QString& message)
{
    // This connection is made after the constructor's handler, so by the time the loop quits, the
    // outcome and the message are already stored.
    if (!m_done) {
        QEventLoop loop;
        QObject::connect(&m_driver, &TransferDriver::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The output is left at the start of a line before any later message.
    if (!m_printed.endsWith(u'\n'))
        m_env.out << Qt::endl;
    message = m_message;
    return m_outcome;
}

int DriverRun::report(TransferDriver::Outcome outcome, const QString& message)
{
    switch (outcome) {
    case TransferDriver::Outcome::Delivered:
        return Success;
    case TransferDriver::Outcome::Stalled:
        m_env.err << "ruvo-cli: " << message << Qt::endl;
        // Stalled gets its own status, 3, which has the same value as NoCommunication.
        return StalledStatus;
    case TransferDriver::Outcome::Cancelled:
        m_env.err << "ruvo-cli: the transfer was cancelled" << Qt::endl;
        return Failure;
    case TransferDriver::Outcome::Failed:
        m_env.err << "ruvo-cli: " << message << Qt::endl;
        return Failure;
    }
    // Reached only for a value outside the four outcomes.
    return Failure;
}

} // namespace ruvo::cli
