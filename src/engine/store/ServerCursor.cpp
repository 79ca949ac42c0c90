#include "ServerCursor.h"

#include "ServerNames.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace ruvo {

namespace {

QAtomicInt cursorCounter;

// The server's code for a cursor declared outside a transaction.
constexpr char NoTransaction[] = "25P01";

} // namespace

QString ServerCursor::withValues(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QString out;
    out.reserve(sql.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A quote doubled inside stands for itself and ends nothing.
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'?' && next < params.size()) {
            const QVariant& value = params.at(next++);
            QSqlField field(QString(), value.metaType());
            field.setValue(value);
            out += db.driver()->formatValue(field);
        } else {
            out += c;
        }
    }
    return out;
}

ServerCursor::ServerCursor(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
    : m_connection(db.connectionName()),
      m_name(QStringLiteral("ruvo_rows_%1").arg(cursorCounter.fetchAndAddRelaxed(1))), m_batch(db)
{
    // In a transaction the server reads the rows as they are asked for;
    // outside one the cursor must outlive the statement, and the server
    // keeps a copy of all its rows for it ("with hold").
    QSqlQuery declare(db);
    const QString query = withValues(db, ServerNames::adapt(db, sql), params);
    if (!declare.exec(QStringLiteral("declare %1 no scroll cursor for %2").arg(m_name, query))) {
        if (declare.lastError().nativeErrorCode() != QLatin1String(NoTransaction) ||
            !declare.exec(QStringLiteral("declare %1 no scroll cursor with hold for %2").arg(m_name, query))) {
            m_error = DbError::fromSql(declare.lastError());
            return;
        }
    }
    m_open = true;
    if (!fetch())
        return;
    m_columns = m_batch.record().count();
}

ServerCursor::~ServerCursor()
{
    if (!m_open || !QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return;
    // A cursor of a transaction is gone with it; closing it then would fail
    // and spoil a transaction that runs now.
    QSqlQuery open(db);
    if (open.exec(QStringLiteral("select 1 from pg_cursors where name = '%1'").arg(m_name)) && open.next())
        QSqlQuery(db).exec(QStringLiteral("close ") + m_name);
}

bool ServerCursor::fetch()
{
    // Qt reads a scrollable result whole: one batch, held until the next.
    m_batch.setForwardOnly(false);
    if (!m_batch.exec(QStringLiteral("fetch forward %1 from %2").arg(BatchRows).arg(m_name))) {
        m_error = DbError::fromSql(m_batch.lastError());
        m_lastBatch = true;
        return false;
    }
    m_rowsInBatch = m_batch.size();
    m_lastBatch = m_rowsInBatch < BatchRows;
    return true;
}

bool ServerCursor::next()
{
    if (!m_open || m_error.isError())
        return false;
    if (m_batch.next())
        return true;
    if (m_lastBatch || !fetch())
        return false;
    return m_batch.next();
}

} // namespace ruvo
