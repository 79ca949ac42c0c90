/*
 * Prints one line per transfer action: its name padded to six columns, then its caption, then in
 * parentheses the mark that applies, if any.
 */
#include "ActionsCommand.h"

#include "printer/TransferAction.h"

namespace ruvo::cli {

int ActionsCommand::run(const QCommandLineParser&, CliEnvironment& env)
{
    for (const TransferAction& action : TransferActions::all()) {
        QStringList marks;
        // A request action gets mark 3425. Only an action with no request and no lbsWriter gets
        // 3426.
        if (action.request)
            marks << env.text(3425);
        else if (!action.lbsWriter)
            marks << env.text(3426);
        QString line =
            QString::fromLatin1(action.name).leftJustified(6) + env.context.LoadText(action.caption);
        if (!marks.isEmpty())
            line += QStringLiteral(" (%1)").arg(marks.join(QStringLiteral(", ")));
        env.out << line << '\n';
    }
    env.out.flush();
    return Success;
}

} // namespace ruvo::cli
