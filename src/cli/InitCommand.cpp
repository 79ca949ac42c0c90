#include "InitCommand.h"

#include "store/Installation.h"

#include <QCoreApplication>
#include <QDir>

namespace ruvo::cli {

QString InitCommand::summary() const
{
    return QStringLiteral(
        "Create a ready installation in the home folder; an existing one is left unchanged.");
}

int InitCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    Installation installation(env.home);
    installation.setCustomerFolder(env.customer);
    installation.setStandInProgram(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ostracom")));
    // The database messages of an interactive start would only repeat the
    // list printed below.
    const Installation::Result result = installation.create(parser.isSet(m_sample), {});
    for (const QString& line : result.created)
        env.out << "created " << line << Qt::endl;
    if (!result.ok) {
        env.err << "ruvo-cli: " << result.error << Qt::endl;
        return Failure;
    }
    if (result.created.isEmpty())
        env.out << "The installation in " << env.home << " is complete; nothing was changed." << Qt::endl;
    else
        env.out << "Installation ready in " << env.home << Qt::endl;
    if (parser.isSet(m_sample) && result.created.filter(QStringLiteral("sample shop")).isEmpty())
        env.out << "The sample shop goes only into a new master database; the existing one was kept."
                << Qt::endl;
    return Success;
}

} // namespace ruvo::cli
