#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Copies the databases into a new dated folder below Backup/, or into
// Backup-RUVO of another folder, each copy checked.
class BackupCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("backup"); }
    QString summary() const override
    {
        return QStringLiteral("Copy the system, master and sales databases into a checked backup.");
    }
    QString usage() const override { return QStringLiteral("backup [--to FOLDER]"); }
    QList<QCommandLineOption> options() const override { return {m_to}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    QCommandLineOption m_to{QStringLiteral("to"),
                            QStringLiteral("Copy into FOLDER/Backup-RUVO instead of a dated folder of Backup/."),
                            QStringLiteral("FOLDER")};
};

// Lists the dated backups of the home folder, newest first, each checked.
class BackupsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("backups"); }
    QString summary() const override
    {
        return QStringLiteral("List the dated backups with their size and the check of every copy.");
    }
    QString usage() const override { return QStringLiteral("backups"); }
    QList<QCommandLineOption> options() const override { return {}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;
};

// Brings the databases back from a dated backup, after a backup of the
// state it replaces; refused while an editor or a transfer works.
class RestoreCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString summary() const override
    {
        return QStringLiteral("Restore the databases from a dated backup (see backups), keeping the current state "
                              "as a backup first.");
    }
    QString usage() const override { return QStringLiteral("restore NAME"); }
    QList<QCommandLineOption> options() const override { return {}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;
};

// Empties or resets master tables as the cleanup window does, after a
// numbered copy; asks for --yes since it deletes without a question.
class CleanupCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("cleanup"); }
    QString summary() const override
    {
        return QStringLiteral("Empty or reset master tables after a checked numbered copy, then compact.");
    }
    QString usage() const override { return QStringLiteral("cleanup --tables \"D05L;D30\" --yes"); }
    QList<QCommandLineOption> options() const override { return {m_tables, m_yes}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    QCommandLineOption m_tables{QStringLiteral("tables"),
                                QStringLiteral("The tables to clean, separated by \";\" (see the cleanup window)."),
                                QStringLiteral("LIST")};
    QCommandLineOption m_yes{QStringLiteral("yes"), QStringLiteral("Confirm: the tables are cleaned without asking.")};
};

} // namespace ruvo::cli
