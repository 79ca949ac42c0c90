#pragma once

#include "ReportFilters.h"
#include "ReportRequest.h"
#include "base/MessageText.h"
#include "printer/CodePage.h"
#include "printer/RecordStream.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

class ReportSettings;

enum class ReportFormat
{
    Html,
    Tsv,
    Pdf
};

// What the user chose in the report view (or on the command line).
struct ReportOptions
{
    ReportRequest request;
    qint64 from = 0;
    qint64 to = 0;
    int sort = 1; // 1-based
    ReportFormat format = ReportFormat::Html;
    // Another file than the one in Reports/ (or Office/ for the article file).
    QString path;
    QDateTime now = QDateTime::currentDateTime();
};

struct ReportResult
{
    enum class Status
    {
        Done,
        Failed,
        Cancelled
    };
    Status status = Status::Failed;
    QString path;
    QString error;
    qint64 rows = 0;
    // What the user should know of a file written all the same.
    QStringList notices;

    bool ok() const { return status == Status::Done; }
};

// Writes one report into its file: the list reports as HTML (also as PDF)
// or tab-separated text into the home's Reports/ folder, the article file
// into Office/. The rows are streamed from the database to the file; the
// file appears only when it is complete.
class ReportRun
{
public:
    struct Environment
    {
        QString home;
        QSqlDatabase master;
        QSqlDatabase system;
        MessageText texts;
        // The page of the files for office programs.
        CodePage ansi = CodePage::byNumber(1252);
    };

    explicit ReportRun(Environment environment);

    // The file a report goes to when no other is named.
    static QString defaultPath(const QString& home, const ReportFilters& filters, ReportFormat format,
                               int sort);
    // Whether the report can be written in that form: tab-separated text for
    // the lists with a spreadsheet export, the article file only as itself.
    static bool offers(const ReportFilters& filters, ReportFormat format);

    // The window caption: the request's title, else the report's own caption.
    QString caption(const ReportRequest& request, const ReportFilters& filters) const;
    // The middle of the page header: the range, with what the report lists.
    QString scopeText(const ReportFilters& filters, qint64 from, qint64 to) const;

    // progress may return false to cancel; the old file then stays.
    ReportResult run(const ReportOptions& options, const ProgressCallback& progress = {});

private:
    ReportResult fail(ReportResult result, int text, const QStringList& args) const;

    Environment m_env;
};

} // namespace ruvo
