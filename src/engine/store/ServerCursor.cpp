/*
 * Reads a statement's rows through a named server cursor, in batches of BatchRows, calling libpq
 * directly on the PGconn that the QPSQL driver holds. The constructor writes the parameters into
 * the text as literals, declares the cursor and fetches the first batch. next() steps through the
 * batch and fetches another when it runs out. value() converts each field's text by the column's
 * type number. The destructor frees the batch and closes the cursor only if the server still lists
 * it.
 */
#include "ServerCursor.h"

#include "ServerNames.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace ruvo {

namespace {

// Gives each cursor of the process its own name.
QAtomicInt cursorCounter;

// The server's code for a cursor declared outside a transaction.
constexpr char NoTransaction[] = "25P01";

// The server's numbers of the types read as numbers or bytes.
enum TypeOid : unsigned
{
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    Float4Oid = 700,
    Float8Oid = 701,
    NumericOid = 1700,
};

// Null when the driver's handle is no PGconn pointer; the constructor then refuses with "not
// open".
PGconn* connectionOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type by the structure behind the library's PGconn.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

// A declared cursor takes no bound parameters, so each '?' outside quotes and "--" comments
// becomes the next value as the driver formats it: "a = ? and b = '?'" with {5} gives "a = 5 and b
// = '?'". A '?' beyond the last value stays as it is.
QString ServerCursor::withValues(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QString out;
    out.reserve(sql.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // The run is copied up to the next equal quote; "'it''s'" is copied as "'it'" then "'s'".
        // An unclosed quote copies the rest of the text.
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
      m_name(QStringLiteral("ruvo_rows_%1").arg(cursorCounter.fetchAndAddRelaxed(1))), m_conn(connectionOf(db))
{
    if (!m_conn) {
        m_error = {1, QStringLiteral("the database is not open")};
        return;
    }
    // In a transaction the server reads the rows as they are asked for;
    // outside one the cursor must outlive the statement, and the server
    // keeps a copy of all its rows for it ("with hold").
    QSqlQuery declare(db);
    const QString query = withValues(db, ServerNames::adapt(db, sql), params);
    if (!declare.exec(QStringLiteral("declare %1 no scroll cursor for %2").arg(m_name, query))) {
        // Only the server's "no transaction" refusal is retried with hold; any other error is kept
        // and the cursor stays closed.
        if (declare.lastError().nativeErrorCode() != QLatin1String(NoTransaction) ||
            !declare.exec(QStringLiteral("declare %1 no scroll cursor with hold for %2").arg(m_name, query))) {
            m_error = DbError::fromSql(declare.lastError());
            return;
        }
    }
    m_open = true;
    // The column count is read from the first batch.
    if (fetch())
        m_columns = PQnfields(m_batch);
}

ServerCursor::~ServerCursor()
{
    PQclear(m_batch);
    if (!m_open || !QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return;
    // A cursor of a transaction is gone with it; closing it then would fail
    // and spoil a transaction that runs now.
    QSqlQuery open(db);
    // The name is made here from the counter, so it can stand in the statement's text.
    if (open.exec(QStringLiteral("select 1 from pg_cursors where name = '%1'").arg(m_name)) && open.next())
        QSqlQuery(db).exec(QStringLiteral("close ") + m_name);
}

bool ServerCursor::fetch()
{
    // The previous batch is freed before the next one replaces it, and the row position is reset
    // to before the first row.
    PQclear(m_batch);
    m_row = -1;
    m_rows = 0;
    const QByteArray statement = QStringLiteral("fetch forward %1 from %2").arg(BatchRows).arg(m_name).toUtf8();
    m_batch = PQexec(m_conn, statement.constData());
    if (PQresultStatus(m_batch) != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(m_batch, PG_DIAG_SQLSTATE);
        // Without a result the connection's own message is taken instead.
        m_error = {1, QString::fromUtf8(m_batch ? PQresultErrorMessage(m_batch) : PQerrorMessage(m_conn)).trimmed()};
        if (state)
            m_error.description += QStringLiteral(" (%1)").arg(QLatin1String(state));
        // After a failed fetch next() asks for no more batches.
        m_lastBatch = true;
        return false;
    }
    m_rows = PQntuples(m_batch);
    // A batch shorter than BatchRows was the last, so next() stops without one more fetch.
    m_lastBatch = m_rows < BatchRows;
    return true;
}

bool ServerCursor::next()
{
    if (!m_open || m_error.isError() || !m_batch)
        return false;
    if (m_row + 1 < m_rows) {
        ++m_row;
        return true;
    }
    // A last batch that is used up, a failed fetch, or an empty batch all end the rows.
    if (m_lastBatch || !fetch() || m_rows == 0)
        return false;
    m_row = 0;
    return true;
}

unsigned ServerCursor::type(int column) const
{
    return m_batch ? PQftype(m_batch, column) : 0;
}

bool ServerCursor::isNull(int column) const
{
    // Before the first next(), m_row is -1 and every field reads as null.
    return m_row < 0 || PQgetisnull(m_batch, m_row, column);
}

QByteArrayView ServerCursor::bytes(int column) const
{
    if (isNull(column))
        return {};
    return QByteArrayView(PQgetvalue(m_batch, m_row, column), PQgetlength(m_batch, m_row, column));
}

bool ServerCursor::isFloat(int column) const
{
    const unsigned oid = type(column);
    return oid == Float4Oid || oid == Float8Oid || oid == NumericOid;
}

bool ServerCursor::isInteger(int column) const
{
    const unsigned oid = type(column);
    return oid == Int2Oid || oid == Int4Oid || oid == Int8Oid;
}

bool ServerCursor::isBinary(int column) const
{
    return type(column) == ByteaOid;
}

QVariant ServerCursor::value(int column) const
{
    if (isNull(column))
        return {};
    const QByteArrayView text = bytes(column);
    // Fields arrive as text, so "42" in an integer column becomes 42 as a qlonglong.
    if (isInteger(column))
        return QByteArray::fromRawData(text.data(), text.size()).toLongLong();
    if (isFloat(column))
        return QByteArray::fromRawData(text.data(), text.size()).toDouble();
    if (isBinary(column)) {
        size_t size = 0;
        // The escaped text of a bytea field is turned back into its bytes; libpq's buffer is freed
        // once they are copied.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.data()), &size);
        const QByteArray data(reinterpret_cast<const char*>(raw), qsizetype(size));
        PQfreemem(raw);
        return data;
    }
    // Any other type is returned as UTF-8 text.
    return QString::fromUtf8(text);
}

} // namespace ruvo
