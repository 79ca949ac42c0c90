#pragma once

#include "TransferOutcome.h"
#include "printer/SendMode.h"
#include "printer/TransferLog.h"

#include <QStringList>

namespace ruvo {

class AppContext;

// The transfer log's line of every run, also of one that was refused.
class TransferJournal
{
public:
    explicit TransferJournal(AppContext& context);

    // What runs: its kind ("send", "request", "export", "lbs", "lbs-confirm"),
    // its actions, the mode and the store.
    static TransferLog::Entry entry(const QString& kind, const QStringList& actions, SendMode mode,
                                    int store);

    // Appends the line of a run that ended with outcome; a log that cannot
    // take it is named in the outcome's logError, the status stays.
    void write(TransferLog::Entry entry, TransferOutcome& outcome) const;

private:
    AppContext& m_context;
};

} // namespace ruvo
