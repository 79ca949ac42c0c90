/*
 * Runs one work function on a QThread of its own. start() creates the thread and queues its
 * finished signal back to this object, and onThreadFinished() then waits, deletes the thread and
 * emits finished(). The destructor cancels and waits for a thread that is still alive.
 */
#include "BackgroundRun.h"

#include <QThread>

namespace ruvo {

BackgroundRun::BackgroundRun(QObject* parent) : QObject(parent) {}

BackgroundRun::~BackgroundRun()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    delete m_thread;
}

bool BackgroundRun::start(Work work)
{
    if (m_thread)
        return false;
    m_cancelled.storeRelaxed(0);
    m_lastPermille = -1;
    m_thread = QThread::create([this, work = std::move(work)] { work(*this); });
    // The thread object lives here, so its end is heard after every post of the work.
    connect(m_thread, &QThread::finished, this, &BackgroundRun::onThreadFinished, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void BackgroundRun::onThreadFinished()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    Q_EMIT finished();
}

bool BackgroundRun::progress(qint64 done, qint64 total)
{
    // Thousandths are clamped to 0..1000, so 250 of 1000 gives 250 and a zero total counts as 0; a
    // signal goes out only when this value changes.
    const int permille =
        total > 0 ? int(std::min<qint64>(1000, std::max<qint64>(0, done) * 1000 / total)) : 0;
    if (permille != m_lastPermille) {
        m_lastPermille = permille;
        Q_EMIT progressChanged(done, total);
    }
    return !isCancelled();
}

void BackgroundRun::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

} // namespace ruvo
