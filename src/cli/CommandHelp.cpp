/*
 * Formats one command's help: the usage line, the summary, then one line per option, with nothing
 * after the summary when there are no options.
 */
#include "CommandHelp.h"

namespace ruvo::cli {

QString commandHelp(const QString& usage, const QString& summary, const QList<QCommandLineOption>& options)
{
    QString help = QStringLiteral("Usage: ruvo-cli %1\n\n%2\n").arg(usage, summary);
    if (options.isEmpty())
        return help;
    help += QStringLiteral("\nOptions:\n");
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += u' ' + option.valueName();
        // The names and value are padded to 22 columns but never cut: "--to FOLDER" (11
        // characters) gets 11 spaces, and a longer left part pushes the description right.
        help += QStringLiteral("  %1 %2\n").arg(left.leftJustified(22), option.description());
    }
    return help;
}

} // namespace ruvo::cli
