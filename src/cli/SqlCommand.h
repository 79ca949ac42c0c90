/*
 * Declares the sql command with two options: --db chooses the database by name, and --header asks
 * for a first line of column names.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

class SqlCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("sql"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("sql --db DB [--header] \"select ...\""); }
    QList<QCommandLineOption> options() const override { return {m_db, m_header}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    // This option has no default, so leaving it out is reported by run() as an unknown database.
    QCommandLineOption m_db{QStringLiteral("db"), QStringLiteral("master, system, sales or resource."),
                            QStringLiteral("DB")};
    QCommandLineOption m_header{QStringLiteral("header"), QStringLiteral("Print the column names first.")};
};

} // namespace ruvo::cli
