#include "ServerConnection.h"

#include "ServerNames.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace ruvo {

namespace {

QAtomicInt connectionCounter;

const QString DriverName = QStringLiteral("QPSQL");

} // namespace

ServerConnection::ServerConnection(const QString& role)
    : m_connectionName(
          QStringLiteral("ruvo-server-%1-%2").arg(role).arg(connectionCounter.fetchAndAddRelaxed(1)))
{}

ServerConnection::~ServerConnection()
{
    close();
}

bool ServerConnection::driverAvailable()
{
    return QSqlDatabase::isDriverAvailable(DriverName);
}

QSqlDatabase ServerConnection::db() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool ServerConnection::open(const ServerAddress& address)
{
    close();
    m_error = {};
    m_noDriver = false;
    m_entry = address.entry();
    if (!address.isValid()) {
        m_error = {1, QStringLiteral("invalid server entry")};
        return false;
    }
    if (!driverAvailable()) {
        m_noDriver = true;
        m_error = {1, QStringLiteral("the QPSQL driver is not installed")};
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverName, m_connectionName);
        db.setHostName(address.host());
        db.setPort(address.port());
        db.setDatabaseName(address.database());
        // No password: libpq reads it from PGPASSWORD or ~/.pgpass.
        if (!address.user().isEmpty())
            db.setUserName(address.user());
        // Quotes alone end a text, whatever the server's own setting, so
        // that a value written into a cursor's statement (ServerCursor)
        // stays a value.
        QStringList options{QStringLiteral("connect_timeout=%1").arg(ConnectTimeout),
                            QStringLiteral("application_name=ruvo"),
                            QStringLiteral("options='-c standard_conforming_strings=on'")};
        if (!address.sslMode().isEmpty())
            options << QStringLiteral("sslmode=") + address.sslMode();
        db.setConnectOptions(options.join(u';'));
        if (db.open()) {
            // A writer waits for rows another workstation writes (or a table
            // it locked) only so long; then its statement fails, its
            // transaction is undone and the user is told. A read never waits:
            // the server gives it the rows as they were. No statement_timeout:
            // a long read (a transfer, a grid's count) is no fault.
            if (applyLockTimeout(db)) {
                m_open = true;
                return true;
            }
            db.close();
        } else {
            m_error = DbError::fromSql(db.lastError());
        }
        m_error.description = m_error.description.trimmed();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    return false;
}

bool ServerConnection::applyLockTimeout(const QSqlDatabase& db)
{
    // Straight to the driver: at the open no schema is chosen yet whose
    // names the statement would need.
    QSqlQuery setting(db);
    setting.prepare(QStringLiteral("select set_config('lock_timeout', ?, false)"));
    setting.addBindValue(QStringLiteral("%1s").arg(m_lockTimeout));
    if (setting.exec())
        return true;
    m_error = DbError::fromSql(setting.lastError());
    return false;
}

bool ServerConnection::setLockTimeout(int seconds)
{
    m_lockTimeout = seconds;
    return !m_open || applyLockTimeout(db());
}

void ServerConnection::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            ServerNames::forget(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_open = false;
}

QString ServerConnection::describeError(const MessageText& text) const
{
    if (m_noDriver)
        return text(3988);
    return text(3987, {m_entry, m_error.description});
}

} // namespace ruvo
