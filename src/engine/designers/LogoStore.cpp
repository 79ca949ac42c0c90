/*
 * Reads and writes rows of the logo table D20 by column position, stamping every change and
 * raising the table's change flags. find reads the earliest row of a number, and write uses it to
 * choose between update and insert inside the caller's transaction. clearPicture runs its update,
 * flag and optional re-read in a transaction of its own.
 */
#include "LogoStore.h"

#include "printer/LogoBitmap.h"
#include "masterdata/ChangeFlags.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"
#include "store/Transaction.h"

namespace ruvo::LogoStore {

namespace {

const QString Table = QStringLiteral("D20");

// Each stamp value is appended to values in the same order as its column name, so the caller's
// placeholders stay in step with its parameters.
QStringList stampColumns(QVariantList& values, const QDateTime& now)
{
    QStringList columns;
    const QVariantMap stamp = changeStampValues({}, now);
    for (auto it = stamp.begin(); it != stamp.end(); ++it) {
        columns << Sql::quoteIdentifier(it.key());
        values << it.value();
    }
    return columns;
}

} // namespace

bool find(const QSqlDatabase& master, int number, Row& row, DbError* error)
{
    DbError local;
    DbError& failure = error ? *error : local;
    // Ordering by rowid with limit 1 picks the earliest inserted row when a number occurs more
    // than once.
    QSqlQuery query =
        Sql::select(master,
                    QStringLiteral("select rowid, F2, F3, F4, F5, ChangeDate, ChangeTime, ChangeUser "
                                   "from D20 where F1 = ? "
                                   "order by rowid limit 1"),
                    {number}, &failure);
    if (failure.isError() || !query.next())
        return false;
    row.rowId = query.value(0).toLongLong();
    row.name = query.value(1).toString();
    row.picture = query.value(2).toByteArray();
    row.height = query.value(3).toInt();
    row.width = query.value(4).toInt();
    // Change date, time and user are joined by single spaces into one readable string.
    row.stamp =
        QStringList{query.value(5).toString(), query.value(6).toString(), query.value(7).toString()}.join(
            u' ');
    return true;
}

bool write(const QSqlDatabase& master, const Values& values, const QDateTime& now, DbError* error)
{
    Row row;
    const bool exists = find(master, values.number, row, error);
    if (error->isError())
        return false;
    // Columns and params grow in step; with keepPicture only the name, the Update mark and the
    // stamps are written.
    QStringList columns{QStringLiteral("F2")};
    QVariantList params{values.name};
    if (!values.keepPicture) {
        columns << QStringLiteral("F3") << QStringLiteral("F4") << QStringLiteral("F5");
        // An empty picture is bound as a typed null byte array, so F3 becomes null rather than an
        // empty blob.
        params << (values.picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : values.picture)
               << values.height << values.width;
    }
    columns << Sql::quoteIdentifier(QStringLiteral("Update"));
    params << 1;
    columns += stampColumns(params, now);
    bool ok = false;
    if (exists) {
        params << row.rowId;
        // Joining with " = ?, " plus the template's own trailing " = ?" gives e.g. "F2 = ?, Update
        // = ?, ... = ?", and the row id is the last parameter.
        ok = Sql::exec(master,
                       QStringLiteral("update D20 set %1 = ? where rowid = ?").arg(columns.join(" = ?, ")),
                       params, error);
    } else {
        // For a new row the number goes first, and the placeholder list is built exactly as long
        // as the column list.
        columns.prepend(QStringLiteral("F1"));
        params.prepend(values.number);
        ok = Sql::exec(
            master,
            QStringLiteral("insert into D20 (%1) values (%2)")
                .arg(columns.join(", "), QStringList(columns.size(), QStringLiteral("?")).join(", ")),
            params, error);
    }
    return ok && ChangeFlags::raise(master, Table, true, false, now.date(), error);
}

bool clearPicture(const QSqlDatabase& master, int number, const QDateTime& now, DbError* error, Row* after)
{
    // Unlike write, this opens its own transaction, so the update, the flags and the re-read into
    // after commit together.
    Transaction transaction(master);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    Row row;
    // With no row there is nothing to clear: the result is true unless find failed with an error.
    if (!find(master, number, row, error))
        return !error->isError();
    QVariantList params;
    const QStringList stamp = stampColumns(params, now);
    params << row.rowId;
    if (!Sql::exec(master,
                   QStringLiteral("update D20 set F3 = null, F4 = 0, F5 = 0, %1 = 1, %2 = ? where rowid = ?")
                       .arg(Sql::quoteIdentifier(QStringLiteral("Update")), stamp.join(" = ?, ")),
                   params, error) ||
        !ChangeFlags::raise(master, Table, true, false, now.date(), error) ||
        (after && !find(master, number, *after, error)))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace ruvo::LogoStore
