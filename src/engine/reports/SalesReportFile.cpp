/*
 * Writes the sales totals of one table to a file. write() takes the fields and layout from
 * SalesReport, builds the query, opens an OutputFile and picks a Sink for the format. It then
 * streams the rows from the sales database: a new value in the group column closes the previous
 * group with a sum row. Every failure after the file is opened calls cancel() on it, and only a
 * sink that finishes and a file that commits give Done.
 */
#include "SalesReportFile.h"

#include "ReportOutput.h"
#include "ReportPdf.h"
#include "SalesReport.h"
#include "base/OutputFile.h"
#include "masterdata/Catalogue.h"
#include "store/RowCursor.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace ruvo {

namespace {

constexpr int CannotCreateText = 3860;
constexpr int CannotWriteText = 3861;
constexpr int CannotReadText = 3864;
constexpr int TotalText = 3877;

// The lines of the file, whatever its form: captions, rows and group sums.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void header(const QStringList& captions) = 0;
    virtual void row(const QStringList& cells, bool total) = 0;
    virtual bool finish(QString& error) = 0;
};

class TsvSink : public Sink
{
public:
    TsvSink(QIODevice& device, const CodePage& page) : m_out(ReportOutput::ansi(device, page)) {}
    void header(const QStringList& captions) override { m_out.line(captions.join(u'\t')); }
    // Total rows are written like any other line.
    void row(const QStringList& cells, bool) override { m_out.line(cells.join(u'\t')); }
    bool finish(QString& error) override
    {
        if (m_out.flush())
            return true;
        error = m_out.errorString();
        return false;
    }

private:
    ReportOutput m_out;
};

// A PDF needs its whole page laid out, so its HTML is kept until the end.
class PdfSink : public Sink
{
public:
    // m_html is declared before m_buffer, so the buffer is built on an already constructed array;
    // it must be opened before the ReportOutput writes into it.
    PdfSink(QIODevice& device, QString title) : m_device(device), m_html(), m_buffer(&m_html)
    {
        m_buffer.open(QIODevice::WriteOnly);
        m_out = std::make_unique<ReportOutput>(ReportOutput::html(m_buffer));
        m_out->line(QStringLiteral("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                   "charset=iso-8859-1\"><TITLE>%1</TITLE></HEAD><BODY>")
                        .arg(ReportOutput::escape(title)));
        m_out->line(QStringLiteral("<H3>%1</H3><table width=\"100%\" cellpadding=\"2\" cellspacing=\"0\" "
                                   "border=\"1\">")
                        .arg(ReportOutput::escape(title)));
    }
    void header(const QStringList& captions) override { cells(captions, QStringLiteral("th")); }
    void row(const QStringList& values, bool total) override
    {
        cells(values, total ? QStringLiteral("th") : QStringLiteral("td"));
    }
    bool finish(QString& error) override
    {
        m_out->line(QStringLiteral("</table></BODY></HTML>"));
        if (!m_out->flush()) {
            error = m_out->errorString();
            return false;
        }
        // Only after the whole table is in m_html is it rendered as PDF into the file's device,
        // together with m_wide.
        return ReportPdf::write(m_html, m_wide, m_device, error);
    }

private:
    void cells(const QStringList& values, const QString& tag)
    {
        // Once any line has more than eight cells, m_wide stays true for the rest of the document.
        m_wide = m_wide || values.size() > 8;
        QString line = QStringLiteral("<tr>");
        for (const QString& value : values)
            line += QStringLiteral("<%1>%2</%1>").arg(tag, value.isEmpty() ? QStringLiteral("&nbsp;")
                                                                          : ReportOutput::escape(value));
        m_out->line(line + QStringLiteral("</tr>"));
    }

    QIODevice& m_device;
    QByteArray m_html;
    QBuffer m_buffer;
    std::unique_ptr<ReportOutput> m_out;
    bool m_wide = false;
};

} // namespace

SalesReportFile::SalesReportFile(Environment environment) : m_env(std::move(environment)) {}

QString SalesReportFile::defaultPath(const QString& home, const QString& table, ReportFormat format)
{
    return home + QStringLiteral("/Reports/") + table.toLower() +
           (format == ReportFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt"));
}

ReportResult SalesReportFile::write(const Options& options) const
{
    ReportResult result;
    const QString table = options.table.toUpper();
    // The table is upper-cased first, and defaultPath lowers it again: "z01" goes to
    // Reports/z01.txt.
    result.path = options.path.isEmpty() ? defaultPath(m_env.home, table, options.format) : options.path;
    const auto textOf = [this](int number) { return m_env.texts(number); };
    const QList<FieldInfo> fields =
        SalesReport::chosenFields(m_env.sales, table, Catalogue::readFields(m_env.system, table));
    const GridLayout layout = SalesReport::layout(table, fields, m_env.master, textOf);
    BoundQuery query = SalesReport::statement(table, layout, options.from, options.to);
    const int group = layout.groupColumn;
    // The rows of one group follow each other, latest first, as the grid shows them.
    if (group >= 0 && !query.sql.contains(QStringLiteral(" order by ")))
        query.sql += QStringLiteral(" order by %1 desc").arg(group + 1);

    // The target's folder is created first, so a path into a new folder can be opened.
    QDir().mkpath(QFileInfo(result.path).absolutePath());
    OutputFile file(result.path);
    if (!file.open()) {
        result.error = m_env.texts(CannotCreateText, {QDir::toNativeSeparators(result.path), file.errorString()});
        return result;
    }
    QString title = table;
    // The title is the matching choice item; a table not offered keeps its own name.
    for (const QString& item : SalesReport::choiceItems(textOf)) {
        if (SalesReport::tableOf(item) == table)
            title = item;
    }
    if (SalesReport::hasDateCondition(table))
        title += QStringLiteral(", ") + options.from.toString(QLatin1String(GridColumn::DateFormat)) +
                 QStringLiteral(" - ") + options.to.toString(QLatin1String(GridColumn::DateFormat));
    std::unique_ptr<Sink> sink;
    if (options.format == ReportFormat::Pdf)
        sink = std::make_unique<PdfSink>(*file.device(), title);
    else
        sink = std::make_unique<TsvSink>(*file.device(), m_env.ansi);

    QStringList captions;
    for (const GridColumn& column : layout.columns)
        captions << column.caption.trimmed();
    sink->header(captions);

    // Every column is added up; only the sum columns are printed.
    QList<double> sums(layout.columns.size(), 0.0);
    QVariant groupValue;
    bool inGroup = false;
    const auto closeGroup = [&] {
        // inGroup is only set when a group column exists, so no sum row comes before the first
        // group or for a table without sum columns.
        if (!inGroup || layout.sumColumns.isEmpty())
            return;
        QStringList cells(layout.columns.size());
        // Apart from the group caption (text 3877 with the group's value) and the sums, the cells
        // of the sum row stay empty.
        cells[group] = m_env.texts(TotalText, {layout.columns[group].groupText(groupValue)});
        for (int column : layout.sumColumns)
            cells[column] = layout.columns[column].displayText(sums[column]);
        sink->row(cells, true);
    };
    RowCursor rows(m_env.sales, query.sql, query.params);
    // A statement that cannot run cancels the file and reports the table with the database's
    // reason.
    if (!rows.isValid()) {
        file.cancel();
        result.error = m_env.texts(CannotReadText, {table, rows.error().description});
        return result;
    }
    while (rows.next()) {
        // A group starts with the first row and each time the group column's value changes; the
        // previous group is closed before its sums are reset.
        if (group >= 0 && (!inGroup || rows.value(group) != groupValue)) {
            closeGroup();
            groupValue = rows.value(group);
            inGroup = true;
            sums.fill(0.0);
        }
        QStringList cells;
        for (int c = 0; c < layout.columns.size(); ++c) {
            const QVariant value = rows.value(c);
            cells << layout.columns[c].displayText(value);
            // A value that is not a number adds 0.
            sums[c] += value.toDouble();
        }
        sink->row(cells, false);
        ++result.rows;
    }
    // An error while stepping through the rows cancels the file, so the rows already written are
    // not kept.
    if (rows.error().isError()) {
        file.cancel();
        result.error = m_env.texts(CannotReadText, {table, rows.error().description});
        return result;
    }
    closeGroup();
    QString error;
    if (!sink->finish(error) || !file.commit()) {
        file.cancel();
        // The sink's error is preferred; only when it is empty is the file's own error shown.
        result.error = m_env.texts(CannotWriteText, {QDir::toNativeSeparators(result.path),
                                                     error.isEmpty() ? file.errorString() : error});
        return result;
    }
    result.status = ReportResult::Status::Done;
    return result;
}

} // namespace ruvo
