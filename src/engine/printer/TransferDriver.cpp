#include "TransferDriver.h"

#include "OstracomLauncher.h"
#include "RequestFiles.h"

namespace ruvo {

namespace {

QString fiveDigits(int number)
{
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

} // namespace

TransferDriver::TransferDriver(const QString& exchangeFolder, const DriverSettings& settings, TextOf textOf,
                               QObject* parent)
    : QObject(parent), m_files(exchangeFolder), m_settings(settings), m_textOf(std::move(textOf))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TransferDriver::onTick);
    m_launcher = [folder = exchangeFolder](QString& error) { return OstracomLauncher::start(folder, error); };
}

void TransferDriver::show(int textNumber, int mode)
{
    showText(m_textOf ? m_textOf(textNumber) : QString::number(textNumber), mode);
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

void TransferDriver::startTransfer()
{
    m_request.clear();
    m_answerBackup.clear();
    m_running = true;
    m_commError = false;
    m_cancelled = false;
    m_requestMode = false;
    m_step = 0;
    SendData();
}

void TransferDriver::startRequest(const QString& request, const QSqlDatabase& master)
{
    m_running = true;
    m_commError = false;
    m_cancelled = false;
    m_requestMode = true;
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
    m_requestMode = false;
    m_step = 1;
    m_files.MakeCtrl(u'R');
    poll(m_settings.pollIntervalMs);
}

void TransferDriver::SendData()
{
    switch (m_step) {
    case 0: {
        m_stall = 0;
        showText(fiveDigits(m_files.CountTx()) + QStringLiteral(" Records"), ProgressText::AppendLine);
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
        if (m_commError) {
            show(2198, ProgressText::AppendLine);
            finish(Outcome::Stalled, m_textOf ? m_textOf(2198) : QString::number(2198));
        } else {
            finish(m_cancelled ? Outcome::Cancelled : Outcome::Delivered, {});
        }
        return;
    default:
        return;
    }
}

void TransferDriver::onTick()
{
    m_timer.stop();
    if (m_stall > m_settings.stallLimit) {
        m_commError = true;
        m_step = 2;
        m_stall = 0;
        // A request that got no answer ends like a transfer; step 3 would
        // otherwise wait for the second file for ever.
        m_requestMode = false;
        SendData();
        return;
    }
    if (m_step == 1 || m_step == 3) {
        SendData();
        return;
    }
    if (m_step == 10) {
        // A request waits for the printer's answer.
        bool endLine = false;
        if (m_files.TestRx(&endLine)) {
            if (endLine)
                ++m_stall;
            ImportData(1);
        } else {
            showText(QStringLiteral("<"), ProgressText::Append);
            // Waiting counts, so a printer that never answers ends the request.
            ++m_stall;
            poll(m_settings.pollIntervalMs);
        }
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
    if (!m_requestMode) {
        m_step = 2;
        SendData();
        return;
    }
    m_step = 10;
    onTick();
}

void TransferDriver::cancel()
{
    if (!m_running)
        return;
    m_timer.stop();
    if (m_commError) {
        finish(Outcome::Stalled, m_textOf ? m_textOf(2198) : QString::number(2198));
        return;
    }
    if (m_request == QLatin1String("X00") && m_requestMode)
        m_answerBackup = m_files.BackupRX(m_settings.backupFolder);
    m_cancelled = true;
    m_step = 2;
    m_requestMode = false;
    SendData();
}

void TransferDriver::finish(Outcome outcome, const QString& message)
{
    m_timer.stop();
    m_running = false;
    if (outcome == Outcome::Delivered && m_request == QLatin1String("X00") && m_answerBackup.isEmpty())
        m_answerBackup = m_files.BackupRX(m_settings.backupFolder);
    Q_EMIT finished(outcome, message);
}

} // namespace ruvo
