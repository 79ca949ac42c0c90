/*
 * Builds and appends the transfer log's line for each run. entry fills in what is known before the
 * run. write adds the time, the record count, the outcome's name and the message afterwards, then
 * appends the line to the log in the program's home folder.
 */
#include "TransferJournal.h"

#include "frame/AppContext.h"

#include <QDir>

namespace ruvo {

namespace {

using Status = TransferOutcome::Status;

// How the log names a send mode and an outcome.
QString modeName(SendMode mode)
{
    switch (mode) {
    case SendMode::Rs232:
        return QStringLiteral("rs232");
    case SendMode::Lbs:
        return QStringLiteral("lbs");
    case SendMode::Ethernet:
        return QStringLiteral("ip");
    case SendMode::FileExport:
        return QStringLiteral("file");
    }
    // A value outside the listed modes gets an empty name.
    return {};
}

QString statusName(Status status)
{
    switch (status) {
    case Status::Done:
        return QStringLiteral("done");
    case Status::NothingToSend:
        return QStringLiteral("nothing");
    case Status::Refused:
        return QStringLiteral("refused");
    case Status::Failed:
        return QStringLiteral("failed");
    case Status::NoCommunication:
        return QStringLiteral("no-communication");
    case Status::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

} // namespace

TransferJournal::TransferJournal(AppContext& context) : m_context(context) {}

TransferLog::Entry TransferJournal::entry(const QString& kind, const QStringList& actions, SendMode mode,
                                          int store)
{
    TransferLog::Entry entry;
    entry.kind = kind;
    entry.actions = actions;
    entry.mode = modeName(mode);
    entry.store = store;
    return entry;
}

void TransferJournal::write(TransferLog::Entry entry, TransferOutcome& outcome) const
{
    // The time is taken when the line is written, so it records the run's end, not its start.
    entry.time = QDateTime::currentDateTime();
    entry.records = outcome.result.records;
    entry.outcome = statusName(outcome.status);
    entry.message = outcome.message;
    const TransferLog file(m_context.home());
    QString error;
    // A failed append only fills logError, which names the log's path in native separators
    // together with the append's own error.
    if (!file.append(entry, &error))
        outcome.logError = m_context.messages()(3450, {QDir::toNativeSeparators(file.path()), error});
}

} // namespace ruvo
