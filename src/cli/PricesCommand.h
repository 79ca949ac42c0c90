/*
 * Declares the prices command. run dispatches to import, pending or apply, and the eight options
 * are handed to the parser as one list, so the parser accepts all of them with any subcommand.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Articles and prices from a spreadsheet's or a merchandise system's file,
// for a nightly line: the summary and every refused line are printed.
// Changes that wait for their day are listed and applied here too, so one
// cron line keeps a printer's prices current.
class PricesCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("prices"); }
    QString summary() const override
    {
        return QStringLiteral("Import articles and prices from a comma, semicolon or tab separated file; new and "
                              "changed articles are marked for sending. Changes can wait for a day.");
    }
    QString usage() const override
    {
        return QStringLiteral("prices import FILE --map NAME|--columns \"1=F1,2=F2,4=F4\" [--save-map NAME] "
                              "[--new add|skip] [--at DATE] [--all-or-nothing] [--dry-run]\n"
                              "prices pending\n"
                              "prices apply [--send]");
    }
    QList<QCommandLineOption> options() const override
    {
        return {m_map, m_columns, m_saveMap, m_new, m_at, m_allOrNothing, m_dryRun, m_send};
    }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    int import(const QCommandLineParser& parser, CliEnvironment& env, const QString& file);
    // Static: listing reads no option, only the environment.
    static int pending(CliEnvironment& env);
    int apply(const QCommandLineParser& parser, CliEnvironment& env);

    // Read only by import; a day neither format reads is a usage error.
    QCommandLineOption m_at{QStringLiteral("at"),
                            QStringLiteral("The changes of existing articles wait until DATE (DD.MM.YYYY or "
                                           "YYYY-MM-DD) instead of being written now; see prices apply."),
                            QStringLiteral("DATE")};
    // Read only by apply, after the due changes are written.
    QCommandLineOption m_send{QStringLiteral("send"),
                              QStringLiteral("After prices apply: send the changed articles to the printer.")};
    QCommandLineOption m_map{QStringLiteral("map"),
                             QStringLiteral("A mapping saved before under NAME (see --save-map)."),
                             QStringLiteral("NAME")};
    // Required unless --map is given, and refused together with it.
    QCommandLineOption m_columns{
        QStringLiteral("columns"),
        QStringLiteral("Which file column (from 1) fills which article column, e.g. \"1=F1,2=F2,4=F4\"; "
                       "\"noheader\" when the file has no header line. F1 (the article number) is needed."),
        QStringLiteral("LIST")};
    // Saving happens before the file is opened, so the mapping is kept even when the file then
    // fails.
    QCommandLineOption m_saveMap{QStringLiteral("save-map"),
                                 QStringLiteral("Save the --columns mapping under NAME in the home's PriceLists/."),
                                 QStringLiteral("NAME")};
    // Any value other than add or skip is a usage error; absent means add.
    QCommandLineOption m_new{QStringLiteral("new"),
                             QStringLiteral("add: articles not there yet are added (default); skip: only existing "
                                            "articles change, the others are refused."),
                             QStringLiteral("add|skip")};
    // Passed to the importer; refused lines still make the exit status Failure.
    QCommandLineOption m_allOrNothing{QStringLiteral("all-or-nothing"),
                                      QStringLiteral("Write nothing when any line is refused.")};
    // With it, the refused lines are still listed and the closing line says nothing was written.
    QCommandLineOption m_dryRun{QStringLiteral("dry-run"), QStringLiteral("Check and count only; write nothing.")};
};

} // namespace ruvo::cli
