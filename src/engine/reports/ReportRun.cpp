/*
 * Runs one report from request to finished file. It looks up the key's filters and checks the
 * format is offered; for HTML and PDF it loads and resolves the column layout. It then counts and
 * opens the rows and streams them through one of three writers into a ReportOutput. The output
 * goes straight to the file, or for PDF into a memory buffer that ReportPdf lays out at the end.
 * Errors after opening cancel the file, which is committed only when every write succeeded.
 * Progress is told at the start, every ProgressStep rows and at the end; a false return cancels
 * the run.
 */
#include "ReportRun.h"

#include "ArticleFile.h"
#include "HtmlReportWriter.h"
#include "ReportCell.h"
#include "ReportDefinition.h"
#include "ReportOutput.h"
#include "ReportPdf.h"
#include "ReportQuery.h"
#include "ReportSettings.h"
#include "TsvReportWriter.h"
#include "base/OutputFile.h"
#include "base/SettingsFile.h"
#include "base/TextOps.h"
#include "base/Version.h"
#include "store/RowCursor.h"
#include "store/Sql.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace ruvo {

namespace {

// Progress is told every so many rows: often enough for a bar, rarely
// enough not to cost time.
constexpr qint64 ProgressStep = 256;

QString formatName(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Html:
        return QStringLiteral("html");
    case ReportFormat::Tsv:
        return QStringLiteral("tsv");
    case ReportFormat::Pdf:
        return QStringLiteral("pdf");
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace

ReportRun::ReportRun(Environment environment) : m_env(std::move(environment)) {}

QString ReportRun::defaultPath(const QString& home, const ReportFilters& filters, ReportFormat format,
                               int sort)
{
    if (filters.isArticleFile())
        return home + QStringLiteral("/Office/") + ArticleFile::fileName(sort);
    // The array is indexed by the enum's value, so Html, Tsv and Pdf must keep this order; S003 as
    // Pdf gives "/Reports/s003.pdf".
    static const char* const Extensions[] = {".htm", ".txt", ".pdf"};
    return home + QStringLiteral("/Reports/") + filters.key.toLower() +
           QLatin1String(Extensions[static_cast<int>(format)]);
}

bool ReportRun::offers(const ReportFilters& filters, ReportFormat format)
{
    // The article file is only tab-separated text; other reports always offer HTML and PDF, and
    // Tsv only when csvVisible is set.
    if (filters.isArticleFile())
        return format == ReportFormat::Tsv;
    return format != ReportFormat::Tsv || filters.csvVisible;
}

QString ReportRun::caption(const ReportRequest& request, const ReportFilters& filters) const
{
    return request.title().isEmpty() ? m_env.texts(filters.captionText) : request.title();
}

QString ReportRun::scopeText(const ReportFilters& filters, qint64 from, qint64 to) const
{
    // A scopeText of 0 means no prefix. The texts are escaped and the numbers are not; S004 from 0
    // to 100 gives prefix, <br>, from label, 0, to label, 100, <br>.
    const QString prefix = filters.scopeText ? HtmlText(m_env.texts(filters.scopeText)) : QString();
    if (!filters.hasRange)
        return prefix + QStringLiteral("<br>");
    return prefix + QStringLiteral("<br>") + HtmlText(m_env.texts(filters.fromLabelText)) + u' ' +
           QString::number(from) + u' ' + HtmlText(m_env.texts(ReportFilters::ToLabelText)) + u' ' +
           QString::number(to) + QStringLiteral("<br>");
}

ReportResult ReportRun::fail(ReportResult result, int text, const QStringList& args) const
{
    result.status = ReportResult::Status::Failed;
    result.error = m_env.texts(text, args);
    return result;
}

ReportResult ReportRun::run(const ReportOptions& options, const ProgressCallback& progress)
{
    ReportResult result;
    const std::optional<ReportFilters> filters = ReportFilters::forKey(options.request.key());
    if (!filters)
        return fail(result, 3862, {options.request.key()});
    const QString& key = filters->key;
    if (!offers(*filters, options.format))
        return fail(result, 3871, {key, formatName(options.format)});
    // Without sort choices the sort is 1; otherwise it is clamped, so for S002 a sort of 5 becomes
    // 2.
    const int sort =
        filters->sortTexts.isEmpty() ? 1 : std::clamp(options.sort, 1, int(filters->sortTexts.size()));
    result.path =
        options.path.isEmpty() ? defaultPath(m_env.home, *filters, options.format, sort) : options.path;
    const QString shownPath = QDir::toNativeSeparators(result.path);

    QString settingsError;
    const ReportSettings settings = ReportSettings::open(m_env.home, &settingsError);
    // A settings problem becomes only a notice, and the run goes on with what ReportSettings could
    // read.
    if (!settingsError.isEmpty())
        result.notices << m_env.texts(3866, {settingsError});
    for (const RejectedSetting& rejected : settings.rejected())
        result.notices << rejectedSettingText(rejected, m_env.texts);

    ReportDefinition definition;
    // The article file and Tsv output are written as ANSI text; HTML and PDF are Latin-1 HTML and
    // need the layout.
    const bool html = !filters->isArticleFile() && options.format != ReportFormat::Tsv;
    if (html) {
        DbError error;
        definition = ReportDefinition::load(m_env.system, key, options.request.version(), error);
        if (error.isError())
            return fail(result, 3864, {key, error.description});
        if (definition.isEmpty())
            return fail(result, 3863, {key});
        // Flags are resolved against the column names of the master table that the query reads.
        definition.resolve(Sql::columnNames(m_env.master, filters->table));
    }

    const ReportQuery query = ReportQuery::forReport(*filters, options.from, options.to, sort);
    DbError countError;
    // The count runs before the rows are read, with the same parameters, and serves only the
    // progress.
    const qint64 total = Sql::scalar(m_env.master, query.countSql(), query.params, &countError).toLongLong();
    if (countError.isError())
        return fail(result, 3864, {key, countError.description});
    RowCursor rows(m_env.master, query.sql, query.params);
    if (!rows.isValid())
        return fail(result, 3864, {key, rows.error().description});

    // The folder is made when the file cannot be created without it.
    OutputFile file(result.path);
    // When the first open fails, the folder is created and the open is tried exactly once more.
    if (!file.open()) {
        QDir().mkpath(QFileInfo(result.path).absolutePath());
        if (!file.open())
            return fail(result, 3860, {shownPath, file.errorString()});
    }
    // A PDF is laid out from the whole HTML report at once.
    QBuffer htmlBuffer;
    htmlBuffer.open(QIODevice::WriteOnly);
    // For PDF the writers fill htmlBuffer, and the file receives bytes only from ReportPdf.
    QIODevice& target =
        options.format == ReportFormat::Pdf ? static_cast<QIODevice&>(htmlBuffer) : *file.device();
    ReportOutput out = html ? ReportOutput::html(target) : ReportOutput::ansi(target, m_env.ansi);

    // The lambdas capture the writers, the rows and the cells by reference and are called only
    // within this function while those objects live.
    std::function<void()> writeRow;
    std::function<void()> finish = [] {};
    std::unique_ptr<HtmlReportWriter> htmlWriter;
    std::unique_ptr<ReportCell> cells;
    std::unique_ptr<TsvReportWriter> tsvWriter;
    std::unique_ptr<ArticleFile> articleFile;
    if (filters->isArticleFile()) {
        articleFile = std::make_unique<ArticleFile>(out, sort);
        articleFile->writeHeader(m_env.texts);
        writeRow = [&] { articleFile->writeRow(rows); };
    } else if (!html) {
        DbError error;
        // A Tsv writer that fails to set up cancels the file before any header is written.
        tsvWriter = std::make_unique<TsvReportWriter>(out, m_env.system, filters->table, error);
        if (error.isError()) {
            file.cancel();
            return fail(result, 3864, {key, error.description});
        }
        tsvWriter->writeHeader(m_env.texts);
        writeRow = [&] { tsvWriter->writeRow(rows); };
    } else {
        HtmlReportPage page;
        page.key = key;
        page.subtitle = options.request.subtitle();
        page.pageTitle = QStringLiteral("RUVO - ") + caption(options.request, *filters);
        page.scope = scopeText(*filters, options.from, options.to);
        page.generator =
            QString::fromLatin1(ProgramName) +
            QStringLiteral(" V%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
        page.styleSheet = ReportDefinition::styleSheet(m_env.system);
        page.now = options.now;
        page.wide = filters->wide;
        cells = std::make_unique<ReportCell>(m_env.master, m_env.system, m_env.texts);
        htmlWriter = std::make_unique<HtmlReportWriter>(out, settings, definition, page, m_env.texts);
        htmlWriter->writeStart();
        writeRow = [&] { htmlWriter->writeRow(rows, *cells); };
        finish = [&] { htmlWriter->writeEnd(); };
    }

    // A progress callback returning false at the start cancels the run before any row is written.
    if (progress && !progress(0, total)) {
        file.cancel();
        result.status = ReportResult::Status::Cancelled;
        return result;
    }
    while (rows.next()) {
        writeRow();
        ++result.rows;
        // A failed device stops the loop, and the final flush then reports the failure.
        if (out.failed())
            break;
        if (progress && result.rows % ProgressStep == 0 && !progress(result.rows, total)) {
            file.cancel();
            result.status = ReportResult::Status::Cancelled;
            return result;
        }
    }
    // A row read error is checked after the loop, so the partial file is cancelled instead of
    // committed.
    if (rows.error().isError()) {
        file.cancel();
        return fail(result, 3864, {key, rows.error().description});
    }
    // For HTML this writes the end of the report; for the article file and Tsv it does nothing.
    finish();
    if (!out.flush()) {
        const QString reason = out.errorString();
        file.cancel();
        return fail(result, 3861, {shownPath, reason});
    }
    // The PDF is laid out from the whole buffer only after the HTML has been flushed into it.
    if (options.format == ReportFormat::Pdf) {
        QString error;
        if (!ReportPdf::write(htmlBuffer.data(), filters->wide, *file.device(), error)) {
            file.cancel();
            return fail(result, 3861, {shownPath, error});
        }
    }
    if (!file.commit())
        return fail(result, 3861, {shownPath, file.errorString()});
    // Characters missing from the ANSI page give only a notice and the file is kept; for HTML the
    // count stays 0 because its page is invalid.
    if (out.replaced() > 0)
        result.notices << m_env.texts(
            3873, {QString::number(out.replaced()), QString::number(m_env.ansi.number())});
    // The final call's result is ignored, since the file is already committed.
    if (progress)
        progress(result.rows, total);
    result.status = ReportResult::Status::Done;
    return result;
}

} // namespace ruvo
