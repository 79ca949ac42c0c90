#pragma once

#include "store/ServerAddress.h"
#include "store/Sql.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTest>
#include <QUrl>

// A fresh database on the throwaway cluster that scripts/run-tests.sh starts
// (RUVO_TEST_PG_HOST is its socket folder, RUVO_TEST_PG_USER its user),
// dropped again when the fixture ends. Without a cluster a test skips.
class ServerTestDatabase
{
public:
    ServerTestDatabase()
    {
        m_host = qEnvironmentVariable("RUVO_TEST_PG_HOST");
        m_user = qEnvironmentVariable("RUVO_TEST_PG_USER");
        if (m_host.isEmpty() || !QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return;
        static QAtomicInt counter;
        m_name = QStringLiteral("ruvo_test_%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(counter.fetchAndAddRelaxed(1));
        m_created = admin(QStringLiteral("create database ") + ruvo::Sql::quoteIdentifier(m_name));
    }
    ~ServerTestDatabase()
    {
        if (m_created)
            admin(QStringLiteral("drop database %1 with (force)").arg(ruvo::Sql::quoteIdentifier(m_name)));
    }
    ServerTestDatabase(const ServerTestDatabase&) = delete;
    ServerTestDatabase& operator=(const ServerTestDatabase&) = delete;

    static bool clusterGiven() { return !qEnvironmentVariable("RUVO_TEST_PG_HOST").isEmpty(); }

    bool isReady() const { return m_created; }
    const QString& name() const { return m_name; }
    const QString& host() const { return m_host; }
    const QString& user() const { return m_user; }

    // The connection entry of this database, or of another one on the cluster.
    QString url(const QString& database = {}) const
    {
        return QStringLiteral("postgresql://%1@/%2?host=%3")
            .arg(m_user, database.isEmpty() ? m_name : database,
                 QString::fromLatin1(QUrl::toPercentEncoding(m_host)));
    }
    ruvo::ServerAddress address() const { return ruvo::ServerAddress::parse(url()); }

    // A plain connection to the database for checking what landed there.
    QSqlDatabase open(const QString& connection) const
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(m_host);
        db.setUserName(m_user);
        db.setDatabaseName(m_name);
        db.open();
        return db;
    }

private:
    bool admin(const QString& sql) const
    {
        const QString connection = QStringLiteral("ruvo-test-admin");
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(m_host);
            db.setUserName(m_user);
            db.setDatabaseName(QStringLiteral("postgres"));
            ok = db.open() && ruvo::Sql::exec(db, sql);
            if (!ok)
                qWarning() << "test cluster:" << sql << db.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    QString m_host;
    QString m_user;
    QString m_name;
    bool m_created = false;
};

// Skips the test without a cluster; fails it when a cluster is given but the
// database cannot be made.
#define REQUIRE_SERVER(database)                                                                             \
    do {                                                                                                     \
        if (!ServerTestDatabase::clusterGiven())                                                             \
            QSKIP("no PostgreSQL test cluster (RUVO_TEST_PG_HOST); scripts/run-tests.sh starts one");        \
        QVERIFY2((database).isReady(), "the test cluster gives no fresh database");                          \
    } while (false)
