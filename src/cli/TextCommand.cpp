#include "TextCommand.h"

#include "frame/AppContext.h"

namespace ruvo::cli {

void TextCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption(m_language);
    parser.addPositionalArgument(QStringLiteral("N"), QStringLiteral("The text number."));
}

int TextCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int number = args.value(0).toInt(&ok);
    if (args.size() != 1 || !ok || number < -32768 || number > 32767) {
        env.err << "ruvo-cli: text needs one text number between -32768 and 32767" << Qt::endl;
        return UsageError;
    }
    AppContext context(env.home, env.customer);
    if (parser.isSet(m_language)) {
        const int language = parser.value(m_language).toInt(&ok);
        if (!ok || language < 1 || language > 9) {
            env.err << "ruvo-cli: --language must be a number from 1 to 9" << Qt::endl;
            return UsageError;
        }
        context.settings().language = language;
        context.texts().InitLanguage();
    }
    env.out << context.LoadText(number) << Qt::endl;
    return Success;
}

} // namespace ruvo::cli
