#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

class InitCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("init"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("init [--sample]"); }
    QList<QCommandLineOption> options() const override { return {m_sample}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    QCommandLineOption m_sample{QStringLiteral("sample"),
                                QStringLiteral("Add a sample shop to a new installation.")};
};

} // namespace ruvo::cli
