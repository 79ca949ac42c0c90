/*
 * Brings the master database up to date in place. The command refuses any positional argument and
 * anything that fileWorkRefusal reports. It holds the editor's instance lock and the exchange lock
 * for the whole run. Only after that does it open the databases and run MasterUpgrade, printing
 * each progress line through env.say.
 */
#include "UpgradeCommand.h"

#include "HomeHold.h"
#include "frame/InstanceLock.h"
#include "maintenance/MasterUpgrade.h"
#include "printer/ExchangeLock.h"
#include "store/Databases.h"

namespace ruvo::cli {

int UpgradeCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    if (!parser.positionalArguments().isEmpty()) {
        env.fail(env.text(3420, {parser.positionalArguments().first()}));
        return UsageError;
    }
    Databases& databases = env.context.databases();
    if (const QString refusal = databases.fileWorkRefusal(env.context.messages()); !refusal.isEmpty()) {
        env.fail(refusal);
        return Failure;
    }
    // Both locks are local, so they are held until run() returns, and that covers the whole
    // upgrade.
    InstanceLock editor(env.home);
    ExchangeLock transfer(env.context.settings().ostracomPath);
    if (!holdHomeAndExchange(env, editor, transfer))
        return Failure;
    // The databases are opened only once the locks are held, so no other instance can open them at
    // the same time.
    databases.OpenDatabases(env.context.messageSink());
    const MasterUpgrade::Result result =
        MasterUpgrade::run(databases, env.home, env.context.messages(), [&env](const QString& line) {
            env.say(line);
        });
    if (result.ok())
        return Success;
    env.fail(MasterUpgrade::summary(result, env.context.messages()));
    return Failure;
}

} // namespace ruvo::cli
