#include "ChangeMarks.h"

#include "store/RowCursor.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QSet>
#include <QSqlQuery>

namespace ruvo::ChangeMarks {

namespace {

// Stamps compare as text: "yyyy-MM-dd" and "HH:mm:ss" sort as they run.
QString stampText(const QVariant& date, const QVariant& time)
{
    return date.toString().left(10) + u' ' + time.toString().right(8);
}

} // namespace

QList<MarkedRow> markedRows(const QSqlDatabase& master, const QString& table, DbError* error)
{
    QList<MarkedRow> rows;
    // Every article may be marked: read straight from the cursor.
    RowCursor cursor(master, QStringLiteral("select F1, ChangeDate, ChangeTime from %1 where \"Update\" = 1")
                                 .arg(Sql::quoteIdentifier(table)));
    if (!cursor.isValid()) {
        if (error)
            *error = cursor.error();
        return rows;
    }
    while (cursor.next())
        rows.append({cursor.value(0), cursor.value(1), cursor.value(2)});
    return rows;
}

QList<MarkedRow> clearable(const QList<MarkedRow>& marked, const QVariantList& sentKeys,
                           const QDateTime& readAt)
{
    // The keys of the tables whose marks are cleared (D05, D14) are numbers.
    QSet<qint64> sent;
    sent.reserve(sentKeys.size());
    for (const QVariant& key : sentKeys)
        sent.insert(key.toLongLong());
    const QString readStamp = readAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QList<MarkedRow> rows;
    for (const MarkedRow& row : marked) {
        if (!sent.contains(row.key.toLongLong()))
            continue;
        if (!row.changeDate.isNull() && stampText(row.changeDate, row.changeTime) >= readStamp)
            continue;
        rows.append(row);
    }
    return rows;
}

bool ClearUPDFlag(const QSqlDatabase& master, const QString& table, const QList<MarkedRow>& delivered,
                  DbError* error)
{
    Transaction transaction(master);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    const QString target = Sql::quoteIdentifier(table);
    QSqlQuery clear(master);
    bool ok = clear.prepare(QStringLiteral("update %1 set \"Update\" = 0 where \"Update\" = 1 and F1 = ? "
                                           "and ChangeDate is ? and ChangeTime is ?")
                                .arg(target));
    for (qsizetype i = 0; ok && i < delivered.size(); ++i) {
        const MarkedRow& row = delivered[i];
        clear.bindValue(0, row.key);
        clear.bindValue(1, row.changeDate);
        clear.bindValue(2, row.changeTime);
        ok = clear.exec();
    }
    DbError local;
    if (!ok)
        local = DbError::fromSql(clear.lastError());
    clear.finish();
    if (ok)
        ok = Sql::exec(master,
                       QStringLiteral("update UPD set F2 = 0 where F1 = ? and not exists "
                                      "(select 1 from %1 where \"Update\" = 1)")
                           .arg(target),
                       {table}, &local);
    if (ok)
        ok = transaction.commit();
    if (!ok && error)
        *error = local.isError() ? local : transaction.error();
    return ok;
}

} // namespace ruvo::ChangeMarks
