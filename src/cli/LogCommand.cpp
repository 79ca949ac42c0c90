/*
 * Implements log. It refuses positional arguments, reads an optional positive --last count and
 * prints the lines lastLines returns, passing 0 when --last is absent.
 */
#include "LogCommand.h"

#include "printer/TransferLog.h"

#include <QDir>

namespace ruvo::cli {

int LogCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    if (!parser.positionalArguments().isEmpty()) {
        env.fail(env.text(3420, {parser.positionalArguments().first()}));
        return UsageError;
    }
    int last = 0;
    if (parser.isSet(m_last)) {
        bool ok = false;
        last = parser.value(m_last).toInt(&ok);
        // Zero, negative numbers and non-numbers are refused, so 0 reaches lastLines only when
        // --last is absent.
        if (!ok || last <= 0) {
            env.fail(env.text(3801));
            return UsageError;
        }
    }
    const TransferLog log(env.home);
    QString error;
    const QStringList lines = log.lastLines(last, &error);
    // A non-empty error counts as failure even if some lines were read.
    if (!error.isEmpty()) {
        env.fail(env.text(3802, {QDir::toNativeSeparators(log.path()), error}));
        return Failure;
    }
    if (lines.isEmpty()) {
        env.say(env.text(3800));
        return Success;
    }
    // The lines are written to env.out directly rather than through say, then flushed.
    for (const QString& line : lines)
        env.out << line << '\n';
    env.out.flush();
    return Success;
}

} // namespace ruvo::cli
