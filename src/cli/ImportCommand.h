/*
 * Declares the import command, which takes one positional FILE and one option, --tables.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

class ImportCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("import"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("import FILE [--tables \"D05;D14;D20\"]"); }
    QList<QCommandLineOption> options() const override { return {m_tables}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    // Takes a value shown as LIST. Without it, run rebuilds every importable table.
    QCommandLineOption m_tables{
        QStringLiteral("tables"),
        QStringLiteral("Tables to rebuild from the printer data file, separated by \";\" (default: all)."),
        QStringLiteral("LIST")};
};

} // namespace ruvo::cli
