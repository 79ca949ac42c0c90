/*
 * Prints the text stored under one number, in the language from the settings or in the one given
 * with --language.
 */
#include "TextCommand.h"

#include "frame/AppContext.h"

namespace ruvo::cli {

int TextCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int number = args.value(0).toInt(&ok);
    // The number must parse as an integer in the signed 16-bit range, -32768 to 32767; anything
    // else, or a missing or extra argument, is a usage error.
    if (args.size() != 1 || !ok || number < -32768 || number > 32767) {
        env.fail(env.text(3458));
        return UsageError;
    }
    AppContext& context = env.context;
    if (parser.isSet(m_language)) {
        const int language = parser.value(m_language).toInt(&ok);
        if (!ok || language < 1 || language > 9) {
            env.fail(env.text(3459));
            return UsageError;
        }
        // The language is changed only in the settings held in memory, and the text table is
        // re-initialised before the lookup so the new language takes effect.
        context.settings().language = language;
        context.texts().InitLanguage();
    }
    env.out << context.LoadText(number) << Qt::endl;
    return Success;
}

} // namespace ruvo::cli
