#pragma once

#include <QString>

namespace ruvo {

// The folder that holds the workstation settings, backups, reports and
// exchange files of an installation.
class HomeFolder
{
public:
    // The folder given on the command line, else RUVO_HOME, else the program's
    // own folder when it holds WS/ (a portable installation), else the user's
    // data folder "ruvo". Returned without a trailing separator.
    static QString resolve(const QString& explicitHome, const QString& executableFolder);

    // A fixed sub-folder (WS, Backup, Office, Reports, LanData, Ostracom, help),
    // created when it does not exist yet. Empty when it cannot be created.
    static QString subfolder(const QString& home, const QString& name);
};

} // namespace ruvo
