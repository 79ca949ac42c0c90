#pragma once

#include "DbError.h"
#include "ServerCursor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>

struct sqlite3_stmt;

namespace ruvo {

// Steps through the rows of a query on the SQLite handle beneath a Qt
// connection. The record writers read hundreds of thousands of rows; this
// reads each column as the writer needs it instead of converting every
// column of every row into a QVariant first. On a server it steps through a
// cursor there (ServerCursor); the values read the same.
class RowCursor
{
public:
    RowCursor() = default;
    RowCursor(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    ~RowCursor();
    RowCursor(RowCursor&& other) noexcept;
    RowCursor& operator=(RowCursor&& other) noexcept;
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    bool isValid() const { return m_statement != nullptr || m_server != nullptr; }
    const DbError& error() const { return m_error; }

    bool next();
    int columnCount() const;

    bool isNull(int column) const;
    // Null and text that is no number read as 0; ok tells the latter apart.
    double number(int column, bool* ok = nullptr) const;
    QString text(int column) const; // Null reads as ""
    // The same into a buffer the caller keeps, so reading a text column of
    // every row needs no new memory; returns the text.
    QStringView textInto(int column, QString& buffer) const;
    QVariant value(int column) const;
    QVariantList values() const;

private:
    bool inRange(int column) const { return isValid() && column >= 0 && column < m_columns; }
    QVariant serverValue(int column) const;

    sqlite3_stmt* m_statement = nullptr;
    std::unique_ptr<ServerCursor> m_server;
    int m_columns = 0;
    DbError m_error;
};

} // namespace ruvo
