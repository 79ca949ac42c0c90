#pragma once

#include "frame/AppContext.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace ruvo::cli {

// What every command gets: the resolved home folder, the customer folder,
// the installation's context and the two output streams. Everything the
// tool says comes in the language of the installation's settings.
struct CliEnvironment
{
    QString home;
    QString customer;
    QTextStream& out;
    QTextStream& err;
    AppContext& context;
    bool quiet = false;

    QString text(int number, const QStringList& args = {}) const { return context.messages()(number, args); }
    // A message on the error stream, once.
    void fail(const QString& message) const { err << "ruvo-cli: " << message << Qt::endl; }
    // A line of what was done; --quiet keeps it back.
    void say(const QString& line) const
    {
        if (!quiet)
            out << line << Qt::endl;
    }
};

// Exit statuses shared by all commands.
enum ExitStatus
{
    Success = 0,
    Failure = 1,
    UsageError = 2,
    NoCommunication = 3,
    // The job succeeded but its line in the transfer log could not be written.
    LogNotWritten = 4
};

// One command of ruvo-cli with its own options.
class CliCommand
{
public:
    virtual ~CliCommand() = default;

    virtual QString name() const = 0;
    virtual QString summary() const = 0;
    virtual QString usage() const = 0;
    virtual QList<QCommandLineOption> options() const { return {}; }
    virtual int run(const QCommandLineParser& parser, CliEnvironment& env) = 0;
};

} // namespace ruvo::cli
