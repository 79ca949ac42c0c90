/*
 * Finds the installation's home folder from an ordered list of sources and creates its named
 * sub-folders, returning both with native separators.
 */
#include "HomeFolder.h"

#include "TextOps.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ruvo {

QString HomeFolder::resolve(const QString& explicitHome, const QString& executableFolder)
{
    QString home = explicitHome;
    if (home.isEmpty())
        home = qEnvironmentVariable("RUVO_HOME");
    if (home.isEmpty() && !executableFolder.isEmpty() &&
        QFileInfo(QDir(executableFolder).filePath(QStringLiteral("WS"))).isDir())
        home = executableFolder;
    if (home.isEmpty())
        home = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                   .filePath(QStringLiteral("ruvo"));
    // The path is made absolute and cleaned before TrimPath, so a relative or dotted home resolves
    // against the current folder.
    return QDir::toNativeSeparators(TrimPath(QDir::cleanPath(QDir(home).absolutePath())));
}

QString HomeFolder::subfolder(const QString& home, const QString& name)
{
    const QString path = QDir(home).filePath(name);
    if (!QDir().mkpath(path))
        return {};
    return QDir::toNativeSeparators(path);
}

} // namespace ruvo
