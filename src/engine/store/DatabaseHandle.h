#pragma once

#include "DbError.h"

#include <QSqlDatabase>

namespace ruvo {

// One shared connection to one database file, kept for the whole run, with
// the "open" flag that tells whether it is usable.
class DatabaseHandle
{
public:
    explicit DatabaseHandle(const QString& role);
    ~DatabaseHandle();
    DatabaseHandle(const DatabaseHandle&) = delete;
    DatabaseHandle& operator=(const DatabaseHandle&) = delete;

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    bool isOpen() const { return m_open; }
    QSqlDatabase db() const;
    const DbError& lastError() const { return m_error; }

    // Opens the file at path(); a missing file is an error (FileNotFound),
    // never created here. Reopening replaces the connection. A read-only
    // open first lets SQLite undo the journal a stopped writer left, when it
    // may write the file.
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

    QString m_connectionName;
    QString m_path;
    bool m_open = false;
    DbError m_error;
};

} // namespace ruvo
