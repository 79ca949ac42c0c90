#include "ChangeMarks.h"

#include "store/Sql.h"
#include "store/Transaction.h"

namespace ruvo::ChangeMarks {

bool ClearUPDFlag(const QSqlDatabase& master, const QString& table, const QVariantList& deliveredKeys,
                  DbError* error)
{
    Transaction transaction(master);
    DbError local;
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    bool ok = Sql::exec(master, QStringLiteral("update UPD set F2 = 0 where F1 = ?"), {table}, &local);
    // Bound in slices: SQLite limits the number of parameters of a statement.
    constexpr qsizetype Slice = 500;
    const QString target = Sql::quoteIdentifier(table);
    for (qsizetype at = 0; ok && at < deliveredKeys.size(); at += Slice) {
        const QVariantList keys = deliveredKeys.mid(at, Slice);
        QStringList marks(keys.size(), QStringLiteral("?"));
        ok = Sql::exec(master,
                       QStringLiteral("update %1 set \"Update\" = 0 where \"Update\" = 1 and F1 in (%2)")
                           .arg(target, marks.join(u',')),
                       keys, &local);
    }
    if (ok)
        ok = transaction.commit();
    if (!ok && error)
        *error = local.isError() ? local : transaction.error();
    return ok;
}

} // namespace ruvo::ChangeMarks
