/*
 * Declares init, which creates an installation locally or, with --server, on a PostgreSQL
 * database. runOnServer handles the second path.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

class InitCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("init"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("init [--sample] [--server URL]"); }
    QList<QCommandLineOption> options() const override { return {m_sample, m_server}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    // Reached only when --server is set. It parses the URL and reports what was created on the
    // server.
    int runOnServer(const QCommandLineParser& parser, CliEnvironment& env);

    // A flag. run passes its state to both kinds of installation.
    QCommandLineOption m_sample{QStringLiteral("sample"),
                                QStringLiteral("Add a sample shop to a new installation.")};
    // Takes a URL value. When it is set, run returns straight from runOnServer.
    QCommandLineOption m_server{
        QStringLiteral("server"),
        QStringLiteral("Create the system, master and sales data on an empty PostgreSQL database instead "
                       "(postgresql://user@host:port/database, a socket folder as ?host=/folder; the password "
                       "comes from ~/.pgpass or PGPASSWORD)."),
        QStringLiteral("URL")};
};

} // namespace ruvo::cli
