#pragma once

#include <QString>

namespace ruvo {

// Starts the communication program of an exchange folder: the native
// "ostracom" when it is there and may be run, else "ostracom.exe" through
// wine when wine is installed. Never through a shell.
class OstracomLauncher
{
public:
    // Empty when nothing can be started; error says why.
    static bool start(const QString& folder, QString& error);

    // The program and its arguments that start() would run.
    static bool command(const QString& folder, QString& program, QStringList& arguments, QString& error);
};

} // namespace ruvo
