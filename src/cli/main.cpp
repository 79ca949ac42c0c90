/*
 * Entry point of the command-line tool. It reads the global options (--help, --version, --quiet,
 * --home, --customer and two hidden generators) up to the first argument that is not one of them,
 * and takes that argument as the command name. It then builds the application context for the
 * chosen home folder, so later messages come from the installation's text table. The chosen
 * command gets its own QCommandLineParser built from its options() plus -h/--help, and its run()
 * result becomes the exit status. A final flush of standard output can still turn success into
 * failure.
 */
#include "ActionsCommand.h"
#include "BackupCommand.h"
#include "BashCompletion.h"
#include "CliCommand.h"
#include "CommandHelp.h"
#include "ExchangeCommand.h"
#include "ExportCommand.h"
#include "GlobalHelp.h"
#include "ReportCommand.h"
#include "ImportCommand.h"
#include "InitCommand.h"
#include "LogCommand.h"
#include "LogoCommand.h"
#include "MigrateCommand.h"
#include "ManualPage.h"
#include "ParseError.h"
#include "PricesCommand.h"
#include "SendCommand.h"
#include "SqlCommand.h"
#include "TextCommand.h"
#include "TextsCommand.h"
#include "UpgradeCommand.h"
#include "base/HeadlessEnvironment.h"
#include "base/HomeFolder.h"
#include "base/SettingsFile.h"
#include "base/Version.h"
#include "store/Databases.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace ruvo::cli;

namespace {

// The order of this list is the order of the commands in the help, the manual page and the shell
// completion.
std::vector<std::unique_ptr<CliCommand>> makeCommands()
{
    std::vector<std::unique_ptr<CliCommand>> commands;
    commands.push_back(std::make_unique<InitCommand>());
    commands.push_back(std::make_unique<TextCommand>());
    commands.push_back(std::make_unique<TextsCommand>());
    commands.push_back(std::make_unique<SqlCommand>());
    commands.push_back(std::make_unique<ActionsCommand>());
    commands.push_back(std::make_unique<ExportCommand>());
    commands.push_back(std::make_unique<SendCommand>(SendCommand::Kind::Actions));
    commands.push_back(std::make_unique<SendCommand>(SendCommand::Kind::Request));
    commands.push_back(std::make_unique<SendCommand>(SendCommand::Kind::Keys));
    commands.push_back(std::make_unique<LogCommand>());
    commands.push_back(std::make_unique<BackupCommand>());
    commands.push_back(std::make_unique<BackupsCommand>());
    commands.push_back(std::make_unique<RestoreCommand>());
    commands.push_back(std::make_unique<CleanupCommand>());
    commands.push_back(std::make_unique<UpgradeCommand>());
    commands.push_back(std::make_unique<MigrateCommand>());
    commands.push_back(std::make_unique<PricesCommand>());
    commands.push_back(std::make_unique<LogoCommand>());
    commands.push_back(std::make_unique<ImportCommand>());
    commands.push_back(std::make_unique<ExchangeCommand>());
    commands.push_back(std::make_unique<ReportCommand>());
    return commands;
}

void printHelp(QTextStream& out, const std::vector<std::unique_ptr<CliCommand>>& commands)
{
    out << "Usage: " << GlobalHelp::usage() << "\n\n" << GlobalHelp::purpose() << "\n\nOptions:\n";
    for (const GlobalOption& option : GlobalHelp::options()) {
        QString left = QLatin1String(option.names);
        if (*option.valueName)
            left += u' ' + QLatin1String(option.valueName);
        // Option names with their value name are padded to 18 columns, and the descriptions start
        // after that.
        out << "  " << left.leftJustified(18) << option.description << '\n';
    }
    out << "\nCommands:\n";
    for (const auto& command : commands) {
        // A usage shorter than 40 characters is padded to 40 and followed by its summary. A longer
        // one gets the summary on the next line, indented by 42 spaces, which is the two-space
        // margin plus 40, so all summaries line up.
        const QString usage = command->usage();
        // A long usage gets the summary on a line of its own.
        if (usage.size() < 40)
            out << "  " << usage.leftJustified(40) << command->summary() << '\n';
        else
            out << "  " << usage << '\n' << QString(42, u' ') << command->summary() << '\n';
    }
    out.flush();
}

// The global options before the command.
struct GlobalOptions
{
    QString home;
    QString customer;
    bool homeSet = false;
    bool customerSet = false;
    bool quiet = false;
};

// Takes a global option's value from "--name VALUE" or "--name=VALUE".
bool takeValue(const QStringList& args, qsizetype& i, const QString& name, QString& value, bool& set)
{
    const QString& arg = args[i];
    // A bare name needs a following argument. "--home" given last matches neither form, so the
    // caller reports it as an unknown option. "--home=" sets an empty value with the set flag on,
    // which main() refuses later.
    if (arg == name && i + 1 < args.size()) {
        value = args[++i];
        set = true;
        return true;
    }
    if (arg.startsWith(name + u'=')) {
        value = arg.mid(name.size() + 1);
        set = true;
        return true;
    }
    return false;
}

// A name as the user can read it back: control characters as \xNN.
QString printable(const QString& name)
{
    QString shown;
    for (const QChar c : name) {
        // Only Unicode control characters are escaped, as two hex digits, so a tab is shown as
        // \x09.
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text drawn into images (logos, labels) needs a GUI application, never a screen.
    ruvo::prepareHeadlessEnvironment();
    // The application must exist before QCoreApplication::arguments() is read, and the headless
    // preparation has to come before it is constructed.
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Halvent"));
    QGuiApplication::setApplicationName(QStringLiteral("RUVO"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(ruvo::VersionText));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto commands = makeCommands();
    const QStringList args = QCoreApplication::arguments();

    GlobalOptions global;
    QString unknown;
    qsizetype i = 1;
    // The loop stops at the first argument that is not a global option, so i then points at the
    // command name. A global option placed after the command is passed on to the command's own
    // parser.
    for (; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            printHelp(out, commands);
            return Success;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            out << "ruvo-cli " << ruvo::VersionText << Qt::endl;
            return Success;
        }
        // Hidden: the build writes the manual page and the shell completion
        // from the same commands as this help.
        if (arg == QLatin1String("--manpage")) {
            out << manualPage(commands, QString::fromLatin1(ruvo::VersionText));
            return Success;
        }
        if (arg == QLatin1String("--bash-completion")) {
            out << bashCompletion(commands);
            return Success;
        }
        if (arg == QLatin1String("--quiet") || arg == QLatin1String("-q")) {
            global.quiet = true;
            continue;
        }
        if (takeValue(args, i, QStringLiteral("--home"), global.home, global.homeSet) ||
            takeValue(args, i, QStringLiteral("--customer"), global.customer, global.customerSet))
            continue;
        // An unknown option is only remembered at this point. It is reported after the context
        // exists, so the message is in the installation's language.
        if (arg.startsWith(u'-'))
            unknown = arg;
        break;
    }

    // Everything said from here on is in the language of the installation.
    const QString home = ruvo::HomeFolder::resolve(global.home, QCoreApplication::applicationDirPath());
    const bool customerValid = !global.customerSet || ruvo::Databases::isPlainFolderName(global.customer);
    // An invalid customer name is not handed to the context, which is built without one. The name
    // is reported further down.
    ruvo::AppContext context(home, customerValid ? global.customer : QString());
    CliEnvironment env{home, global.customer, out, err, context, global.quiet};

    // A general setting out of range (the language) concerns every command.
    for (const ruvo::RejectedSetting& r : context.settings().rejectedSettings) {
        // Rejected general settings are reported without stopping, and the command still runs.
        if (r.section == QLatin1String("General"))
            env.fail(ruvo::rejectedSettingText(r, context.messages()));
    }
    if (global.homeSet && global.home.isEmpty()) {
        env.fail(env.text(3421, {QStringLiteral("--home")}));
        return UsageError;
    }
    if (global.customerSet && global.customer.isEmpty()) {
        env.fail(env.text(3421, {QStringLiteral("--customer")}));
        return UsageError;
    }
    if (!customerValid) {
        const bool reserved = ruvo::Databases::isReservedFolderName(global.customer);
        env.fail(env.text(reserved ? 3452 : 3422, {printable(global.customer)}));
        return UsageError;
    }
    if (!unknown.isEmpty()) {
        env.fail(env.text(3420, {unknown}));
        return UsageError;
    }
    // Running with only global options prints the help to the error stream and counts as a usage
    // error.
    if (i >= args.size()) {
        printHelp(err, commands);
        return UsageError;
    }

    CliCommand* command = nullptr;
    // The loop does not stop at a match, so if two commands shared a name the last one would win.
    for (const auto& candidate : commands) {
        if (candidate->name() == args[i])
            command = candidate.get();
    }
    if (!command) {
        env.fail(env.text(3423, {args[i]}));
        return UsageError;
    }

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("This help."));
    parser.addOption(help);
    const QList<QCommandLineOption> options = command->options();
    parser.addOptions(options);
    // QCommandLineParser::parse treats the first element as the program name, so "ruvo-cli
    // <command>" is put in front of the arguments that follow the command.
    QStringList commandArgs{QStringLiteral("ruvo-cli ") + command->name()};
    commandArgs += args.mid(i + 1);
    if (!parser.parse(commandArgs)) {
        // The error message is given the command's options plus help, the same list the parser was
        // built with.
        env.fail(ParseError(command->name(), args.mid(i + 1), options + QList{help}).text(env, parser));
        return UsageError;
    }
    if (parser.isSet(help)) {
        out << commandHelp(command->usage(), command->summary(), options + QList{help});
        return Success;
    }
    const int status = command->run(parser, env);
    // A listing that did not reach its file (a full disk, a closed pipe) is
    // not a success, or a nightly job would take half a list for the whole.
    out.flush();
    // A write error seen by the stream or by C stdio after a successful command becomes Failure. A
    // command that already failed keeps its own status.
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        env.fail(env.text(3690, {QString::fromLocal8Bit(std::strerror(errno))}));
        return status == Success ? Failure : status;
    }
    return status;
}
