#pragma once

#include "ReportDefinition.h"
#include "base/MessageText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ruvo {

class ReportCell;
class ReportOutput;
class ReportSettings;
class RowCursor;

// What the page header and the head of an HTML report show.
struct HtmlReportPage
{
    QString key;
    QString subtitle;
    QString pageTitle;
    // The middle of the page header, markup included.
    QString scope;
    QString generator;
    QString styleSheet;
    QDateTime now;
    bool wide = false;
};

// Writes a list report as HTML, row by row as the rows are read: the head,
// a page header and column header on every page, shaded rows, and a page
// break after the rows a page holds.
class HtmlReportWriter
{
public:
    // The wide article list holds four articles a page whatever the settings.
    static constexpr int WideRowsPerPage = 4;

    HtmlReportWriter(ReportOutput& out, const ReportSettings& settings, const ReportDefinition& definition,
                     HtmlReportPage page, const MessageText& texts);

    void writeStart();
    void writeRow(const RowCursor& row, ReportCell& cells);
    void writeEnd();

    int rowsPerPage() const { return m_rowsPerPage; }
    qint64 rows() const { return m_rows; }

private:
    void writePageHeader(ReportOutput& out) const;
    void writeColumnHeader(ReportOutput& out) const;

    ReportOutput& m_out;
    const ReportDefinition& m_definition;
    HtmlReportPage m_page;
    QString m_table; // the opening of every table, without its ">"
    QString m_background;
    QString m_headerColor;
    QString m_shadedRow;
    QStringList m_headers;         // per column, escaped and right-trimmed
    QString m_cellOpening;         // with its TAB
    QList<QString> m_cellOpenings; // by alignment 0, 1, 2
    // Rows and the openings of the full-width text rows, encoded once.
    QByteArray m_plainRowBytes;
    QByteArray m_shadedRowBytes;
    QList<QByteArray> m_textRowOpenings; // per column
    QString m_text;                      // a text line read, its memory kept
    QByteArray m_pageBlock;              // page header and column header, encoded
    int m_rowsPerPage = 1;
    int m_onPage = 0;
    qint64 m_rows = 0;
};

} // namespace ruvo
