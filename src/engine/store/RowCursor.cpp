/*
 * Reads query results one row at a time through one of two backends. It uses a ServerCursor on a
 * server, or a raw sqlite3_stmt prepared on the connection's SQLite handle. The constructor
 * prepares and binds. next() steps and, at the end or on failure, records the error and releases
 * the backend, after which isValid is false. The column readers work on the current row and
 * convert each column only when asked. Out-of-range columns, including all columns after the end,
 * read as null.
 */
#include "RowCursor.h"

#include "ServerCursor.h"
#include "Sql.h"
#include "SqliteHandle.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>
#include <sqlite3.h>

namespace ruvo {

// When the ServerCursor reports an error it is dropped, so the cursor stays invalid and only
// carries the error.
RowCursor::RowCursor(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    if (Sql::isServer(db)) {
        auto cursor = std::make_unique<ServerCursor>(db, sql, params);
        m_error = cursor->error();
        if (m_error.isError())
            return;
        m_columns = cursor->columnCount();
        m_server = std::move(cursor);
        return;
    }
    sqlite3* handle = sqliteHandle(db);
    if (!handle) {
        m_error = {1, QStringLiteral("the database is not open")};
        return;
    }
    const QByteArray text = sql.toUtf8();
    // The SQL is passed as UTF-8 with its byte length, so no terminating zero is needed.
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        m_error = {sqlite3_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle))};
        m_statement = nullptr;
        return;
    }
    // SQLite numbers parameters from 1, so params[0] binds to the first placeholder.
    for (int i = 0; i < params.size(); ++i)
        bindSqliteValue(m_statement, i + 1, params[i]);
    // The column count is known from the prepared statement before the first step.
    m_columns = sqlite3_column_count(m_statement);
}

RowCursor::~RowCursor()
{
    sqlite3_finalize(m_statement);
}

// The moved-from cursor is left with a null statement, so its destructor does not finalize the
// same statement again.
RowCursor::RowCursor(RowCursor&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)), m_server(std::move(other.m_server)),
      m_columns(other.m_columns), m_error(other.m_error)
{}

RowCursor& RowCursor::operator=(RowCursor&& other) noexcept
{
    if (this != &other) {
        // The statement this cursor owned is finalized before the other's is taken over.
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_server = std::move(other.m_server);
        m_columns = other.m_columns;
        m_error = other.m_error;
    }
    return *this;
}

bool RowCursor::next()
{
    if (m_server) {
        if (m_server->next())
            return true;
        // The end and a failure are told apart only by the error copied here; the cursor is
        // released either way.
        m_error = m_server->error();
        m_server.reset();
        return false;
    }
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is a normal end and leaves the error empty; any other code is recorded.
    if (result != SQLITE_DONE)
        m_error = {result, QString::fromUtf8(sqlite3_errstr(result))};
    // Finalizing at the end makes every later next() return false and isValid() false.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    return false;
}

int RowCursor::columnCount() const
{
    return m_columns;
}

QVariant RowCursor::serverValue(int column) const
{
    return inRange(column) ? m_server->value(column) : QVariant();
}

bool RowCursor::isNull(int column) const
{
    if (m_server)
        return !inRange(column) || m_server->isNull(column);
    return !inRange(column) || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// ok starts true and only the text-parsing paths can set it false.
double RowCursor::number(int column, bool* ok) const
{
    if (ok)
        *ok = true;
    if (!inRange(column))
        return 0;
    if (m_server) {
        if (m_server->isNull(column))
            return 0;
        const QByteArrayView sent = m_server->bytes(column);
        if (m_server->isInteger(column) || m_server->isFloat(column))
            return QByteArray::fromRawData(sent.data(), sent.size()).toDouble();
        // Text is trimmed first, so " 12.5 " reads 12.5, while "abc" reads 0 with ok false.
        return text(column).trimmed().toDouble(ok);
    }
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_TEXT:
        return text(column).trimmed().toDouble(ok);
    default:
        // Blobs and nulls read as 0 with ok still true.
        return 0;
    }
}

QString RowCursor::text(int column) const
{
    if (isNull(column))
        return {};
    if (m_server) {
        // Floats are written in the shortest form that reads back to the same value, so 0.1 gives
        // "0.1".
        if (m_server->isFloat(column))
            return QString::number(number(column), 'g', QLocale::FloatingPointShortest);
        if (m_server->isBinary(column))
            return serverValue(column).toString();
        return QString::fromUtf8(m_server->bytes(column));
    }
    if (sqlite3_column_type(m_statement, column) == SQLITE_FLOAT)
        return QString::number(sqlite3_column_double(m_statement, column), 'g',
                               QLocale::FloatingPointShortest);
    // sqlite3_column_text is called before sqlite3_column_bytes so the byte count is that of the
    // text form; integers come out as their decimal text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QStringView RowCursor::textInto(int column, QString& buffer) const
{
    // Server values, nulls, floats and out-of-range columns take the ordinary text path; past this
    // point the statement is known to exist.
    if (m_server || isNull(column) || sqlite3_column_type(m_statement, column) == SQLITE_FLOAT) {
        buffer = text(column);
        return buffer;
    }
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    // UTF-8 never takes fewer bytes than UTF-16 takes characters.
    buffer.resize(bytes);
    char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
    int i = 0;
    // A leading ASCII run is widened byte by byte, which needs no decoder.
    while (i < bytes && quint8(data[i]) < 0x80) {
        out[i] = char16_t(data[i]);
        ++i;
    }
    if (i == bytes)
        return buffer;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The rest is decoded straight after that run. For "Käse", 5 bytes, 'K' is copied, the decoder
    // writes the three characters of "äse", and the buffer is cut from 5 to 4.
    QChar* end = decoder.appendToBuffer(buffer.data() + i, QByteArrayView(data + i, bytes - i));
    buffer.truncate(end - buffer.data());
    return buffer;
}

QVariant RowCursor::value(int column) const
{
    if (isNull(column))
        return {};
    if (m_server)
        return serverValue(column);
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        // Integers keep all 64 bits as qlonglong rather than going through double.
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_BLOB:
        // The blob bytes are copied, since SQLite's pointer is only good until the next step.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        return text(column);
    }
}

// One value for each column, in column order.
QVariantList RowCursor::values() const
{
    QVariantList row;
    row.reserve(m_columns);
    for (int i = 0; i < m_columns; ++i)
        row << value(i);
    return row;
}

} // namespace ruvo
