#include "ArticleFile.h"

#include "ReportCell.h"
#include "ReportOutput.h"
#include "base/NumberFormat.h"
#include "store/RowCursor.h"

namespace ruvo {

namespace {
enum Column
{
    Number,
    Name,
    Price,
    Section
};
}

QString ArticleFile::fileName(int sort)
{
    return QStringLiteral("A001-%1.txt").arg(sort, 3, 10, QLatin1Char('0'));
}

ArticleFile::ArticleFile(ReportOutput& out, int sort) : m_out(out), m_section(showsSection(sort)) {}

void ArticleFile::writeHeader(const MessageText& texts)
{
    QString header;
    if (m_section)
        header = texts(2012) + u'\t';
    header += texts(2051) + u'\t' + texts(2000) + u'\t' + texts(2060);
    m_out.line(header);
}

void ArticleFile::writeRow(const RowCursor& row)
{
    m_line.clear();
    if (m_section)
        m_line += QString::number(qint64(row.number(Section))) + u'\t';
    m_line += QString::number(qint64(row.number(Number)));
    // Quotes inside the name are doubled, so a spreadsheet reads the name as
    // one value; a tab or line break would split the row and becomes a blank.
    QString name = ReportCell::rightTrimmed(row.text(Name));
    name.replace(u'"', QLatin1String("\"\""));
    for (QChar& c : name)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    m_line += QStringLiteral("\t\"") + name + QStringLiteral("\"\t");
    m_line += formatNumber(row.number(Price), QStringLiteral("0.00"));
    m_out.line(m_line);
    ++m_rows;
}

} // namespace ruvo
