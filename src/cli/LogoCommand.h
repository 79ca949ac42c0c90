#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// The logos of D20 without the editor: a picture file in, a picture out, a
// picture deleted, with the editor's checks and messages.
class LogoCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("logo"); }
    QString summary() const override;
    QString usage() const override
    {
        return QStringLiteral("logo import N FILE [--name TEXT] | logo export N FILE | logo delete N");
    }
    QList<QCommandLineOption> options() const override { return {m_name}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    QCommandLineOption m_name{QStringLiteral("name"), QStringLiteral("The logo's name (import only)."),
                              QStringLiteral("TEXT")};
};

} // namespace ruvo::cli
