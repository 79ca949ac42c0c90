/*
 * Wraps QDesktopServices and QProcess: targets and documents go to the desktop's default handler,
 * and RunAndWait() runs a program inside a local event loop until it ends.
 */
#include "Launcher.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ruvo::Launcher {

namespace {

QUrl targetUrl(const QString& target)
{
    const QUrl url(target);
    // Only a scheme longer than one character counts as an address, so a Windows drive letter such
    // as C: is still taken as a local path.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

} // namespace

void OpenTarget(const QString& target)
{
    QDesktopServices::openUrl(targetUrl(target));
}

bool OpenDocument(const QString& file, const MessageSink& sink)
{
    if (QFileInfo(file).exists() &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())))
        return true;
    if (sink)
        sink({UserMessage::Icon::Information, QStringLiteral("Hinweis"),
              QStringLiteral("Datei nicht vorhanden oder Öffnen nicht möglich!")});
    return false;
}

qint64 RunAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failed start ends the loop here; other errors still wait for finished.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    if (!process.waitForStarted())
        return 0;
    const qint64 pid = process.processId();
    // Skipping the loop when the process has already stopped keeps exec() from waiting for a
    // finished signal that was already sent.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return pid;
}

} // namespace ruvo::Launcher
