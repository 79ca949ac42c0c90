#pragma once

#include "DbError.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QVariantList>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace ruvo {

// Steps through the rows of a query on a server a batch at a time through a
// cursor the server keeps. The connection stays free between batches: a
// writer may look up other rows while it reads (a query Qt reads row by row
// would lose its rows to the next statement on the connection), and the
// client never holds more than one batch, however many rows there are. The
// batches are read through the client library beneath Qt's connection and
// each value is taken as the server sent it, as the record writers read
// hundreds of thousands of rows. The cursor is closed when the object goes.
class ServerCursor
{
public:
    static constexpr int BatchRows = 1000;

    ServerCursor(const QSqlDatabase& db, const QString& sql, const QVariantList& params);
    ~ServerCursor();
    ServerCursor(const ServerCursor&) = delete;
    ServerCursor& operator=(const ServerCursor&) = delete;

    bool isValid() const { return m_open; }
    const DbError& error() const { return m_error; }
    int columnCount() const { return m_columns; }

    bool next();
    bool isNull(int column) const;
    // The value's text as the server sends it (UTF-8); "" for null.
    QByteArrayView bytes(int column) const;
    // A column of floating-point numbers, whose text is read as a number.
    bool isFloat(int column) const;
    bool isInteger(int column) const;
    bool isBinary(int column) const;
    // Null as an invalid value; whole numbers as qlonglong, others as double,
    // binary data as QByteArray, the rest as text.
    QVariant value(int column) const;

    // The statement with each "?" outside quotes and comments replaced by
    // its value as the connection's driver writes a literal (a server does
    // not prepare a cursor's declaration, so its values cannot be bound).
    static QString withValues(const QSqlDatabase& db, const QString& sql, const QVariantList& params);

private:
    bool fetch();
    unsigned type(int column) const;

    QString m_connection;
    QString m_name;
    PGconn* m_conn = nullptr;
    PGresult* m_batch = nullptr;
    int m_row = -1;
    int m_rows = 0;
    int m_columns = 0;
    bool m_open = false;
    bool m_lastBatch = false;
    DbError m_error;
};

} // namespace ruvo
