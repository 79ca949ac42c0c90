/*
 * Records the version and the program folder in a machine-wide and a per-user settings store. The
 * one-argument overload opens the native stores, builds the version text and checks whether the
 * folder is remote. It then passes everything to the overload that takes the stores as arguments.
 */
#include "RegistryInfo.h"

#include "base/Version.h"

#include <QDir>
#include <QStorageInfo>

namespace ruvo::RegistryInfo {

bool isRemoteFolder(const QString& folder)
{
    static const QList<QByteArray> remoteTypes{"nfs",   "nfs4",  "cifs",      "smb", "smbfs",
                                               "smb3",  "ncpfs", "afs",       "9p",  "fuse.sshfs",
                                               "sshfs", "davfs", "fuse.davfs"};
    // The type must match a listed name exactly; any other type, or an empty one, counts as local.
    const QByteArray type = QStorageInfo(folder).fileSystemType();
    return remoteTypes.contains(type);
}

void UpdateRegInfo(QSettings& machine, QSettings& user, const QString& programFolder, const QString& version,
                   bool remote)
{
    machine.setValue(QStringLiteral("Version"), version);
    // On a network folder the machine store gets an empty ProgramPath, while the user store below
    // still gets the folder.
    const QString programPath = remote ? QString() : programFolder;
    machine.setValue(QStringLiteral("ProgramPath"), programPath);
#ifdef Q_OS_WIN
    QSettings appPaths(
        QStringLiteral(
            "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\app paths\\RUVO.exe"),
        QSettings::NativeFormat);
    // The App Paths entry is written only when the key holds no values yet, so an existing entry
    // is never overwritten.
    if (appPaths.childKeys().isEmpty())
        appPaths.setValue(QStringLiteral("Default"), programPath + QStringLiteral("\\ruvo.exe"));
#endif
    // The result of sync() is not checked, so a store that cannot be written goes unnoticed.
    machine.sync();
    user.setValue(QStringLiteral("Version"), version);
    user.setValue(QStringLiteral("ProgramPath"), programFolder);
    user.sync();
}

void UpdateRegInfo(const QString& programFolder)
{
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Halvent"),
                      QStringLiteral("RUVO"));
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Halvent"),
                   QStringLiteral("RUVO"));
    // Major 3, minor 1 and revision 7 give "3.1.7".
    const QString version =
        QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
    UpdateRegInfo(machine, user, programFolder, version, isRemoteFolder(programFolder));
}

} // namespace ruvo::RegistryInfo
