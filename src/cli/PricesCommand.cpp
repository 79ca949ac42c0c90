#include "PricesCommand.h"

#include "maintenance/PriceImport.h"
#include "store/Databases.h"

#include <QDir>
#include <QFile>

namespace ruvo::cli {

int PricesCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2 || args[0] != QLatin1String("import")) {
        env.fail(env.text(3420, {args.join(u' ')}));
        return UsageError;
    }
    if (parser.isSet(m_map) == parser.isSet(m_columns)) {
        env.fail(env.text(3924, {QStringLiteral("--map, --columns")}));
        return UsageError;
    }
    const QString newRows = parser.value(m_new);
    if (!newRows.isEmpty() && newRows != QLatin1String("add") && newRows != QLatin1String("skip")) {
        env.fail(env.text(3420, {newRows}));
        return UsageError;
    }
    QString error;
    const std::optional<PriceMapping> mapping = parser.isSet(m_map)
                                                    ? PriceMapping::load(env.home, parser.value(m_map), error)
                                                    : PriceMapping::parse(parser.value(m_columns), error);
    const QString path = QDir::current().absoluteFilePath(args[1]);
    if (!mapping) {
        env.fail(env.text(3920, {QDir::toNativeSeparators(path), error}));
        return UsageError;
    }
    if (parser.isSet(m_saveMap)) {
        if (!PriceMapping::save(env.home, parser.value(m_saveMap), *mapping, error)) {
            env.fail(env.text(3920, {QDir::toNativeSeparators(path), error}));
            return Failure;
        }
        env.say(env.text(3923, {parser.value(m_saveMap)}));
    }
    Databases& databases = env.context.databases();
    if (!databases.OpenDatabases(env.context.messageSink()) || !databases.openMaster()) {
        env.fail(env.text(3111, {QDir::toNativeSeparators(databases.master().path())}));
        return Failure;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        env.fail(env.text(3920, {QDir::toNativeSeparators(path), file.errorString()}));
        return Failure;
    }
    PriceImport::Options options;
    options.addNew = newRows != QLatin1String("skip");
    options.allOrNothing = parser.isSet(m_allOrNothing);
    options.dryRun = parser.isSet(m_dryRun);
    options.user = QStringLiteral("RUVOImport");
    const int ansiPage = env.context.settings().ansiCodePage;
    PriceImport importer(databases.master().db(), databases.system().db(), LocaleSeparators::system(),
                         env.context.messages());
    const PriceImport::Result result = importer.run(file, CodePage::byNumber(ansiPage), *mapping, options);
    if (!result.error.isEmpty()) {
        env.fail(env.text(3920, {QDir::toNativeSeparators(path), result.error}));
        return Failure;
    }
    env.say(PriceImport::summary(result, ansiPage, env.context.messages()));
    for (const PriceImport::Refusal& refusal : result.refused)
        env.out << env.text(3919, {QString::number(refusal.line), refusal.reason}) << '\n';
    env.out.flush();
    if (options.dryRun)
        env.say(env.text(3921));
    else if (!result.written)
        env.fail(env.text(3922));
    return result.refused.isEmpty() ? Success : Failure;
}

} // namespace ruvo::cli
