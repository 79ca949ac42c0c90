#pragma once

#include <QLockFile>
#include <QStringList>

namespace ruvo {

// One transfer at a time per exchange folder, across programs and
// workstations: whoever writes tx.txt and drives the communication program
// holds this lock until the transfer has ended. A lock left by a program that
// crashed is taken over.
class ExchangeLock
{
public:
    explicit ExchangeLock(const QString& folder);

    bool tryLock();
    void unlock();
    bool isLocked() const { return m_file.isLocked(); }

    // Who holds the lock, for the refusal: program, process number, computer.
    QStringList holder() const;

private:
    QLockFile m_file;
};

} // namespace ruvo
