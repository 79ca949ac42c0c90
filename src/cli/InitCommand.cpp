/*
 * Implements init. With --server it creates the databases on a PostgreSQL server through
 * ServerInstallation; otherwise it creates a local installation in the home folder through
 * Installation. Both paths print each created item, then either the error or, in the local case, a
 * closing line.
 */
#include "InitCommand.h"

#include "store/Installation.h"
#include "store/ServerInstallation.h"

#include <QCoreApplication>
#include <QDir>

namespace ruvo::cli {

QString InitCommand::summary() const
{
    return QStringLiteral(
        "Create a ready installation in the home folder; an existing one is left unchanged.");
}

int InitCommand::runOnServer(const QCommandLineParser& parser, CliEnvironment& env)
{
    // An invalid address is a usage error. It is described with the installation's message texts.
    const ServerAddress address = ServerAddress::parse(parser.value(m_server));
    if (!address.isValid()) {
        env.fail(address.describeProblem(env.context.messages()));
        return UsageError;
    }
    ServerInstallation installation(address);
    installation.setMessageText(env.context.messages());
    const ServerInstallation::Result result = installation.create(parser.isSet(m_sample));
    for (const QString& line : result.created)
        env.say(line);
    if (!result.ok) {
        env.fail(result.error);
        return Failure;
    }
    return Success;
}

int InitCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    // With --server, the home folder and customer are not used at all.
    if (parser.isSet(m_server))
        return runOnServer(parser, env);
    Installation installation(env.home);
    installation.setCustomerFolder(env.customer);
    installation.setMessageText(env.context.messages());
    installation.setStandInProgram(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ostracom")));
    // The database messages of an interactive start would only repeat the
    // list printed below.
    const Installation::Result result = installation.create(parser.isSet(m_sample), {});
    // Created items are printed even when creation later fails, so the user sees what exists.
    for (const QString& line : result.created)
        env.say(line);
    if (!result.ok) {
        env.fail(result.error);
        return Failure;
    }
    // An empty created list picks text 3442 and any created item picks 3443. Both name the home
    // folder.
    env.say(env.text(result.created.isEmpty() ? 3442 : 3443, {QDir::toNativeSeparators(env.home)}));
    // A sample that was asked for but not added is only said, because the installation itself
    // succeeded.
    if (parser.isSet(m_sample) && !result.sampleAdded)
        env.say(env.text(3444));
    return Success;
}

} // namespace ruvo::cli
