/*
 * Keeps a tab-separated record of transfers in one file under the home directory. line turns an
 * Entry into a single line whose free-text fields cannot break it. append rotates the file once it
 * is past RotateBytes, then adds the line in a single write. lastLines reads the file back and
 * keeps only its tail. Each call opens and closes the file itself, so the path is the only state
 * the calls share.
 */
#include "TransferLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruvo {

namespace {

// A field never breaks the line or the columns.
QString field(QString text)
{
    // Control characters and the Unicode line and paragraph separators become blanks; simplified
    // then collapses runs of whitespace and trims the ends, so "a\tb\n c" gives "a b c".
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text.simplified();
}

} // namespace

TransferLog::TransferLog(const QString& home) : m_path(QDir(home).filePath(QStringLiteral("transfer.log"))) {}

QString TransferLog::line(const Entry& entry)
{
    // The time and the counters come from the code itself and need no cleaning; only the free
    // texts pass through field, so a tab in a message cannot shift the columns.
    const QStringList fields{
        entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        field(entry.kind),
        field(entry.actions.join(u';')),
        field(entry.mode),
        entry.storeName.isEmpty() ? QStringLiteral("store=%1").arg(entry.store)
                                  : QStringLiteral("store=%1 (%2)").arg(entry.store).arg(field(entry.storeName)),
        QStringLiteral("records=%1").arg(entry.records),
        QStringLiteral("delivered=%1").arg(entry.linesDelivered),
        field(entry.outcome),
        field(entry.message),
    };
    return fields.join(u'\t');
}

bool TransferLog::append(const Entry& entry, QString* error) const
{
    const QFileInfo info(m_path);
    // Rotation keeps one generation: an existing transfer.log.1 is removed first because
    // QFile::rename does not overwrite. The size is checked before the write, so the line written
    // now can take the file past the limit.
    if (info.exists() && info.size() > RotateBytes) {
        const QString previous = m_path + QStringLiteral(".1");
        QFile::remove(previous);
        QFile::rename(m_path, previous);
    }
    QFile file(m_path);
    // ReadWrite rather than WriteOnly, so the last byte can be read back before the new line goes
    // out.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = (line(entry) + u'\n').toUtf8();
    // A line cut short (an editor saved without line end, a crash) must not swallow this entry.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        bytes.prepend('\n');
    // One write per line: two programs appending at once do not mix their lines.
    if (file.write(bytes) == bytes.size() && file.flush())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

// The whole file is read, but at most count lines are held: once the list grows past count the
// oldest is dropped, so count 2 over lines a, b, c keeps b and c. Blank lines are skipped and do
// not count, and a missing file gives an empty list without an error.
QStringList TransferLog::lastLines(int count, QString* error) const
{
    QFile file(m_path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QStringList lines;
    while (!file.atEnd()) {
        QString text = QString::fromUtf8(file.readLine());
        // Both \n and a \r before it are stripped, so a line written with CRLF by another program
        // reads the same.
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        if (text.isEmpty())
            continue;
        lines.append(text);
        if (count > 0 && lines.size() > count)
            lines.removeFirst();
    }
    return lines;
}

} // namespace ruvo
