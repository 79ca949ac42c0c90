/*
 * Serves three commands from one class, chosen by Kind: send passes a list of actions, keys types
 * key numbers through the KBS action, and request asks the printer for a reading. run checks the
 * arguments for its kind, then the store number, and opens a TransferRun. It then checks store and
 * mode against the service and waits for the transfer, whose outcome becomes the exit status.
 */
#include "SendCommand.h"

#include "KeyList.h"
#include "TransferRun.h"
#include "printer/RequestFiles.h"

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
    // Static, so the returned reference outlives the call.
    static const Description actions{"send", "Send actions to the printer through the communication program.",
                                     "send --actions \"D05u\" [--mode rs232|ip] [--store N]"};
    static const Description keys{"keys", "Type keys on the printer (key numbers of its keyboard).",
                                  "keys 01 88 ... [--mode rs232|ip] [--store N]"};
    static const Description request{"request",
                                     "Ask the printer for a reading and wait for its answer in rx.txt.",
                                     "request X00|Z00|Z01|Z02 [--mode rs232|ip] [--store N]"};
    // Any kind that is neither Actions nor Keys is treated as Request.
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

QList<QCommandLineOption> SendCommand::options() const
{
    // Only send takes --actions; keys and request read positional words instead.
    if (m_kind == Kind::Actions)
        return {m_actions, m_mode, m_store};
    return {m_mode, m_store};
}

int SendCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    TransferRequest request;
    QString dataRequest;
    const QStringList positional = parser.positionalArguments();
    switch (m_kind) {
    case Kind::Actions:
        if (!positional.isEmpty()) {
            env.fail(env.text(3420, {positional.first()}));
            return UsageError;
        }
        if (!TransferRun::parseActions(parser.value(m_actions), request.actions, env))
            return UsageError;
        // KBS is what the keys command sends, and X00 is one of the request readings, so send
        // refuses both.
        if (request.actions.contains(QStringLiteral("KBS")) ||
            request.actions.contains(QStringLiteral("X00"))) {
            env.fail(env.text(3412));
            return UsageError;
        }
        break;
    case Kind::Keys:
        if (positional.isEmpty()) {
            env.fail(env.text(3413));
            return UsageError;
        }
        if (!parseKeys(positional, request.typedKeys, env))
            return UsageError;
        request.actions = {QStringLiteral("KBS")};
        break;
    case Kind::Request:
        dataRequest = positional.value(0);
        // Exactly one word, and one that RequestFiles accepts.
        if (positional.size() != 1 || !RequestFiles::isRequest(dataRequest)) {
            env.fail(env.text(3415));
            return UsageError;
        }
        break;
    }
    int store = 0;
    if (parser.isSet(m_store)) {
        bool ok = false;
        store = parser.value(m_store).toInt(&ok);
        // Zero and negative numbers are refused; 0 stays the value when --store is absent.
        if (!ok || store <= 0) {
            env.fail(env.text(3416));
            return UsageError;
        }
    }

    TransferRun run(env);
    if (!run.open())
        return Failure;
    // Without several printers every transfer goes to the one of the settings;
    // a store number would be dropped silently.
    if (parser.isSet(m_store) && !run.service().multiPrinter()) {
        env.fail(env.text(3453));
        return UsageError;
    }
    // The settings' interface is the default, which --mode may then replace with rs232 or ip.
    request.mode = run.service().standardMode() == SendMode::Ethernet ? SendMode::Ethernet : SendMode::Rs232;
    if (parser.isSet(m_mode) &&
        !TransferRun::parseMode(parser.value(m_mode), {SendMode::Rs232, SendMode::Ethernet}, request.mode,
                                env))
        return UsageError;

    // Request starts a reading and the other kinds send the filled request, both inside wait.
    return run.report(run.wait([&] {
        if (m_kind == Kind::Request)
            run.service().startRequest(dataRequest, request.mode, store);
        else
            run.service().send(request, store);
    }));
}

} // namespace ruvo::cli
