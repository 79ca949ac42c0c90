/*
 * Declares the text command, whose only option, --language, picks one of the languages 1 to 9
 * instead of the one in the settings.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

class TextCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("text"); }
    QString summary() const override
    {
        return QStringLiteral("Print the text of a number in the user's language.");
    }
    QString usage() const override { return QStringLiteral("text N [--language L]"); }
    QList<QCommandLineOption> options() const override { return {m_language}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    // The option takes a value, named L in the help; run() checks that it lies between 1 and 9.
    QCommandLineOption m_language{QStringLiteral("language"),
                                  QStringLiteral("Language 1 .. 9 instead of the settings' one."),
                                  QStringLiteral("L")};
};

} // namespace ruvo::cli
