#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ruvo {

// An INI file read and written the way the workstation settings have always
// been: keys looked up without regard to case, values trimmed and cut at 99
// characters, new keys appended to their section and existing ones replaced
// in place, so a file edited by hand keeps its order and comments.
class IniFile
{
public:
    static constexpr int MaxValueLength = 99;

    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The value, or fallback when the file, the section or the key is missing.
    QString read(const QString& section, const QString& key, const QString& fallback = {}) const;
    // The whole value, for the few keys that are the program's own and whose
    // values may be longer than the old limit (a server entry with a socket
    // folder): cut, such a value would name another place.
    QString readWhole(const QString& section, const QString& key) const;

    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };

    // Writes one key at once. Fails, changing nothing, when the file's folder
    // does not exist or the file cannot be written.
    bool write(const QString& section, const QString& key, const QString& value);

    // Writes several keys, in order, as one replacement of the file: the new
    // text goes to a temporary file that takes the old one's place only when
    // complete, so a crash or a full disk leaves either the old settings or
    // the new ones, never a mix or half a file.
    bool write(const QList<Entry>& entries);

private:
    QStringList loadLines() const;
    std::optional<QString> lookup(const QString& section, const QString& key) const;
    static void setEntry(QStringList& lines, const Entry& entry);

    QString m_path;
};

} // namespace ruvo
