/*
 * Implements migrate, which copies the local system, master and sales databases to a PostgreSQL
 * server or back from one. It checks that exactly one direction is given and parses the server
 * address. It then requires a valid data folder, takes the editor and exchange locks, closes all
 * open databases and runs ServerMigration in the chosen direction. On success it prints the tables
 * and rows of each copied database and a source-to-target line; a copy back also names the dated
 * backup folder.
 */
#include "MigrateCommand.h"

#include "HomeHold.h"
#include "frame/InstanceLock.h"
#include "maintenance/DatabaseBackup.h"
#include "printer/ExchangeLock.h"
#include "store/ServerMigration.h"

#include <QDir>

namespace ruvo::cli {

int MigrateCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    if (!parser.positionalArguments().isEmpty()) {
        env.fail(env.text(3420, {parser.positionalArguments().first()}));
        return UsageError;
    }
    const bool toServer = parser.isSet(m_to);
    // Exactly one of --to and --from must be set, because setting both or neither makes toServer
    // equal isSet(m_from). --replace is allowed only with --to.
    if (toServer == parser.isSet(m_from) || (parser.isSet(m_replace) && !toServer)) {
        env.fail(env.text(3998));
        return UsageError;
    }
    const ServerAddress address = ServerAddress::parse(parser.value(toServer ? m_to : m_from));
    if (!address.isValid()) {
        env.fail(address.describeProblem(env.context.messages()));
        return UsageError;
    }

    // Both directions need the home's data folder: its files are the source
    // or are replaced.
    if (!env.context.settings().dataPathValid) {
        env.fail(env.text(3110, {QDir::toNativeSeparators(env.home)}) + u' ' + env.text(3405));
        return Failure;
    }
    // No editor may write the files while they are copied, or take them
    // while they are replaced.
    InstanceLock editor(env.home);
    // The lock objects are locals of run, so they outlive the migration below.
    ExchangeLock transfer(env.context.settings().ostracomPath);
    if (!holdHomeAndExchange(env, editor, transfer))
        return Failure;
    Databases& databases = env.context.databases();
    // The databases are closed before migrating. Only their paths are read from the handles
    // afterwards.
    databases.closeAll();

    ServerMigration migration(address);
    migration.setMessageText(env.context.messages());
    migration.setLocalFiles(databases.system().path(), databases.master().path(), databases.sales().path());
    // The backup folder name is computed for both directions but used only when copying from the
    // server.
    const QString backup = DatabaseBackup::datedFolder(env.home);
    const ServerMigration::Result result =
        toServer ? migration.toServer(parser.isSet(m_replace)) : migration.fromServer(backup);
    if (!result.ok) {
        env.fail(result.error);
        return Failure;
    }
    for (const ServerMigration::Copied& copied : result.copied)
        env.say(
            env.text(3993, {copied.database, QString::number(copied.tables), QString::number(copied.rows)}));
    const QString home = QDir::toNativeSeparators(env.home);
    // Text 3999 takes the source and then the target, so home and the server entry swap places
    // with the direction.
    env.say(env.text(3999, {toServer ? home : address.entry(), toServer ? address.entry() : home}));
    if (!toServer)
        env.say(env.text(3997, {QDir::toNativeSeparators(backup)}));
    return Success;
}

} // namespace ruvo::cli
