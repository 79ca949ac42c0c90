/*
 * Exports one language of the text table from the resource database, or imports a PO file into it.
 * run() validates the action, the language and the format together, then opens the resource
 * database. It then hands over to exportTexts or importTexts. Export writes either PO, through
 * PoExchange, or LanData, through LanDataExport, to a default path under the home or to the path
 * given with --out. Import reads the whole file and reports the first line of the result as the
 * outcome, with the remaining lines on the error stream.
 */
#include "TextsCommand.h"

#include "frame/LanDataExport.h"
#include "frame/PoExchange.h"
#include "frame/StringsTable.h"

#include <QDir>
#include <QFile>

namespace ruvo::cli {

namespace {

bool openResource(CliEnvironment& env)
{
    AppContext& context = env.context;
    if (!context.settings().dataPathValid) {
        env.fail(env.text(3110, {QDir::toNativeSeparators(env.home)}) + u' ' + env.text(3405));
        return false;
    }
    DatabaseHandle& resource = context.databases().resource();
    // A resource database that is already open is reused; only a closed one is opened here.
    if (!resource.isOpen() && !resource.open()) {
        env.fail(env.text(3956, {resource.lastError().description}));
        return false;
    }
    return true;
}

} // namespace

int TextsCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int language = parser.value(m_language).toInt(&ok);
    const QString action = args.value(0);
    const bool isExport = action == QLatin1String("export") && args.size() == 1;
    const bool isImport = action == QLatin1String("import") && args.size() == 2;
    const QString format = parser.value(m_format);
    // A missing --language fails the conversion and so gives the usage error. A number that
    // StringsTable has no column for is refused the same way, and so is any format other than po
    // or landata.
    if ((!isExport && !isImport) || !ok || StringsTable::column(language).isEmpty() ||
        (format != QLatin1String("po") && format != QLatin1String("landata"))) {
        env.fail(env.text(3955));
        return UsageError;
    }
    if (!openResource(env))
        return Failure;
    return isExport ? exportTexts(parser, env, language) : importTexts(args.at(1), env, language);
}

int TextsCommand::exportTexts(const QCommandLineParser& parser, CliEnvironment& env, int language)
{
    const QSqlDatabase db = env.context.databases().resource().db();
    const bool po = parser.value(m_format) == QLatin1String("po");
    // The default path belongs to the LanData format; for PO its last three characters are
    // replaced, so a path ending in ".txt" would end in ".po".
    QString path = LanDataExport::defaultPath(env.home, language);
    if (po)
        path.replace(path.size() - 3, 3, QStringLiteral("po"));
    if (parser.isSet(m_out))
        path = QDir::current().absoluteFilePath(parser.value(m_out));
    const QString shown = QDir::toNativeSeparators(path);
    if (po) {
        PoExchange exchange(db);
        if (!exchange.writePo(language, path)) {
            env.fail(env.text(3945, {shown, exchange.error()}));
            return Failure;
        }
        env.say(env.text(3944, {shown, QString::number(exchange.entriesWritten())}));
        return Success;
    }
    LanDataExport exporter;
    if (!exporter.write(db, language, path)) {
        env.fail(env.text(3945, {shown, exporter.error()}));
        return Failure;
    }
    env.say(env.text(3944, {shown, QString::number(exporter.rows())}));
    return Success;
}

int TextsCommand::importTexts(const QString& file, CliEnvironment& env, int language)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        env.fail(env.text(5410, {QDir::toNativeSeparators(file), input.errorString()}));
        return Failure;
    }
    PoExchange exchange(env.context.databases().resource().db());
    // The whole file is read into memory and handed over at once. A file that opens but cannot be
    // read is not checked for separately here.
    const PoExchange::ImportResult result = exchange.importPo(input.readAll(), language);
    const QStringList lines =
        PoExchange::describe(result, QDir::toNativeSeparators(file), env.context.messages());
    if (!result.ok()) {
        // The first line of the description carries the overall result, and it is the only line
        // printed when the import fails.
        env.fail(lines.value(0));
        return Failure;
    }
    env.say(lines.value(0));
    // What was not taken is said even with --quiet.
    for (qsizetype i = 1; i < lines.size(); ++i)
        env.err << lines.at(i) << Qt::endl;
    return Success;
}

} // namespace ruvo::cli
