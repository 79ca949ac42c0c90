/*
 * Declares the migrate command: its name, help texts and the --to, --from and --replace options it
 * gives the parser, with run taking the parsed line and the environment.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Copies the home's system, master and sales databases to a PostgreSQL
// server, or back from one, each table checked by its row count and checksum.
class MigrateCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("migrate"); }
    QString summary() const override
    {
        return QStringLiteral("Copy the system, master and sales databases to a PostgreSQL server (--to) or "
                              "back into the home (--from), every table checked.");
    }
    QString usage() const override { return QStringLiteral("migrate --to URL [--replace] | --from URL"); }
    // The parser knows only the options returned here, and run asks it about these same members.
    QList<QCommandLineOption> options() const override { return {m_to, m_from, m_replace}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    QCommandLineOption m_to{
        QStringLiteral("to"),
        QStringLiteral("The server to copy to: postgresql://user@host:port/database (a socket "
                       "folder as ?host=/folder; the password from ~/.pgpass or PGPASSWORD)."),
        QStringLiteral("URL")};
    QCommandLineOption m_from{
        QStringLiteral("from"),
        QStringLiteral("The server to copy from; the home's databases are kept in a dated "
                       "folder of Backup/ once the copies are checked."),
        QStringLiteral("URL")};
    // Without a value name, --replace is a plain flag, so an "=value" written after it is refused
    // as a parse error.
    QCommandLineOption m_replace{
        QStringLiteral("replace"),
        QStringLiteral("With --to: overwrite the installation's data the server holds.")};
};

} // namespace ruvo::cli
