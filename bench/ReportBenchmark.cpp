/*
 * Builds a temporary shop of count articles and times its file export. It then times the article
 * report as HTML and as tab-separated text, each the best of three runs, and prints sizes, times,
 * the HTML-to-export ratio and memory. The export and the report share the temporary folder and
 * both database handles. The error string is filled by whichever step fails, and any failure
 * prints it and returns 1.
 */
#include "ReportBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "Timing.h"
#include "base/BuiltInTexts.h"
#include "printer/CodePage.h"
#include "printer/TransferJob.h"
#include "reports/ReportRun.h"
#include "store/DatabaseHandle.h"
#include "store/Sql.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ruvo::bench {

int runReportBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    QString error;
    DatabaseHandle master(QStringLiteral("bench-master"));
    DatabaseHandle system(QStringLiteral("bench-system"));
    // On failure the message left in error is printed and nothing is timed.
    if (!createShop(dir.path(), master, system, count, error)) {
        out << "error: " << error << Qt::endl;
        return 1;
    }
    // The ingredient codes the articles' text lines name.
    for (int code = 1; code < 60; ++code)
        Sql::exec(master.db(), QStringLiteral("insert or ignore into D99 (F1, F2) values (?, ?)"),
                  {code, QStringLiteral("Zutat %1").arg(code)});

    TransferJob job(master.db(), system.db(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
    TransferRequest request;
    // Only table D05 is sent, and it is written to the file at request.path rather than to a
    // device.
    request.actions = {QStringLiteral("D05")};
    request.mode = SendMode::FileExport;
    request.path = dir.filePath(QStringLiteral("export.dat"));
    // The lambda keeps the job's error for the final check; bestSeconds turns a failed run into a
    // negative time.
    const double exportSeconds = bestSeconds([&] {
        const TransferResult result = job.run(request);
        if (!result.ok)
            error = result.error;
        return result.ok;
    });

    // The report's memory is what counts: the export before it is not measured.
    resetPeakRss();
    const double rssBefore = peakRssMb();
    // Message texts are looked up by number in the shipped built-in texts.
    const MessageText texts([](int number) { return BuiltInTexts::shipped().value(number); });
    ReportRun report({dir.path(), master.db(), system.db(), texts, CodePage::byNumber(1252)});
    ReportOptions options;
    options.request = ReportRequest(QStringLiteral("S001"), 1, {});
    options.from = 1;
    // The report spans articles 1 to count, and the check below expects exactly count rows, so
    // each article must give one row.
    options.to = count;
    qint64 htmlBytes = 0;
    const auto runReport = [&](ReportFormat format) {
        options.format = format;
        const ReportResult result = report.run(options);
        // A wrong row count also fails the run, with the count appended to the error, e.g. " (999
        // rows)" for count 1000.
        if (!result.ok() || result.rows != count) {
            error = result.error + QStringLiteral(" (%1 rows)").arg(result.rows);
            return false;
        }
        // Only the HTML run records its file size; the TSV file size is never printed.
        if (format == ReportFormat::Html)
            htmlBytes = QFileInfo(result.path).size();
        return true;
    };
    const double htmlSeconds = bestSeconds([&] { return runReport(ReportFormat::Html); });
    // The TSV runs are skipped when HTML failed, so the HTML error text is kept.
    const double tsvSeconds =
        htmlSeconds < 0 ? -1 : bestSeconds([&] { return runReport(ReportFormat::Tsv); });
    // Read after both formats, so the peak covers the HTML and TSV runs from the reset onward.
    const double peak = peakRssMb();
    // The times are checked only after every step has run, so a failed export does not stop the
    // report runs.
    if (exportSeconds < 0 || htmlSeconds < 0 || tsvSeconds < 0) {
        out << "error: " << error << Qt::endl;
        return 1;
    }

    // The ratio is best HTML seconds over best export seconds, e.g. 1.5 s against 0.5 s prints
    // 3.00.
    out << "articles: " << count << '\n'
        << "html_bytes: " << htmlBytes << '\n'
        << "export_bytes: " << QFileInfo(request.path).size() << '\n'
        << "html_s: " << QString::number(htmlSeconds, 'f', 3) << '\n'
        << "tsv_s: " << QString::number(tsvSeconds, 'f', 3) << '\n'
        << "export_s: " << QString::number(exportSeconds, 'f', 3) << '\n'
        << "runs: " << 3 << '\n'
        << "ratio: " << QString::number(htmlSeconds / exportSeconds, 'f', 2) << '\n'
        << "rss_before_mb: " << QString::number(rssBefore, 'f', 1) << '\n'
        << "peak_rss_mb: " << QString::number(peak, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace ruvo::bench
