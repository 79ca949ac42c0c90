/*
 * Reads and edits an INI file as plain lines, without a parsed model. Each lookup loads and scans
 * the whole file again, so edits made by hand between calls are seen. A write loads the lines,
 * patches each entry in place through setEntry() and saves the result with QSaveFile. Lines that
 * start with ';' are never taken as keys.
 */
#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace ruvo {

namespace {

bool isSectionLine(const QString& trimmed)
{
    // Any line that starts with '[' and holds a ']' counts as a header; sectionName() ignores text
    // after the ']'.
    return trimmed.startsWith(u'[') && trimmed.contains(u']');
}

QString sectionName(const QString& trimmed)
{
    return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
}

// A line "key=value" of the given key, or -1 for the position of "=" when the
// line is something else.
int keyLineSplit(const QString& line, const QString& key)
{
    if (line.trimmed().startsWith(u';'))
        return -1;
    const int eq = line.indexOf(u'=');
    if (eq < 0)
        return -1;
    return line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0 ? eq : -1;
}

QString unquote(QString value)
{
    // One pair of matching quotes is stripped, so 'abc' gives abc, while a value opened with one
    // kind of quote and closed with the other stays whole.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QStringList IniFile::loadLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Files written by hand on older systems are often Latin-1; ours are UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A stateless decode flags any invalid UTF-8 byte, and the whole file is then read as Latin-1
    // instead.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    // Drops the empty piece after a final newline, so each save does not add another blank line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString IniFile::read(const QString& section, const QString& key, const QString& fallback) const
{
    return lookup(section, key).value_or(fallback).left(MaxValueLength);
}

QString IniFile::readWhole(const QString& section, const QString& key) const
{
    return lookup(section, key).value_or(QString());
}

std::optional<QString> IniFile::lookup(const QString& section, const QString& key) const
{
    bool inSection = false;
    const QStringList lines = loadLines();
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (isSectionLine(trimmed)) {
            // A repeated section header is entered again, so its keys are searched too, and the
            // first match in file order wins.
            inSection = sectionName(trimmed).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = keyLineSplit(line, key);
        if (eq >= 0)
            return unquote(line.mid(eq + 1).trimmed());
    }
    return std::nullopt;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value)
{
    return write(QList<Entry>{{section, key, value}});
}

void IniFile::setEntry(QStringList& lines, const Entry& entry)
{
    const QString line = entry.key + u'=' + entry.value;
    int sectionStart = -1;
    int sectionEnd = -1; // one past the last non-blank line of the section
    int found = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (isSectionLine(trimmed)) {
            // Only the first section of that name is edited; a later duplicate is not searched.
            if (sectionStart >= 0)
                break;
            if (sectionName(trimmed).compare(entry.section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                sectionEnd = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        // Blank lines are not counted, so a new key goes right after the last filled line, ahead
        // of the blank lines that separate sections.
        if (!trimmed.isEmpty())
            sectionEnd = i + 1;
        if (keyLineSplit(lines[i], entry.key) >= 0) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        lines[found] = line;
    } else if (sectionStart >= 0) {
        lines.insert(sectionEnd, line);
    } else {
        // A missing section is appended, with the key, at the end of the file.
        lines << u'[' + entry.section + u']' << line;
    }
}

bool IniFile::write(const QList<Entry>& entries)
{
    if (!QFileInfo(QFileInfo(m_path).absolutePath()).isDir())
        return false;

    QStringList lines = loadLines();
    for (const Entry& entry : entries)
        setEntry(lines, entry);

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
#ifdef Q_OS_WIN
    const QString eol = QStringLiteral("\r\n");
#else
    const QString eol = QStringLiteral("\n");
#endif
    // The text always ends with a line break in the platform's style.
    const QByteArray bytes = (lines.join(eol) + eol).toUtf8();
    // A short write discards the temporary file and leaves the old file untouched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ruvo
