/*
 * Writes a report as tab-separated lines. The constructor reads the table's columns from the
 * catalogue in field order, and writeHeader() and writeRow() then build each line in the reused
 * m_line and pass it to the ReportOutput. If the catalogue cannot be read, no columns are kept and
 * every line is empty.
 */
#include "TsvReportWriter.h"

#include "ReportOutput.h"
#include "base/NumberFormat.h"
#include "store/RowCursor.h"
#include "store/Sql.h"

namespace ruvo {

namespace {

// Columns of this catalogue type are written as numbers with two decimals.
constexpr int MoneyType = 111;

// A tab or a line break inside a value would break the row apart in a
// spreadsheet; it becomes a blank.
void appendFlat(QString& line, QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A CR LF pair becomes one blank, not two.
        if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') {
            line += u' ';
            ++i;
        } else if (c == u'\t' || c == u'\r' || c == u'\n') {
            line += u' ';
        } else {
            line += c;
        }
    }
}

} // namespace

TsvReportWriter::TsvReportWriter(ReportOutput& out, const QSqlDatabase& system, const QString& table,
                                 DbError& error)
    : m_out(out)
{
    QSqlQuery query =
        Sql::select(system,
                    QStringLiteral("select fieldnr, Type, Name from field where %1 = ? order by fieldnr")
                        .arg(Sql::quoteIdentifier(QStringLiteral("table"))),
                    {table}, &error);
    while (!error.isError() && query.next())
        m_columns.append({query.value(0).toInt() - 1, query.value(1).toInt(), query.value(2).toInt()});
}

void TsvReportWriter::writeHeader(const MessageText& texts)
{
    m_line.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            m_line += u'\t';
        appendFlat(m_line, texts(m_columns[i].nameText));
    }
    m_out.line(m_line);
}

void TsvReportWriter::writeRow(const RowCursor& row)
{
    m_line.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            m_line += u'\t';
        const Column& column = m_columns[i];
        if (column.type == MoneyType) {
            m_line += formatNumber(row.number(column.position), QStringLiteral("0.00"));
            continue;
        }
        const QVariant value = row.value(column.position);
        if (value.typeId() == QMetaType::Double)
            m_line += QString::number(value.toDouble(), 'g', 15);
        else
            appendFlat(m_line, value.toString());
    }
    m_out.line(m_line);
    ++m_rows;
}

} // namespace ruvo
