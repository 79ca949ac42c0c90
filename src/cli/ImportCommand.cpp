/*
 * Implements the import command. It requires exactly one file argument and narrows the table list
 * from --tables. It then opens the data file service and rebuilds the chosen tables from the
 * printer data file, printing one summary per table.
 */
#include "ImportCommand.h"

#include "maintenance/DataFileTexts.h"
#include "services/DataFileService.h"

namespace ruvo::cli {

QString ImportCommand::summary() const
{
    return QStringLiteral("Rebuild master tables from a printer data file (what export --mode file or rs232 "
                          "writes).");
}

int ImportCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        env.fail(QStringLiteral("usage: ruvo-cli %1").arg(usage()));
        return UsageError;
    }
    // Without --tables, every table PrinterDataImport lists is rebuilt.
    QStringList tables = PrinterDataImport::tables();
    if (parser.isSet(m_tables)) {
        tables.clear();
        // Names are trimmed and upper-cased, so " d14; D16" gives D14 and D16. Empty pieces, such
        // as one after a trailing ";", are skipped. An unknown name stops the command before any
        // database is opened.
        for (const QString& name : parser.value(m_tables).split(u';')) {
            const QString table = name.trimmed().toUpper();
            if (table.isEmpty())
                continue;
            if (!PrinterDataImport::canImport(table)) {
                env.fail(env.text(DataFileText::UnknownTable, {name.trimmed()}));
                return UsageError;
            }
            tables << table;
        }
        // A value made only of separators, such as ";;", leaves nothing and is refused.
        if (tables.isEmpty()) {
            env.fail(env.text(DataFileText::NoTablesNamed));
            return UsageError;
        }
    }
    DataFileService service(env.context);
    QString error;
    if (!service.open(error)) {
        env.fail(error);
        return Failure;
    }
    const FileImport result = service.importPrinterData(args[0], tables);
    // Successful tables are said, failed ones go to fail. The overall result alone decides the
    // exit status.
    for (const TableImport& table : result.tables) {
        if (table.ok())
            env.say(service.summary(table));
        else
            env.fail(service.summary(table));
    }
    if (!result.error.isEmpty())
        env.fail(result.error);
    return result.ok() ? Success : Failure;
}

} // namespace ruvo::cli
