#pragma once

#include <QObject>

class QSocketNotifier;

namespace ruvo::cli {

// Turns every terminating signal (SIGINT, SIGTERM, SIGHUP, SIGPIPE, ...) into
// a signal of the event loop while it lives, so a transfer can end the
// program it started before the tool exits.
class TerminationSignal : public QObject
{
    Q_OBJECT

public:
    TerminationSignal();
    ~TerminationSignal() override;

Q_SIGNALS:
    void received();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ruvo::cli
