/*
 * Writes waiting changes into PND, one at a time, with two statements prepared once per writer.
 * The first deletes any earlier change with the same article, column and day. The second inserts
 * the new change under a number the writer counts itself.
 */
#include "PendingChangeWriter.h"

#include "store/ChangeStamp.h"
#include "store/Sql.h"

#include <QSqlError>

namespace ruvo {

PendingChangeWriter::PendingChangeWriter(const QSqlDatabase& master)
    : m_master(master),
      m_replace(Sql::prepare(master, QStringLiteral("delete from PND where F2 = ? and F3 = ? and F5 = ?"))),
      m_insert(Sql::prepare(master, QStringLiteral("insert into PND (F1, F2, F3, F4, F5, F6, ChangeDate, "
                                                   "ChangeTime, ChangeUser) values (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
{}

bool PendingChangeWriter::add(const PendingChanges::Change& change, const QDateTime& now, DbError* error)
{
    const auto fail = [error](const QSqlQuery& query) {
        if (error)
            *error = DbError::fromSql(query.lastError());
        return false;
    };
    // The number is read from the table once, at the first add: a max of 41 makes this change 42
    // and the next 43, and an empty PND gives a null max, read as 0, so numbering starts at 1.
    if (m_next == 0) {
        DbError failed;
        const QVariant last = Sql::scalar(m_master, QStringLiteral("select max(F1) from PND"), {}, &failed);
        if (failed.isError()) {
            if (error)
                *error = failed;
            return false;
        }
        m_next = last.toLongLong() + 1;
    }
    // The day is bound as ISO text, the form the delete matches and PendingChanges reads back.
    const QString day = change.from.toString(Qt::ISODate);
    m_replace.bindValue(0, change.article);
    m_replace.bindValue(1, change.column);
    m_replace.bindValue(2, day);
    if (!m_replace.exec())
        return fail(m_replace);
    const QVariantMap stamp = changeStampValues(change.enteredBy, now);
    const QVariantList values{m_next,
                              change.article,
                              change.column,
                              change.value,
                              day,
                              change.enteredBy,
                              stamp.value(QStringLiteral("ChangeDate")),
                              stamp.value(QStringLiteral("ChangeTime")),
                              stamp.value(QStringLiteral("ChangeUser"))};
    for (int i = 0; i < values.size(); ++i)
        m_insert.bindValue(i, values[i]);
    if (!m_insert.exec())
        return fail(m_insert);
    // Only a successful insert uses up a number.
    ++m_next;
    return true;
}

} // namespace ruvo
