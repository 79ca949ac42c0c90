#pragma once

#include "DbError.h"
#include "ServerAddress.h"

#include <QSqlDatabase>

namespace ruvo {

// One connection to a PostgreSQL server through Qt's QPSQL driver. When the
// server cannot be had the reason is the server's (or libpq's) own; there is
// no fallback to a local file.
class ServerConnection
{
public:
    explicit ServerConnection(const QString& role);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    static bool driverAvailable();

    // Seconds libpq waits for a server that does not answer.
    static constexpr int ConnectTimeout = 10;
    // Seconds a statement waits for a lock another connection holds.
    static constexpr int DefaultLockTimeout = 10;

    // At once on an open connection (false with lastError() when the server
    // refuses), and at every open after.
    bool setLockTimeout(int seconds);
    int lockTimeout() const { return m_lockTimeout; }

    bool open(const ServerAddress& address);
    void close();
    bool isOpen() const { return m_open; }
    QSqlDatabase db() const;

    const DbError& lastError() const { return m_error; }
    // Why the last open failed, for the user: the entry and the server's reason.
    QString describeError(const MessageText& text) const;

private:
    bool applyLockTimeout(const QSqlDatabase& db);

    QString m_connectionName;
    QString m_entry;
    bool m_open = false;
    bool m_noDriver = false;
    int m_lockTimeout = DefaultLockTimeout;
    DbError m_error;
};

} // namespace ruvo
