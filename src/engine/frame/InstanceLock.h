#pragma once

#include <QLockFile>
#include <QStringList>

namespace ruvo {

// One editor at a time per home folder. A lock left behind by an editor that
// crashed is taken over at the next start instead of refusing it for ever.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& home);

    // False when another editor of this home folder runs.
    bool acquire();
    void release();
    // Who holds the lock, for a refusal: program, process number, computer.
    QStringList holder() const;

private:
    QString m_folder;
    QLockFile m_file;
};

} // namespace ruvo
