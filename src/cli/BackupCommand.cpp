#include "BackupCommand.h"

#include "frame/AppContext.h"
#include "maintenance/DatabaseBackup.h"

#include <QDir>

namespace ruvo::cli {

int BackupCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    if (!parser.positionalArguments().isEmpty()) {
        env.fail(env.text(3420, {parser.positionalArguments().first()}));
        return UsageError;
    }
    if (parser.isSet(m_to) && parser.value(m_to).isEmpty()) {
        env.fail(env.text(3421, {QStringLiteral("--to")}));
        return UsageError;
    }
    const QString folder = parser.isSet(m_to)
                               ? DatabaseBackup::programFolder(QDir::current().absoluteFilePath(parser.value(m_to)))
                               : DatabaseBackup::datedFolder(env.home);
    const DatabaseBackup::Result result = DatabaseBackup::run(env.context.databases(), folder);
    if (!result.error.isEmpty()) {
        env.fail(env.text(3893, {result.error}));
        return Failure;
    }
    env.say(env.text(3890, {QDir::toNativeSeparators(result.folder)}));
    for (const DatabaseBackup::Copied& file : result.files) {
        const QString name = QFileInfo(file.target).fileName();
        if (file.ok())
            env.say(env.text(3891, {name}));
        else
            env.fail(env.text(3892, {name, file.error}).trimmed());
    }
    return result.ok() ? Success : Failure;
}

int BackupsCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    if (!parser.positionalArguments().isEmpty()) {
        env.fail(env.text(3420, {parser.positionalArguments().first()}));
        return UsageError;
    }
    const QList<DatabaseBackup::Listed> backups = DatabaseBackup::list(env.home);
    if (backups.isEmpty()) {
        env.say(env.text(3894, {QDir::toNativeSeparators(QDir(env.home).filePath(QStringLiteral("Backup")))}));
        return Success;
    }
    bool damaged = false;
    for (const DatabaseBackup::Listed& backup : backups) {
        const QString made = backup.made.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        const QString size = QString::number((backup.bytes + 1023) / 1024);
        if (backup.problems.isEmpty()) {
            env.out << env.text(3895, {backup.name, made, size}) << '\n';
        } else {
            damaged = true;
            env.out << env.text(3896, {backup.name, made, size, backup.problems.join(QStringLiteral("; "))}) << '\n';
        }
    }
    env.out.flush();
    return damaged ? Failure : Success;
}

} // namespace ruvo::cli
