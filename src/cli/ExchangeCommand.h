/*
 * Declares the exchange command, whose usage offers two forms: exporting chosen master tables or
 * one label format to a file, and importing such a file. options() hands the parser three options.
 * Going by their help texts, --tables serves export, --label serves both forms, and --system
 * serves only import. exportFile receives the whole positional list, while importFile receives
 * only the path.
 */
#pragma once

#include "CliCommand.h"
#include "maintenance/ExchangeFiles.h"

#include <optional>

namespace ruvo::cli {

class ExchangeCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("exchange"); }
    QString summary() const override;
    QString usage() const override
    {
        return QStringLiteral("exchange export FILE --tables \"D14;D16\" | --label N; exchange import FILE "
                              "[--label | --system]");
    }
    // The parser learns these three options from here, and run reads them back through the same
    // member objects.
    QList<QCommandLineOption> options() const override { return {m_tables, m_label, m_system}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    int exportFile(const QCommandLineParser& parser, const QStringList& args, CliEnvironment& env);
    int importFile(const QCommandLineParser& parser, const QString& path, CliEnvironment& env);
    // The exchange files on the opened databases; nothing when they cannot be opened (said).
    static std::optional<ExchangeFiles> openFiles(CliEnvironment& env);

    // Takes a value shown as LIST. The table names inside it are separated by ";", with no blank,
    // as in the usage example.
    QCommandLineOption m_tables{QStringLiteral("tables"),
                                QStringLiteral("export: master tables written whole, separated by \";\"."),
                                QStringLiteral("LIST")};
    // A flag: "export FILE --label N" takes the number as a third argument.
    QCommandLineOption m_label{
        QStringLiteral("label"),
        QStringLiteral("export: the label format N with its fields; import: the file holds a label format.")};
    // A flag without a value. Its help text says import refuses rows for the system database
    // unless it is given.
    QCommandLineOption m_system{
        QStringLiteral("system"),
        QStringLiteral("import: also read the rows for the system database (code 1), refused without it.")};
};

} // namespace ruvo::cli
