/*
 * Implements the export command. It builds a TransferRequest from the command line, checks each
 * option against the chosen mode, opens the transfer run and writes the transfer file through its
 * service. After a successful export it prints the records per action and the total. With
 * --confirm it then confirms delivery; otherwise it discards the result's change marks and counts
 * the outcome as done. run.report turns the final outcome into the exit status.
 */
#include "ExportCommand.h"

#include "KeyList.h"
#include "TransferRun.h"

#include <QDir>

namespace ruvo::cli {

QString ExportCommand::summary() const
{
    return QStringLiteral("Write the transfer file a send would write (no program is started).");
}

int ExportCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    TransferRequest request;
    // Only the four listed modes are accepted. The parts are checked in order, and the first
    // failing part stops the checks, so later parts are not checked.
    if (!TransferRun::parseMode(parser.value(m_mode),
                                {SendMode::Rs232, SendMode::Ethernet, SendMode::Lbs, SendMode::FileExport},
                                request.mode, env) ||
        !TransferRun::parseActions(parser.value(m_actions), request.actions, env) ||
        !parseKeys(parser.value(m_keys).split(u' ', Qt::SkipEmptyParts), request.typedKeys, env))
        return UsageError;
    // A file export has no default file name, so it needs --out. An LBS export falls back to
    // Output.txt instead.
    if (request.mode == SendMode::FileExport && !parser.isSet(m_out)) {
        env.fail(env.text(3409));
        return UsageError;
    }
    // Only the file and LBS modes write a named file, so rs232 and ip refuse --out.
    if (parser.isSet(m_out) && request.mode != SendMode::FileExport && request.mode != SendMode::Lbs) {
        env.fail(env.text(3417));
        return UsageError;
    }
    if (parser.isSet(m_confirm) && request.mode != SendMode::Lbs) {
        env.fail(env.text(3410));
        return UsageError;
    }
    if (parser.isSet(m_at)) {
        // The text must follow the ISO form yyyy-MM-ddTHH:mm:ss. An unparsable text gives an
        // invalid QDateTime and is refused. Without --at, request.now keeps its default.
        request.now = QDateTime::fromString(parser.value(m_at), Qt::ISODate);
        if (!request.now.isValid()) {
            env.fail(env.text(3411));
            return UsageError;
        }
    }

    TransferRun run(env);
    QString error;
    // A file name that cannot be used is a mistake of the command line.
    if (request.mode == SendMode::FileExport &&
        run.service().targetPath(request.mode, parser.value(m_out), error).isEmpty()) {
        env.fail(error);
        return UsageError;
    }
    // targetPath runs again after opening. A failure at this point counts as Failure rather than a
    // usage error.
    if (!run.open())
        return Failure;
    request.path = run.service().targetPath(request.mode, parser.value(m_out), error);
    if (request.path.isEmpty()) {
        env.fail(error);
        return Failure;
    }
    TransferOutcome outcome = run.service().exportFile(request);
    if (outcome.ok()) {
        for (const auto& [action, records] : outcome.result.recordsPerAction)
            env.say(env.text(3400, {action, QString::number(records)}));
        env.say(env.text(3401,
                         {QDir::toNativeSeparators(request.path), QString::number(outcome.result.records)}));
        // Only the LBS cable's confirmation says the printer has the data; the
        // other files are not delivered by this command.
        if (parser.isSet(m_confirm)) {
            // confirmDelivery replaces the whole outcome. The export's log error is kept unless
            // the confirmation brings its own.
            const QString logError = outcome.logError;
            outcome = run.service().confirmDelivery(outcome.result);
            if (outcome.logError.isEmpty())
                outcome.logError = logError;
        } else {
            // Without a confirmation, the marks held in the result are discarded and the outcome
            // counts as Done.
            run.service().discardMarks(outcome.result);
            outcome.status = TransferOutcome::Status::Done;
        }
    }
    // Failed exports and completed ones both end here, so report sees every outcome after the run
    // is opened.
    return run.report(outcome);
}

} // namespace ruvo::cli
