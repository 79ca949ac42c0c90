/*
 * Tests DatabaseBackup and DatabaseRestore on an installation created once in a temporary home.
 * The test slots share the open databases and the growing Backup folder, so they depend on running
 * in order. A backup copies three database files into its own folder, and no ".part" file may
 * remain after a successful copy. A restore first saves the current files to a safety folder and
 * closes the master. restoreRoundTrip reopens it for the tests that follow.
 */
#include "TestMain.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseRestore.h"
#include "store/DatabaseCopy.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/SearchIndex.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ruvo;

// Backups of the databases: consistent, checked, never one over another.
class TestDatabaseBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Opened in initTestCase and shared by every test.
    Databases m_dbs;

    // Counts the D05 rows in a database file through a separate connection, returning -1 if the
    // file cannot be opened. The inner block destroys the QSqlDatabase handle before
    // removeDatabase, which Qt requires for a connection to be removed cleanly.
    int articlesIn(const QString& path)
    {
        const QString name = QStringLiteral("probe-%1").arg(quintptr(this));
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (db.open())
                count = Sql::scalar(db, QStringLiteral("select count(*) from D05")).toInt();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_dbs.setPaths(m_home.filePath(QStringLiteral("data")));
        QVERIFY(m_dbs.OpenDatabases({}));
        QVERIFY(m_dbs.openMaster());
    }

    // A backup taken while another connection is in the middle of a write
    // holds the rows as last committed, and passes its check.
    void copyIsConsistentWhileTheDatabaseIsWritten()
    {
        // The insert stays uncommitted while the backup runs and is rolled back afterwards. The
        // copy must therefore show the committed row count from before the insert.
        const int before = Sql::scalar(m_dbs.master().db(), QStringLiteral("select count(*) from D05")).toInt();
        QVERIFY(m_dbs.master().db().transaction());
        QVERIFY(Sql::exec(m_dbs.master().db(), QStringLiteral("insert into D05 (F1, F2) values (9901, 'halb')")));
        const DatabaseBackup::Result result =
            DatabaseBackup::run(m_dbs, DatabaseBackup::datedFolder(m_home.path()));
        QVERIFY(m_dbs.master().db().rollback());
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.files.size(), 3);
        const QString master = QDir(result.folder).filePath(QStringLiteral("ruvodat.db"));
        QCOMPARE(articlesIn(master), before);
        QCOMPARE(DatabaseCopy::check(master), QString());
        QVERIFY(!QFile::exists(master + QStringLiteral(".part")));
    }

    // Two backups in one second get folders of their own; the list shows
    // both, newest first, and names a damaged copy.
    void backupsNeverReplaceEachOtherAndDamageIsNamed()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // datedFolder is asked for the same instant again after the first backup exists. It must
        // return a different name that keeps the timestamp and adds a suffix after the trailing
        // "-".
        const QString first = DatabaseBackup::datedFolder(m_home.path(), now);
        QVERIFY(DatabaseBackup::run(m_dbs, first).ok());
        const QString second = DatabaseBackup::datedFolder(m_home.path(), now);
        QVERIFY(second != first);
        QVERIFY(QFileInfo(second).fileName().startsWith(now.toString(QStringLiteral("yyyyMMdd-HHmmss-"))));
        QVERIFY(DatabaseBackup::run(m_dbs, second).ok());

        // Overwriting 4096 bytes from offset 100 damages the units file of the first backup. The
        // listing must report exactly one problem for that backup, starting with the file name,
        // and none for the second.
        QFile damaged(QDir(first).filePath(QStringLiteral("ruvoums.db")));
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(100);
        damaged.write(QByteArray(4096, '\xff'));
        damaged.close();

        const QList<DatabaseBackup::Listed> listed = DatabaseBackup::list(m_home.path());
        QVERIFY(listed.size() >= 2);
        QStringList names;
        for (const DatabaseBackup::Listed& backup : listed)
            names << backup.folder;
        // The listing runs newest first, so the second backup comes before the first.
        QVERIFY(names.indexOf(second) < names.indexOf(first));
        const DatabaseBackup::Listed& bad = listed[names.indexOf(first)];
        QCOMPARE(bad.problems.size(), 1);
        QVERIFY(bad.problems[0].startsWith(QStringLiteral("ruvoums.db")));
        QVERIFY(listed[names.indexOf(second)].problems.isEmpty());
    }

    // An empty backup folder, or an empty file in it, is no sound backup.
    void emptyBackupsAreNotListedAsSound()
    {
        // Dated 2000 so they sort as the oldest entries. One folder holds nothing, and the other
        // holds a zero-length ruvodat.db; each must get at least one problem. Both are removed
        // afterwards so they do not linger in later listings.
        const QString empty = m_home.filePath(QStringLiteral("Backup/20000101-000000"));
        QVERIFY(QDir().mkpath(empty));
        const QString hollow = m_home.filePath(QStringLiteral("Backup/20000102-000000"));
        QVERIFY(QDir().mkpath(hollow));
        QFile file(hollow + QStringLiteral("/ruvodat.db"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        for (const DatabaseBackup::Listed& backup : DatabaseBackup::list(m_home.path())) {
            if (backup.folder == empty || backup.folder == hollow)
                QVERIFY2(!backup.problems.isEmpty(), qPrintable(backup.name));
        }
        QVERIFY(QDir(empty).removeRecursively());
        QVERIFY(QDir(hollow).removeRecursively());
    }

    // A copy that cannot be written is named; the other databases are still copied.
    void aFailingCopyIsReportedAndTheOthersGoOn()
    {
        const QString folder = m_home.filePath(QStringLiteral("blocked"));
        // A directory in the place of the master's ".part" file stops that one copy. The results
        // keep their order, with the master at index 1, and the other two still succeed.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/ruvodat.db.part/inside")));
        const DatabaseBackup::Result result = DatabaseBackup::run(m_dbs, folder);
        QVERIFY(!result.ok());
        QCOMPARE(result.files.size(), 3);
        QVERIFY(result.files[0].ok());
        QVERIFY(!result.files[1].ok());
        QVERIFY(result.files[2].ok());

        QFile file(m_home.filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A target folder below a plain file cannot be created. The run then reports an error and
        // attempts no files.
        const DatabaseBackup::Result noFolder = DatabaseBackup::run(m_dbs, file.fileName() + QStringLiteral("/x"));
        QVERIFY(!noFolder.error.isEmpty());
        QVERIFY(noFolder.files.isEmpty());
    }

    // A restore brings the backed-up rows back and keeps the state it replaced.
    void restoreRoundTrip()
    {
        // Takes a backup, renames article 101 to "Nachher" and restores. The master comes back
        // with its old name, while the safety folder keeps "Nachher" and passes the restore check.
        const QString backup = DatabaseBackup::datedFolder(m_home.path());
        QVERIFY(DatabaseBackup::run(m_dbs, backup).ok());
        QVERIFY(Sql::exec(m_dbs.master().db(), QStringLiteral("update D05 set F2 = 'Nachher' where F1 = 101")));
        const DatabaseRestore::Result result = DatabaseRestore::restore(m_dbs, m_home.path(), backup);
        QVERIFY2(result.ok(), qPrintable(result.problems.join(u';')));
        QVERIFY(!m_dbs.master().isOpen());
        QCOMPARE(DatabaseRestore::check(result.safetyFolder), QStringList());
        // Reads article 101's name straight from a file, using a connection named after the path's
        // hash so that each file gets its own connection.
        const auto name = [this](const QString& path) {
            const QString connection = QStringLiteral("name-%1").arg(qHash(path));
            QString value;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(path);
                if (db.open())
                    value = Sql::scalar(db, QStringLiteral("select F2 from D05 where F1 = 101")).toString();
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
            return value;
        };
        QCOMPARE(name(m_dbs.master().path()), QStringLiteral("Roggenmischbrot"));
        QCOMPARE(name(QDir(result.safetyFolder).filePath(QStringLiteral("ruvodat.db"))), QStringLiteral("Nachher"));
        QVERIFY(m_dbs.OpenDatabases({}));
        QVERIFY(m_dbs.openMaster());
        // The name index came back with its rows, in step with them.
        const QSqlDatabase master = m_dbs.master().db();
        QVERIFY(SearchIndex::present(master));
        const QString found = QStringLiteral("select group_concat(F1) from D05 where rowid in "
                                             "(select rowid from D05_Search where D05_Search match ?)");
        QCOMPARE(Sql::scalar(master, found, {SearchIndex::matchExpression(QStringLiteral("mischbrot"))})
                     .toString(),
                 QStringLiteral("101"));
        QCOMPARE(
            Sql::scalar(master, found, {SearchIndex::matchExpression(QStringLiteral("nachher"))}).toString(),
            QString());
        // SQLite's FTS5 "integrity-check" command fails if the index does not agree with its
        // content table.
        QVERIFY(Sql::exec(master,
                          QStringLiteral("insert into D05_Search (D05_Search) values ('integrity-check')")));
    }

    // A backup that fails its check, or is not one of ours, changes nothing.
    void unsoundBackupIsRefused()
    {
        const QString backup = DatabaseBackup::datedFolder(m_home.path());
        QVERIFY(DatabaseBackup::run(m_dbs, backup).ok());
        // Overwriting the start of the master copy makes the restore refuse with CopyNotSound. The
        // refusal names the file, leaves the master open and creates no new folder under Backup.
        QFile damaged(QDir(backup).filePath(QStringLiteral("ruvodat.db")));
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(0);
        damaged.write("not a database at all");
        damaged.close();
        const int before = QDir(m_home.filePath(QStringLiteral("Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        const DatabaseRestore::Result result = DatabaseRestore::restore(m_dbs, m_home.path(), backup);
        QCOMPARE(result.status, DatabaseRestore::Status::CopyNotSound);
        QVERIFY(result.problems.join(u';').contains(QStringLiteral("ruvodat.db")));
        QVERIFY(m_dbs.master().isOpen());
        QCOMPARE(QDir(m_home.filePath(QStringLiteral("Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 before);

        const QString foreign = m_home.filePath(QStringLiteral("foreign"));
        QVERIFY(QDir().mkpath(foreign));
        // A copy of the system database saved under the master's name is rejected by check. The
        // check reports the file name together with "UPD".
        QVERIFY(DatabaseCopy::copy(m_dbs.system().path(), foreign + QStringLiteral("/ruvodat.db")).ok);
        QCOMPARE(DatabaseRestore::check(foreign), QStringList{QStringLiteral("ruvodat.db: UPD")});
    }

    // The start argument extends Backup-RUVO by plain folder names only.
    void programBackupFolder_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("folder");
        QTest::newRow("none") << "" << "/media/stick/Backup-RUVO";
        QTest::newRow("customer") << "Laden|Filiale 2" << "/media/stick/Backup-RUVO/Laden/Filiale 2";
        QTest::newRow("no way up") << "..|..|etc" << "/media/stick/Backup-RUVO/etc";
        QTest::newRow("no drive or root") << "C:|/root" << "/media/stick/Backup-RUVO/root";
    }
    void programBackupFolder()
    {
        QFETCH(QString, argument);
        QFETCH(QString, folder);
        QCOMPARE(DatabaseBackup::programFolder(QStringLiteral("/media/stick"), argument), folder);
    }
};

RUVO_TEST_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
