/*
 * Declares the actions command, which has no options and no arguments; its run ignores the parser,
 * prints every transfer action and always returns Success.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Lists the transfer actions with their captions.
class ActionsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("actions"); }
    QString summary() const override
    {
        return QStringLiteral("List the transfer actions with their captions.");
    }
    QString usage() const override { return QStringLiteral("actions"); }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;
};

} // namespace ruvo::cli
