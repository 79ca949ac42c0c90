/*
 * Writes an HTML list report as the rows arrive. The constructor builds every repeated fragment
 * once: the table opening, the row openings, the header and text-row openings per column, and the
 * page block of page header plus column header, encoded into m_pageBlock. writeStart emits the
 * document head and the first page block. writeRow runs once per source row and, whenever a page
 * is full, inserts a page break and a fresh page block. writeEnd closes the last table. The calls
 * must come in that order, because writeRow leaves the table open for the next row.
 */
#include "HtmlReportWriter.h"

#include "ReportCell.h"
#include "ReportOutput.h"
#include "ReportSettings.h"
#include "base/TextOps.h"
#include "store/RowCursor.h"

#include <QBuffer>

namespace ruvo {

HtmlReportWriter::HtmlReportWriter(ReportOutput& out, const ReportSettings& settings,
                                   const ReportDefinition& definition, HtmlReportPage page,
                                   const MessageText& texts)
    : m_out(out), m_definition(definition), m_page(std::move(page))
{
    // A wide page takes the wide table width from the settings and, below, a fixed four rows per
    // page.
    const int width = m_page.wide ? settings.tableWidthL() : settings.tableWidth();
    m_table = QStringLiteral("<table WIDTH=\"%1\" CELLPADDING=\"%2\" CELLSPACING=\"%3\" BORDER=\"%4\"")
                  .arg(width)
                  .arg(settings.cellPadding())
                  .arg(settings.cellSpacing())
                  .arg(settings.border());
    const QString background = settings.pageBackground();
    // A background containing '#' is taken as a colour; anything else is used as an image
    // reference.
    m_background = (background.contains(u'#') ? QStringLiteral("<BODY  BGCOLOR=\"")
                                              : QStringLiteral("<BODY  BACKGROUND=\"")) +
                   ReportOutput::escape(background) + QStringLiteral("\">");
    m_headerColor = ReportOutput::escape(settings.tableColor());
    m_shadedRow = QStringLiteral("<tr bgcolor=\"") + ReportOutput::escape(settings.shadowColor()) +
                  QStringLiteral("\">");
    m_rowsPerPage = m_page.wide ? WideRowsPerPage : settings.rowsPerPage();
    for (const ReportColumn& column : definition.columns()) {
        // One header is kept for every column, displayed or not, so its index matches the
        // definition's column index used in writeColumnHeader and writeRow.
        m_headers << ReportCell::rightTrimmed(HtmlText(texts(column.nameText)));
        m_textRowOpenings << ReportOutput::latin1WithReferences(
            QStringLiteral("\t<td align=\"left\" width=\"100%\" colspan=\"10\"><i>") + m_headers.back() +
            QStringLiteral("</i>: "));
    }
    m_plainRowBytes = QByteArrayLiteral("<tr>\r\n");
    m_shadedRowBytes = ReportOutput::latin1WithReferences(m_shadedRow + QStringLiteral("\r\n"));
    m_cellOpening = QStringLiteral("\t<td>");
    // There are three cell openings, one per alignment 0 to 2, each built from a temporary
    // ReportColumn so that the alignment text comes from ReportColumn::alignment.
    m_cellOpenings.fill(QString(), 3);
    for (int align = 0; align < 3; ++align) {
        ReportColumn column;
        column.align = align;
        m_cellOpenings[align] =
            QStringLiteral("\t<td align=\"") + column.alignment() + QStringLiteral("\" >");
    }

    // The header of a page is the same on every page: the wide list repeats
    // it after every four articles, so it is made once.
    QBuffer block(&m_pageBlock);
    block.open(QIODevice::WriteOnly);
    // The page block is written through a second ReportOutput into the memory buffer, then flushed
    // so the bytes are in m_pageBlock before writeStart and writeRow copy them.
    ReportOutput blockOut = ReportOutput::html(block);
    writePageHeader(blockOut);
    writeColumnHeader(blockOut);
    blockOut.flush();
}

void HtmlReportWriter::writeStart()
{
    m_out.line(u"<HTML>");
    m_out.line(u"<HEAD>");
    m_out.line(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    m_out.line(QStringLiteral("<meta name=\"GENERATOR\" content=\"") +
               ReportOutput::escape(m_page.generator) + QStringLiteral("\">"));
    m_out.line(QStringLiteral("<TITLE>") + HtmlText(m_page.pageTitle) + QStringLiteral("</TITLE>"));
    m_out.line(u"<style type=\"text/css\">");
    m_out.line(m_page.styleSheet + QStringLiteral("</style>"));
    m_out.line(u"</HEAD>");
    m_out.line(u"");
    m_out.line(m_background);
    // The first page's header is written from the same bytes as every later page's.
    m_out.writeBytes(m_pageBlock);
}

void HtmlReportWriter::writePageHeader(ReportOutput& out) const
{
    out.line(m_table + u'>');
    out.line(u"<tr>");
    out.line(QStringLiteral("\t<td width= 25% align=\"left\"><H5>[") + HtmlText(m_page.key) +
             QStringLiteral("] <br>") + HtmlText(m_page.subtitle) + QStringLiteral("</H5></td>"));
    out.line(QStringLiteral("\t<td width= 50% align=\"center\"><H5>") + m_page.scope +
             QStringLiteral("</H5></td>"));
    out.line(QStringLiteral("\t<td width= 25% align=\"right\"><H5>") +
             m_page.now.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("<br>") +
             m_page.now.toString(QStringLiteral("HH:mm ")) + QStringLiteral("</H5></td>"));
    out.line(u"</tr>");
    out.line(u"</table>");
}

void HtmlReportWriter::writeColumnHeader(ReportOutput& out) const
{
    // The column group lists only displayed columns. It is written twice because the header and
    // the body are separate tables, and both need the same widths.
    const auto columnGroup = [this, &out] {
        out.line(u"<colgroup>");
        for (const ReportColumn& column : m_definition.columns())
            if (column.display)
                out.line(QStringLiteral("\t<col width=") + QString::number(column.width) + u'>');
        out.line(u"</colgroup>");
    };
    out.line(m_table + QStringLiteral(" style=\"border-bottom: 1px solid rgb(0,0,0)\" "
                                      "style=\"border-top: 1px solid rgb(0,0,0)\">"));
    columnGroup();
    out.line(u"<thead>");
    out.line(u"<tr>");
    const QList<ReportColumn>& columns = m_definition.columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].hasHeaderCell())
            continue;
        const QString alignment = columns[i].alignment();
        const QString opening = alignment.isEmpty() ? QStringLiteral("\t<th align= bgcolor=\"")
                                                    : QStringLiteral("\t<th align=\"") + alignment +
                                                          QStringLiteral("\" bgcolor=\"");
        out.line(opening + m_headerColor + QStringLiteral("\" >") + m_headers[i] + QStringLiteral("</th>"));
    }
    out.line(u"</tr>");
    out.line(u"</thead>");
    out.line(u"</table>");
    out.line(m_table + u'>');
    columnGroup();
}

void HtmlReportWriter::writeRow(const RowCursor& row, ReportCell& cells)
{
    // The break comes before the next row, so a report that fills its last
    // page exactly ends without an empty page.
    if (m_onPage == m_rowsPerPage) {
        m_out.line(u"</table>");
        m_out.line(u"<p style=\"page-break-after:always\">-</p>");
        m_out.writeBytes(m_pageBlock);
        m_onPage = 0;
    }
    // Shading alternates over the whole report, not per page: an even row count gets a plain row
    // and an odd one the shaded colour.
    const QByteArray& rowOpening = m_rows % 2 == 0 ? m_plainRowBytes : m_shadedRowBytes;
    m_out.writeBytes(rowOpening);
    bool rowOpen = true;
    const QList<ReportColumn>& columns = m_definition.columns();
    for (int i = 0; i < columns.size(); ++i) {
        const ReportColumn& column = columns[i];
        if (!column.display)
            continue;
        // An ingredient-row column closes the open table row. It then writes a full-width row of
        // its own with the column's header in italics and leaves that row closed, so the next
        // ordinary cell reopens a row with the same shading.
        if (column.fieldType == ReportCell::IngredientRow) {
            // A text line of the article gets a row of its own across the table.
            if (rowOpen)
                m_out.writeBytes(QByteArrayLiteral("</tr>\r\n"));
            m_out.writeBytes(rowOpening);
            m_out.writeBytes(m_textRowOpenings[i]);
            // A negative source or a null value leaves the text row showing only its label.
            if (column.source >= 0 && !row.isNull(column.source)) {
                row.textInto(column.source, m_text);
                m_out.write(cells.ingredientLine(m_text));
            }
            m_out.writeBytes(QByteArrayLiteral("</td>\r\n</tr>\r\n"));
            rowOpen = false;
            continue;
        }
        if (!rowOpen) {
            m_out.writeBytes(rowOpening);
            rowOpen = true;
        }
        // A column without a known alignment keeps the opening of the cell before it.
        if (column.align >= 0 && column.align < 3)
            m_cellOpening = m_cellOpenings[column.align];
        m_out.write(m_cellOpening);
        m_out.write(cells.render(column, row));
        m_out.line(u"</td>");
    }
    if (rowOpen)
        m_out.line(u"</tr>");
    // Both counters advance once per source row, however many table rows the ingredient lines
    // produced.
    ++m_rows;
    ++m_onPage;
}

void HtmlReportWriter::writeEnd()
{
    m_out.line(u"</table>");
    m_out.line(u"<BR><A HREF=\"#Top\">1. Seite </A>");
}

} // namespace ruvo
