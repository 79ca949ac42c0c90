#include "ExportCommand.h"

#include "frame/AppContext.h"
#include "printer/ChangeMarks.h"
#include "printer/TransferJob.h"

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
    const QStringList actions = parser.value(m_actions).split(u';', Qt::SkipEmptyParts);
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
    if (actions.isEmpty()) {
        env.err << "ruvo-cli: --actions names at least one action, e.g. --actions \"D05;D12\"" << Qt::endl;
        return UsageError;
    }
    for (const QString& action : actions) {
        if (!TransferJob::isKnownAction(action.trimmed())) {
            env.err << "ruvo-cli: unknown action " << action << Qt::endl;
            return UsageError;
        }
    }
    if (mode == SendMode::FileExport && !parser.isSet(m_out)) {
        env.err << "ruvo-cli: a file export needs --out FILE" << Qt::endl;
        return UsageError;
    }
    if (parser.isSet(m_confirm) && mode != SendMode::Lbs) {
        env.err << "ruvo-cli: --confirm belongs to an LBS export" << Qt::endl;
        return UsageError;
    }
    QList<int> keys;
    for (const QString& key : parser.value(m_keys).split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = key.toInt(&ok);
        if (!ok || number < 1 || number > 105) {
            env.err << "ruvo-cli: " << key << " is not a key number (1 to 105)" << Qt::endl;
            return UsageError;
        }
        keys << number;
    }

    QDateTime now = QDateTime::currentDateTime();
    if (parser.isSet(m_at)) {
        now = QDateTime::fromString(parser.value(m_at), Qt::ISODate);
        if (!now.isValid()) {
            env.err << "ruvo-cli: --at needs a date and time like 2026-12-11T08:05:30" << Qt::endl;
            return UsageError;
        }
    }

    AppContext context(env.home, env.customer);
    WorkstationSettings& settings = context.settings();
    Databases& databases = context.databases();
    if (!settings.dataPathValid || !databases.openMaster() || !databases.system().open()) {
        env.err << "ruvo-cli: no usable installation in " << env.home << " (run ruvo-cli init)" << Qt::endl;
        return Failure;
    }
    const CodePage ansi = CodePage::byNumber(settings.ansiCodePage);
    const CodePage oem = CodePage::byNumber(settings.oemCodePage);
    if (!ansi.isValid() || !oem.isValid()) {
        env.err << "ruvo-cli: the code pages " << settings.ansiCodePage << " and " << settings.oemCodePage
                << " are not supported (1252 and 850 are)" << Qt::endl;
        return Failure;
    }

    TransferRequest request;
    for (const QString& action : actions)
        request.actions << action.trimmed();
    request.mode = mode;
    request.typedKeys = keys;
    request.now = now;
    request.fileExportOem = settings.stdPort == 2;
    if (mode == SendMode::FileExport) {
        request.path = TransferJob::exportFileName(parser.value(m_out));
    } else if (mode == SendMode::Lbs) {
        request.path = QDir(context.home()).filePath(QStringLiteral("Output.txt"));
    } else {
        if (settings.ostracomPath.isEmpty() || settings.ostracomPath.startsWith(u'?')) {
            env.err << "ruvo-cli: no exchange folder of the communication program is set up" << Qt::endl;
            return Failure;
        }
        QDir().mkpath(settings.ostracomPath);
        request.path = QDir(settings.ostracomPath).filePath(QStringLiteral("tx.txt"));
    }

    TransferJob job(databases.master().db(), databases.system().db(), qint64(settings.flags), ansi, oem);
    const TransferResult result = job.run(request);
    if (!result.ok) {
        env.err << "ruvo-cli: " << result.error << Qt::endl;
        return Failure;
    }
    for (const auto& [action, records] : result.recordsPerAction)
        env.out << action << ": " << records << " records" << Qt::endl;
    env.out << "Wrote " << QDir::toNativeSeparators(request.path) << " (" << result.records << " records)" << Qt::endl;

    if (parser.isSet(m_confirm)) {
        for (auto it = result.deliveredKeys.cbegin(); it != result.deliveredKeys.cend(); ++it) {
            DbError error;
            if (!ChangeMarks::ClearUPDFlag(databases.master().db(), it.key(), it.value(), &error)) {
                env.err << "ruvo-cli: the change marks of " << it.key() << " could not be cleared: " << error.description
                        << Qt::endl;
                return Failure;
            }
            env.out << "Cleared the change marks of " << it.value().size() << " rows of " << it.key() << Qt::endl;
        }
    }
    return Success;
}

} // namespace ruvo::cli
