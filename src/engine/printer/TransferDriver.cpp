#include "TransferDriver.h"

#include "RequestFiles.h"
#include "base/WorkstationSettings.h"

#include <QDir>

namespace ruvo {

namespace {

QString fiveDigits(int number)
{
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

} // namespace

DriverSettings DriverSettings::fromWorkstation(const WorkstationSettings& workstation, const QString& home,
                                               bool ethernet)
{
    DriverSettings settings;
    settings.startDelayMs = workstation.startDelayMs;
    settings.commandDelayMs = workstation.commandDelayMs;
    settings.pollIntervalMs = workstation.pollIntervalMs;
    settings.stallLimit = workstation.stallLimit;
    settings.gracePeriodMs = workstation.gracePeriodMs;
    settings.answerLimitMs = workstation.answerLimitS * 1000;
    settings.comPort = workstation.comPort;
    settings.ethernet = ethernet;
    settings.address = workstation.ipAddress;
    settings.templatePath = QDir(home).filePath(QStringLiteral("ostracomstd.txt"));
    settings.backupFolder = QDir(home).filePath(QStringLiteral("Backup"));
    return settings;
}

TransferDriver::TransferDriver(const QString& exchangeFolder, const DriverSettings& settings, TextOf textOf,
                               QObject* parent)
    : QObject(parent), m_files(exchangeFolder), m_settings(settings), m_textOf(std::move(textOf)),
      m_texts(m_textOf), m_program(exchangeFolder)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TransferDriver::onTick);
    m_program.setTexts(m_texts);
    m_program.setGracePeriod(m_settings.gracePeriodMs);
    connect(&m_program, &OstracomLauncher::ended, this, [this] {
        if (m_closing)
            complete(m_pendingOutcome, m_pendingMessage);
    });
    m_launcher = [this](QString& error) { return m_program.start(error); };
}

TransferDriver::~TransferDriver()
{
    m_timer.stop();
    disconnect(&m_program, nullptr, this, nullptr);
    m_program.endNow();
}

void TransferDriver::show(int textNumber, int mode)
{
    showText(text(textNumber), mode);
}

void TransferDriver::showText(const QString& text, int mode)
{
    m_progress.ShowMsg(text, mode);
    Q_EMIT progressChanged(m_progress.text());
}

void TransferDriver::poll(int milliseconds)
{
    m_timer.start(milliseconds);
}

void TransferDriver::settlePrevious()
{
    // A run that is still ending its program finishes before the next starts.
    if (m_closing)
        m_program.endNow();
}

void TransferDriver::startTransfer()
{
    startTransfer(-1);
}

void TransferDriver::startTransfer(int writtenLines)
{
    settlePrevious();
    m_request.clear();
    m_answerBackup.clear();
    m_running = true;
    m_commError = false;
    m_cancelled = false;
    m_requestMode = false;
    m_x00Request = false;
    m_foreignTx = false;
    m_closeSent = false;
    m_expectedLines = writtenLines;
    m_step = 0;
    SendData();
}

void TransferDriver::startRequest(const QString& request, const QSqlDatabase& master)
{
    settlePrevious();
    m_running = true;
    m_commError = false;
    m_cancelled = false;
    m_requestMode = true;
    m_x00Request = request == QLatin1String("X00");
    m_foreignTx = false;
    m_closeSent = false;
    m_expectedLines = -1;
    m_answerSize = 0;
    m_answerClock.invalidate();
    m_request = request;
    m_answerBackup.clear();
    m_master = master;
    ImportData(0);
}

void TransferDriver::ImportData(int phase)
{
    QString error;
    const QString tx = m_files.path(QStringLiteral("tx.txt"));
    if (phase == 0) {
        show(2199, ProgressText::Replace);
        m_files.clearRx();
        if (!RequestFiles::write(tx, m_request, 0, m_master, error)) {
            finish(Outcome::Failed, error);
            return;
        }
        m_step = 0;
        SendData();
        return;
    }
    // The answer is there: the second file returns the printer to normal operation.
    RequestFiles::write(tx, m_request, 1, m_master, error);
    m_txIdentity = m_files.txIdentity();
    m_requestMode = false;
    m_step = 1;
    m_files.MakeCtrl(u'R');
    // The first pass left its count or its wait marks on an open line.
    m_progress.startLine();
    Q_EMIT progressChanged(m_progress.text());
    poll(m_settings.pollIntervalMs);
}

void TransferDriver::SendData()
{
    switch (m_step) {
    case 0: {
        m_stall = 0;
        if (const qint64 stale = OstracomLauncher::endStale(m_files.folder(), m_settings.gracePeriodMs))
            showText(text(3301, {QString::number(stale)}), ProgressText::AppendLine);
        m_txIdentity = m_files.txIdentity();
        showText(fiveDigits(m_txIdentity.lines) + QStringLiteral(" Records"), ProgressText::AppendLine);
        if (m_expectedLines >= 0 && m_txIdentity.lines != m_expectedLines) {
            const QString message =
                text(3303, {QDir::toNativeSeparators(m_files.path(QStringLiteral("tx.txt"))),
                            QString::number(m_txIdentity.lines), QString::number(m_expectedLines)});
            showText(message, ProgressText::AppendLine);
            finish(Outcome::Failed, message);
            return;
        }
        show(2193, ProgressText::AppendLine);
        m_files.MakeOstractrl(m_settings.templatePath, m_settings.comPort, m_settings.ethernet,
                              m_settings.address);
        show(2194, ProgressText::AppendLine);
        m_files.MakeCtrl(u'R');
        m_files.RemoveOstracomLog();
        QString error;
        if (!m_launcher || !m_launcher(error)) {
            showText(error, ProgressText::AppendLine);
            finish(Outcome::Failed, error);
            return;
        }
        m_step = 1;
        m_sentLines = 0;
        poll(m_settings.startDelayMs);
        return;
    }
    case 1:
        show(2195, ProgressText::AppendLine);
        m_files.MakeCtrl(u's');
        showText(QStringLiteral("00000"), ProgressText::Append);
        m_step = 2;
        poll(m_settings.commandDelayMs);
        return;
    case 2:
        showText(QStringLiteral("\r\n"), ProgressText::Append);
        show(2196, ProgressText::AppendLine);
        m_files.MakeCtrl(u'S');
        m_step = 3;
        poll(m_settings.commandDelayMs);
        return;
    case 3:
        if (m_requestMode)
            return;
        show(2197, ProgressText::AppendLine);
        m_files.MakeCtrl(u'G');
        m_closeSent = true;
        if (m_commError) {
            show(2198, ProgressText::AppendLine);
            finish(Outcome::Stalled, text(2198));
        } else if (m_foreignTx) {
            const QString message =
                text(3302, {QDir::toNativeSeparators(m_files.path(QStringLiteral("tx.txt")))});
            showText(message, ProgressText::AppendLine);
            finish(Outcome::Failed, message);
        } else {
            finish(m_cancelled ? Outcome::Cancelled : Outcome::Delivered, {});
        }
        return;
    default:
        return;
    }
}

void TransferDriver::endWithoutCommunication()
{
    m_commError = true;
    m_step = 2;
    m_stall = 0;
    // A request that got no answer ends like a transfer; step 3 would
    // otherwise wait for the second file for ever.
    m_requestMode = false;
    SendData();
}

void TransferDriver::onTick()
{
    m_timer.stop();
    if (m_stall > m_settings.stallLimit) {
        endWithoutCommunication();
        return;
    }
    if (m_step == 1 || m_step == 3) {
        SendData();
        return;
    }
    if (m_step == 10) {
        waitForAnswer();
        return;
    }
    if (m_files.TestCtrl()) {
        // The program has not taken its command. Counted towards the stall
        // limit, so a program that never takes one cannot hold the transfer forever.
        showText(QStringLiteral("TestCtl........"), ProgressText::AppendLine);
        ++m_stall;
        poll(m_settings.pollIntervalMs);
        return;
    }
    const OstracomFiles::TxState tx = m_files.TestTx();
    if (!tx.finished) {
        if (tx.readable) {
            if (tx.firstUnsent == m_sentLines)
                ++m_stall;
            m_sentLines = tx.firstUnsent;
        }
        showText(fiveDigits(m_sentLines), ProgressText::ReplaceLast5);
        poll(m_settings.pollIntervalMs);
        return;
    }
    // Every line carries its mark, but only the lines this transfer wrote
    // count: a file put in their place by someone else is not delivered.
    if (m_files.txIdentity() != m_txIdentity) {
        m_foreignTx = true;
        m_requestMode = false;
        m_step = 2;
        SendData();
        return;
    }
    if (!m_requestMode) {
        m_step = 2;
        SendData();
        return;
    }
    m_step = 10;
    m_answerClock.start();
    waitForAnswer();
}

void TransferDriver::waitForAnswer()
{
    bool endLine = false;
    if (m_files.TestRx(&endLine)) {
        if (endLine)
            ++m_stall;
        ImportData(1);
        return;
    }
    showText(QStringLiteral("<"), ProgressText::Append);
    // A printer that is writing its answer makes progress however long the
    // answer takes; one that stops halfway stalls. One that never starts gets
    // the answer limit.
    const qint64 size = m_files.rxSize();
    if (size > m_answerSize) {
        m_answerSize = size;
    } else if (m_answerSize > 0) {
        ++m_stall;
    } else if (m_answerClock.hasExpired(m_settings.answerLimitMs)) {
        endWithoutCommunication();
        return;
    }
    poll(m_settings.pollIntervalMs);
}

void TransferDriver::cancel()
{
    if (!m_running || m_closing)
        return;
    m_timer.stop();
    if (m_commError) {
        finish(Outcome::Stalled, text(2198));
        return;
    }
    // The answer of an X00 request is kept in either phase: the second one
    // only returns the printer to normal operation.
    if (m_x00Request)
        m_answerBackup = m_files.BackupRX(m_settings.backupFolder);
    m_cancelled = true;
    m_step = 2;
    m_requestMode = false;
    SendData();
}

void TransferDriver::abort()
{
    m_timer.stop();
    const bool transferRunning = m_running && !m_closing;
    if (transferRunning && m_x00Request && !m_commError)
        m_answerBackup = m_files.BackupRX(m_settings.backupFolder);
    if (transferRunning && !m_program.isRunning())
        m_files.MakeCtrl(u'G'); // a program started by another launcher is told at least
    // Ending a program that is being closed completes that run through ended().
    m_program.endNow();
    if (m_running && !m_closing) {
        m_cancelled = true;
        complete(Outcome::Cancelled, {});
    }
}

void TransferDriver::finish(Outcome outcome, const QString& message)
{
    m_timer.stop();
    if (outcome == Outcome::Delivered && m_x00Request && m_answerBackup.isEmpty())
        m_answerBackup = m_files.BackupRX(m_settings.backupFolder);
    if (m_program.isRunning()) {
        // The work is done when the program is gone: it holds the port.
        m_closing = true;
        m_pendingOutcome = outcome;
        m_pendingMessage = message;
        m_program.endLater(!m_closeSent);
        return;
    }
    complete(outcome, message);
}

void TransferDriver::complete(Outcome outcome, const QString& message)
{
    m_closing = false;
    m_running = false;
    // The driver itself may outlive the run (it is deleted later); the
    // connection must not, or closing the database finds it still in use.
    m_master = QSqlDatabase();
    Q_EMIT finished(outcome, message);
}

} // namespace ruvo
