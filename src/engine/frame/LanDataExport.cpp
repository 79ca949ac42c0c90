/*
 * Writes one language column of the strings table to a text file through OutputFile, counting rows
 * and reporting progress so that a caller can stop the export.
 */
#include "LanDataExport.h"

#include "StringsTable.h"
#include "base/OutputFile.h"

#include <QDir>
#include <QFileInfo>

namespace ruvo {

QString LanDataExport::defaultPath(const QString& home, int language)
{
    return QDir(home).filePath(QStringLiteral("LanData/LanData%1.txt").arg(language));
}

QString LanDataExport::line(int id, const QString& text)
{
    QString flat = text;
    // CR LF is replaced before a lone LF so that it becomes a single "^L": id 7 with "a\r\nb"
    // gives "7;a^Lb;\r\n".
    flat.replace(QLatin1String("\r\n"), QLatin1String("^L")).replace(u'\n', QLatin1String("^L"));
    return QString::number(id) + u';' + flat + QLatin1String(";\r\n");
}

bool LanDataExport::write(const QSqlDatabase& db, int language, const QString& path, const Progress& progress)
{
    // State is reset first, so rows(), cancelled() and error() describe only this call.
    m_rows = 0;
    m_cancelled = false;
    m_error.clear();
    if (StringsTable::column(language).isEmpty()) {
        m_error = QStringLiteral("language %1").arg(language);
        return false;
    }
    const StringsTable table(db);
    const QList<StringsTable::Row> rows = table.rows();
    if (table.lastError().isError()) {
        m_error = table.lastError().description;
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    OutputFile file(path);
    if (!file.open()) {
        m_error = file.errorString();
        return false;
    }
    const int total = int(rows.size());
    for (const StringsTable::Row& row : rows) {
        if (!file.write(line(row.id, row.text(language)).toUtf8()))
            break;
        ++m_rows;
        if (progress && !progress(m_rows, total)) {
            // A stop asked for by progress cancels the file and leaves error() empty, so callers
            // tell it apart by cancelled().
            m_cancelled = true;
            file.cancel();
            return false;
        }
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ruvo
