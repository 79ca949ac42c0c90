#pragma once

#include "base/BackgroundRun.h"
#include "printer/TransferJob.h"

#include <QMap>
#include <QObject>

namespace ruvo {

class AppContext;
class MarkClearing;
class TransferSetup;

// An export written on a thread of its own, with connections of its own, so
// a window keeps drawing while the file is written. The change marks are
// taken through the program's own connection before the run starts, since
// that is the one that clears them once the printer has the file. Every
// signal arrives on the thread that started the run.
class TransferExportRun : public QObject
{
    Q_OBJECT

public:
    TransferExportRun(AppContext& context, const TransferSetup& setup, const MarkClearing& marks,
                      QObject* parent = nullptr);
    // An export ended with its owner: its file is not written, every mark stays.
    ~TransferExportRun() override;

    // Takes the marks of the request and starts the run; false with the
    // reason when the marks could not be taken, and nothing runs then.
    bool start(TransferRequest request, QString& error);
    bool isRunning() const { return m_run.isRunning(); }
    // The export stops at its next record and leaves no file; the marks stay.
    void cancel() { m_run.cancel(); }

Q_SIGNALS:
    void progressChanged(qint64 done, qint64 total);
    // The run's result, before finished(): with the marks it carries when
    // the file was written, every mark kept otherwise.
    void written(const ruvo::TransferResult& result);
    void finished();

private:
    void onWritten(TransferResult result);

    AppContext& m_context;
    const TransferSetup& m_setup;
    const MarkClearing& m_marks;
    QMap<QString, QString> m_taken; // the run's marks, taken before it started
    BackgroundRun m_run;            // last: it ends its work before the rest goes
};

} // namespace ruvo
