/*
 * Clears or gives back a transfer's change marks through the master database of the program's
 * context, and records each table's cleared row count in the outcome.
 */
#include "MarkClearing.h"

#include "frame/AppContext.h"
#include "printer/ChangeMarks.h"

namespace ruvo {

MarkClearing::MarkClearing(AppContext& context) : m_context(context) {}

bool MarkClearing::clear(const TransferResult& result, TransferOutcome& outcome) const
{
    const QSqlDatabase master = m_context.databases().master().db();
    bool ok = true;
    for (auto it = result.marks.cbegin(); it != result.marks.cend(); ++it) {
        DbError error;
        // After a failure, -1 is forced. With tables A, B and C where B fails, A is cleared, B and
        // C are discarded, and only B's reason is reported.
        const qint64 cleared = ok ? ChangeMarks::ClearUPDFlag(master, it.key(), it.value(), &error) : -1;
        if (cleared < 0) {
            if (ok) {
                outcome.status = TransferOutcome::Status::Failed;
                outcome.message = m_context.messages()(3123, {it.key(), error.description});
            }
            ok = false;
            ChangeMarks::discard(master, it.value());
            continue;
        }
        outcome.cleared << qMakePair(it.key(), cleared);
    }
    return ok;
}

void MarkClearing::discard(const QMap<QString, QString>& marks) const
{
    ChangeMarks::discard(m_context.databases().master().db(), marks);
}

} // namespace ruvo
