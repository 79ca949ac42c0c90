/*
 * Runs the four backup commands. backup copies the databases, backups lists the dated backups
 * under the home's Backup folder, restore brings one back by name, and cleanup empties master
 * tables. Each checks its arguments first and answers a misuse with UsageError. backup, restore
 * and cleanup also stop with Failure when the databases give a fileWorkRefusal. restore and
 * cleanup build an InstanceLock on the home and an ExchangeLock on the ostracom path, and go on
 * only when holdHomeAndExchange succeeds. Progress goes through say, which --quiet silences, and
 * problems go through fail, which it does not.
 */
#include "BackupCommand.h"

#include "HomeHold.h"

#include "frame/AppContext.h"
#include "frame/InstanceLock.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseRestore.h"
#include "maintenance/MasterCleanup.h"
#include "printer/ExchangeLock.h"
#include "store/Databases.h"

#include <QDir>

namespace ruvo::cli {

int BackupCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    // backup takes no positional argument; the first stray one is named in message 3420.
    if (!parser.positionalArguments().isEmpty()) {
        env.fail(env.text(3420, {parser.positionalArguments().first()}));
        return UsageError;
    }
    // A --to with an empty value is refused rather than falling back to the dated folder.
    if (parser.isSet(m_to) && parser.value(m_to).isEmpty()) {
        env.fail(env.text(3421, {QStringLiteral("--to")}));
        return UsageError;
    }
    // A relative --to is resolved against the current directory, so "--to usb" means the current
    // directory's usb, whose programFolder is the target. Without --to, the dated folder of the
    // home is used.
    const QString folder = parser.isSet(m_to)
                               ? DatabaseBackup::programFolder(QDir::current().absoluteFilePath(parser.value(m_to)))
                               : DatabaseBackup::datedFolder(env.home);
    // The refusal is checked after the folder is chosen but before anything is copied, and its
    // text is printed as it comes.
    if (const QString refusal = env.context.databases().fileWorkRefusal(env.context.messages()); !refusal.isEmpty()) {
        env.fail(refusal);
        return Failure;
    }
    const DatabaseBackup::Result result = DatabaseBackup::run(env.context.databases(), folder);
    // An error of the whole run ends it before any file is listed.
    if (!result.error.isEmpty()) {
        env.fail(env.text(3893, {result.error}));
        return Failure;
    }
    env.say(env.text(3890, {QDir::toNativeSeparators(result.folder)}));
    // Each copy is reported by its file name only. A failed copy goes to the error stream,
    // trimmed, and the exit status then comes from result.ok().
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
    // An empty list is not an error: the command names the Backup folder it looked in and
    // succeeds.
    const QList<DatabaseBackup::Listed> backups = DatabaseBackup::list(env.home);
    if (backups.isEmpty()) {
        env.say(env.text(3894, {QDir::toNativeSeparators(QDir(env.home).filePath(QStringLiteral("Backup")))}));
        return Success;
    }
    bool damaged = false;
    for (const DatabaseBackup::Listed& backup : backups) {
        const QString made = backup.made.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        // Sizes are in kilobytes rounded up: 0 bytes gives 0, 1 gives 1, 1024 gives 1 and 1025
        // gives 2.
        const QString size = QString::number((backup.bytes + 1023) / 1024);
        if (backup.problems.isEmpty()) {
            // Listing lines go straight to out, not through say, so --quiet does not hide them.
            env.out << env.text(3895, {backup.name, made, size}) << '\n';
        } else {
            damaged = true;
            env.out << env.text(3896, {backup.name, made, size, backup.problems.join(QStringLiteral("; "))}) << '\n';
        }
    }
    env.out.flush();
    // A single backup with problems makes the whole listing exit with Failure, after every line is
    // printed.
    return damaged ? Failure : Success;
}

int RestoreCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    // The refusal is checked before the argument, so a refused installation reports the refusal
    // even for a bad name.
    if (const QString refusal = env.context.databases().fileWorkRefusal(env.context.messages()); !refusal.isEmpty()) {
        env.fail(refusal);
        return Failure;
    }
    const QStringList args = parser.positionalArguments();
    const QString backups = QDir(env.home).filePath(QStringLiteral("Backup"));
    // Only a backup of this home's Backup/ folder, by its name.
    if (args.size() != 1 || args[0].contains(u'/') || args[0].contains(u'\\') || args[0].startsWith(u'.') ||
        !QFileInfo(QDir(backups).filePath(args[0])).isDir()) {
        // Refused when there is not exactly one argument, when it holds a slash or a backslash,
        // when it starts with a dot ("../x", "a/b" and "." all fail), or when no such folder
        // exists. args.value(0) gives an empty name when none was given.
        env.fail(env.text(3900, {args.value(0), QDir::toNativeSeparators(backups)}));
        return UsageError;
    }
    // Both lock objects stay in scope until run returns, so whatever holdHomeAndExchange takes
    // covers the whole restore.
    InstanceLock editor(env.home);
    ExchangeLock transfer(env.context.settings().ostracomPath);
    if (!holdHomeAndExchange(env, editor, transfer))
        return Failure;
    const QString folder = QDir(backups).filePath(args[0]);
    const DatabaseRestore::Result result = DatabaseRestore::restore(env.context.databases(), env.home, folder);
    const QStringList lines = DatabaseRestore::describe(result, args[0], env.context.messages());
    // Every line of the description goes to the same stream: all through say on success, all
    // through fail otherwise.
    for (const QString& line : lines) {
        if (result.ok())
            env.say(line);
        else
            env.fail(line);
    }
    return result.ok() ? Success : Failure;
}

int CleanupCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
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
    // The databases and then the master must open before the offered tables can be read. Either
    // one failing is reported with the master's path.
    if (!databases.OpenDatabases(env.context.messageSink()) || !databases.openMaster()) {
        env.fail(env.text(3111, {QDir::toNativeSeparators(databases.master().path())}));
        return Failure;
    }
    QStringList offered;
    // The offered names come from the system database's cleanup entries. They are compared
    // case-sensitively with the upper-cased input.
    for (const MasterCleanup::Entry& entry : MasterCleanup::entries(env.context.databases().system().db()))
        offered << entry.table;
    QStringList tables;
    // Empty parts are skipped and duplicates kept once, so "d05l; D30;;d05l" gives D05L and D30.
    // An unknown name ends the command with the offered list.
    for (const QString& part : parser.value(m_tables).split(u';', Qt::SkipEmptyParts)) {
        const QString table = part.trimmed().toUpper();
        if (!offered.contains(table)) {
            env.fail(env.text(3908, {part.trimmed(), offered.join(u';')}));
            return UsageError;
        }
        if (!tables.contains(table))
            tables << table;
    }
    // Without a table, or without --yes, nothing is touched. Message 3907 then lists the offered
    // tables, or the chosen ones when only --yes is missing.
    if (tables.isEmpty() || !parser.isSet(m_yes)) {
        env.fail(env.text(3907, {tables.isEmpty() ? offered.join(u';') : tables.join(u';')}));
        return UsageError;
    }
    InstanceLock editor(env.home);
    ExchangeLock transfer(env.context.settings().ostracomPath);
    // The locks come only after every check, so a usage error returns before any lock object is
    // built.
    if (!holdHomeAndExchange(env, editor, transfer))
        return Failure;
    const MasterCleanup::Result result =
        MasterCleanup::run(env.context.databases(), env.context.settings(), tables, env.text(4641));
    // Tables that were not cleared are reported with result.error and Failure.
    if (!result.cleared) {
        env.fail(env.text(3905, {result.error}));
        return Failure;
    }
    // The tables were cleared, so success and the copy's path are said even if compacting then
    // fails; that failure still makes the exit status Failure.
    env.say(env.text(3904, {tables.join(u';'), QDir::toNativeSeparators(result.copy)}));
    if (!result.compacted) {
        env.fail(env.text(3906, {result.error}));
        return Failure;
    }
    return Success;
}

} // namespace ruvo::cli
