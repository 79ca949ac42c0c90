/*
 * Declares one command class that acts as send, keys or request, depending on the Kind fixed at
 * construction; its name, texts and options follow that kind.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Sends through the communication program: the transfer file of actions,
// typed keys, or a request for data.
class SendCommand : public CliCommand
{
public:
    enum class Kind
    {
        Actions,
        Keys,
        Request
    };

    explicit SendCommand(Kind kind) : m_kind(kind) {}

    QString name() const override;
    QString summary() const override;
    QString usage() const override;
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    Kind m_kind;
    // Offered to the parser only for Kind::Actions.
    QCommandLineOption m_actions{QStringLiteral("actions"),
                                 QStringLiteral("Action names separated by \";\"."), QStringLiteral("LIST")};
    QCommandLineOption m_mode{QStringLiteral("mode"),
                              QStringLiteral("rs232 or ip (default: the settings' interface)."),
                              QStringLiteral("MODE")};
    // Must be a positive number, and is refused on an installation without several printers.
    QCommandLineOption m_store{
        QStringLiteral("store"),
        QStringLiteral("The printer of an installation with several (its number in FIL)."),
        QStringLiteral("N")};
};

} // namespace ruvo::cli
