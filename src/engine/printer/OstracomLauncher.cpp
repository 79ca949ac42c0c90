#include "OstracomLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ruvo {

bool OstracomLauncher::command(const QString& folder, QString& program, QStringList& arguments,
                               QString& error)
{
    const QDir dir(folder);
    const QFileInfo native(dir.filePath(QStringLiteral("ostracom")));
    if (native.isFile() && native.isExecutable()) {
        program = native.absoluteFilePath();
        arguments.clear();
        return true;
    }
    const QFileInfo windows(dir.filePath(QStringLiteral("ostracom.exe")));
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (windows.isFile() && !wine.isEmpty()) {
        program = wine;
        arguments = {windows.absoluteFilePath()};
        return true;
    }
    error = QStringLiteral(
                "The communication program cannot be started: %1 holds no \"ostracom\" that may be run%2.")
                .arg(QDir::toNativeSeparators(dir.absolutePath()),
                     windows.isFile() ? QStringLiteral(", and wine for \"ostracom.exe\" is not installed")
                                      : QString());
    return false;
}

bool OstracomLauncher::start(const QString& folder, QString& error)
{
    QString program;
    QStringList arguments;
    if (!command(folder, program, arguments, error))
        return false;
    // Detached: the communication program ends by the "G" command, not with
    // us. It gets none of our standard streams, so a pipe reading our output
    // ends with us.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        error = QStringLiteral("The communication program %1 could not be started.")
                    .arg(QDir::toNativeSeparators(program));
        return false;
    }
    return true;
}

} // namespace ruvo
