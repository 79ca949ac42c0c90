/*
 * Starts an outside paint program on one file and reports when it exits. The finished signal
 * carries whether it crashed. An ending forced by end(), including the one from the destructor, is
 * not reported.
 */
#include "LogoPaintRun.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace ruvo {

LogoPaintRun::LogoPaintRun(QObject* parent) : QObject(parent)
{
    connect(&m_process, &QProcess::finished, this, [this](int, QProcess::ExitStatus status) {
        // m_ending hides exits that end() itself caused.
        if (!m_ending)
            Q_EMIT finished(status != QProcess::NormalExit);
    });
}

LogoPaintRun::~LogoPaintRun()
{
    end(500);
}

QString LogoPaintRun::resolve(const QString& setting)
{
    // An absolute setting must name an executable file, and any other name is searched on the
    // path; without a setting the three programs are tried in this order.
    if (!setting.isEmpty()) {
        if (QFileInfo(setting).isAbsolute())
            return QFileInfo(setting).isExecutable() ? setting : QString();
        return QStandardPaths::findExecutable(setting);
    }
    for (const char* name : {"mtpaint", "kolourpaint", "gimp"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool LogoPaintRun::start(const QString& program, const QString& file)
{
    if (isRunning() || program.isEmpty())
        return false;
    m_ending = false;
    // The program's output goes to this program's own channels.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(program, {file});
    return m_process.waitForStarted();
}

void LogoPaintRun::end(int graceMs)
{
    if (!isRunning())
        return;
    m_ending = true;
    m_process.terminate();
    // terminate is tried first; after graceMs the process is killed and waited for once more, so
    // this blocks for up to about twice graceMs.
    if (!m_process.waitForFinished(graceMs)) {
        m_process.kill();
        m_process.waitForFinished(graceMs);
    }
}

} // namespace ruvo
