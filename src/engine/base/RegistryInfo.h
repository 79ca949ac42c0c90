#pragma once

#include <QSettings>

namespace ruvo {

// Records the program's version and folder in the system's settings store,
// for installers and support tools; the program never reads them back.
namespace RegistryInfo {

// True when the folder lies on a network file system.
bool isRemoteFolder(const QString& folder);

// machine and user are the machine-wide and the user's store; failures of
// either are ignored.
void UpdateRegInfo(QSettings& machine, QSettings& user, const QString& programFolder, const QString& version,
                   bool remote);

// The same with the native stores of organisation "Halvent", application "RUVO".
void UpdateRegInfo(const QString& programFolder);

} // namespace RegistryInfo

} // namespace ruvo
