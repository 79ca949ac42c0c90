/*
 * Declares the report command. run handles a report key and hands "sales" to runSales. Both read
 * the same six options, so --from and --to take numbers for a key but days for sales.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

class ReportCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("report"); }
    QString summary() const override;
    QString usage() const override
    {
        return QStringLiteral(
            "report KEY [--from N] [--to N] [--sort K] [--format html|tsv|pdf] [--out FILE] "
            "[--at DATETIME]\n"
            "report sales T01|T02|Z01|Z02|Z03|Z04 [--from DATE] [--to DATE] [--format tsv|pdf] [--out FILE]");
    }
    QList<QCommandLineOption> options() const override
    {
        // --sort and --at are accepted with sales too, but only run reads them.
        return {m_from, m_to, m_sort, m_format, m_out, m_at};
    }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    int runSales(const QCommandLineParser& parser, CliEnvironment& env);

    QCommandLineOption m_from{
        QStringLiteral("from"),
        QStringLiteral(
            "The first number of the range (S001 .. S005; default: the range the report view proposes); "
            "for sales the first day, yyyy-MM-dd or dd.MM.yyyy (default: today)."),
        QStringLiteral("N")};
    QCommandLineOption m_to{QStringLiteral("to"), QStringLiteral("The last number of the range."),
                            QStringLiteral("N")};
    // Checked against the number of sort texts the key offers; 1 is always allowed.
    QCommandLineOption m_sort{QStringLiteral("sort"),
                              QStringLiteral("The sort choice: S002 1 code, 2 text; A001 1 article number, "
                                             "2 name, 3 section + number, 4 section + name."),
                              QStringLiteral("K")};
    QCommandLineOption m_format{QStringLiteral("format"),
                                QStringLiteral("html (default), tsv (S001, S002, S004, S005, S006) or pdf; "
                                               "A001 always writes its tab-separated file."),
                                QStringLiteral("FORMAT")};
    // Resolved against the working directory; an empty value is refused.
    QCommandLineOption m_out{QStringLiteral("out"),
                             QStringLiteral("The file to write instead of the one in Reports/ or Office/."),
                             QStringLiteral("FILE")};
    // Read with Qt::ISODate only; an unreadable value is a usage error.
    QCommandLineOption m_at{QStringLiteral("at"),
                            QStringLiteral("The date and time in the page header, yyyy-MM-ddTHH:mm:ss "
                                           "(default: now)."),
                            QStringLiteral("DATETIME")};
};

} // namespace ruvo::cli
