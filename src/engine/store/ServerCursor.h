#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace ruvo {

// Steps through the rows of a query on a server a batch at a time through a
// cursor the server keeps. The connection stays free between batches: a
// writer may look up other rows while it reads (a query Qt reads row by row
// would lose its rows to the next statement on the connection), and the
// client never holds more than one batch, however many rows there are. The
// cursor reads the rows as they were when it opened, whatever is written
// meanwhile, and is closed when the object goes.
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
    QVariant value(int column) const { return m_batch.value(column); }

    // The statement with each "?" outside quotes and comments replaced by
    // its value as the connection's driver writes a literal (a server does
    // not prepare a cursor's declaration, so its values cannot be bound).
    static QString withValues(const QSqlDatabase& db, const QString& sql, const QVariantList& params);

private:
    bool fetch();

    QString m_connection;
    QString m_name;
    QSqlQuery m_batch;
    int m_columns = 0;
    int m_rowsInBatch = 0;
    bool m_open = false;
    bool m_lastBatch = false;
    DbError m_error;
};

} // namespace ruvo
