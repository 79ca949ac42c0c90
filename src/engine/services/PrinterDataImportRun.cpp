/*
 * Runs a printer data import on a background thread. start copies the code pages and the table
 * list into the run. The run opens its own connections, imports each table in turn from one open
 * file, and posts a start signal and a finish signal for each table back to the starting thread.
 */
#include "PrinterDataImportRun.h"

#include "DataFileService.h"
#include "frame/WorkerContext.h"
#include "maintenance/DataFileTexts.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace ruvo {

PrinterDataImportRun::PrinterDataImportRun(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context)
{
    connect(&m_run, &BackgroundRun::progressChanged, this, &PrinterDataImportRun::progressChanged);
    connect(&m_run, &BackgroundRun::finished, this, &PrinterDataImportRun::finished);
}

bool PrinterDataImportRun::start(const QString& path, const QStringList& tables)
{
    if (m_run.isRunning())
        return false;
    // The code pages are read here, on the calling thread, and handed to the run by value.
    const DataFileService service(m_context);
    auto worker = std::make_shared<WorkerContext>(m_context);
    const CodePage ansi = service.ansi();
    const CodePage unaddressed = service.unaddressed();
    return m_run.start([this, worker, ansi, unaddressed, path, tables](BackgroundRun& run) {
        QString openError;
        const bool connected = worker->open(openError);
        PrinterDataImport import(
            ImportContext{worker->master().db(), worker->system().db(), worker->messages()}, ansi,
            unaddressed);
        QFile file(path);
        if (connected && !file.open(QIODevice::ReadOnly))
            openError = worker->messages()(DataFileText::CannotOpen,
                                           {QDir::toNativeSeparators(path), file.errorString()});
        for (const QString& table : tables) {
            // Cancel is noticed only between tables.
            if (run.isCancelled())
                break;
            run.post([this, table] { Q_EMIT tableStarted(table); });
            TableImport result;
            // A failed connection or a failed file open still yields a finished result for every
            // table, each with the same message.
            if (!openError.isEmpty()) {
                result.table = table;
                result.message = openError;
            } else {
                result = import.importTable(
                    table, file, [&run](qint64 done, qint64 total) { return run.progress(done, total); });
            }
            run.post([this, result] { Q_EMIT tableFinished(result); });
        }
        worker->close();
    });
}

} // namespace ruvo
