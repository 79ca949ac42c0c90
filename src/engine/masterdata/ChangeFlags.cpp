/*
 * Keeps the change mark of a table in UPD: it counts the matching rows first, then inserts a store
 * 1 row when there are none, or else updates every matching row with the changed value and the ISO
 * date of day. With storeOne false, the update reaches the rows of every store.
 */
#include "ChangeFlags.h"

#include "store/Sql.h"

namespace ruvo::ChangeFlags {

bool raise(const QSqlDatabase& master, const QString& table, bool changed, bool storeOne, const QDate& day,
           DbError* error)
{
    DbError failure;
    DbError& e = error ? *error : failure;
    const QString where =
        storeOne ? QStringLiteral(" where F0 = 1 and F1 = ?") : QStringLiteral(" where F1 = ?");
    const QString today = day.toString(Qt::ISODate);
    // When the caller passes no error, failure receives it instead, so a failed count still stops
    // here before anything is written.
    const QVariant count =
        Sql::scalar(master, QStringLiteral("select count(*) from UPD") + where, {table}, &e);
    if (e.isError())
        return false;
    if (count.toInt() == 0)
        return Sql::exec(master, QStringLiteral("insert into UPD (F1, F2, F3, F0) values (?, ?, ?, 1)"),
                         {table, Sql::boolValue(changed), today}, &e);
    return Sql::exec(master, QStringLiteral("update UPD set F2 = ?, F3 = ?") + where,
                     {Sql::boolValue(changed), today, table}, &e);
}

} // namespace ruvo::ChangeFlags
