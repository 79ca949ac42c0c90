#pragma once

#include "ExchangeReader.h"

#include <functional>

namespace ruvo {

class ExchangeWriter;

// The jobs done with exchange files: a label format out and back in, whole
// tables out and back in. Each import is one transaction: a line that cannot
// be read leaves the databases as they were.
class ExchangeFiles
{
public:
    struct Outcome
    {
        bool ok = false;
        bool exchangeFile = true; // false: missing, or not an exchange file
        int lines = 0;            // written, or read
        qint64 format = 0;        // the label format imported
        QString message;
        QStringList tables; // the tables an import wrote
    };

    // databases by code 1 .. 4 (system, master, sales, resource).
    ExchangeFiles(ExchangeReader::Databases databases, const CodePage& ansi, MessageText text);

    // "Label21": the name the save dialog proposes.
    static QString proposedName(qint64 format);
    // The chosen name with its extension replaced by ".dat".
    static QString exchangePath(const QString& chosen);

    // A new file with the D14 row of the format and its D16 rows; further
    // names in tables are added as whole master tables.
    Outcome exportLabel(const QString& path, qint64 format,
                        const QStringList& tables = {QStringLiteral("D14")}) const;
    // A new file with whole master tables.
    Outcome exportTables(const QString& path, const QStringList& tables) const;

    // A label format's D14 row, kept by its number, and then its D16 rows in
    // place of those it had. The file holds one user format (21 .. 50): one
    // D14 line, and D16 lines of that format only.
    Outcome importLabel(const QString& path) const;

    // Whether rows for the system database are read or refused.
    enum class SystemRows
    {
        Refused,
        Read
    };
    // Every table of the file, rows found by their "Main" index updated and
    // the others added.
    Outcome importTables(const QString& path, SystemRows system = SystemRows::Refused) const;

    // The lowest and highest number of a format the user lays out.
    static constexpr qint64 FirstUserFormat = 21;
    static constexpr qint64 LastUserFormat = 50;

private:
    Outcome writeFile(const QString& path, const std::function<bool(ExchangeWriter&)>& rows) const;
    QSqlDatabase master() const { return m_databases[1]; }

    ExchangeReader::Databases m_databases;
    CodePage m_ansi;
    MessageText m_text;
};

} // namespace ruvo
