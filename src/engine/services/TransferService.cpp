/*
 * Runs transfers to the printer and file exports, and writes a log line for each. Exports run
 * either inline through exportFile or on a background thread through startExport; there, the
 * written signal fills m_exportOutcome before finished emits it. Sends and requests lock the
 * exchange folder, start a TransferDriver and end in onDriverFinished, in abort or in an early
 * refusal. All of these go through end, which releases the lock, logs and emits finished. Change
 * marks are cleared after a delivery or a confirmed LBS file, and given back when a send does not
 * deliver.
 */
#include "TransferService.h"

#include "frame/AppContext.h"
#include "printer/RequestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ruvo {

namespace {

using Status = TransferOutcome::Status;

} // namespace

TransferService::TransferService(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context), m_setup(context), m_journal(context), m_marks(context),
      m_exportRun(context, m_setup, m_marks)
{
    // Registers the type with Qt's meta-type system, which queued connections carrying it need.
    qRegisterMetaType<TransferOutcome>();
    connect(&m_exportRun, &TransferExportRun::progressChanged, this, &TransferService::exportProgress);
    connect(&m_exportRun, &TransferExportRun::written, this, &TransferService::onExportWritten);
    // The export run emits written before finished, so onExportWritten fills m_exportOutcome
    // first. The exchange leaves it empty for the next export.
    connect(&m_exportRun, &TransferExportRun::finished, this,
            [this] { Q_EMIT exportFinished(std::exchange(m_exportOutcome, {})); });
}

TransferService::~TransferService()
{
    // The communication program never outlives the transfer it was started for.
    if (m_driver)
        m_driver->abort();
}

bool TransferService::lockExchange(TransferOutcome& outcome)
{
    // A fresh lock is made on each attempt, and m_lock stays null whenever the folder is not held.
    m_lock = std::make_unique<ExchangeLock>(m_context.settings().ostracomPath);
    if (m_lock->tryLock())
        return true;
    // The refusal names whoever holds the lock.
    outcome = TransferOutcome::refused(m_context.messages()(3116, m_lock->holder()));
    m_lock.reset();
    return false;
}

namespace {

TransferLog::Entry exportEntry(const TransferRequest& request)
{
    return TransferJournal::entry(request.mode == SendMode::Lbs ? QStringLiteral("lbs")
                                                                : QStringLiteral("export"),
                                  request.actions, request.mode, 0);
}

bool usesExchange(SendMode mode)
{
    return mode == SendMode::Rs232 || mode == SendMode::Ethernet;
}

} // namespace

TransferOutcome TransferService::exportFile(TransferRequest request, const ProgressCallback& progress)
{
    // Built first, because the request is moved into the export next.
    const TransferLog::Entry entry = exportEntry(request);
    TransferOutcome outcome = exportWithoutLog(std::move(request), progress);
    m_journal.write(entry, outcome);
    return outcome;
}

TransferOutcome TransferService::exportWithoutLog(TransferRequest request, const ProgressCallback& progress)
{
    TransferOutcome outcome;
    if (!prepareExport(request, outcome))
        return outcome;
    outcome.result = m_setup.job().run(request, progress);
    return endExport(request, outcome);
}

bool TransferService::prepareExport(TransferRequest& request, TransferOutcome& outcome)
{
    if (!m_setup.checkActions(request, outcome))
        return false;
    // Through the communication program tx.txt may be in use by a send.
    const bool exchange = usesExchange(request.mode);
    if (exchange && !lockExchange(outcome))
        return false;
    request.lbsComposition = request.mode == SendMode::FileExport && m_setup.standardMode() == SendMode::Lbs;
    // Only the LBS file's confirmation clears marks; the other exports are a look.
    request.clearsMarks = request.mode == SendMode::Lbs;
    // The file counts as the program's own in the exchange modes. For an LBS export it counts only
    // when its absolute path equals that of the configured LBS file, so a relative path to the
    // same file still matches.
    request.ownFile =
        exchange || (request.mode == SendMode::Lbs && QFileInfo(request.path).absoluteFilePath() ==
                                                          QFileInfo(m_setup.lbsFile()).absoluteFilePath());
    return true;
}

TransferOutcome TransferService::endExport(const TransferRequest& request, TransferOutcome outcome)
{
    // The lock is released only in the modes that took it in prepareExport.
    if (usesExchange(request.mode))
        m_lock.reset();
    if (!outcome.result.ok) {
        outcome.status = Status::Failed;
        outcome.message = outcome.result.error;
        return outcome;
    }
    // A successful job that wrote nothing ends as NothingToSend, not Done.
    outcome.status = outcome.result.wroteSomething() ? Status::Done : Status::NothingToSend;
    return outcome;
}

void TransferService::startExport(TransferRequest request)
{
    // A second start while one is running is dropped without a log line or a signal.
    if (m_exportRun.isRunning())
        return;
    const TransferLog::Entry entry = exportEntry(request);
    TransferOutcome outcome;
    if (prepareExport(request, outcome)) {
        QString error;
        // The request and the entry are kept for onExportWritten, which logs when the run reports
        // back.
        if (m_exportRun.start(request, error)) {
            m_exportRequest = request;
            m_exportEntry = entry;
            return;
        }
        // endExport releases any lock the export took. The status is then forced to Failed with
        // the marks' error, since the job never ran.
        outcome = endExport(request, outcome);
        outcome.status = Status::Failed;
        outcome.message = error;
    }
    m_journal.write(entry, outcome);
    Q_EMIT exportFinished(outcome);
}

void TransferService::onExportWritten(const TransferResult& result)
{
    TransferOutcome outcome;
    outcome.result = result;
    // The result is judged as it is for an inline export, and finished then emits this outcome.
    m_exportOutcome = endExport(m_exportRequest, outcome);
    m_journal.write(m_exportEntry, m_exportOutcome);
}

void TransferService::discardMarks(const TransferResult& result)
{
    m_marks.discard(result.marks);
}

TransferOutcome TransferService::confirmDelivery(const TransferResult& result)
{
    TransferOutcome outcome;
    outcome.status = Status::Done;
    outcome.result = result;
    // A table that fails to clear turns this Done outcome into Failed.
    m_marks.clear(result, outcome);
    TransferLog::Entry entry = TransferJournal::entry(QStringLiteral("lbs-confirm"), {}, SendMode::Lbs, 0);
    // The actions come from the result's per-action record counts rather than from a request.
    for (const auto& [action, records] : result.recordsPerAction)
        entry.actions << action;
    // The scale fetched the whole file.
    entry.linesDelivered = result.records;
    m_journal.write(entry, outcome);
    return outcome;
}

bool TransferService::prepareTransfer(TransferRequest& request, int store, TransferOutcome& outcome)
{
    // A transfer that is already running causes a refusal naming this program as the holder, with
    // its process id in the message.
    if (isRunning()) {
        outcome = TransferOutcome::refused(m_context.messages()(
            3116, {QStringLiteral("RUVO"), QString::number(QCoreApplication::applicationPid()), QString()}));
        return false;
    }
    QString error;
    request.path = m_setup.targetPath(request.mode, {}, error);
    if (request.path.isEmpty()) {
        outcome = TransferOutcome::refused(error);
        return false;
    }
    // When address returns empty, it has already filled the outcome itself; it also stores the
    // store name in the log entry.
    const QString printer = m_setup.address(request.mode, store, outcome, &m_logEntry.storeName);
    if (printer.isEmpty())
        return false;
    // A dash stands for no address and is passed to the driver as an empty string.
    m_address = printer == QLatin1String("-") ? QString() : printer;
    // The lock is taken last, so an earlier refusal never leaves it held.
    return lockExchange(outcome);
}

void TransferService::send(TransferRequest request, int store)
{
    if (isRunning()) {
        refuseWhileRunning(
            TransferJournal::entry(QStringLiteral("send"), request.actions, request.mode, store));
        return;
    }
    m_logEntry = TransferJournal::entry(QStringLiteral("send"), request.actions, request.mode, store);
    m_linesDelivered = 0;
    // An empty m_request tells onDriverFinished that this is a send, so no answer file is
    // reported.
    m_request.clear();
    TransferOutcome outcome;
    if (!m_setup.checkActions(request, outcome) || !prepareTransfer(request, store, outcome)) {
        end(outcome);
        return;
    }
    request.clearsMarks = true;
    request.ownFile = true;
    outcome.result = m_setup.job().run(request);
    if (!outcome.result.ok) {
        end(TransferOutcome::refused(outcome.result.error, Status::Failed));
        return;
    }
    if (!outcome.result.wroteSomething()) {
        // Nothing written means nothing to deliver, so the taken marks go back at once.
        discardMarks(outcome.result);
        outcome.status = Status::NothingToSend;
        end(outcome);
        return;
    }
    // Kept so that onDriverFinished and abort start from the job's result.
    m_outcome = outcome;
    Q_EMIT written(m_outcome.result);
    startDriver(request.mode);
    // The driver is told how many records the written file holds.
    m_driver->startTransfer(int(m_outcome.result.records));
}

void TransferService::startRequest(const QString& request, SendMode mode, int store)
{
    if (isRunning()) {
        refuseWhileRunning(TransferJournal::entry(QStringLiteral("request"), {request}, mode, store));
        return;
    }
    m_logEntry = TransferJournal::entry(QStringLiteral("request"), {request}, mode, store);
    m_linesDelivered = 0;
    if (!RequestFiles::isRequest(request)) {
        end(TransferOutcome::refused(m_context.messages()(3127, {request})));
        return;
    }
    // A request writes no file. This request only carries the mode for the target path and the
    // address.
    TransferRequest files;
    files.mode = mode;
    TransferOutcome outcome;
    if (!prepareTransfer(files, store, outcome)) {
        end(outcome);
        return;
    }
    m_request = request;
    // Cleared so that a request's outcome carries no result from an earlier send.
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
    // Texts the driver needs are looked up by number through the application context.
    m_driver = std::make_unique<TransferDriver>(s.ostracomPath, settings,
                                                [this](int number) { return m_context.LoadText(number); });
    connect(m_driver.get(), &TransferDriver::progressChanged, this, &TransferService::progressChanged);
    connect(m_driver.get(), &TransferDriver::finished, this, &TransferService::onDriverFinished);
}

void TransferService::onDriverFinished(TransferDriver::Outcome driverOutcome, const QString& message)
{
    TransferOutcome outcome = m_outcome;
    outcome.answerBackup = m_driver->answerBackup();
    // The lines delivered are taken from the driver's files as the first unsent line, so the log
    // shows how far the transfer got.
    m_linesDelivered = m_driver->files().TestTx().firstUnsent;
    if (!m_request.isEmpty())
        outcome.answerFile = m_driver->files().path(QStringLiteral("rx.txt"));
    switch (driverOutcome) {
    case TransferDriver::Outcome::Delivered:
        outcome.status = Status::Done;
        // Only what reached the printer loses its marks.
        m_marks.clear(outcome.result, outcome);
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
    // Every ending except a delivery gives the marks back.
    if (driverOutcome != TransferDriver::Outcome::Delivered)
        discardMarks(outcome.result);
    // The driver emitted this signal: it goes once control is back in the event loop.
    m_driver.release()->deleteLater();
    end(outcome);
}

void TransferService::end(TransferOutcome outcome)
{
    // Every ending, refused or not, releases the exchange lock and writes one log line.
    m_lock.reset();
    TransferLog::Entry entry = m_logEntry;
    entry.linesDelivered = m_linesDelivered;
    m_journal.write(entry, outcome);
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
    TransferOutcome outcome = TransferOutcome::refused(m_context.messages()(
        3116, {QStringLiteral("RUVO"), QString::number(QCoreApplication::applicationPid()), QString()}));
    m_journal.write(entry, outcome);
    Q_EMIT finished(outcome);
}

int TransferService::linesDelivered() const
{
    // While a driver exists, its live count is read; afterwards, the count saved at the end is
    // used.
    return m_driver ? m_driver->sentLines() : m_linesDelivered;
}

void TransferService::abort()
{
    if (!m_driver)
        return;
    m_driver->abort();
    if (!m_driver)
        return; // the driver ended the transfer itself, finished() went out
    // The outcome is built from the stored send result, so its marks go back and it ends as
    // Cancelled.
    TransferOutcome outcome = m_outcome;
    discardMarks(outcome.result);
    outcome.status = Status::Cancelled;
    outcome.message = m_context.messages()(3124);
    m_driver.reset();
    end(outcome);
}

} // namespace ruvo
