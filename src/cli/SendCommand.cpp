#include "SendCommand.h"

#include "DriverRun.h"
#include "KeyList.h"
#include "TransferSetup.h"
#include "printer/RequestFiles.h"

#include <QDir>

namespace ruvo::cli {

namespace {

struct Description
{
    const char* name;
    const char* summary;
    const char* usage;
};

const Description& describe(SendCommand::Kind kind)
{
    static const Description actions{"send", "Send actions to the printer through the communication program.",
                                     "send --actions \"D05u\" [--mode rs232|ip]"};
    static const Description keys{"keys", "Type keys on the printer (key numbers of its keyboard).",
                                  "keys 01 88 ... [--mode rs232|ip]"};
    static const Description request{"request",
                                     "Ask the printer for a reading and wait for its answer in rx.txt.",
                                     "request X00|Z00|Z01|Z02 [--mode rs232|ip]"};
    return kind == SendCommand::Kind::Actions ? actions : kind == SendCommand::Kind::Keys ? keys : request;
}

} // namespace

QString SendCommand::name() const
{
    return QLatin1String(describe(m_kind).name);
}

QString SendCommand::summary() const
{
    return QLatin1String(describe(m_kind).summary);
}

QString SendCommand::usage() const
{
    return QLatin1String(describe(m_kind).usage);
}

void SendCommand::addOptions(QCommandLineParser& parser)
{
    if (m_kind == Kind::Actions)
        parser.addOption(m_actions);
    parser.addOption(m_mode);
    if (m_kind == Kind::Keys)
        parser.addPositionalArgument(QStringLiteral("keys"), QStringLiteral("Key numbers, 1 to 105."));
    if (m_kind == Kind::Request)
        parser.addPositionalArgument(QStringLiteral("request"), QStringLiteral("X00, Z00, Z01 or Z02."));
}

int SendCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    TransferRequest request;
    QString dataRequest;
    switch (m_kind) {
    case Kind::Actions:
        if (!TransferSetup::parseActions(parser.value(m_actions), request.actions, env))
            return UsageError;
        if (request.actions.contains(QStringLiteral("KBS")) ||
            request.actions.contains(QStringLiteral("X00"))) {
            env.err << "ruvo-cli: use \"ruvo-cli keys\" and \"ruvo-cli request\" for keys and requests"
                    << Qt::endl;
            return UsageError;
        }
        break;
    case Kind::Keys:
        if (parser.positionalArguments().isEmpty() ||
            !parseKeys(parser.positionalArguments(), request.typedKeys, env)) {
            env.err << "ruvo-cli: keys needs the key numbers to type, e.g. ruvo-cli keys 01 88" << Qt::endl;
            return UsageError;
        }
        request.actions = {QStringLiteral("KBS")};
        break;
    case Kind::Request:
        dataRequest = parser.positionalArguments().value(0);
        if (parser.positionalArguments().size() != 1 || !RequestFiles::isRequest(dataRequest)) {
            env.err << "ruvo-cli: request needs one of X00, Z00, Z01, Z02" << Qt::endl;
            return UsageError;
        }
        break;
    }

    TransferSetup setup;
    if (!setup.open(env))
        return Failure;
    const QString modeName = parser.isSet(m_mode)                      ? parser.value(m_mode)
                             : setup.context().settings().stdPort == 3 ? QStringLiteral("ip")
                                                                       : QStringLiteral("rs232");
    if (modeName != QLatin1String("rs232") && modeName != QLatin1String("ip")) {
        env.err << "ruvo-cli: the communication program sends in mode rs232 or ip" << Qt::endl;
        return UsageError;
    }
    const bool ethernet = modeName == QLatin1String("ip");
    request.mode = ethernet ? SendMode::Ethernet : SendMode::Rs232;
    request.path = setup.txPath(env);
    if (request.path.isEmpty())
        return Failure;

    DriverRun run(setup.context(), ethernet, env);
    TransferResult result;
    if (m_kind == Kind::Request) {
        run.driver().startRequest(dataRequest, setup.context().databases().master().db());
    } else {
        result = setup.run(request);
        if (!result.ok) {
            env.err << "ruvo-cli: " << result.error << Qt::endl;
            return Failure;
        }
        if (!result.wroteSomething()) {
            env.out << "Nothing to send." << Qt::endl;
            return Success;
        }
        for (const auto& [action, records] : result.recordsPerAction)
            env.out << action << ": " << records << " records" << Qt::endl;
        run.driver().startTransfer();
    }
    QString message;
    const TransferDriver::Outcome outcome = run.wait(message);
    if (outcome == TransferDriver::Outcome::Delivered) {
        if (!setup.clearMarks(result, env))
            return Failure;
        if (!run.driver().answerBackup().isEmpty())
            env.out << "The answer is kept in " << QDir::toNativeSeparators(run.driver().answerBackup())
                    << Qt::endl;
        if (m_kind == Kind::Request)
            env.out << "The printer's answer: "
                    << QDir::toNativeSeparators(run.driver().files().path(QStringLiteral("rx.txt")))
                    << Qt::endl;
    }
    return run.report(outcome, message);
}

} // namespace ruvo::cli
