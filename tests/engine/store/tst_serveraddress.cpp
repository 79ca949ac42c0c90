#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "store/ServerAddress.h"

using namespace ruvo;

Q_DECLARE_METATYPE(ServerAddress::Problem)

class TestServerAddress : public QObject
{
    Q_OBJECT

private slots:
    void goodEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");

        QTest::newRow("full") << "postgresql://shop@db.example.org:5433/ruvo"
                              << "shop"
                              << "db.example.org" << 5433 << "ruvo";
        QTest::newRow("default port") << "postgresql://shop@10.0.0.5/ruvo"
                                      << "shop"
                                      << "10.0.0.5" << 5432 << "ruvo";
        QTest::newRow("short scheme") << "postgres://shop@server/ruvo"
                                      << "shop"
                                      << "server" << 5432 << "ruvo";
        QTest::newRow("no user: libpq's default") << "postgresql://server/ruvo"
                                                  << ""
                                                  << "server" << 5432 << "ruvo";
        QTest::newRow("IPv6") << "postgresql://shop@[::1]:6000/ruvo"
                              << "shop"
                              << "::1" << 6000 << "ruvo";
        QTest::newRow("socket folder") << "postgresql://shop@/ruvo?host=/run/postgresql"
                                       << "shop"
                                       << "/run/postgresql" << 5432 << "ruvo";
        QTest::newRow("socket folder encoded") << "postgresql://shop@/ruvo?host=%2Fvar%2Frun%20pg"
                                               << "shop"
                                               << "/var/run pg" << 5432 << "ruvo";
        QTest::newRow("encoded names") << "postgresql://k%C3%A4se@server/shop%20one"
                                       << "käse"
                                       << "server" << 5432 << "shop one";
        QTest::newRow("sslmode") << "postgresql://shop@server/ruvo?sslmode=verify-full"
                                 << "shop"
                                 << "server" << 5432 << "ruvo";
    }

    void goodEntries()
    {
        QFETCH(QString, entry);
        const ServerAddress address = ServerAddress::parse(entry);
        QVERIFY2(address.isValid(), qPrintable(address.describeProblem(englishTexts())));
        QTEST(address.user(), "user");
        QTEST(address.host(), "host");
        QTEST(address.port(), "port");
        QTEST(address.database(), "database");
    }

    void refusedEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ServerAddress::Problem>("problem");
        QTest::addColumn<QString>("named"); // what the message must name

        using P = ServerAddress::Problem;
        QTest::newRow("password") << "postgresql://shop:secret@server/ruvo" << P::Password << "~/.pgpass";
        QTest::newRow("empty password") << "postgresql://shop:@server/ruvo" << P::Password << "plain text";
        QTest::newRow("password parameter")
            << "postgresql://shop@server/ruvo?password=secret" << P::Password << "PGPASSWORD";
        QTest::newRow("password and a bad port")
            << "postgresql://shop:secret@server:99x/ruvo" << P::Password << "plain text";
        QTest::newRow("password, other scheme")
            << "mysql://shop:secret@server/ruvo" << P::Password << "~/.pgpass";
        QTest::newRow("file path") << "/home/shop/data" << P::NotServer << "/home/shop/data";
        QTest::newRow("other scheme") << "mysql://shop@server/ruvo" << P::NotServer << "postgresql://";
        QTest::newRow("no database") << "postgresql://shop@server" << P::NoDatabase
                                     << "postgresql://shop@server";
        QTest::newRow("empty database") << "postgresql://shop@server/" << P::NoDatabase << "database";
        QTest::newRow("path below database")
            << "postgresql://shop@server/ruvo/x" << P::NoDatabase << "database";
        QTest::newRow("no host") << "postgresql://shop@/ruvo" << P::NoHost << "?host=";
        QTest::newRow("port zero") << "postgresql://shop@server:0/ruvo" << P::BadPort << "\"0\"";
        QTest::newRow("port too large") << "postgresql://shop@server:65536/ruvo" << P::BadPort << "65536";
        QTest::newRow("port letters") << "postgresql://shop@server:abc/ruvo" << P::BadPort << "abc";
        QTest::newRow("relative socket") << "postgresql://shop@/ruvo?host=run/pg" << P::BadSocket << "run/pg";
        QTest::newRow("unknown parameter")
            << "postgresql://shop@server/ruvo?options=-cx" << P::UnknownOption << "options";
        // The value would be spliced into libpq's connection string.
        QTest::newRow("sslmode with more") << "postgresql://shop@server/ruvo?sslmode=require%20host=evil"
                                           << P::UnknownOption << "sslmode=require host=evil";
    }

    void refusedEntries()
    {
        QFETCH(QString, entry);
        QFETCH(ServerAddress::Problem, problem);
        QFETCH(QString, named);
        const ServerAddress address = ServerAddress::parse(entry);
        QVERIFY(!address.isValid());
        QCOMPARE(address.problem(), problem);
        const QString message = address.describeProblem(englishTexts());
        QVERIFY2(message.contains(named), qPrintable(message));
        // A password never reaches a message.
        QVERIFY2(!message.contains(QLatin1String("secret")), qPrintable(message));
    }

private:
    static MessageText englishTexts()
    {
        return MessageText([](int number) { return BuiltInTexts::shipped().value(number + 5000); });
    }
};

RUVO_TEST_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
