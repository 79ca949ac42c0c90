/*
 * Opens and checks the databases that reports need, then builds from the application context the
 * environment each report run gets. run and caption create a fresh ReportRun for each call.
 * runSales opens the sales database when needed and writes its file through SalesReportFile.
 */
#include "ReportService.h"

#include "frame/AppContext.h"
#include "store/Sql.h"

#include <QDir>

namespace ruvo {

ReportService::ReportService(AppContext& context) : m_context(context) {}

bool ReportService::open(QString& error)
{
    const MessageText text = m_context.messages();
    const WorkstationSettings& settings = m_context.settings();
    if (!settings.dataPathValid) {
        error = text(3110, {QDir::toNativeSeparators(m_context.home())});
        return false;
    }
    struct RequiredTable
    {
        DatabaseHandle& handle;
        const char* table;
    };
    Databases& databases = m_context.databases();
    // Each database must open and hold its named table. Master is checked before system, and the
    // first failure ends the check with its message.
    const RequiredTable required[] = {{databases.master(), "D05"}, {databases.system(), "report"}};
    for (const RequiredTable& r : required) {
        const QString file = r.handle.location();
        // A handle that is already open is reused. A missing file gets a different message from
        // any other open error.
        if (!r.handle.isOpen() && !r.handle.open()) {
            error = r.handle.lastError().number == DbError::FileNotFound
                        ? text(3111, {file})
                        : text(3112, {file, r.handle.lastError().description});
            return false;
        }
        if (!Sql::tableExists(r.handle.db(), QLatin1String(r.table))) {
            error = text(3113, {file, QLatin1String(r.table)});
            return false;
        }
    }
    // Checked last, so a database error is reported ahead of a bad code page.
    if (!CodePage::byNumber(settings.ansiCodePage).isValid()) {
        error = text(3114, {QString::number(settings.ansiCodePage), QString::number(settings.oemCodePage)});
        return false;
    }
    return true;
}

ReportRun::Environment ReportService::environment() const
{
    ReportRun::Environment env;
    env.home = m_context.home();
    env.master = m_context.databases().master().db();
    env.system = m_context.databases().system().db();
    env.texts = m_context.messages();
    env.ansi = CodePage::byNumber(m_context.settings().ansiCodePage);
    return env;
}

QString ReportService::caption(const ReportRequest& request) const
{
    const std::optional<ReportFilters> found = filters(request.key());
    // A key without filters falls back to the request's own title.
    return found ? ReportRun(environment()).caption(request, *found) : request.title();
}

ReportResult ReportService::run(const ReportOptions& options, const ProgressCallback& progress)
{
    return ReportRun(environment()).run(options, progress);
}

ReportResult ReportService::runSales(const SalesReportFile::Options& options)
{
    Databases& databases = m_context.databases();
    ReportResult result;
    // The sales database opens only when first needed. A failed open returns a result with only
    // the error set.
    if (!databases.sales().isOpen() && !databases.OpenDB3(m_context.messageSink())) {
        result.error = m_context.messages()(3111, {databases.sales().location()});
        return result;
    }
    SalesReportFile::Environment env;
    env.home = m_context.home();
    env.sales = databases.sales().db();
    env.master = databases.master().db();
    env.system = databases.system().db();
    env.texts = m_context.messages();
    env.ansi = CodePage::byNumber(m_context.settings().ansiCodePage);
    return SalesReportFile(env).write(options);
}

} // namespace ruvo
