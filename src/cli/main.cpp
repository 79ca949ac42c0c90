#include "CliCommand.h"
#include "ExportCommand.h"
#include "InitCommand.h"
#include "SendCommand.h"
#include "SqlCommand.h"
#include "TextCommand.h"
#include "base/HeadlessEnvironment.h"
#include "base/HomeFolder.h"
#include "base/Version.h"
#include "store/Databases.h"

#include <QGuiApplication>
#include <memory>
#include <vector>

using namespace ruvo::cli;

namespace {

std::vector<std::unique_ptr<CliCommand>> makeCommands()
{
    std::vector<std::unique_ptr<CliCommand>> commands;
    commands.push_back(std::make_unique<InitCommand>());
    commands.push_back(std::make_unique<TextCommand>());
    commands.push_back(std::make_unique<SqlCommand>());
    commands.push_back(std::make_unique<ExportCommand>());
    commands.push_back(std::make_unique<SendCommand>(SendCommand::Kind::Actions));
    commands.push_back(std::make_unique<SendCommand>(SendCommand::Kind::Request));
    commands.push_back(std::make_unique<SendCommand>(SendCommand::Kind::Keys));
    return commands;
}

void printHelp(QTextStream& out, const std::vector<std::unique_ptr<CliCommand>>& commands)
{
    out << "Usage: ruvo-cli [--home DIR] [--customer NAME] COMMAND [ARGS]\n\n"
           "Runs the jobs of the RUVO editor without a window.\n\n"
           "Options:\n"
           "  --home DIR        the installation's home folder (else RUVO_HOME, else ~/.local/share/ruvo)\n"
           "  --customer NAME   a customer folder below the data folder for the master and sales data\n"
           "  -h, --help        this help; COMMAND --help shows a command's options\n"
           "  -v, --version     the program's version\n\n"
           "Commands:\n";
    for (const auto& command : commands) {
        const QString usage = command->usage();
        // A long usage gets the summary on a line of its own.
        if (usage.size() < 40)
            out << "  " << usage.leftJustified(40) << command->summary() << '\n';
        else
            out << "  " << usage << '\n' << QString(42, u' ') << command->summary() << '\n';
    }
    out.flush();
}

// Takes a global option's value from "--name VALUE" or "--name=VALUE".
bool takeValue(const QStringList& args, qsizetype& i, const QString& name, QString& value)
{
    const QString& arg = args[i];
    if (arg == name && i + 1 < args.size()) {
        value = args[++i];
        return true;
    }
    if (arg.startsWith(name + u'=')) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text drawn into images (logos, labels) needs a GUI application, never a screen.
    ruvo::prepareHeadlessEnvironment();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Halvent"));
    QGuiApplication::setApplicationName(QStringLiteral("RUVO"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(ruvo::VersionText));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto commands = makeCommands();
    const QStringList args = QCoreApplication::arguments();

    QString home;
    QString customer;
    qsizetype i = 1;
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
        if (takeValue(args, i, QStringLiteral("--home"), home) ||
            takeValue(args, i, QStringLiteral("--customer"), customer))
            continue;
        if (arg.startsWith(u'-')) {
            err << "ruvo-cli: unknown option " << arg << " (see ruvo-cli --help)" << Qt::endl;
            return UsageError;
        }
        break;
    }
    if (i >= args.size()) {
        printHelp(err, commands);
        return UsageError;
    }
    if (!customer.isEmpty() && !ruvo::Databases::isPlainFolderName(customer)) {
        err << "ruvo-cli: the customer folder \"" << customer
            << "\" must be a plain folder name below the data folder (no separator, no \"..\", not absolute)"
            << Qt::endl;
        return UsageError;
    }

    CliCommand* command = nullptr;
    for (const auto& candidate : commands) {
        if (candidate->name() == args[i])
            command = candidate.get();
    }
    if (!command) {
        err << "ruvo-cli: unknown command " << args[i] << " (see ruvo-cli --help)" << Qt::endl;
        return UsageError;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(command->summary());
    parser.addHelpOption();
    command->addOptions(parser);
    QStringList commandArgs{QStringLiteral("ruvo-cli ") + command->name()};
    commandArgs += args.mid(i + 1);
    if (!parser.parse(commandArgs)) {
        err << "ruvo-cli " << command->name() << ": " << parser.errorText() << Qt::endl;
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return Success;
    }

    CliEnvironment env{ruvo::HomeFolder::resolve(home, QCoreApplication::applicationDirPath()), customer, out,
                       err};
    return command->run(parser, env);
}
