#pragma once

#include "base/MessageText.h"

#include <QString>

namespace ruvo {

// The connection entry of a PostgreSQL server in the form
//   postgresql://[user@]host[:port]/database[?host=/socket/folder][&sslmode=MODE]
// The host in front of the path is a name or an address ([...] for IPv6);
// a Unix socket folder goes in the "host" parameter instead (an absolute
// path, percent-encoded where needed), as libpq reads it too. Without a user
// libpq takes the login name. The entry never holds a password: it sits in
// the settings file in plain text. libpq reads the password from ~/.pgpass or
// PGPASSWORD itself.
class ServerAddress
{
public:
    enum class Problem
    {
        None,
        NotServer,    // another scheme, or no scheme at all
        Password,     // a password in the entry
        NoDatabase,   // no database name in the path
        NoHost,       // neither a host nor a socket folder
        BadPort,      // not a number 1..65535
        BadSocket,    // a socket folder that is not an absolute path
        UnknownOption // a parameter other than host and sslmode
    };

    static bool isServerEntry(const QString& entry);
    static ServerAddress parse(const QString& entry);

    bool isValid() const { return m_problem == Problem::None; }
    Problem problem() const { return m_problem; }
    // Why the entry is refused, in the user's language.
    QString describeProblem(const MessageText& text) const;

    const QString& user() const { return m_user; }
    // The host name, or the socket folder when one is given.
    const QString& host() const { return m_host; }
    int port() const { return m_port; }
    const QString& database() const { return m_database; }
    const QString& sslMode() const { return m_sslMode; }

    // The entry as given, for messages; it holds no password.
    const QString& entry() const { return m_entry; }

private:
    QString m_entry;
    Problem m_problem = Problem::NotServer;
    QString m_detail;
    QString m_user;
    QString m_host;
    int m_port = 5432;
    QString m_database;
    QString m_sslMode;
};

} // namespace ruvo
