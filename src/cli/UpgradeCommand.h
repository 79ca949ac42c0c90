#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// Brings the master database to the current layout as the editor does at
// start: a checked backup first, then each step, printed as it runs.
class UpgradeCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("upgrade"); }
    QString summary() const override
    {
        return QStringLiteral("Bring the master database of an older release to the current layout, after a "
                              "checked backup.");
    }
    QString usage() const override { return QStringLiteral("upgrade"); }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;
};

} // namespace ruvo::cli
