#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Says in the settings' language why a command's arguments did not parse:
// the parser's own texts are English only. A number with a leading minus
// is read as an option; the message shows where "--" ends the options.
class ParseError
{
public:
    // args: the command's arguments after its name.
    ParseError(const QString& command, const QStringList& args, const QList<QCommandLineOption>& options);

    QString text(const CliEnvironment& env, const QCommandLineParser& parser) const;

private:
    const QCommandLineOption* option(const QString& name) const;
    bool takesValue(const QString& arg) const;
    QString numberAdvice(qsizetype at) const;

    QString m_command;
    QStringList m_args;
    QList<QCommandLineOption> m_options;
};

} // namespace ruvo::cli
