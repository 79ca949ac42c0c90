#include "DatabaseHandle.h"

#include "ServerConnection.h"
#include "ServerSchema.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruvo {

namespace {

QAtomicInt connectionCounter;

} // namespace

DatabaseHandle::DatabaseHandle(const QString& role)
    : m_connectionName(QStringLiteral("ruvo-%1-%2").arg(role).arg(connectionCounter.fetchAndAddRelaxed(1))),
      m_lockTimeout(ServerConnection::DefaultLockTimeout)
{}

DatabaseHandle::~DatabaseHandle()
{
    close();
}

QSqlDatabase DatabaseHandle::db() const
{
    if (m_connection)
        return m_connection->db();
    return QSqlDatabase::database(m_connectionName, false);
}

void DatabaseHandle::setServer(const ServerAddress& address, const QString& schema)
{
    close();
    m_server = address;
    m_schema = schema;
}

void DatabaseHandle::setSameDatabaseAs(const DatabaseHandle& other)
{
    setPath(other.path());
    setServer(other.server(), other.schema());
    setLockTimeout(other.lockTimeout());
}

void DatabaseHandle::setLockTimeout(int seconds)
{
    m_lockTimeout = seconds;
    if (m_connection && !m_connection->setLockTimeout(seconds))
        m_error = m_connection->lastError();
}

QString DatabaseHandle::location() const
{
    // An entry that is not valid may hold a password: it is never repeated.
    if (isServer())
        return QStringLiteral("%1 [%2]").arg(m_server.isValid() ? m_server.entry() : QStringLiteral("?"), m_schema);
    return QDir::toNativeSeparators(m_path);
}

bool DatabaseHandle::connectServer(bool readOnly)
{
    if (!m_server.isValid()) {
        m_error = {1, QStringLiteral("the server entry is not valid")};
        return false;
    }
    if (!m_connection)
        m_connection = std::make_unique<ServerConnection>(m_connectionName);
    m_connection->setLockTimeout(m_lockTimeout);
    if (!m_connection->open(m_server)) {
        m_error = m_connection->lastError();
        return false;
    }
    {
        const QSqlDatabase db = m_connection->db();
        // A schema that is missing would leave every table unknown; say so at once.
        const bool schemaThere =
            Sql::scalar(
                db, QStringLiteral("select count(*) from information_schema.schemata where schema_name = ?"),
                {m_schema}, &m_error)
                .toInt() > 0;
        if (!m_error.isError() && !schemaThere)
            m_error = {1, QStringLiteral("the server database has no schema \"%1\"").arg(m_schema)};
        if (!m_error.isError())
            ServerSchema::useSchema(db, m_schema, &m_error);
        if (!m_error.isError() && readOnly)
            Sql::exec(db, QStringLiteral("set session characteristics as transaction read only"), {},
                      &m_error);
    }
    if (m_error.isError()) {
        m_connection->close();
        return false;
    }
    m_open = true;
    return true;
}

bool DatabaseHandle::connect(bool readOnly)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_path);
        // Several programs may share one data folder, also on a network drive:
        // wait for a lock instead of failing, and keep the rollback journal.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            m_error = DbError::fromSql(db.lastError());
        } else {
            // Reading the schema fails at once for a file that is no database.
            Sql::scalar(db, QStringLiteral("select count(*) from sqlite_master"), {}, &m_error);
            if (!m_error.isError() && !readOnly)
                Sql::exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"), {}, &m_error);
            // Temporary tables (the rows a transfer read) can be as large as
            // the shop: on disk, beyond a small cache, never all in memory.
            if (!m_error.isError())
                Sql::exec(db, QStringLiteral("PRAGMA temp_store=FILE"), {}, &m_error);
        }
        if (!m_error.isError()) {
            m_open = true;
            return true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    return false;
}

bool DatabaseHandle::open(bool readOnly)
{
    close();
    m_error = {};
    if (isServer())
        return connectServer(readOnly);
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile()) {
        m_error = DbError::fileNotFound(m_path);
        return false;
    }
    // A program stopped in the middle of a write (kill -9, a power cut) leaves
    // its rollback journal behind. SQLite undoes it on the next open, but a
    // read-only connection may not, and every query would fail. A write
    // connection undoes it first; a read-only one then reads the mended file.
    if (readOnly && hasJournal()) {
        if (connect(false))
            close();
        m_error = {};
    }
    return connect(readOnly);
}

bool DatabaseHandle::hasJournal() const
{
    return !isServer() && QFileInfo(m_path + QStringLiteral("-journal")).size() > 0;
}

bool DatabaseHandle::createNew()
{
    close();
    m_error = {};
    if (isServer()) {
        m_error = {1, QStringLiteral("a server database is made by init --server, not here")};
        return false;
    }
    if (QFileInfo::exists(m_path))
        QFile::remove(m_path);
    return connect(false);
}

void DatabaseHandle::close()
{
    if (m_connection)
        m_connection->close();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_open = false;
}

} // namespace ruvo
