#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace ruvo {

// A statement prepared once and run for many rows: an import writes hundreds
// of thousands of them. On an SQLite file it runs on the handle beneath the
// Qt connection, as Qt's binding layer costs more than the writing itself;
// on a server it is a prepared query with its names adapted (see Sql::prepare).
class PreparedStatement
{
public:
    PreparedStatement() = default;
    PreparedStatement(const QSqlDatabase& db, const QString& sql);
    ~PreparedStatement();
    PreparedStatement(PreparedStatement&& other) noexcept;
    PreparedStatement& operator=(PreparedStatement&& other) noexcept;
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    bool isValid() const { return m_statement != nullptr || m_server; }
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
    bool runOnServer(const QVariantList& values);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_server = false;
    QSqlQuery m_query;
    QString m_error;
    bool m_hasRow = false;
    QVariantList m_row;
    int m_changes = 0;
};

} // namespace ruvo
