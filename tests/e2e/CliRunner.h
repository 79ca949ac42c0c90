#pragma once

#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

// Runs ruvo-cli as a user would and collects what it says.
struct CliRun
{
    int status = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(RUVO_CLI_PATH), args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A sample installation in a temporary home whose communication program runs
// with short intervals, as the sends and requests of the tests need.
class SampleHome
{
public:
    SampleHome()
    {
        m_created = cli({QStringLiteral("init"), QStringLiteral("--sample")}).status == 0;
        // The stall counter adds up every poll without a new line over the whole
        // transfer; a slow send on a busy test machine misses a few, so the limit
        // leaves room for them while a real stall still ends in seconds.
        if (m_created)
            appendFile(ini(),
                       "[Communication]\nStartDelay=300\nCommandDelay=100\nPollInterval=200\nStallLimit=30\n"
                       "GracePeriod=1000\nAnswerLimit=3\n");
    }

    bool created() const { return m_created; }
    QString path(const QString& sub = {}) const { return sub.isEmpty() ? m_dir.path() : m_dir.filePath(sub); }
    // The workstation's settings file.
    QString ini() const
    {
        const QStringList ws = QDir(path(QStringLiteral("WS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return path(QStringLiteral("WS/") + ws.value(0) + QStringLiteral("/ruvo.ini"));
    }
    CliRun cli(const QStringList& args) const
    {
        return runCli(QStringList{QStringLiteral("--home"), path()} + args);
    }

private:
    QTemporaryDir m_dir;
    bool m_created = false;
};
