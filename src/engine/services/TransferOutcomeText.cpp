/*
 * Turns a transfer outcome into the sentences shown to the user, reading message texts by number
 * through the given MessageText.
 */
#include "TransferOutcomeText.h"

#include <QDir>

namespace ruvo {

QString TransferOutcomeText::ending(const TransferOutcome& outcome, const MessageText& text,
                                    const QString& exportPath)
{
    using Status = TransferOutcome::Status;
    switch (outcome.status) {
    case Status::Done:
        // An answer file takes precedence over exportPath, which takes precedence over the plain
        // record count. A request therefore reports its answer even when a path is passed.
        if (!outcome.answerFile.isEmpty())
            return text(3404, {QDir::toNativeSeparators(outcome.answerFile)});
        if (!exportPath.isEmpty())
            return text(3401,
                        {QDir::toNativeSeparators(exportPath), QString::number(outcome.result.records)});
        return text(3813, {QString::number(outcome.result.records)});
    case Status::NothingToSend:
        return text(3122);
    case Status::Refused:
    case Status::Failed:
    case Status::NoCommunication:
    case Status::Cancelled:
        break;
    }
    // The service put the reason in the user's language where it stopped.
    return outcome.message;
}

QString TransferOutcomeText::logWarning(const TransferOutcome& outcome, const MessageText& text)
{
    // Nothing is built when the log took the line.
    return outcome.logError.isEmpty() ? QString() : text(3451, {outcome.logError});
}

} // namespace ruvo
