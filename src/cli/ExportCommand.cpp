#include "ExportCommand.h"

#include "KeyList.h"
#include "TransferSetup.h"

#include <QDir>

namespace ruvo::cli {

QString ExportCommand::summary() const
{
    return QStringLiteral("Write the transfer file a send would write (no program is started).");
}

void ExportCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption(m_actions);
    parser.addOption(m_mode);
    parser.addOption(m_out);
    parser.addOption(m_confirm);
    parser.addOption(m_keys);
    parser.addOption(m_at);
}

int ExportCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QString modeName = parser.value(m_mode);
    SendMode mode = SendMode::Rs232;
    if (modeName == QLatin1String("rs232"))
        mode = SendMode::Rs232;
    else if (modeName == QLatin1String("ip"))
        mode = SendMode::Ethernet;
    else if (modeName == QLatin1String("lbs"))
        mode = SendMode::Lbs;
    else if (modeName == QLatin1String("file"))
        mode = SendMode::FileExport;
    else {
        env.err << "ruvo-cli: --mode must be rs232, ip, lbs or file" << Qt::endl;
        return UsageError;
    }
    TransferRequest request;
    request.mode = mode;
    if (!TransferSetup::parseActions(parser.value(m_actions), request.actions, env) ||
        !parseKeys(parser.value(m_keys).split(u' ', Qt::SkipEmptyParts), request.typedKeys, env))
        return UsageError;
    if (mode == SendMode::FileExport && !parser.isSet(m_out)) {
        env.err << "ruvo-cli: a file export needs --out FILE" << Qt::endl;
        return UsageError;
    }
    if (parser.isSet(m_confirm) && mode != SendMode::Lbs) {
        env.err << "ruvo-cli: --confirm belongs to an LBS export" << Qt::endl;
        return UsageError;
    }
    if (parser.isSet(m_at)) {
        request.now = QDateTime::fromString(parser.value(m_at), Qt::ISODate);
        if (!request.now.isValid()) {
            env.err << "ruvo-cli: --at needs a date and time like 2026-12-11T08:05:30" << Qt::endl;
            return UsageError;
        }
    }

    TransferSetup setup;
    if (!setup.open(env))
        return Failure;
    if (mode == SendMode::FileExport)
        request.path = TransferJob::exportFileName(parser.value(m_out));
    else if (mode == SendMode::Lbs)
        request.path = QDir(setup.context().home()).filePath(QStringLiteral("Output.txt"));
    else
        request.path = setup.txPath(env);
    if (request.path.isEmpty())
        return Failure;

    const TransferResult result = setup.run(request);
    if (!result.ok) {
        env.err << "ruvo-cli: " << result.error << Qt::endl;
        return Failure;
    }
    for (const auto& [action, records] : result.recordsPerAction)
        env.out << action << ": " << records << " records" << Qt::endl;
    env.out << "Wrote " << QDir::toNativeSeparators(request.path) << " (" << result.records << " records)"
            << Qt::endl;
    // Only the LBS cable's confirmation says the printer has the data; the
    // other files are not delivered by this command.
    if (parser.isSet(m_confirm) && !setup.clearMarks(result, env))
        return Failure;
    return Success;
}

} // namespace ruvo::cli
