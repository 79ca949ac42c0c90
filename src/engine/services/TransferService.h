#pragma once

#include "MarkClearing.h"
#include "TransferExportRun.h"
#include "TransferJournal.h"
#include "TransferOutcome.h"
#include "TransferSetup.h"
#include "printer/ExchangeLock.h"
#include "printer/TransferDriver.h"
#include "printer/TransferLog.h"

#include <QObject>
#include <memory>

namespace ruvo {

class AppContext;

// Takes a transfer from the user's choice to the printer: the settings'
// code pages, paths and send mode, the transfer file through the writers,
// the communication program through its driver, and the change marks of
// what was delivered. The command-line tool and the transfer view both
// drive transfers through this one service.
class TransferService : public QObject
{
    Q_OBJECT

public:
    using Store = TransferSetup::Store;

    explicit TransferService(AppContext& context, QObject* parent = nullptr);
    ~TransferService() override;

    // Opens what a transfer needs: the master and system databases with
    // their tables, the code pages. False with the reason otherwise.
    bool open(QString& error) { return m_setup.open(error); }

    // The send mode of the settings, and the transfer file of a mode (see
    // TransferSetup).
    SendMode standardMode() const { return m_setup.standardMode(); }
    QString targetPath(SendMode mode, const QString& chosen, QString& error) const
    {
        return m_setup.targetPath(mode, chosen, error);
    }

    bool multiPrinter() const { return m_setup.multiPrinter(); }
    QList<Store> stores(QString& error) const { return m_setup.stores(error); }

    // Writes the transfer file and nothing else (a file export, the LBS
    // file, or tx.txt for a look before sending).
    TransferOutcome exportFile(TransferRequest request, const ProgressCallback& progress = {});
    // The same on a thread of its own, so a window keeps drawing while the
    // file is written: exportProgress meanwhile, exportFinished at the end,
    // also of an export refused at once. Ignored while an export runs.
    void startExport(TransferRequest request);
    bool isExporting() const { return m_exportRun.isRunning(); }
    // The export stops at its next record and leaves no file; the marks stay.
    void cancelExport() { m_exportRun.cancel(); }
    // The printer took the LBS file: the change marks of what it carried go.
    TransferOutcome confirmDelivery(const TransferResult& result);
    // The LBS file was not taken (or an export is dropped): every mark stays.
    void discardMarks(const TransferResult& result);

    // Writes tx.txt and sends it through the communication program; store
    // picks the printer of an installation with several. finished() tells the
    // end, also of a send that could not start.
    void send(TransferRequest request, int store = 0);
    // Asks the printer for a reading ("X00", "Z00", "Z01", "Z02").
    void startRequest(const QString& request, SendMode mode, int store = 0);
    // The cancel button: the communication program is ended in order.
    void cancel();
    // The program must end now: the communication program is ended at once.
    void abort();

    bool isRunning() const { return m_driver != nullptr; }
    // Lines of tx.txt the communication program has marked as sent, while
    // a transfer runs; afterwards those of the last transfer.
    int linesDelivered() const;
    const TransferOutcome& outcome() const { return m_outcome; }

Q_SIGNALS:
    // The transfer file of a send is written; the program starts next.
    void written(const ruvo::TransferResult& result);
    void progressChanged(const QString& text);
    void finished(const ruvo::TransferOutcome& outcome);
    void exportProgress(qint64 done, qint64 total);
    void exportFinished(const ruvo::TransferOutcome& outcome);

private:
    TransferOutcome exportWithoutLog(TransferRequest request, const ProgressCallback& progress);
    bool prepareExport(TransferRequest& request, TransferOutcome& outcome);
    TransferOutcome endExport(const TransferRequest& request, TransferOutcome outcome);
    void onExportWritten(const TransferResult& result);
    bool prepareTransfer(TransferRequest& request, int store, TransferOutcome& outcome);
    bool lockExchange(TransferOutcome& outcome);
    void startDriver(SendMode mode);
    void onDriverFinished(TransferDriver::Outcome outcome, const QString& message);
    void end(TransferOutcome outcome);
    void refuseWhileRunning(const TransferLog::Entry& entry);

    AppContext& m_context;
    TransferSetup m_setup;
    TransferJournal m_journal;
    MarkClearing m_marks;
    std::unique_ptr<ExchangeLock> m_lock;
    std::unique_ptr<TransferDriver> m_driver;
    TransferOutcome m_outcome;
    QString m_request;
    QString m_address;
    TransferLog::Entry m_logEntry; // what runs, for the transfer log
    int m_linesDelivered = 0;
    TransferRequest m_exportRequest; // of the export on its own thread
    TransferLog::Entry m_exportEntry;
    TransferOutcome m_exportOutcome;
    TransferExportRun m_exportRun; // last: it ends its work before the rest goes
};

} // namespace ruvo
