#pragma once

#include <QCommandLineParser>
#include <QTextStream>

namespace ruvo::cli {

// What every command gets: the resolved home folder, the customer folder and
// the two output streams.
struct CliEnvironment
{
    QString home;
    QString customer;
    QTextStream& out;
    QTextStream& err;
};

// Exit statuses shared by all commands.
enum ExitStatus
{
    Success = 0,
    Failure = 1,
    UsageError = 2
};

// One command of ruvo-cli with its own options.
class CliCommand
{
public:
    virtual ~CliCommand() = default;

    virtual QString name() const = 0;
    virtual QString summary() const = 0;
    virtual QString usage() const = 0;
    virtual void addOptions(QCommandLineParser& parser) = 0;
    virtual int run(const QCommandLineParser& parser, CliEnvironment& env) = 0;
};

} // namespace ruvo::cli
