#include "TransferService.h"

#include "frame/AppContext.h"
#include "frame/WorkerContext.h"
#include "printer/ChangeMarks.h"
#include "printer/RequestFiles.h"
#include "printer/TransferAction.h"
#include "store/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ruvo {

namespace {

using Status = TransferOutcome::Status;

TransferOutcome refused(const QString& message, Status status = Status::Refused)
{
    TransferOutcome outcome;
    outcome.status = status;
    outcome.message = message;
    return outcome;
}

// How the log names a send mode and an outcome.
QString modeName(SendMode mode)
{
    switch (mode) {
    case SendMode::Rs232:
        return QStringLiteral("rs232");
    case SendMode::Lbs:
        return QStringLiteral("lbs");
    case SendMode::Ethernet:
        return QStringLiteral("ip");
    case SendMode::FileExport:
        return QStringLiteral("file");
    }
    return {};
}

QString statusName(Status status)
{
    switch (status) {
    case Status::Done:
        return QStringLiteral("done");
    case Status::NothingToSend:
        return QStringLiteral("nothing");
    case Status::Refused:
        return QStringLiteral("refused");
    case Status::Failed:
        return QStringLiteral("failed");
    case Status::NoCommunication:
        return QStringLiteral("no-communication");
    case Status::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

TransferLog::Entry logEntry(const QString& kind, const QStringList& actions, SendMode mode, int store)
{
    TransferLog::Entry entry;
    entry.kind = kind;
    entry.actions = actions;
    entry.mode = modeName(mode);
    entry.store = store;
    return entry;
}

// A table each database must hold: a file without it is empty or damaged.
struct RequiredTable
{
    DatabaseHandle& (Databases::*handle)();
    const char* table;
};

} // namespace

TransferService::TransferService(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    qRegisterMetaType<TransferOutcome>();
    connect(&m_export, &BackgroundRun::progressChanged, this, &TransferService::exportProgress);
    connect(&m_export, &BackgroundRun::finished, this,
            [this] { Q_EMIT exportFinished(std::exchange(m_exportOutcome, {})); });
}

TransferService::~TransferService()
{
    // The communication program never outlives the transfer it was started for.
    if (m_driver)
        m_driver->abort();
    // An export ended with the window: its file is not written, every mark stays.
    m_export.cancel();
    ChangeMarks::discard(m_context.databases().master().db(), m_exportMarks);
}

bool TransferService::open(QString& error)
{
    const MessageText text = m_context.messages();
    const WorkstationSettings& settings = m_context.settings();
    if (!settings.dataPathValid) {
        error = text(3110, {QDir::toNativeSeparators(m_context.home())});
        return false;
    }
    Databases& databases = m_context.databases();
    const RequiredTable required[] = {{&Databases::master, "UPD"}, {&Databases::system, "AKT"}};
    for (const RequiredTable& r : required) {
        DatabaseHandle& handle = (databases.*r.handle)();
        const QString file = QDir::toNativeSeparators(handle.path());
        if (!handle.isOpen() && !handle.open()) {
            error = handle.lastError().number == DbError::FileNotFound
                        ? text(3111, {file})
                        : text(3112, {file, handle.lastError().description});
            return false;
        }
        DbError dbError;
        const QVariant found = Sql::scalar(
            handle.db(),
            QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
            {QLatin1String(r.table)}, &dbError);
        if (dbError.isError()) {
            error = text(3112, {file, dbError.description});
            return false;
        }
        if (found.toInt() == 0) {
            error = text(3113, {file, QLatin1String(r.table)});
            return false;
        }
    }
    m_ansi = CodePage::byNumber(settings.ansiCodePage);
    m_oem = CodePage::byNumber(settings.oemCodePage);
    if (!m_ansi.isValid() || !m_oem.isValid()) {
        error = text(3114, {QString::number(settings.ansiCodePage), QString::number(settings.oemCodePage)});
        return false;
    }
    return true;
}

SendMode TransferService::standardMode() const
{
    switch (m_context.settings().stdPort) {
    case 2:
        return SendMode::Lbs;
    case 3:
        return SendMode::Ethernet;
    default:
        return SendMode::Rs232;
    }
}

QString TransferService::targetPath(SendMode mode, const QString& chosen, QString& error) const
{
    const MessageText text = m_context.messages();
    switch (mode) {
    case SendMode::FileExport: {
        const QFileInfo info(chosen);
        const QString path = TransferJob::exportFileName(chosen);
        if (chosen.isEmpty() || info.isDir() || chosen.endsWith(u'/') || chosen.endsWith(QDir::separator()) ||
            QFileInfo(path).fileName() == QLatin1String(".dat")) {
            error = text(3126, {QDir::toNativeSeparators(chosen)});
            return {};
        }
        return path;
    }
    case SendMode::Lbs:
        return chosen.isEmpty() ? lbsFile() : chosen;
    case SendMode::Rs232:
    case SendMode::Ethernet: {
        const QString folder = m_context.settings().ostracomPath;
        if (folder.isEmpty() || folder.startsWith(u'?')) {
            error = text(3115);
            return {};
        }
        // A folder that is not there is a wrong setting, not one to create:
        // the communication program would not be found in it either.
        if (!QFileInfo(folder).isDir()) {
            error = text(3130, {QDir::toNativeSeparators(folder)});
            return {};
        }
        return QDir(folder).filePath(QStringLiteral("tx.txt"));
    }
    }
    return {};
}

QString TransferService::lbsFile() const
{
    return QDir(m_context.home()).filePath(QStringLiteral("Output.txt"));
}

bool TransferService::multiPrinter() const
{
    return m_context.settings().HasOption(Option::MultiPrinter);
}

QList<TransferService::Store> TransferService::stores(QString& error) const
{
    QList<Store> stores;
    DbError dbError;
    // Name and address by position: the second and third column of FIL.
    QSqlQuery query = Sql::select(m_context.databases().master().db(),
                                  QStringLiteral("select * from FIL order by 1"), {}, &dbError);
    if (dbError.isError()) {
        error = m_context.messages()(
            3102, {QDir::toNativeSeparators(m_context.databases().master().path()), dbError.description});
        return {};
    }
    while (query.next())
        stores.append(
            {query.value(0).toInt(), query.value(1).toString(), query.value(2).toString().trimmed()});
    return stores;
}

TransferJob TransferService::job() const
{
    Databases& databases = m_context.databases();
    TransferJob job(databases.master().db(), databases.system().db(), qint64(m_context.settings().flags),
                    m_ansi, m_oem);
    job.setMessageText(m_context.messages());
    return job;
}

bool TransferService::checkActions(const TransferRequest& request, TransferOutcome& outcome) const
{
    const MessageText text = m_context.messages();
    for (const QString& name : request.actions) {
        const TransferAction* action = TransferActions::find(name);
        if (!action) {
            outcome = refused(text(3101, {name}));
            return false;
        }
        if (action->request && !action->writer) {
            outcome = refused(text(3121, {name}));
            return false;
        }
    }
    return true;
}

bool TransferService::lockExchange(TransferOutcome& outcome)
{
    m_lock = std::make_unique<ExchangeLock>(m_context.settings().ostracomPath);
    if (m_lock->tryLock())
        return true;
    outcome = refused(m_context.messages()(3116, m_lock->holder()));
    m_lock.reset();
    return false;
}

namespace {

TransferLog::Entry exportEntry(const TransferRequest& request)
{
    return logEntry(request.mode == SendMode::Lbs ? QStringLiteral("lbs") : QStringLiteral("export"),
                    request.actions, request.mode, 0);
}

bool usesExchange(SendMode mode)
{
    return mode == SendMode::Rs232 || mode == SendMode::Ethernet;
}

} // namespace

TransferOutcome TransferService::exportFile(TransferRequest request, const ProgressCallback& progress)
{
    const TransferLog::Entry entry = exportEntry(request);
    TransferOutcome outcome = exportWithoutLog(std::move(request), progress);
    log(entry, outcome);
    return outcome;
}

TransferOutcome TransferService::exportWithoutLog(TransferRequest request, const ProgressCallback& progress)
{
    TransferOutcome outcome;
    if (!prepareExport(request, outcome))
        return outcome;
    outcome.result = job().run(request, progress);
    return endExport(request, outcome);
}

bool TransferService::prepareExport(TransferRequest& request, TransferOutcome& outcome)
{
    if (!checkActions(request, outcome))
        return false;
    // Through the communication program tx.txt may be in use by a send.
    const bool exchange = usesExchange(request.mode);
    if (exchange && !lockExchange(outcome))
        return false;
    request.lbsComposition = request.mode == SendMode::FileExport && standardMode() == SendMode::Lbs;
    // Only the LBS file's confirmation clears marks; the other exports are a look.
    request.clearsMarks = request.mode == SendMode::Lbs;
    request.ownFile =
        exchange || (request.mode == SendMode::Lbs &&
                     QFileInfo(request.path).absoluteFilePath() == QFileInfo(lbsFile()).absoluteFilePath());
    return true;
}

TransferOutcome TransferService::endExport(const TransferRequest& request, TransferOutcome outcome)
{
    if (usesExchange(request.mode))
        m_lock.reset();
    if (!outcome.result.ok) {
        outcome.status = Status::Failed;
        outcome.message = outcome.result.error;
        return outcome;
    }
    outcome.status = outcome.result.wroteSomething() ? Status::Done : Status::NothingToSend;
    return outcome;
}

void TransferService::startExport(TransferRequest request)
{
    if (m_export.isRunning())
        return;
    const TransferLog::Entry entry = exportEntry(request);
    TransferOutcome outcome;
    if (prepareExport(request, outcome)) {
        // The marks are copied through this connection, which clears them
        // once the printer has the file; the rows are read through the
        // export's own, after the copy, as a run on one connection reads them.
        QString error;
        m_exportMarks = job().takeMarks(request, error);
        if (error.isEmpty()) {
            request.marksTaken = true;
            auto worker = std::make_shared<WorkerContext>(m_context);
            const qint64 options = qint64(m_context.settings().flags);
            m_export.start([this, worker, request, entry, options, ansi = m_ansi,
                            oem = m_oem](BackgroundRun& run) {
                TransferResult result;
                QString openError;
                if (worker->open(openError)) {
                    TransferJob job(worker->master().db(), worker->system().db(), options, ansi, oem);
                    job.setMessageText(worker->messages());
                    result = job.run(request,
                                     [&run](qint64 done, qint64 total) { return run.progress(done, total); });
                } else {
                    result.error = openError;
                }
                worker->close();
                run.post([this, request, entry, result] {
                    endBackgroundExport(request, result);
                    log(entry, m_exportOutcome);
                });
            });
            return;
        }
        outcome = endExport(request, outcome);
        outcome.status = Status::Failed;
        outcome.message = error;
    }
    log(entry, outcome);
    Q_EMIT exportFinished(outcome);
}

void TransferService::endBackgroundExport(const TransferRequest& request, TransferResult result)
{
    const QMap<QString, QString> marks = std::exchange(m_exportMarks, {});
    if (result.ok)
        result.marks = marks;
    else
        ChangeMarks::discard(m_context.databases().master().db(), marks);
    TransferOutcome outcome;
    outcome.result = std::move(result);
    m_exportOutcome = endExport(request, outcome);
}

bool TransferService::clearMarks(const TransferResult& result, TransferOutcome& outcome)
{
    bool ok = true;
    for (auto it = result.marks.cbegin(); it != result.marks.cend(); ++it) {
        DbError error;
        const qint64 cleared =
            ok ? ChangeMarks::ClearUPDFlag(m_context.databases().master().db(), it.key(), it.value(), &error)
               : -1;
        if (cleared < 0) {
            if (ok) {
                outcome.status = Status::Failed;
                outcome.message = m_context.messages()(3123, {it.key(), error.description});
            }
            ok = false;
            ChangeMarks::discard(m_context.databases().master().db(), it.value());
            continue;
        }
        outcome.cleared << qMakePair(it.key(), cleared);
    }
    return ok;
}

void TransferService::discardMarks(const TransferResult& result)
{
    ChangeMarks::discard(m_context.databases().master().db(), result.marks);
}

TransferOutcome TransferService::confirmDelivery(const TransferResult& result)
{
    TransferOutcome outcome;
    outcome.status = Status::Done;
    outcome.result = result;
    clearMarks(result, outcome);
    TransferLog::Entry entry = logEntry(QStringLiteral("lbs-confirm"), {}, SendMode::Lbs, 0);
    for (const auto& [action, records] : result.recordsPerAction)
        entry.actions << action;
    // The scale fetched the whole file.
    entry.linesDelivered = result.records;
    log(entry, outcome);
    return outcome;
}

QString TransferService::address(SendMode mode, int store, TransferOutcome& outcome) const
{
    const MessageText text = m_context.messages();
    QString address = m_context.settings().ipAddress.trimmed();
    if (multiPrinter()) {
        if (store == 0) {
            outcome = refused(text(3119));
            return {};
        }
        QString error;
        const QList<Store> all = stores(error);
        if (!error.isEmpty()) {
            outcome = refused(error, Status::Failed);
            return {};
        }
        const auto found =
            std::find_if(all.cbegin(), all.cend(), [store](const Store& s) { return s.number == store; });
        if (found == all.cend()) {
            outcome = refused(text(3120, {QString::number(store)}));
            return {};
        }
        address = found->address;
    }
    if (mode == SendMode::Ethernet && address.isEmpty()) {
        outcome = refused(multiPrinter() ? text(3125, {QString::number(store)}) : text(3118));
        return {};
    }
    return address.isEmpty() ? QStringLiteral("-") : address;
}

bool TransferService::prepareTransfer(TransferRequest& request, int store, TransferOutcome& outcome)
{
    if (isRunning()) {
        outcome = refused(m_context.messages()(
            3116, {QStringLiteral("RUVO"), QString::number(QCoreApplication::applicationPid()), QString()}));
        return false;
    }
    QString error;
    request.path = targetPath(request.mode, {}, error);
    if (request.path.isEmpty()) {
        outcome = refused(error);
        return false;
    }
    const QString printer = address(request.mode, store, outcome);
    if (printer.isEmpty())
        return false;
    m_address = printer == QLatin1String("-") ? QString() : printer;
    return lockExchange(outcome);
}

void TransferService::send(TransferRequest request, int store)
{
    if (isRunning()) {
        refuseWhileRunning(logEntry(QStringLiteral("send"), request.actions, request.mode, store));
        return;
    }
    m_logEntry = logEntry(QStringLiteral("send"), request.actions, request.mode, store);
    m_linesDelivered = 0;
    m_request.clear();
    TransferOutcome outcome;
    if (!checkActions(request, outcome) || !prepareTransfer(request, store, outcome)) {
        end(outcome);
        return;
    }
    request.clearsMarks = true;
    request.ownFile = true;
    outcome.result = job().run(request);
    if (!outcome.result.ok) {
        end(refused(outcome.result.error, Status::Failed));
        return;
    }
    if (!outcome.result.wroteSomething()) {
        discardMarks(outcome.result);
        outcome.status = Status::NothingToSend;
        end(outcome);
        return;
    }
    m_outcome = outcome;
    Q_EMIT written(m_outcome.result);
    startDriver(request.mode);
    m_driver->startTransfer(int(m_outcome.result.records));
}

void TransferService::startRequest(const QString& request, SendMode mode, int store)
{
    if (isRunning()) {
        refuseWhileRunning(logEntry(QStringLiteral("request"), {request}, mode, store));
        return;
    }
    m_logEntry = logEntry(QStringLiteral("request"), {request}, mode, store);
    m_linesDelivered = 0;
    if (!RequestFiles::isRequest(request)) {
        end(refused(m_context.messages()(3127, {request})));
        return;
    }
    TransferRequest files;
    files.mode = mode;
    TransferOutcome outcome;
    if (!prepareTransfer(files, store, outcome)) {
        end(outcome);
        return;
    }
    m_request = request;
    m_outcome = {};
    startDriver(mode);
    m_driver->startRequest(request, m_context.databases().master().db());
}

void TransferService::startDriver(SendMode mode)
{
    const WorkstationSettings& s = m_context.settings();
    DriverSettings settings =
        DriverSettings::fromWorkstation(s, m_context.home(), mode == SendMode::Ethernet);
    // The printer of the transfer: the settings' or the chosen store's.
    settings.address = m_address;
    m_driver = std::make_unique<TransferDriver>(s.ostracomPath, settings,
                                                [this](int number) { return m_context.LoadText(number); });
    connect(m_driver.get(), &TransferDriver::progressChanged, this, &TransferService::progressChanged);
    connect(m_driver.get(), &TransferDriver::finished, this, &TransferService::onDriverFinished);
}

void TransferService::onDriverFinished(TransferDriver::Outcome driverOutcome, const QString& message)
{
    TransferOutcome outcome = m_outcome;
    outcome.answerBackup = m_driver->answerBackup();
    m_linesDelivered = m_driver->files().TestTx().firstUnsent;
    if (!m_request.isEmpty())
        outcome.answerFile = m_driver->files().path(QStringLiteral("rx.txt"));
    switch (driverOutcome) {
    case TransferDriver::Outcome::Delivered:
        outcome.status = Status::Done;
        // Only what reached the printer loses its marks.
        clearMarks(outcome.result, outcome);
        break;
    case TransferDriver::Outcome::Stalled:
        outcome.status = Status::NoCommunication;
        outcome.message = message;
        break;
    case TransferDriver::Outcome::Cancelled:
        outcome.status = Status::Cancelled;
        outcome.message = m_context.messages()(3124);
        break;
    case TransferDriver::Outcome::Failed:
        outcome.status = Status::Failed;
        outcome.message = message;
        break;
    }
    if (driverOutcome != TransferDriver::Outcome::Delivered)
        discardMarks(outcome.result);
    // The driver emitted this signal: it goes once control is back in the event loop.
    m_driver.release()->deleteLater();
    end(outcome);
}

void TransferService::end(TransferOutcome outcome)
{
    m_lock.reset();
    TransferLog::Entry entry = m_logEntry;
    entry.linesDelivered = m_linesDelivered;
    log(entry, outcome);
    m_outcome = std::move(outcome);
    Q_EMIT finished(m_outcome);
}

void TransferService::cancel()
{
    if (m_driver)
        m_driver->cancel();
}

void TransferService::refuseWhileRunning(const TransferLog::Entry& entry)
{
    // The running transfer keeps its lock, its outcome and its log entry.
    TransferOutcome outcome = refused(m_context.messages()(
        3116, {QStringLiteral("RUVO"), QString::number(QCoreApplication::applicationPid()), QString()}));
    log(entry, outcome);
    Q_EMIT finished(outcome);
}

int TransferService::linesDelivered() const
{
    return m_driver ? m_driver->sentLines() : m_linesDelivered;
}

void TransferService::log(TransferLog::Entry entry, TransferOutcome& outcome) const
{
    entry.time = QDateTime::currentDateTime();
    entry.records = outcome.result.records;
    entry.outcome = statusName(outcome.status);
    entry.message = outcome.message;
    const TransferLog file(m_context.home());
    QString error;
    if (!file.append(entry, &error))
        outcome.logError = m_context.messages()(3450, {QDir::toNativeSeparators(file.path()), error});
}

void TransferService::abort()
{
    if (!m_driver)
        return;
    m_driver->abort();
    if (!m_driver)
        return; // the driver ended the transfer itself, finished() went out
    TransferOutcome outcome = m_outcome;
    discardMarks(outcome.result);
    outcome.status = Status::Cancelled;
    outcome.message = m_context.messages()(3124);
    m_driver.reset();
    end(outcome);
}

} // namespace ruvo
