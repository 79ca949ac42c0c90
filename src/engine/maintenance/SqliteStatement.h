#pragma once

#include <QSqlDatabase>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace ruvo {

// A statement prepared once on the SQLite handle beneath a Qt connection
// and run for many rows: an import writes hundreds of thousands of them,
// and Qt's binding layer costs more than the writing itself.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(const QSqlDatabase& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    const QString& error() const { return m_error; }

    // Binds the values in order and runs the statement; false when it failed.
    bool run(const QVariantList& values);
    // The first row the last run found (a select).
    bool hasRow() const { return m_hasRow; }
    // A column of that row.
    QVariant value(int column) const { return m_row.value(column); }
    // Rows the last run changed (an insert, update or delete).
    int changes() const { return m_changes; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
    bool m_hasRow = false;
    QVariantList m_row;
    int m_changes = 0;
};

} // namespace ruvo
