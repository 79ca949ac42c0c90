#pragma once

#include "reports/ReportRun.h"
#include "reports/SalesReportFile.h"

namespace ruvo {

class AppContext;

// The reports as the command-line tool and the report view run them: the
// databases they read opened and checked, the settings' code page and the
// user's language.
class ReportService
{
public:
    explicit ReportService(AppContext& context);

    // Opens the master and the system database; false with the reason.
    bool open(QString& error);

    // The report's filters with the defaults a new view shows.
    static std::optional<ReportFilters> filters(const QString& key) { return ReportFilters::forKey(key); }
    QString caption(const ReportRequest& request) const;

    ReportResult run(const ReportOptions& options, const ProgressCallback& progress = {});
    // The sales totals of the grid report as a file; opens the sales
    // database first.
    ReportResult runSales(const SalesReportFile::Options& options);

private:
    ReportRun::Environment environment() const;

    AppContext& m_context;
};

} // namespace ruvo
