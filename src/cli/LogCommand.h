/*
 * Declares log, with a single option and no positional arguments. Its summary and usage are given
 * inline.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Prints the transfer log of the installation, the newest lines last.
class LogCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("log"); }
    QString summary() const override
    {
        return QStringLiteral("Print the log of sends, requests and exports.");
    }
    QString usage() const override { return QStringLiteral("log [--last N]"); }
    QList<QCommandLineOption> options() const override { return {m_last}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    // Takes a value N, which run checks to be a positive integer.
    QCommandLineOption m_last{QStringLiteral("last"), QStringLiteral("Only the last N lines."),
                              QStringLiteral("N")};
};

} // namespace ruvo::cli
