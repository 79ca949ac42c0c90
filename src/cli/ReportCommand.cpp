/*
 * Runs the report command in two shapes. "report sales TABLE" goes to runSales with day bounds;
 * any other single key goes to run with number bounds and defaults from that key's ReportFilters.
 * Both check their options in turn, open a ReportService and print the written file and its row
 * count. While a key report is written, a StopSignals object turns Ctrl-C, SIGTERM or SIGHUP into
 * a flag the progress callback reads, so the service can stop and report the file as cancelled.
 */
#include "ReportCommand.h"

#include "reports/SalesReport.h"
#include "services/ReportService.h"

#include <QDir>
#include <atomic>
#include <csignal>

namespace ruvo::cli {

namespace {

// A number as the report view's fields take it: digits only.
bool parseNumber(const QString& text, qint64& number)
{
    // At most 15 digits, so the value stays well inside a qint64; "0042" gives 42, while "-1" and
    // "4.2" are refused.
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    number = text.toLongLong();
    return true;
}

// Written by the handler and read by the progress callback; zero means go on.
std::atomic<int> stopSignal{0};

extern "C" void onStopSignal(int number)
{
    // Only stores the number; nothing else is done inside the handler.
    stopSignal = number;
}

// While a report is written, Ctrl-C or a kill stops it at the next rows
// instead of ending the tool with the report's temporary file left behind.
class StopSignals
{
public:
    StopSignals()
    {
        // Cleared so a signal caught during an earlier report does not cancel this one.
        stopSignal = 0;
        for (int i = 0; i < Count; ++i) {
            m_previous[i] = std::signal(Numbers[i], onStopSignal);
            // A signal ignored when the tool started (nohup) stays ignored.
            if (m_previous[i] == SIG_IGN)
                std::signal(Numbers[i], SIG_IGN);
        }
    }
    ~StopSignals()
    {
        for (int i = 0; i < Count; ++i)
            std::signal(Numbers[i], m_previous[i] == SIG_ERR ? SIG_DFL : m_previous[i]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
#ifdef SIGHUP
    // SIGHUP is left out where the platform does not define it.
    static constexpr int Numbers[] = {SIGINT, SIGTERM, SIGHUP};
#else
    static constexpr int Numbers[] = {SIGINT, SIGTERM};
#endif
    static constexpr int Count = int(std::size(Numbers));
    using Handler = void (*)(int);
    Handler m_previous[Count]{};
};

} // namespace

QString ReportCommand::summary() const
{
    return QStringLiteral(
        "Write a list report (S001 .. S006) or the article file (A001) and print its name.");
}

// A day as the report's date fields show it, or as ISO.
bool parseDate(const QString& text, QDate& date)
{
    date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    return date.isValid();
}

int ReportCommand::runSales(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2 || !SalesReport::isTable(args[1])) {
        env.fail(env.text(3878, {args.value(1)}));
        return UsageError;
    }
    SalesReportFile::Options options;
    options.table = args[1].toUpper();
    // Each option is paired with the field it fills, so both bounds share one check and one
    // message naming the option.
    const QPair<const QCommandLineOption*, QDate*> bounds[] = {{&m_from, &options.from}, {&m_to, &options.to}};
    for (const auto& [option, value] : bounds) {
        if (parser.isSet(*option) && !parseDate(parser.value(*option), *value)) {
            env.fail(
                env.text(3879, {QStringLiteral("--") + option->names().constFirst(), parser.value(*option)}));
            return UsageError;
        }
    }
    // A lone --from means that one day: to takes its value.
    if (parser.isSet(m_from) && !parser.isSet(m_to))
        options.to = options.from;
    const QString format = parser.isSet(m_format) ? parser.value(m_format).toLower() : QStringLiteral("tsv");
    if (format == QLatin1String("pdf")) {
        options.format = ReportFormat::Pdf;
    } else if (format != QLatin1String("tsv")) {
        env.fail(env.text(3871, {options.table, parser.value(m_format)}));
        return UsageError;
    }
    if (parser.isSet(m_out)) {
        // An empty --out is a usage error rather than a path.
        if (parser.value(m_out).isEmpty()) {
            env.fail(env.text(3421, {QStringLiteral("--out")}));
            return UsageError;
        }
        options.path = QDir::current().absoluteFilePath(parser.value(m_out));
    }
    ReportService service(env.context);
    QString error;
    if (!service.open(error)) {
        env.fail(error);
        return Failure;
    }
    const ReportResult result = service.runSales(options);
    if (!result.ok()) {
        env.fail(result.error);
        return Failure;
    }
    env.say(env.text(3867, {QDir::toNativeSeparators(result.path), QString::number(result.rows)}));
    return Success;
}

int ReportCommand::run(const QCommandLineParser& parser, CliEnvironment& env)
{
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty() && args[0] == QLatin1String("sales"))
        return runSales(parser, env);
    if (args.size() != 1) {
        env.fail(env.text(3872));
        return UsageError;
    }
    const std::optional<ReportFilters> filters = ReportFilters::forKey(args[0]);
    if (!filters) {
        env.fail(env.text(3862, {args[0]}));
        return UsageError;
    }
    ReportOptions options;
    // The key's defaults fill the range first; given bounds overwrite them below.
    options.request = ReportRequest(filters->key, 1, {});
    options.from = filters->fromDefault;
    options.to = filters->toDefault;
    // Bounds on a key without a range are refused before they are parsed.
    if ((parser.isSet(m_from) || parser.isSet(m_to)) && !filters->hasRange) {
        env.fail(env.text(3874, {filters->key}));
        return UsageError;
    }
    const QPair<const QCommandLineOption*, qint64*> bounds[] = {{&m_from, &options.from},
                                                                {&m_to, &options.to}};
    for (const auto& [option, value] : bounds) {
        if (parser.isSet(*option) && !parseNumber(parser.value(*option), *value)) {
            env.fail(
                env.text(3868, {QStringLiteral("--") + option->names().constFirst(), parser.value(*option)}));
            return UsageError;
        }
    }
    if (parser.isSet(m_sort)) {
        // A key with no sort texts still accepts 1; with two texts, 1 and 2 pass and 3 is refused.
        const int choices = std::max(1, int(filters->sortTexts.size()));
        bool ok = false;
        options.sort = parser.value(m_sort).toInt(&ok);
        if (!ok || options.sort < 1 || options.sort > choices) {
            env.fail(env.text(3869, {filters->key, parser.value(m_sort), QString::number(choices)}));
            return UsageError;
        }
    }
    // Without --format, the article file writes tsv and every other key html.
    const QString format = parser.isSet(m_format)     ? parser.value(m_format).toLower()
                           : filters->isArticleFile() ? QStringLiteral("tsv")
                                                      : QStringLiteral("html");
    if (format == QLatin1String("html"))
        options.format = ReportFormat::Html;
    else if (format == QLatin1String("tsv"))
        options.format = ReportFormat::Tsv;
    else if (format == QLatin1String("pdf"))
        options.format = ReportFormat::Pdf;
    else {
        env.fail(env.text(3870, {parser.value(m_format)}));
        return UsageError;
    }
    // A known format can still be one this key does not offer.
    if (!ReportRun::offers(*filters, options.format)) {
        env.fail(env.text(3871, {filters->key, format}));
        return UsageError;
    }
    if (parser.isSet(m_at)) {
        options.now = QDateTime::fromString(parser.value(m_at), Qt::ISODate);
        if (!options.now.isValid()) {
            env.fail(env.text(3411));
            return UsageError;
        }
    }
    if (parser.isSet(m_out)) {
        if (parser.value(m_out).isEmpty()) {
            env.fail(env.text(3421, {QStringLiteral("--out")}));
            return UsageError;
        }
        options.path = QDir::current().absoluteFilePath(parser.value(m_out));
    }

    ReportService service(env.context);
    QString error;
    if (!service.open(error)) {
        env.fail(error);
        return Failure;
    }
    // Installed only around service.run, so a signal during parsing or opening ends the tool as
    // usual.
    const StopSignals stop;
    // The callback ignores its two counts and returns false once a signal was caught.
    const ReportResult result = service.run(options, [](qint64, qint64) { return stopSignal == 0; });
    // Checked before notices and errors, so a cancelled run reports only the file's path.
    if (result.status == ReportResult::Status::Cancelled) {
        env.fail(env.text(3865, {QDir::toNativeSeparators(result.path)}));
        return Failure;
    }
    // Notices go through env.fail even when the report succeeds, and the status stays Success.
    for (const QString& notice : result.notices)
        env.fail(notice);
    if (!result.ok()) {
        env.fail(result.error);
        return Failure;
    }
    env.say(env.text(3867, {QDir::toNativeSeparators(result.path), QString::number(result.rows)}));
    return Success;
}

} // namespace ruvo::cli
