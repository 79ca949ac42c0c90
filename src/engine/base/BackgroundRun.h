#pragma once

#include <QAtomicInt>
#include <QObject>
#include <functional>

class QThread;

namespace ruvo {

// Runs one piece of long work on a thread of its own, so the window that
// started it keeps drawing and hears its cancel button. The work reports
// progress and hands results back through post(); both arrive on the
// thread that owns this object, in the order the work sent them, before
// finished().
class BackgroundRun : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<void(BackgroundRun& run)>;

    explicit BackgroundRun(QObject* parent = nullptr);
    // Asks a running work to stop and waits for it: the work must never
    // outlive what it reports to.
    ~BackgroundRun() override;

    // Starts work; false while another one runs.
    bool start(Work work);
    bool isRunning() const { return m_thread != nullptr; }
    // The work stops at its next progress report.
    void cancel() { m_cancelled.storeRelaxed(1); }
    bool isCancelled() const { return m_cancelled.loadRelaxed() != 0; }

    // For the work: tells the progress, in whole thousandths so a long
    // run does not flood the window with signals; false once cancelled.
    bool progress(qint64 done, qint64 total);
    // For the work: runs fn on this object's thread.
    void post(std::function<void()> fn);

Q_SIGNALS:
    void progressChanged(qint64 done, qint64 total);
    void finished();

private:
    void onThreadFinished();

    QThread* m_thread = nullptr;
    QAtomicInt m_cancelled;
    int m_lastPermille = -1; // touched by the work's thread only
};

} // namespace ruvo
