/*
 * Writes an export on a background thread. start takes the change marks through the program's
 * connection, and the run then opens its own connections and runs a TransferJob. onWritten is
 * posted back to the starting thread and either hands the marks on in the result or gives them
 * back.
 */
#include "TransferExportRun.h"

#include "MarkClearing.h"
#include "TransferSetup.h"
#include "frame/AppContext.h"
#include "frame/WorkerContext.h"

#include <memory>

namespace ruvo {

TransferExportRun::TransferExportRun(AppContext& context, const TransferSetup& setup,
                                     const MarkClearing& marks, QObject* parent)
    : QObject(parent), m_context(context), m_setup(setup), m_marks(marks)
{
    connect(&m_run, &BackgroundRun::progressChanged, this, &TransferExportRun::progressChanged);
    connect(&m_run, &BackgroundRun::finished, this, &TransferExportRun::finished);
}

TransferExportRun::~TransferExportRun()
{
    // Marks still held here belong to a run that never reported back, so they are given back.
    m_run.cancel();
    m_marks.discard(m_taken);
}

bool TransferExportRun::start(TransferRequest request, QString& error)
{
    if (m_run.isRunning())
        return false;
    // The rows are read through the run's own connection, after the copy,
    // as a run on one connection reads them.
    m_taken = m_setup.job().takeMarks(request, error);
    if (!error.isEmpty())
        return false;
    request.marksTaken = true;
    auto worker = std::make_shared<WorkerContext>(m_context);
    // The settings flags and the code pages are copied into the lambda, so the thread works on its
    // own values.
    const qint64 options = qint64(m_context.settings().flags);
    m_run.start(
        [this, worker, request, options, ansi = m_setup.ansi(), oem = m_setup.oem()](BackgroundRun& run) {
            TransferResult result;
            QString openError;
            if (worker->open(openError)) {
                TransferJob job(worker->master().db(), worker->system().db(), options, ansi, oem);
                job.setMessageText(worker->messages());
                result =
                    job.run(request, [&run](qint64 done, qint64 total) { return run.progress(done, total); });
            } else {
                result.error = openError;
            }
            worker->close();
            run.post([this, result] { onWritten(result); });
        });
    return true;
}

void TransferExportRun::onWritten(TransferResult result)
{
    // Emptying m_taken here keeps the destructor from giving the same marks back a second time.
    const QMap<QString, QString> marks = std::exchange(m_taken, {});
    if (result.ok)
        result.marks = marks;
    else
        m_marks.discard(marks);
    Q_EMIT written(result);
}

} // namespace ruvo
