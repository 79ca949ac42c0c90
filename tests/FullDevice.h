#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// A full disk of the test's own: a device node of the kind of /dev/full
// (every write fails with "no space left"), made where the test writes, so
// a fault that replaces the node never touches the system's. False when the
// system has no such device or nodes cannot be made here (not root).
inline bool makeFullDevice(const QString& path)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        return false;
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

// Whether path is still a character device, not a file put in its place.
inline bool isCharacterDevice(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}
