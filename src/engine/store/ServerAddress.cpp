/*
 * Checks a server entry and splits it into user, host, port, database and sslmode, recording the
 * first problem found. parse() reads the raw text by hand before QUrl sees it, so a password is
 * caught even in an entry QUrl would reject. It then checks the scheme, the query parameters, the
 * socket folder and the port, and hands only the rest to QUrl. describeProblem() turns the
 * recorded problem and its detail into the user's message.
 */
#include "ServerAddress.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace ruvo {

namespace {

const QStringList schemes{QStringLiteral("postgresql"), QStringLiteral("postgres")};

// The value goes into libpq's connection string: only its own words.
const QStringList sslModes{QStringLiteral("disable"),   QStringLiteral("allow"),
                           QStringLiteral("prefer"),    QStringLiteral("require"),
                           QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

} // namespace

bool ServerAddress::isServerEntry(const QString& entry)
{
    const QString scheme = entry.section(QLatin1String("://"), 0, 0).toLower();
    // Without the contains() test, an entry with no "://" at all, such as plain "postgres", would
    // pass: section() returns the whole text then.
    return entry.contains(QLatin1String("://")) && schemes.contains(scheme);
}

ServerAddress ServerAddress::parse(const QString& entry)
{
    ServerAddress address;
    address.m_entry = entry;
    // Each refusal records the problem and returns at once, so only the first problem found is
    // kept.
    const auto refuse = [&address](Problem problem, const QString& detail = {}) {
        address.m_problem = problem;
        address.m_detail = detail;
        return address;
    };
    // The parts are looked at in the text first: an entry with a password
    // must be refused as such even when it is malformed otherwise, and the
    // messages never repeat it.
    const QString text = entry.trimmed();
    const QString rest = text.section(QLatin1String("://"), 1);
    const qsizetype queryStart = rest.indexOf(u'?');
    const QString beforeQuery = queryStart < 0 ? rest : rest.left(queryStart);
    const QString authority = beforeQuery.section(u'/', 0, 0);
    // The last '@' ends the user part, so "ann:pw@h" gives at = 6, and the colon in "ann:pw" marks
    // a password.
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0 && authority.left(at).contains(u':'))
        return refuse(Problem::Password);
    if (!isServerEntry(text))
        return refuse(Problem::NotServer);
    const QUrlQuery query(queryStart < 0 ? QString() : rest.mid(queryStart + 1));
    QString socket;
    // Keys and values are compared decoded. A second "host" overrides the first.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password"))
            return refuse(Problem::Password);
        if (key == QLatin1String("host"))
            socket = value;
        else if (key == QLatin1String("sslmode") && sslModes.contains(value))
            address.m_sslMode = value;
        else if (key == QLatin1String("sslmode"))
            return refuse(Problem::UnknownOption, key + u'=' + value);
        else
            return refuse(Problem::UnknownOption, key);
    }
    if (!socket.isEmpty() && !QDir::isAbsolutePath(socket))
        return refuse(Problem::BadSocket, socket);

    // Without '@', at is -1 and mid(0) keeps the whole authority.
    const QString hostPort = authority.mid(at + 1);
    const qsizetype colon = hostPort.lastIndexOf(u':');
    // The colon must follow the last ']': in "[::1]:6543" the colon at 5 is after ']' at 4, so the
    // port is 6543, while "[::1]" has its last colon inside the brackets and keeps 5432.
    if (colon >= 0 && colon > hostPort.lastIndexOf(u']')) {
        bool ok = false;
        // An empty port, as in "h:", fails toInt and is refused with an empty detail.
        const int port = hostPort.mid(colon + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return refuse(Problem::BadPort, hostPort.mid(colon + 1));
        address.m_port = port;
    }

    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(Problem::NotServer);
    address.m_user = url.userName(QUrl::FullyDecoded);
    // A socket folder from the "host" parameter takes the place of the host name.
    address.m_host = socket.isEmpty() ? url.host(QUrl::FullyDecoded) : socket;
    if (address.m_host.isEmpty())
        return refuse(Problem::NoHost);
    // The path "/db" gives "db"; a path with more segments is refused.
    address.m_database = url.path(QUrl::FullyDecoded).mid(1);
    if (address.m_database.isEmpty() || address.m_database.contains(u'/'))
        return refuse(Problem::NoDatabase);
    // The only place the problem becomes None; an address starts out as NotServer.
    address.m_problem = Problem::None;
    return address;
}

QString ServerAddress::describeProblem(const MessageText& text) const
{
    switch (m_problem) {
    case Problem::None:
        return {};
    case Problem::NotServer:
        // Every message but the password's gets the entry, and the port, socket and option
        // messages also get the offending part.
        return text(3980, {m_entry});
    case Problem::Password:
        // The entry itself is not repeated: it holds the password.
        return text(3981);
    case Problem::NoDatabase:
        return text(3982, {m_entry});
    case Problem::NoHost:
        return text(3983, {m_entry});
    case Problem::BadPort:
        return text(3984, {m_entry, m_detail});
    case Problem::BadSocket:
        return text(3985, {m_entry, m_detail});
    case Problem::UnknownOption:
        return text(3986, {m_entry, m_detail});
    }
    return {};
}

} // namespace ruvo
