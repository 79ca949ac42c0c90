/*
 * Runs the three prices subcommands, picked by the first positional word and the word count.
 * import checks its options, loads or parses a column mapping, opens the databases and the file,
 * and hands them to PriceImport. pending and apply first go through openMaster, which also needs
 * PendingChanges::present to succeed. They then list or apply the waiting changes, and apply may
 * send the changed articles through a TransferRun. Each failure is passed to env.fail and returned
 * as Failure or UsageError.
 */
#include "PricesCommand.h"

#include "TransferRun.h"
#include "maintenance/PendingChanges.h"
#include "maintenance/PriceImport.h"
#include "store/Databases.h"

#include <QDir>
#include <QFile>

namespace ruvo::cli {

namespace {

QDate dayOf(const QString& text)
{
    // The dotted form is tried first, then ISO, so both DD.MM.YYYY and YYYY-MM-DD are accepted
    // after trimming spaces; anything else yields an invalid date.
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return day.isValid() ? day : QDate::fromString(text.trimmed(), Qt::ISODate);
}

// A database is missing, or (on a server above all) cannot be opened for a reason it gives.
void failToOpen(CliEnvironment& env)
{
    Databases& databases = env.context.databases();
    // The system database is blamed when it holds an error, otherwise the master.
    const DatabaseHandle& failed = databases.system().lastError().isError() ? databases.system() : databases.master();
    if (databases.usesServer()) {
        env.fail(env.context.serverProblem(failed));
        return;
    }
    const DbError& error = failed.lastError();
    // A missing file gets the text with the location only; any other error adds its description.
    env.fail(error.isError() && error.number != DbError::FileNotFound
                 ? env.text(3112, {failed.location(), error.description})
                 : env.text(3111, {failed.location()}));
}

bool openMaster(CliEnvironment& env)
{
    Databases& databases = env.context.databases();
    if (!databases.OpenDatabases(env.context.messageSink()) || !databases.openMaster()) {
        failToOpen(env);
        return false;
    }
    DbError failure;
    // present can fail with a database error, whose description is shown, or without one, which
    // gets a fixed text.
    if (!PendingChanges::present(databases.master().db(), &failure)) {
        env.fail(failure.isError() ? failure.description : env.text(3729));
        return false;
    }
    return true;
}

} // namespace

int PricesCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    // Each subcommand needs its exact word count: "import FILE" two, "pending" and "apply" one;
    // anything else is a usage error naming the words.
    if (command == QLatin1String("import") && args.size() == 2)
        return import(parser, env, args[1]);
    if (command == QLatin1String("pending") && args.size() == 1)
        return pending(env);
    if (command == QLatin1String("apply") && args.size() == 1)
        return apply(parser, env);
    env.fail(env.text(3420, {args.join(u' ')}));
    return UsageError;
}

int PricesCommand::pending(CliEnvironment& env)
{
    if (!openMaster(env))
        return Failure;
    DbError error;
    const QList<PendingChanges::Change> changes = PendingChanges::list(env.context.databases().master().db(), &error);
    if (error.isError()) {
        env.fail(env.text(3728, {error.description}));
        return Failure;
    }
    // An empty list still returns Success after saying so.
    if (changes.isEmpty())
        env.say(env.text(3723));
    for (const PendingChanges::Change& change : changes)
        env.out << PendingChanges::describe(change) << '\n';
    env.out.flush();
    return Success;
}

int PricesCommand::apply(const QCommandLineParser& parser, CliEnvironment& env)
{
    if (!openMaster(env))
        return Failure;
    Databases& databases = env.context.databases();
    const ArticleValueRule rule(databases.master().db(), databases.system().db(), LocaleSeparators::system(),
                                env.context.messages());
    const PendingChanges::Result result = PendingChanges::applyDue(
        databases.master().db(), rule, QDate::currentDate(), QStringLiteral("RUVOImport"), env.context.messages());
    const QStringList lines = PendingChanges::report(result, env.context.messages());
    if (!result.ok()) {
        env.fail(lines.join(u'\n'));
        return Failure;
    }
    for (const QString& line : lines)
        env.say(line);
    // A change dropped or left waiting needs a look, whatever else went well.
    const int applied = result.dropped.isEmpty() && result.kept.isEmpty() ? Success : Failure;
    if (!parser.isSet(m_send))
        return applied;
    // The changed articles go out even when a change was refused: the others
    // are due today.
    TransferRun run(env);
    if (!run.open())
        return Failure;
    TransferRequest request;
    request.actions = {QStringLiteral("D05u")};
    // Any standard mode other than Ethernet falls back to RS232.
    request.mode = run.service().standardMode() == SendMode::Ethernet ? SendMode::Ethernet : SendMode::Rs232;
    const int sent = run.report(run.wait([&] { run.service().send(request, 0); }));
    // A failed send wins; otherwise apply's own result is returned, which is Failure when a change
    // was dropped or kept.
    return sent != Success ? sent : applied;
}

int PricesCommand::import(const QCommandLineParser& parser, CliEnvironment& env, const QString& fileName)
{
    // Exactly one of --map and --columns is required: both, or neither, are refused.
    if (parser.isSet(m_map) == parser.isSet(m_columns)) {
        env.fail(env.text(3924, {QStringLiteral("--map, --columns")}));
        return UsageError;
    }
    const QString newRows = parser.value(m_new);
    // An empty value, as when --new is absent, counts as add.
    if (!newRows.isEmpty() && newRows != QLatin1String("add") && newRows != QLatin1String("skip")) {
        env.fail(env.text(3420, {newRows}));
        return UsageError;
    }
    QString error;
    const std::optional<PriceMapping> mapping = parser.isSet(m_map)
                                                    ? PriceMapping::load(env.home, parser.value(m_map), error)
                                                    : PriceMapping::parse(parser.value(m_columns), error);
    const QString path = QDir::current().absoluteFilePath(fileName);
    if (!mapping) {
        env.fail(env.text(3920, {QDir::toNativeSeparators(path), error}));
        return UsageError;
    }
    // The mapping is saved before the databases are opened, so it stays stored even when the
    // import then fails.
    if (parser.isSet(m_saveMap)) {
        if (!PriceMapping::save(env.home, parser.value(m_saveMap), *mapping, error)) {
            env.fail(env.text(3920, {QDir::toNativeSeparators(path), error}));
            return Failure;
        }
        env.say(env.text(3923, {parser.value(m_saveMap)}));
    }
    Databases& databases = env.context.databases();
    if (!databases.OpenDatabases(env.context.messageSink()) || !databases.openMaster()) {
        failToOpen(env);
        return Failure;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        env.fail(env.text(3920, {QDir::toNativeSeparators(path), file.errorString()}));
        return Failure;
    }
    PriceImport::Options options;
    // Only "skip" turns adding off.
    options.addNew = newRows != QLatin1String("skip");
    options.allOrNothing = parser.isSet(m_allOrNothing);
    options.dryRun = parser.isSet(m_dryRun);
    options.user = QStringLiteral("RUVOImport");
    if (parser.isSet(m_at)) {
        options.at = dayOf(parser.value(m_at));
        if (!options.at.isValid()) {
            env.fail(env.text(3727, {parser.value(m_at)}));
            return UsageError;
        }
    }
    // The settings' ANSI code page is used both to decode the file and to build the summary.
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
    // The closing line: a dry run says nothing was written, a written import with --at names the
    // day the changes wait for, and an import that wrote nothing fails.
    if (options.dryRun)
        env.say(env.text(3921));
    else if (result.written && options.at.isValid())
        env.say(env.text(3724, {options.at.toString(QStringLiteral("dd.MM.yyyy"))}));
    else if (!result.written)
        env.fail(env.text(3922));
    // Any refused line makes the exit status Failure, even when the rest was written.
    return result.refused.isEmpty() ? Success : Failure;
}

} // namespace ruvo::cli
