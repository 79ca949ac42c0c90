#include "OldMaster.h"
#include "TestMain.h"
#include "base/MessageText.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/MasterUpgrade.h"
#include "maintenance/SchemaUpdate.h"
#include "store/DatabaseHandle.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/SchemaVersion.h"
#include "store/SearchIndex.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ruvo;

// An older master database brought to the current layout: the same schema as
// a new installation's, the rows kept as the steps say, never half a step.
class TestSchemaUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // A new master database, with three articles whose columns all differ.
    std::unique_ptr<DatabaseHandle> freshMaster()
    {
        auto handle = std::make_unique<DatabaseHandle>(QStringLiteral("master-%1").arg(++m_files));
        handle->setPath(m_dir.filePath(QStringLiteral("m%1.db").arg(m_files)));
        QString error;
        if (!InstallationData::createDatabase(*handle, {QStringLiteral("master")}, error))
            qWarning() << error;
        for (int plu : {11, 12, 13})
            Sql::exec(handle->db(),
                      QStringLiteral("insert into D05 (F1, F2, F4, F11, F12, F13, F31, \"Update\", ChangeUser) "
                                     "values (?, 'Brot', 2.49, 7, 5, 'Zusatz', 1, 1, 'Anna')"),
                      {plu});
        return handle;
    }

    std::unique_ptr<DatabaseHandle> oldMaster(int version)
    {
        auto handle = freshMaster();
        QString error;
        if (!OldMaster::make(handle->db(), version, error))
            qWarning() << "fixture" << version << error;
        return handle;
    }

    // Every table with its columns (name, type, not null, default, key) and
    // its indexes (name, unique, columns), in the order SQLite keeps them;
    // the statements of virtual tables and triggers as they were made.
    static QStringList schema(const QSqlDatabase& db)
    {
        QStringList lines;
        QSqlQuery made =
            Sql::select(db, QStringLiteral("select type, name, sql from sqlite_master where type = "
                                           "'trigger' or sql like 'create virtual%' order by name"));
        while (made.next())
            lines << made.value(0).toString() + u' ' + made.value(1).toString() + u' ' +
                         made.value(2).toString();
        QSqlQuery tables =
            Sql::select(db, QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery info = Sql::select(db, QStringLiteral("select * from pragma_table_info(?)"), {table});
            while (info.next()) {
                lines << QStringLiteral("%1.%2 %3 %4 %5 %6")
                             .arg(table, info.value(1).toString(), info.value(2).toString(),
                                  info.value(3).toString(), info.value(4).toString(), info.value(5).toString());
            }
            QSqlQuery indexes = Sql::select(
                db, QStringLiteral("select name, \"unique\" from pragma_index_list(?) order by name"), {table});
            while (indexes.next()) {
                QStringList keys;
                QSqlQuery key = Sql::select(db, QStringLiteral("select name from pragma_index_info(?) order by seqno"),
                                            {indexes.value(0)});
                while (key.next())
                    keys << key.value(0).toString();
                lines << QStringLiteral("%1 index %2 unique=%3 (%4)")
                             .arg(table, indexes.value(0).toString(), indexes.value(1).toString(), keys.join(u','));
            }
        }
        return lines;
    }

    static QString value(const QSqlDatabase& db, const QString& sql)
    {
        return Sql::scalar(db, sql).toString();
    }

private Q_SLOTS:
    // From any older version the steps above it run in order, and the
    // result cannot be told apart from a new installation's layout.
    void everyVersionEndsAtTheNewLayout_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 0; version < SchemaVersion::Current; ++version)
            QTest::addRow("version %d", version) << version;
    }
    void everyVersionEndsAtTheNewLayout()
    {
        QFETCH(int, version);
        const auto fresh = freshMaster();
        const auto old = oldMaster(version);
        QCOMPARE(SchemaVersion::read(old->db()), version);
        QVERIFY(schema(old->db()) != schema(fresh->db()));

        QList<int> ran;
        const SchemaUpdate::Result result =
            SchemaUpdate::run(old->db(), [&ran](const SchemaStep& step) { ran << step.from; });
        QVERIFY2(result.ok(), qPrintable(result.failedStep + u' ' + result.error.description));
        QCOMPARE(result.from, version);
        QCOMPARE(result.reached, SchemaVersion::Current);
        QCOMPARE(ran.size(), SchemaVersion::Current - version);
        QCOMPARE(ran.first(), version);
        QCOMPARE(SchemaVersion::read(old->db()), SchemaVersion::Current);
        QCOMPARE(schema(old->db()), schema(fresh->db()));
        QCOMPARE(value(old->db(), QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }

    // The values the steps keep stay in their columns; what the steps set,
    // they set.
    void rowsAreKeptAndFilledAsTheStepsSay()
    {
        const auto db = oldMaster(0);
        const QDateTime now(QDate(2026, 12, 13), QTime(9, 30, 0));
        QVERIFY(SchemaUpdate::run(db->db(), {}, now).ok());
        const QSqlDatabase m = db->db();
        QCOMPARE(value(m, QStringLiteral("select count(*) from D05 where F1 between 11 and 13")), QStringLiteral("3"));
        QCOMPARE(value(m, QStringLiteral("select F2 || '|' || F4 || '|' || F11 || '|' || F12 || '|' || F13 || '|' || "
                                         "F31 || '|' || F32 || '|' || F33 from D05 where F1 = 12")),
                 QStringLiteral("Brot|2.49|7.0|0|Zusatz|1|0|0"));
        QCOMPARE(value(m, QStringLiteral("select \"Update\" || ChangeUser || ChangeDate || ' ' || ChangeTime "
                                         "from D05 where F1 = 12")),
                 QStringLiteral("0Update2026-12-13 09:30:00"));
        QCOMPARE(value(m, QStringLiteral("select count(*) from D04")), QStringLiteral("2"));
        QCOMPARE(value(m, QStringLiteral("select group_concat(F2, ',') from D17")),
                 QStringLiteral("BEDIENER1,BEDIENER2,BEDIENER3,BEDIENER4,BEDIENER5,BEDIENER6,BEDIENER7,BEDIENER8"));
        // The old F2 of the tax table is gone; the old D03 is replaced.
        QCOMPARE(value(m, QStringLiteral("select count(*) from D12 where F2 <> 0")), QStringLiteral("0"));
        QCOMPARE(value(m, QStringLiteral("select count(*) || '/' || sum(ChangeUser = 'Update') from D03")),
                 QStringLiteral("10/10"));
        QCOMPARE(value(m, QStringLiteral("select F2 from D22 where F1 = 5")), QStringLiteral("10"));
        QCOMPARE(value(m, QStringLiteral("select F2 from D23 where F1 = 10")), QStringLiteral("EAN128 Section0"));
        // One configuration row, its new columns at their defaults.
        QCOMPARE(value(m, QStringLiteral("select count(*) || '/' || (F36 + F42) || '/' || F2 from D45")),
                 QStringLiteral("1/0/%1").arg(value(freshMaster()->db(), QStringLiteral("select F2 from D45"))));
        QCOMPARE(value(m, QStringLiteral("select MDate is null from XUP")), QStringLiteral("1"));
    }

    // A step that fails takes its version write with it: the database stays
    // whole at the last version, and the next run starts there again.
    void aFailedStepLeavesTheLastWholeVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("step");
        QTest::newRow("no configuration row") << 9 << "delete from D45" << "D45 rebuild";
        // Step 11 rebuilds D05 first; its unique article number fails afterwards.
        QTest::newRow("article number twice")
            << 11 << "drop index D05_Main; insert into D05 (F1) values (11)" << "D05 more columns";
    }
    void aFailedStepLeavesTheLastWholeVersion()
    {
        QFETCH(int, version);
        QFETCH(QString, damage);
        QFETCH(QString, step);
        const auto db = oldMaster(version);
        for (const QString& statement : damage.split(u';'))
            QVERIFY(Sql::exec(db->db(), statement));
        const QStringList before = schema(db->db());
        const SchemaUpdate::Result result = SchemaUpdate::run(db->db());
        QVERIFY(!result.ok());
        QCOMPARE(result.failedStep, step);
        QVERIFY(!result.error.description.isEmpty());
        QCOMPARE(result.reached, version);
        QCOMPARE(SchemaVersion::read(db->db()), version);
        QCOMPARE(schema(db->db()), before);
    }

    // The editor and ruvo-cli: a backup first, checked, then the steps; a
    // current database gets neither.
    void anInstallationIsBackedUpBeforeItsUpdate()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        Databases dbs;
        dbs.setPaths(QDir(home.path()).filePath(QStringLiteral("data")));
        QVERIFY(dbs.OpenDatabases({}));
        QStringList lines;
        const auto listen = [&lines](const QString& line) { lines << line; };

        const QDir backups(home.filePath(QStringLiteral("Backup")));
        const QStringList before = backups.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        MasterUpgrade::Result result = MasterUpgrade::run(dbs, home.path(), MessageText(), listen);
        QCOMPARE(result.status, MasterUpgrade::Status::UpToDate);
        QCOMPARE(backups.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(lines.size(), 1);

        QString error;
        QVERIFY2(OldMaster::make(dbs.master().db(), 5, error), qPrintable(error));
        // A system database made before the scheduled changes has no rows for them.
        const QString catalogueRows = QStringLiteral("select (select count(*) from data where \"Table\" = 'PND') || '/' "
                                                     "|| (select count(*) from field where \"table\" = 'PND')");
        QVERIFY(Sql::exec(dbs.system().db(), QStringLiteral("delete from data where \"Table\" = 'PND'")));
        QVERIFY(Sql::exec(dbs.system().db(), QStringLiteral("delete from field where \"table\" = 'PND'")));
        lines.clear();
        result = MasterUpgrade::run(dbs, home.path(), MessageText(), listen);
        QCOMPARE(result.status, MasterUpgrade::Status::Updated);
        QCOMPARE(result.from, 5);
        QCOMPARE(DatabaseBackup::check(result.backup.folder), QStringList());
        // The backup holds the database as it was before the first step.
        DatabaseHandle copy(QStringLiteral("copy"));
        copy.setPath(QDir(result.backup.folder).filePath(QStringLiteral("ruvodat.db")));
        QVERIFY(copy.open(true));
        QCOMPARE(SchemaVersion::read(copy.db()), 5);
        QCOMPARE(SchemaVersion::read(dbs.master().db()), SchemaVersion::Current);
        QVERIFY(lines.filter(QStringLiteral("UpdateD17")).size() == 1);
        QCOMPARE(lines.last(), MasterUpgrade::summary(result, MessageText()));
        // The new table shows in the console: its node and its columns came with it, once.
        QCOMPARE(Sql::scalar(dbs.system().db(), catalogueRows).toString(), QStringLiteral("1/9"));
        QVERIFY(OldMaster::make(dbs.master().db(), 12, error));
        QCOMPARE(MasterUpgrade::run(dbs, home.path(), MessageText()).status, MasterUpgrade::Status::Updated);
        QCOMPARE(Sql::scalar(dbs.system().db(), catalogueRows).toString(), QStringLiteral("1/9"));
    }

    // A master at the current version from before the name and sort
    // indexes gets them at its update, after a backup, and then equals a new
    // one; so does a master whose table was rebuilt without the triggers.
    void aCurrentMasterGetsTheMissingIndexes_data()
    {
        QTest::addColumn<QStringList>("drops");
        QStringList all{"drop index D05_Name", "drop index D05_Price", "drop index D05_Section"};
        for (const QString& table : SearchIndex::tables()) {
            for (const char* trigger : {"Insert", "Delete", "Update"})
                all << QStringLiteral("drop trigger %1_Search_%2").arg(table, QLatin1String(trigger));
            all << QStringLiteral("drop table %1_Search").arg(table);
        }
        QTest::newRow("no index") << all;
        QTest::newRow("a sort index") << QStringList{"drop index D05_Section"};
        QTest::newRow("a trigger") << QStringList{"drop trigger D08_Search_Update"};
    }
    void aCurrentMasterGetsTheMissingIndexes()
    {
        QFETCH(QStringList, drops);
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        Databases dbs;
        dbs.setPaths(QDir(home.path()).filePath(QStringLiteral("data")));
        QVERIFY(dbs.OpenDatabases({}));
        QVERIFY(dbs.openMaster());
        const QSqlDatabase db = dbs.master().db();
        const QStringList wanted = schema(db);
        QVERIFY(SearchIndex::present(db));
        QVERIFY(!SchemaUpdate::needed(db));
        const QString articles = value(db, QStringLiteral("select count(*) from D05"));
        QVERIFY(articles.toInt() > 0);
        for (const QString& drop : drops)
            QVERIFY2(Sql::exec(db, drop), qPrintable(drop));
        // Rows written meanwhile, without the triggers that index them.
        QVERIFY(Sql::exec(
            db,
            QStringLiteral("update D05 set F2 = 'Zwetschgendatschi' where F1 = (select min(F1) from D05)")));
        QVERIFY(Sql::exec(db, QStringLiteral("insert into D08 (F1, F2) values (991, 'Bäckerei Zwetschge')")));
        QVERIFY(!SearchIndex::present(db));
        QVERIFY(SchemaUpdate::needed(db));

        const MasterUpgrade::Result result = MasterUpgrade::run(dbs, home.path(), MessageText());
        QCOMPARE(result.status, MasterUpgrade::Status::Updated);
        QCOMPARE(DatabaseBackup::check(result.backup.folder), QStringList());
        QVERIFY(SearchIndex::present(db));
        QCOMPARE(schema(db), wanted);
        const auto found = [&db](const QString& table, const QString& text) {
            return Sql::scalar(
                       db,
                       QStringLiteral("select count(*) from %1_Search where %1_Search match ?").arg(table),
                       {SearchIndex::matchExpression(text)})
                .toInt();
        };
        QCOMPARE(found(QStringLiteral("D05"), QStringLiteral("etschgen")), 1);
        QCOMPARE(found(QStringLiteral("D08"), QStringLiteral("zwetschge")), 1);
        QCOMPARE(value(db, QStringLiteral("select count(*) from D05")), articles);
        QCOMPARE(MasterUpgrade::run(dbs, home.path(), MessageText()).status, MasterUpgrade::Status::UpToDate);
    }

    // Without a sound backup not one step runs.
    void noStepWithoutABackup()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        Databases dbs;
        dbs.setPaths(QDir(home.path()).filePath(QStringLiteral("data")));
        QVERIFY(dbs.OpenDatabases({}));
        QVERIFY(dbs.openMaster());
        QString error;
        QVERIFY2(OldMaster::make(dbs.master().db(), 3, error), qPrintable(error));
        // A file where the Backup folder belongs.
        QVERIFY(QDir(home.filePath(QStringLiteral("Backup"))).removeRecursively());
        QFile blocker(home.filePath(QStringLiteral("Backup")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const MasterUpgrade::Result result = MasterUpgrade::run(dbs, home.path(), MessageText());
        QCOMPARE(result.status, MasterUpgrade::Status::BackupFailed);
        QCOMPARE(SchemaVersion::read(dbs.master().db()), 3);
        QVERIFY(!Sql::tableExists(dbs.master().db(), QStringLiteral("D04")));
    }
};

RUVO_TEST_MAIN(TestSchemaUpdate)
#include "tst_schemaupdate.moc"
