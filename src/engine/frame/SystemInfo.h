#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace ruvo {

struct WorkstationSettings;

// One line of the system information: a stable key, its caption in the
// user's language and the value.
struct SystemInfoEntry
{
    QString key;
    QString label;
    QString value;
};

// What support asks a caller for: the program's, Qt's and SQLite's versions,
// the operating system and where the program keeps its files.
class SystemInfo
{
public:
    using TextSource = std::function<QString(int)>;

    // The lines in the order shown, captions taken from text by number.
    static QList<SystemInfoEntry> entries(const WorkstationSettings& settings, const TextSource& text);

    // The SQLite version that Qt's driver runs (asked through the driver
    // itself); the linked library's when the driver is missing.
    static QString sqliteVersion();

    // The lines as plain text, "caption: value" each, for the clipboard.
    static QString asText(const QList<SystemInfoEntry>& entries);
};

} // namespace ruvo
