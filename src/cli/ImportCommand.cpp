#include "ImportCommand.h"

#include "maintenance/DataFileTexts.h"
#include "services/DataFileService.h"

#include <QDir>
#include <QFileInfo>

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
    QStringList tables = PrinterDataImport::tables();
    if (parser.isSet(m_tables)) {
        tables.clear();
        for (const QString& name : parser.value(m_tables).split(u';', Qt::SkipEmptyParts)) {
            const QString table = name.trimmed().toUpper();
            if (!PrinterDataImport::canImport(table)) {
                env.fail(env.text(DataFileText::UnknownTable, {name.trimmed()}));
                return UsageError;
            }
            tables << table;
        }
    }
    const QString path = args[0];
    if (!QFileInfo(path).isFile()) {
        env.fail(env.text(DataFileText::CannotOpen, {QDir::toNativeSeparators(path), QStringLiteral("-")}));
        return Failure;
    }
    DataFileService service(env.context);
    QString error;
    if (!service.open(error)) {
        env.fail(error);
        return Failure;
    }
    bool ok = true;
    for (const TableImport& result : service.importPrinterData(path, tables)) {
        if (result.ok()) {
            env.say(service.summary(result));
        } else {
            env.fail(service.summary(result));
            ok = false;
        }
    }
    return ok ? Success : Failure;
}

} // namespace ruvo::cli
