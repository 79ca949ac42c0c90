/*
 * Implements the exchange command, which writes or reads a RUVO exchange file through the
 * ExchangeFiles of a DataFileService. run checks the verb, the argument count and where --system
 * appears, then hands export to exportFile and import to importFile. Each of those opens the
 * service itself and reports its outcome through say or fail.
 */
#include "ExchangeCommand.h"

#include "maintenance/DataFileTexts.h"
#include "services/DataFileService.h"

#include <QDir>

namespace ruvo::cli {

std::optional<ExchangeFiles> ExchangeCommand::openFiles(CliEnvironment& env)
{
    DataFileService service(env.context);
    QString error;
    // An open failure is printed here; callers only map the empty result to Failure.
    if (!service.open(error)) {
        env.fail(error);
        return std::nullopt;
    }
    return service.exchangeFiles();
}

QString ExchangeCommand::summary() const
{
    return QStringLiteral("Write or read a RUVO exchange file (.dat): tables or one label format.");
}

int ExchangeCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    const QString verb = args.value(0);
    const bool labelExport = verb == QLatin1String("export") && parser.isSet(m_label);
    // The system database's rows come from a table import only.
    const bool systemMisplaced =
        parser.isSet(m_system) && (verb != QLatin1String("import") || parser.isSet(m_label));
    // Export with --label takes verb, path and format; every other form takes verb and path.
    // --system with export or with --label is also a usage error.
    if (args.size() != (labelExport ? 3 : 2) || systemMisplaced ||
        (verb != QLatin1String("export") && verb != QLatin1String("import"))) {
        env.fail(QStringLiteral("usage: ruvo-cli %1").arg(usage()));
        return UsageError;
    }
    return verb == QLatin1String("export") ? exportFile(parser, args, env) : importFile(parser, args[1], env);
}

int ExchangeCommand::exportFile(const QCommandLineParser& parser, const QStringList& args,
                                CliEnvironment& env)
{
    const QString& path = args[1];
    bool number = false;
    const qint64 format = args.value(2).toLongLong(&number);
    // Export needs exactly one of --tables and --label, and --label needs a whole-number format:
    // "export a.dat 7 --label" passes, while "export a.dat x --label" does not.
    if (parser.isSet(m_tables) == parser.isSet(m_label) || (parser.isSet(m_label) && !number)) {
        env.fail(QStringLiteral("usage: ruvo-cli %1").arg(usage()));
        return UsageError;
    }
    const std::optional<ExchangeFiles> files = openFiles(env);
    if (!files)
        return Failure;
    // The table list is split on ";" with empty parts dropped.
    const ExchangeFiles::Outcome outcome =
        parser.isSet(m_label)
            ? files->exportLabel(path, format)
            : files->exportTables(path, parser.value(m_tables).split(u';', Qt::SkipEmptyParts));
    if (!outcome.ok) {
        env.fail(outcome.message);
        return Failure;
    }
    env.say(env.text(DataFileText::ExchangeWritten,
                     {QDir::toNativeSeparators(path), QString::number(outcome.lines)}));
    return Success;
}

int ExchangeCommand::importFile(const QCommandLineParser& parser, const QString& path, CliEnvironment& env)
{
    const std::optional<ExchangeFiles> files = openFiles(env);
    if (!files)
        return Failure;
    // Import ignores --tables. --system lets the file's system database rows be read; without it
    // they are refused.
    const ExchangeFiles::Outcome outcome =
        parser.isSet(m_label)
            ? files->importLabel(path)
            : files->importTables(path, parser.isSet(m_system) ? ExchangeFiles::SystemRows::Read
                                                               : ExchangeFiles::SystemRows::Refused);
    // A file that is not an exchange file is named with its own message before any other outcome
    // is looked at.
    if (!outcome.exchangeFile) {
        env.fail(env.text(DataFileText::NotExchangeFile, {QDir::toNativeSeparators(path)}));
        return Failure;
    }
    if (!outcome.ok) {
        env.fail(outcome.message);
        return Failure;
    }
    // On success the outcome's own message is said, so --quiet hides it.
    env.say(outcome.message);
    return Success;
}

} // namespace ruvo::cli
