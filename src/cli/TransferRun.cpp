#include "TransferRun.h"

#include "TerminationSignal.h"
#include "base/SettingsFile.h"
#include "printer/TransferAction.h"
#include "services/TransferOutcomeText.h"

#include <QDir>
#include <QEventLoop>

namespace ruvo::cli {

namespace {

struct ModeName
{
    SendMode mode;
    const char* name;
};

constexpr ModeName modeNames[] = {{SendMode::Rs232, "rs232"},
                                  {SendMode::Ethernet, "ip"},
                                  {SendMode::Lbs, "lbs"},
                                  {SendMode::FileExport, "file"}};

} // namespace

TransferRun::TransferRun(CliEnvironment& env) : m_env(env), m_service(env.context)
{
    QObject::connect(&m_service, &TransferService::progressChanged, &m_service,
                     [this](const QString& text) { print(text); });
    QObject::connect(&m_service, &TransferService::written, &m_service, [this](const TransferResult& result) {
        m_total = result.records;
        for (const auto& [action, records] : result.recordsPerAction)
            m_env.say(m_env.text(3400, {action, QString::number(records)}));
    });
}

bool TransferRun::open()
{
    // A timing value out of range was replaced by its default: say which line to correct.
    // (main() has spoken of the general settings already.)
    for (const RejectedSetting& r : m_env.context.settings().rejectedSettings) {
        if (r.section != QLatin1String("General"))
            m_env.err << "ruvo-cli: " << rejectedSettingText(r, m_env.context.messages()) << Qt::endl;
    }
    QString error;
    if (m_service.open(error))
        return true;
    const bool missing = !m_env.context.settings().dataPathValid ||
                         m_env.context.databases().master().lastError().number == DbError::FileNotFound;
    m_env.fail(missing ? error + u' ' + m_env.text(3405) : error);
    return false;
}

bool TransferRun::parseActions(const QString& text, QStringList& actions, CliEnvironment& env)
{
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString action = part.trimmed();
        if (!TransferActions::find(action)) {
            env.fail(env.text(3101, {action}) + u' ' + env.text(3406));
            return false;
        }
        actions << action;
    }
    if (actions.isEmpty()) {
        env.fail(env.text(3407));
        return false;
    }
    return true;
}

bool TransferRun::parseMode(const QString& text, const QList<SendMode>& allowed, SendMode& mode,
                            CliEnvironment& env)
{
    QStringList names;
    for (const ModeName& m : modeNames) {
        if (!allowed.contains(m.mode))
            continue;
        names << QLatin1String(m.name);
        if (text == QLatin1String(m.name)) {
            mode = m.mode;
            return true;
        }
    }
    env.fail(env.text(3408, {QStringLiteral("--mode"), names.join(QStringLiteral(", "))}));
    return false;
}

void TransferRun::print(const QString& text)
{
    if (m_env.quiet)
        return;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // "no communication" ends the transfer; the report says it once.
    const QString noCommunication = m_env.context.LoadText(2198) + u'\n';
    if (shown.endsWith(noCommunication))
        shown.chop(noCommunication.size());
    if (shown.startsWith(m_printed)) {
        m_env.out << shown.mid(m_printed.size());
    } else {
        // The count of sent lines replaced its previous value.
        const QString total = m_total > 0 ? QString::number(m_total) : QStringLiteral("?");
        m_env.out << '\n' << m_env.text(3418, {QString::number(m_service.linesDelivered()), total});
    }
    m_env.out.flush();
    m_printed = shown;
}

TransferOutcome TransferRun::wait(const std::function<void()>& start)
{
    // Ctrl-C or a kill ends the communication program with us. Caught before
    // the start: one that comes while the program is being started waits in
    // the event loop and ends the transfer there.
    TerminationSignal signal;
    QObject::connect(&signal, &TerminationSignal::received, &m_service, &TransferService::abort);
    start();
    if (m_service.isRunning()) {
        QEventLoop loop;
        QObject::connect(&m_service, &TransferService::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!m_env.quiet && !m_printed.isEmpty() && !m_printed.endsWith(u'\n'))
        m_env.out << Qt::endl;
    return m_service.outcome();
}

int TransferRun::report(const TransferOutcome& outcome)
{
    using Status = TransferOutcome::Status;
    for (const QString& notice : outcome.result.notices)
        m_env.err << "ruvo-cli: " << m_env.text(3419, {notice}) << Qt::endl;
    for (const auto& [table, rows] : outcome.cleared)
        m_env.say(m_env.text(3402, {QString::number(rows), table}));
    if (!outcome.answerBackup.isEmpty())
        m_env.say(m_env.text(3403, {QDir::toNativeSeparators(outcome.answerBackup)}));
    const QString ending = TransferOutcomeText::ending(outcome, m_env.context.messages());
    // A send has shown its lines as they went; of a plain end only the printer's answer is news.
    if (outcome.status == Status::Done && !outcome.answerFile.isEmpty())
        m_env.say(ending);
    if (!outcome.logError.isEmpty())
        m_env.err << "ruvo-cli: " << TransferOutcomeText::logWarning(outcome, m_env.context.messages())
                  << Qt::endl;
    // A failure outranks the missing log line: the job's own outcome stays visible.
    const int done = outcome.logError.isEmpty() ? Success : LogNotWritten;
    switch (outcome.status) {
    case Status::Done:
        return done;
    case Status::NothingToSend:
        m_env.say(ending);
        return done;
    case Status::NoCommunication:
        m_env.fail(ending);
        return NoCommunication;
    case Status::Refused:
    case Status::Failed:
    case Status::Cancelled:
        m_env.fail(ending);
        return Failure;
    }
    return Failure;
}

} // namespace ruvo::cli
