/*
 * Turns database rows into exchange lines and writes them, encoded through the ANSI code page, to
 * the output device. writeTable and writeQuery both lead to writeRows, which reads the exported
 * columns of the table, runs the select and builds one line per row: table name, database code,
 * column count, then each value, every part followed by the separator. writeLine encodes the line,
 * adds CRLF and counts it. The first failure is kept for error(), and outputFailed() tells a
 * device failure from bad data.
 */
#include "ExchangeWriter.h"

#include "DataFileTexts.h"
#include "ExchangeFormat.h"
#include "base/MessageText.h"
#include "store/DbError.h"
#include "store/Sql.h"

#include <QSqlRecord>

namespace ruvo {

ExchangeWriter::ExchangeWriter(QIODevice& out, const CodePage& ansi, const MessageText& text)
    : m_out(out), m_ansi(ansi), m_text(text)
{}

bool ExchangeWriter::writeHeader()
{
    return writeLine(ExchangeFormat::header());
}

bool ExchangeWriter::writeTable(const QSqlDatabase& db, int databaseCode, const QString& table)
{
    if (!ExchangeFormat::tableExists(db, table)) {
        m_error = m_text(DataFileText::NoSuchTable, {table});
        return false;
    }
    // The table's own rows come in rowid order, so an unchanged table gives its lines in the same
    // order each time.
    return writeRows(db, databaseCode, table,
                     QStringLiteral("select * from %1 order by rowid").arg(Sql::quoteIdentifier(table)), {});
}

bool ExchangeWriter::writeQuery(const QSqlDatabase& db, const QString& table, const QString& sql,
                                const QVariantList& params)
{
    // Query rows are written with database code 2 whatever db is passed.
    return writeRows(db, 2, table, sql, params);
}

bool ExchangeWriter::writeRows(const QSqlDatabase& db, int databaseCode, const QString& table,
                               const QString& sql, const QVariantList& params)
{
    const QList<ExchangeFormat::Column> columns = ExchangeFormat::exportedColumns(db, table);
    // A table with no exported columns cannot give a line, so it is reported as missing.
    if (columns.isEmpty()) {
        m_error = m_text(DataFileText::NoSuchTable, {table});
        return false;
    }
    DbError dbError;
    QSqlQuery query = Sql::select(db, sql, params, &dbError);
    if (dbError.isError()) {
        m_error = m_text(DataFileText::DatabaseFailed, {dbError.description});
        return false;
    }
    const QString separator{QChar(ExchangeFormat::Separator)};
    // Code and count are padded with a space on each side, e.g. code 2 becomes " 2 ".
    const QString code = QStringLiteral(" %1 ").arg(databaseCode);
    while (query.next()) {
        const QSqlRecord record = query.record();
        QString values;
        int count = 0;
        for (const ExchangeFormat::Column& column : columns) {
            // A column the query did not select is written as a null value of the column's type
            // rather than failing.
            const int at = record.indexOf(column.name);
            const QString value = ExchangeFormat::write(at >= 0 ? record.value(at) : QVariant(), column.type);
            // The format has no escape: a pilcrow or a line end of its own would split the value.
            if (value.contains(separator) || value.contains(QLatin1String("\r\n"))) {
                // The line number reported is the one this row would have had, since m_lines
                // counts every line written so far, a header written through writeLine included.
                m_error = m_text(DataFileText::ExchangeLineFailed,
                                 {table, QString::number(m_lines + 1), column.name + QLatin1String(": ¶")});
                return false;
            }
            values += value + separator;
            ++count;
        }
        if (!writeLine(table + separator + code + separator + QStringLiteral(" %1 ").arg(count) + separator +
                       values))
            return false;
    }
    return true;
}

bool ExchangeWriter::writeLine(const QString& line)
{
    QByteArray bytes = m_ansi.encode(line);
    bytes += "\r\n";
    // A short write is a failure of the output, not of the data, and m_lines only advances once
    // the whole line has gone out.
    if (m_out.write(bytes) != bytes.size()) {
        m_error = m_out.errorString();
        m_outputFailed = true;
        return false;
    }
    ++m_lines;
    return true;
}

} // namespace ruvo
