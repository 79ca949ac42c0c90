/*
 * Runs one SQL statement repeatedly with new positional values through one of two paths chosen at
 * construction. On a server connection a prepared QSqlQuery does the work. On an SQLite file a raw
 * sqlite3_stmt taken from the connection's native handle does it. Each run binds the values,
 * executes, keeps at most the first row and the count of changed rows, and leaves the statement
 * ready for the next run. The object owns the SQLite statement, can only be moved, and finalizes
 * the statement when destroyed.
 */
#include "PreparedStatement.h"

#include "DbError.h"
#include "Sql.h"
#include "SqliteHandle.h"

#include <QSqlRecord>
#include <sqlite3.h>

namespace ruvo {

namespace {

// Converts a column by its storage class. Integers always become qint64, text is read as UTF-16,
// and NULL or any other class becomes an invalid QVariant.
QVariant column(sqlite3_stmt* statement, int index)
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, index)),
                          sqlite3_column_bytes(statement, index));
    case SQLITE_TEXT:
        // sqlite3_column_bytes16 counts bytes, so dividing by the size of a QChar gives the
        // character count.
        return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(statement, index)),
                       sqlite3_column_bytes16(statement, index) / int(sizeof(QChar)));
    default:
        return {};
    }
}

} // namespace

PreparedStatement::PreparedStatement(const QSqlDatabase& db, const QString& sql)
{
    if (Sql::isServer(db)) {
        DbError failure;
        m_query = Sql::prepare(db, sql, &failure);
        // The server path counts as valid only when preparing succeeded.
        m_server = !failure.isError();
        m_error = failure.description;
        return;
    }
    // A null handle means the connection is not open, and the statement stays invalid.
    m_db = sqliteHandle(db);
    if (!m_db) {
        m_error = QStringLiteral("the database is not open");
        return;
    }
    const QByteArray text = sql.toUtf8();
    // On failure m_statement stays null, so isValid is false and every run returns false.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_statement = nullptr;
    }
}

PreparedStatement::~PreparedStatement()
{
    // A null statement is accepted by sqlite3_finalize and does nothing.
    sqlite3_finalize(m_statement);
}

// std::exchange empties the source, so its destructor finalizes nothing.
PreparedStatement::PreparedStatement(PreparedStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr)),
      m_server(std::exchange(other.m_server, false)), m_query(std::move(other.m_query)),
      m_error(std::move(other.m_error))
{}

PreparedStatement& PreparedStatement::operator=(PreparedStatement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is finalized before the other's is taken over.
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_server = std::exchange(other.m_server, false);
        m_query = std::move(other.m_query);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool PreparedStatement::run(const QVariantList& values)
{
    // Cleared on every run, so hasRow, value and changes describe only the last one.
    m_hasRow = false;
    m_row.clear();
    m_changes = 0;
    if (m_server)
        return runOnServer(values);
    // An invalid statement fails again here without changing the error text.
    if (!m_statement)
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] binds to the first placeholder.
        if (bindSqliteValue(m_statement, int(i + 1), values[i]) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(m_statement);
            return false;
        }
    }
    // Stepped only once: at most the first row is read.
    const int result = sqlite3_step(m_statement);
    m_hasRow = result == SQLITE_ROW;
    if (m_hasRow) {
        for (int i = 0; i < sqlite3_column_count(m_statement); ++i)
            m_row << column(m_statement, i);
    }
    const bool ok = result == SQLITE_ROW || result == SQLITE_DONE;
    if (!ok)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    else
        m_changes = sqlite3_changes(m_db);
    // Reset at once: a statement left on a row would hold its read open.
    sqlite3_reset(m_statement);
    // Cleared so that a later run with fewer values leaves the remaining parameters NULL rather
    // than the values of the run before.
    sqlite3_clear_bindings(m_statement);
    return ok;
}

bool PreparedStatement::runOnServer(const QVariantList& values)
{
    // Qt numbers positional parameters from 0.
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), values[i]);
    if (!m_query.exec()) {
        m_error = DbError::fromSql(m_query.lastError()).description;
        return false;
    }
    // Only the first row of a select is kept.
    if (m_query.isSelect()) {
        m_hasRow = m_query.next();
        if (m_hasRow) {
            for (int i = 0; i < m_query.record().count(); ++i)
                m_row << m_query.value(i);
        }
        // Nothing of the result is kept back for the next run.
        m_query.finish();
    } else {
        // A statement that is not a select reports the number of rows it changed.
        m_changes = m_query.numRowsAffected();
    }
    return true;
}

} // namespace ruvo
