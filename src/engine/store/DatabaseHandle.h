#pragma once

#include "DbError.h"
#include "ServerAddress.h"

#include <QSqlDatabase>
#include <memory>

namespace ruvo {

class ServerConnection;

// One shared connection to one database file, or to one schema of a
// PostgreSQL server, kept for the whole run, with the "open" flag that tells
// whether it is usable.
class DatabaseHandle
{
public:
    explicit DatabaseHandle(const QString& role);
    ~DatabaseHandle();
    DatabaseHandle(const DatabaseHandle&) = delete;
    DatabaseHandle& operator=(const DatabaseHandle&) = delete;

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // The database is the schema of a server instead of the file at path().
    // An entry that is not valid makes every open fail; it never means the
    // file. An empty schema goes back to the file.
    void setServer(const ServerAddress& address, const QString& schema);
    bool isServer() const { return !m_schema.isEmpty(); }
    const ServerAddress& server() const { return m_server; }
    const QString& schema() const { return m_schema; }
    // Seconds a write on the server waits for rows another connection holds;
    // at once on an open connection, and at every open after.
    void setLockTimeout(int seconds);
    int lockTimeout() const { return m_lockTimeout; }
    // The same database as other, for a connection of its own (another thread).
    void setSameDatabaseAs(const DatabaseHandle& other);
    // Where the database is, for messages: the file as the system writes
    // its paths, or the entry and schema.
    QString location() const;

    bool isOpen() const { return m_open; }
    QSqlDatabase db() const;
    const DbError& lastError() const { return m_error; }

    // Opens the file at path(); a missing file is an error (FileNotFound),
    // never created here. Reopening replaces the connection. A read-only
    // open first lets SQLite undo the journal a stopped writer left, when it
    // may write the file. On a server the error is the server's reason, and a
    // read-only open makes every transaction of the session read-only.
    bool open(bool readOnly = false);
    // A rollback journal lies beside the file: a write in progress, or one
    // whose program was stopped before it ended.
    bool hasJournal() const;
    void close();

    // Creates a new, empty database file at path, replacing one that exists,
    // and leaves it open on this handle.
    bool createNew();

private:
    bool connect(bool readOnly);
    bool connectServer(bool readOnly);

    QString m_connectionName;
    QString m_path;
    bool m_open = false;
    DbError m_error;
    ServerAddress m_server;
    QString m_schema;
    int m_lockTimeout;
    std::unique_ptr<ServerConnection> m_connection;
};

} // namespace ruvo
