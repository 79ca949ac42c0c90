#pragma once

#include <QString>
#include <functional>

class QSqlDatabase;

namespace ruvo {

// One language of the STRINGS table as a plain file for translators: a line
// "ID;text;" per row in the order of the numbers, lines ending in CR LF. The
// file appears whole or not at all, replacing one of the same name.
class LanDataExport
{
public:
    // Rows written so far and rows in all; false stops the export.
    using Progress = std::function<bool(int done, int total)>;

    // "LanData" + language + ".txt" in the folder LanData of home.
    static QString defaultPath(const QString& home, int language);

    // The line of one row; a line break inside the text is written as the
    // table's own code "^L", so every row stays one line.
    static QString line(int id, const QString& text);

    // Writes the texts of language (1 .. 9) to path, creating its folder.
    bool write(const QSqlDatabase& db, int language, const QString& path, const Progress& progress = {});

    int rows() const { return m_rows; }
    // Why the last write failed or stopped; empty after a complete one.
    const QString& error() const { return m_error; }
    bool cancelled() const { return m_cancelled; }

private:
    int m_rows = 0;
    bool m_cancelled = false;
    QString m_error;
};

} // namespace ruvo
