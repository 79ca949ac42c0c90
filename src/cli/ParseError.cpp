/*
 * Explains a failed parse of a command's arguments by walking them again. Valued options skip
 * their value. A number with a leading minus gets advice that rebuilds the line with "--". Unknown
 * options, and "=value" on a flag, get their own texts. Anything else falls back to the parser's
 * own error.
 */
#include "ParseError.h"

#include <QRegularExpression>

namespace ruvo::cli {

namespace {

bool isNegativeNumber(const QString& arg)
{
    // Matches a minus followed by a digit, such as "-5", but not "-x" or "--".
    static const QRegularExpression number(QStringLiteral("^-[0-9]"));
    return number.match(arg).hasMatch();
}

// "--name=value" or "-n" without its value.
QString optionName(const QString& arg)
{
    // Strips "--" or "-", then any "=value": "--new=add" gives "new".
    const QString bare = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : arg.mid(1);
    return bare.section(u'=', 0, 0);
}

} // namespace

ParseError::ParseError(const QString& command, const QStringList& args,
                       const QList<QCommandLineOption>& options)
    : m_command(command), m_args(args), m_options(options)
{}

const QCommandLineOption* ParseError::option(const QString& name) const
{
    for (const QCommandLineOption& candidate : m_options) {
        if (candidate.names().contains(name))
            return &candidate;
    }
    return nullptr;
}

// An option that takes the next argument as its value.
bool ParseError::takesValue(const QString& arg) const
{
    // An argument already holding "=value", or a negative number, never takes the next argument.
    if (!arg.startsWith(u'-') || arg.contains(u'=') || isNegativeNumber(arg))
        return false;
    const QCommandLineOption* found = option(optionName(arg));
    return found && !found->valueName().isEmpty();
}

// The same command line with the options first and "--" before the number.
QString ParseError::numberAdvice(qsizetype at) const
{
    QStringList head{QStringLiteral("ruvo-cli"), m_command};
    QStringList tail;
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        const QString& arg = m_args[i];
        // Options and their values go to the head. Plain words before at stay in the head, and the
        // rest go after "--". With "-5 --new skip", at 0 and --new taking a value, the result is:
        // ruvo-cli CMD --new skip -- -5.
        const bool isOption = arg.startsWith(u'-') && !isNegativeNumber(arg) && arg != QLatin1String("--");
        if (isOption) {
            head << arg;
            if (takesValue(arg) && i + 1 < m_args.size())
                head << m_args[++i];
        } else if (arg != QLatin1String("--")) {
            (i < at ? head : tail) << arg;
        }
    }
    QStringList words = head + QStringList{QStringLiteral("--")} + tail;
    for (QString& word : words) {
        if (word.contains(u' '))
            word = u'"' + word + u'"';
    }
    return words.join(u' ');
}

QString ParseError::text(const CliEnvironment& env, const QCommandLineParser& parser) const
{
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        const QString& arg = m_args[i];
        if (arg == QLatin1String("--"))
            break;
        // Checked before the number test, so a value such as "-3" after a valued option is
        // skipped, not reported.
        if (takesValue(arg)) {
            if (i + 1 == m_args.size())
                return env.text(3421, {arg});
            ++i; // the value may well start with a minus
            continue;
        }
        if (isNegativeNumber(arg))
            return env.text(3456, {arg, numberAdvice(i)});
        if (!arg.startsWith(u'-'))
            continue;
        const QCommandLineOption* known = option(optionName(arg));
        if (!known)
            return env.text(3420, {arg});
        if (arg.contains(u'=') && known->valueName().isEmpty())
            return env.text(3457, {arg.section(u'=', 0, 0)});
    }
    // Reached when no argument explains the failure, for instance after "--".
    return m_command + QStringLiteral(": ") + parser.errorText();
}

} // namespace ruvo::cli
