#pragma once

#include "masterdata/TableChanges.h"
#include "printer/TransferJob.h"

#include <QMetaType>

namespace ruvo {

// How a transfer, an export or a request ended.
struct TransferOutcome
{
    enum class Status
    {
        Done,            // written, and delivered where a program delivers it
        NothingToSend,   // no action selected any row
        Refused,         // wrong input or another transfer runs; nothing changed
        Failed,          // the file or the database failed
        NoCommunication, // the printer did not take the transfer
        Cancelled
    };

    Status status = Status::Failed;
    QString message; // in the user's language; empty when done
    TransferResult result;
    // Rows whose change marks were cleared, by table.
    QList<QPair<QString, qint64>> cleared;
    QString answerFile;   // rx.txt of a request
    QString answerBackup; // the kept copy of an X reading
    // Why the transfer log could not take the line of this run; the status
    // above is the job's own, whatever the log says.
    QString logError;

    bool ok() const { return status == Status::Done || status == Status::NothingToSend; }

    // A run that did not start, with the reason.
    static TransferOutcome refused(const QString& message, Status status = Status::Refused)
    {
        TransferOutcome outcome;
        outcome.status = status;
        outcome.message = message;
        return outcome;
    }

    // The tables whose rows the transfer changed: those that lost change
    // marks. A send that was cancelled, failed or carried nothing changed
    // none; the printer's answers are files, not rows.
    TableChanges changedTables() const
    {
        TableChanges changes;
        for (const auto& [table, rows] : cleared) {
            if (rows > 0)
                changes.add(table);
        }
        return changes;
    }
};

} // namespace ruvo

Q_DECLARE_METATYPE(ruvo::TransferOutcome)
