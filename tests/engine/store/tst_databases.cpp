#include "TestMain.h"
#include "frame/AppContext.h"
#include "base/SettingsFile.h"
#include "store/Databases.h"
#include "store/Installation.h"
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
};

RUVO_TEST_MAIN(TestDatabases)
#include "tst_databases.moc"
