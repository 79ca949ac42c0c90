#include "TestMain.h"
#include "frame/AppContext.h"
#include "base/SettingsFile.h"
#include "store/Databases.h"
#include "store/DatabaseHandle.h"
#include "store/Installation.h"
#include "store/RowDigest.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ruvo;

class TestDatabases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainFolderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("name") << "Meier" << true;
        QTest::newRow("with blank") << "Shop 2" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("absolute") << "/etc" << false;
        QTest::newRow("drive") << "c:x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("device") << "CON" << false;
        QTest::newRow("device lower case") << "prn" << false;
        QTest::newRow("device with extension") << "Nul.db" << false;
        QTest::newRow("device with two extensions") << "aux.tar.gz" << false;
        QTest::newRow("serial port") << "COM7" << false;
        QTest::newRow("printer port") << "lpt1.txt" << false;
        QTest::newRow("port 0 is no device") << "COM0" << true;
        QTest::newRow("longer than a device") << "Console" << true;
        QTest::newRow("device inside") << "my.con" << true;
        QTest::newRow("control character") << QStringLiteral("shop\x01") << false;
        QTest::newRow("line break") << QStringLiteral("shop\n2") << false;
        QTest::newRow("nul") << QString(QChar(0)) << false;
        QTest::newRow("wildcard") << "shop*" << false;
        QTest::newRow("pipe") << "a|b" << false;
        QTest::newRow("trailing dot") << "shop." << false;
        QTest::newRow("inner dot") << "shop.2" << true;
    }
    void plainFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(Databases::isPlainFolderName(name), plain);
    }

    void customerFolderPaths()
    {
        Databases databases;
        databases.setPaths(QStringLiteral("/srv/data/"), QStringLiteral("Meier"));
        QCOMPARE(databases.master().path(), QStringLiteral("/srv/data/Meier/ruvodat.db"));
        QCOMPARE(databases.sales().path(), QStringLiteral("/srv/data/Meier/ruvoums.db"));
        QCOMPARE(databases.system().path(), QStringLiteral("/srv/data/ruvosys.db"));
        QCOMPARE(databases.resource().path(), QStringLiteral("/srv/data/ruvorx.db"));
        databases.setPaths(QStringLiteral("/srv/data/"));
        QCOMPARE(databases.master().path(), QStringLiteral("/srv/data/ruvodat.db"));
    }

    void openRules()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + u'/';
        Databases databases;
        databases.setPaths(data);
        QList<UserMessage> shown;

        // No system database: DataPathValid is cleared, the sales database is created.
        QVERIFY(!databases.OpenDatabases([&shown](const UserMessage& m) { shown << m; }));
        QVERIFY(databases.sales().isOpen());
        QVERIFY(!databases.system().isOpen());
        QVERIFY(!QFileInfo::exists(databases.system().path()));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Database '%1ruvoums.db' successfully generated.").arg(data));
        QVERIFY(Sql::tableExists(databases.sales().db(), QStringLiteral("Z04")));

        // The master database is never created on open.
        QVERIFY(!databases.openMaster());
        QCOMPARE(databases.master().lastError().number, DbError::FileNotFound);
        QVERIFY(!QFileInfo::exists(databases.master().path()));

        // A file that is no database does not open either.
        QFile junk(databases.system().path());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!databases.OpenDatabases({}));
    }

    void installationAndContext()
    {
        QTemporaryDir home;
        Installation installation(home.path(), QStringLiteral("till-1"));
        const Installation::Result first = installation.create(false, {});
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(!first.created.isEmpty());
        for (const char* name : {"ruvodat.db", "ruvosys.db", "ruvoums.db", "ruvorx.db"})
            QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("data/") + QLatin1String(name))));
        for (const char* name : {"WS", "Backup", "Office", "Reports", "LanData", "Ostracom"})
            QVERIFY(QFileInfo(home.filePath(QLatin1String(name))).isDir());
        const QByteArray before = QFile(home.filePath(QStringLiteral("WS/till-1/ruvo.ini"))).exists()
                                      ? QByteArray("x")
                                      : QByteArray();
        QVERIFY(!before.isEmpty());

        const Installation::Result second = installation.create(false, {});
        QVERIFY(second.ok);
        QCOMPARE(second.created, QStringList());

        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        QVERIFY(context.settings().dataPathValid);
        QCOMPARE(context.settings().dataFolder,
                 QDir::toNativeSeparators(home.filePath(QStringLiteral("data"))) + QDir::separator());
        context.OpenDatabases();
        QVERIFY(context.settings().dataPathValid);
        QVERIFY(context.databases().system().isOpen());
        QVERIFY(context.databases().openMaster());

        // The resource database was filled from the built-in texts.
        QVERIFY(context.databases().resource().open());
        QCOMPARE(Sql::scalar(context.databases().resource().db(),
                             QStringLiteral("select L2 from STRINGS where ID = ?"), {1001})
                     .toString(),
                 QStringLiteral("Note"));
    }

    // The digest that tells a row changed during a send: values that differ
    // in content, type or column give different digests, equal rows equal ones.
    void rowDigest_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal rows") << "'Brot', 2.5, null, x'00ff'" << "'Brot', 2.5, null, x'00ff'" << true;
        QTest::newRow("another price") << "'Brot', 2.5" << "'Brot', 2.6" << false;
        QTest::newRow("number or text") << "1" << "'1'" << false;
        QTest::newRow("whole or fraction") << "1" << "1.0" << false;
        QTest::newRow("null or empty") << "null" << "''" << false;
        QTest::newRow("text moved to the next column") << "'ab', 'c'" << "'a', 'bc'" << false;
        QTest::newRow("values swapped") << "'a', 'b'" << "'b', 'a'" << false;
        QTest::newRow("long text, last byte") << "'" + QString(300, u'x') + "a'"
                                               << "'" + QString(300, u'x') + "b'" << false;
    }
    void rowDigest()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, same);
        QTemporaryDir dir;
        DatabaseHandle db(QStringLiteral("digest"));
        db.setPath(dir.filePath(QStringLiteral("digest.db")));
        QVERIFY(db.createNew());
        QVERIFY(RowDigest::install(db.db()));
        const QString digest = QLatin1String(RowDigest::FunctionName);
        QSqlQuery query = Sql::select(db.db(), QStringLiteral("select %1(%2) = %1(%3)").arg(digest, left, right));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toBool(), same);
    }
};

RUVO_TEST_MAIN(TestDatabases)
#include "tst_databases.moc"
