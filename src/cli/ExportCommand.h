/*
 * Declares the export command. Its six options choose the actions, the send mode, an output file,
 * LBS confirmation, the date and time sent, and KBS key numbers, and run combines them into one
 * transfer request.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

class ExportCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("export"); }
    QString summary() const override;
    QString usage() const override
    {
        return QStringLiteral("export --actions \"D05;D12\" --mode rs232|ip|lbs|file [--out FILE] "
                              "[--confirm] [--at DATETIME] [--keys \"1 88\"]");
    }
    QList<QCommandLineOption> options() const override
    {
        // This order is the order in which --help and the manual page list the options.
        return {m_actions, m_mode, m_out, m_confirm, m_at, m_keys};
    }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    QCommandLineOption m_actions{QStringLiteral("actions"),
                                 QStringLiteral("Action names separated by \";\"."), QStringLiteral("LIST")};
    QCommandLineOption m_mode{QStringLiteral("mode"), QStringLiteral("rs232, ip, lbs or file."),
                              QStringLiteral("MODE")};
    QCommandLineOption m_out{
        QStringLiteral("out"),
        QStringLiteral("The file of a file export, or of an LBS export instead of Output.txt."),
        QStringLiteral("FILE")};
    // A flag without a value. run refuses it for every mode but lbs.
    QCommandLineOption m_confirm{
        QStringLiteral("confirm"),
        QStringLiteral("LBS: the printer has fetched the file; clear the change marks of what was sent.")};
    // Parsed as ISO date and time. An unparsable value is a usage error.
    QCommandLineOption m_at{
        QStringLiteral("at"),
        QStringLiteral("The date and time sent to the printer, yyyy-MM-ddTHH:mm:ss (default: now)."),
        QStringLiteral("DATETIME")};
    // The value is split on blanks, and each piece must be a number from 1 to 105.
    QCommandLineOption m_keys{QStringLiteral("keys"),
                              QStringLiteral("Key numbers of the action KBS, separated by blanks."),
                              QStringLiteral("KEYS")};
};

} // namespace ruvo::cli
