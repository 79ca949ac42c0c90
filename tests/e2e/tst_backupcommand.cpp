/*
 * Drives ruvo-cli's backup, backups, restore, cleanup and upgrade commands. All slots but one
 * share a single sample home and run in declaration order, so the backup folders left by
 * backupListAndRestore are still there later; the upgrade slot counts backups in a home of its
 * own. An InstanceLock held by this test process plays a running editor, and commands that change
 * the databases must refuse with status 1 while it is held.
 */
#include "CliRunner.h"
#include "TestMain.h"
#include "engine/maintenance/OldMaster.h"
#include "frame/InstanceLock.h"
#include "store/DatabaseHandle.h"
#include "store/SchemaVersion.h"

#include <QDir>

// Backups and restores from the command line, as a nightly job runs them.
class TestBackupCommand : public QObject
{
    Q_OBJECT

    SampleHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.created()); }

    void backupListAndRestore()
    {
        const CliRun backup = m_home.cli({QStringLiteral("backup")});
        QCOMPARE(backup.status, 0);
        // The phrase is counted, not just found, so a run that reports a different number of saved
        // items fails.
        QCOMPARE(backup.out.count(QStringLiteral("gesichert und geprüft")), 3);
        const QStringList made =
            QDir(m_home.path(QStringLiteral("Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);

        const CliRun listed = m_home.cli({QStringLiteral("backups")});
        QCOMPARE(listed.status, 0);
        // The listing starts with the folder the backup just made, so its first entry is the
        // newest one here.
        QVERIFY2(listed.out.startsWith(made[0]) && listed.out.contains(QStringLiteral("geprüft")),
                 qPrintable(listed.out));

        // An editor on the home folder keeps its databases: the restore waits for it.
        {
            // The block scope decides how long the lock is held: the refused restore runs inside
            // it, and the restore at the end of the slot runs after the lock is gone.
            ruvo::InstanceLock editor(m_home.path());
            QVERIFY(editor.acquire());
            const CliRun refused = m_home.cli({QStringLiteral("restore"), made[0]});
            // Status 1 is a run that could not go ahead; status 2 in the other slots is a refused
            // command line.
            QCOMPARE(refused.status, 1);
            // The lock belongs to this process, so the refusal must name this test's pid.
            QVERIFY2(refused.err.contains(QString::number(QCoreApplication::applicationPid())),
                     qPrintable(refused.err));
        }
        const CliRun restored = m_home.cli({QStringLiteral("restore"), made[0]});
        QCOMPARE(restored.status, 0);
        // The restore names the backup folder it restored from.
        QVERIFY2(restored.out.contains(made[0]), qPrintable(restored.out));
        // The state before went into a backup of its own.
        QCOMPARE(QDir(m_home.path(QStringLiteral("Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    // The cleanup deletes without a question, so the command wants --yes,
    // names what it would clean, and waits for a running editor.
    void cleanupAsksForYesAndWaitsForTheEditor()
    {
        const CliRun unconfirmed = m_home.cli({QStringLiteral("cleanup"), QStringLiteral("--tables"), QStringLiteral("D30")});
        // Without --yes the run is refused as a bad command line (status 2) before anything is
        // deleted.
        QCOMPARE(unconfirmed.status, 2);
        QVERIFY(unconfirmed.err.contains(QStringLiteral("--yes")));
        // sqlite_master is in every SQLite file, yet it is not a table this command accepts: the
        // whole list is refused and the name shown, even with --yes.
        const CliRun unknown = m_home.cli(
            {QStringLiteral("cleanup"), QStringLiteral("--tables"), QStringLiteral("D30;sqlite_master"), QStringLiteral("--yes")});
        QCOMPARE(unknown.status, 2);
        QVERIFY(unknown.err.contains(QStringLiteral("sqlite_master")));
        {
            ruvo::InstanceLock editor(m_home.path());
            QVERIFY(editor.acquire());
            const CliRun refused = m_home.cli(
                {QStringLiteral("cleanup"), QStringLiteral("--tables"), QStringLiteral("D30"), QStringLiteral("--yes")});
            QCOMPARE(refused.status, 1);
        }
        // D30 has rows beforehand, so the count of 0 at the end shows the confirmed run deleted
        // them and the refused run left them in place.
        QVERIFY(m_home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                            QStringLiteral("select count(*) from D30")})
                    .out.trimmed()
                    .toInt() > 0);
        const CliRun cleaned = m_home.cli(
            {QStringLiteral("cleanup"), QStringLiteral("--tables"), QStringLiteral("D30"), QStringLiteral("--yes")});
        QCOMPARE(cleaned.status, 0);
        // The output names the database file that was cleaned.
        QVERIFY2(cleaned.out.contains(QStringLiteral("ruvodat.001")), qPrintable(cleaned.out));
        QCOMPARE(m_home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                             QStringLiteral("select count(*) from D30")})
                     .out.trimmed(),
                 QStringLiteral("0"));
    }

    // A nightly line can bring an older master database up to date: a backup
    // first, each step printed; a second run finds nothing to do.
    void upgradePrintsEachStepAfterItsBackup()
    {
        // A home of its own, so the old schema and the count of one backup folder are not affected
        // by the shared home.
        SampleHome home;
        QVERIFY(home.created());
        {
            // The handle lives only in this block, which ends before the command runs.
            ruvo::DatabaseHandle master(QStringLiteral("old"));
            master.setPath(home.path(QStringLiteral("data/ruvodat.db")));
            QVERIFY(master.open());
            QString error;
            // Puts the master back to schema version 8, where the first expected step line starts.
            QVERIFY2(OldMaster::make(master.db(), 8, error), qPrintable(error));
        }
        const CliRun upgraded = home.cli({QStringLiteral("upgrade")});
        QVERIFY2(upgraded.status == 0, qPrintable(upgraded.err));
        // The backup runs before any step, and the same three-item success count applies as for a
        // plain backup.
        QCOMPARE(upgraded.out.count(QStringLiteral("gesichert und geprüft")), 3);
        QVERIFY2(upgraded.out.contains(QStringLiteral("Version 8 -> 9: D45 new columns")), qPrintable(upgraded.out));
        QVERIFY2(upgraded.out.contains(QStringLiteral("Version 11 -> 12: D05 more columns")), qPrintable(upgraded.out));
        // After the upgrade the version stored in XUP equals the program's current schema version.
        QCOMPARE(home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                           QStringLiteral("select Version from XUP")})
                     .out.trimmed(),
                 QString::number(ruvo::SchemaVersion::Current));
        const CliRun again = home.cli({QStringLiteral("upgrade")});
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains(QStringLiteral("aktuellen Stand")), qPrintable(again.out));
        // The second run makes no backup, so the first run's folder is the only one.
        QCOMPARE(QDir(home.path(QStringLiteral("Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    }

    // One row leaves the Backup folder through a relative path, one is an absolute path, and one
    // has the form of a backup name with no such folder.
    void restoreTakesOnlyABackupOfThisHome_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("up and out") << "../data";
        QTest::newRow("absolute") << "/tmp";
        QTest::newRow("none such") << "20000101-000000";
    }
    void restoreTakesOnlyABackupOfThisHome()
    {
        QFETCH(QString, name);
        const CliRun run = m_home.cli({QStringLiteral("restore"), name});
        // Every row is refused as a bad argument, and the error repeats the name given.
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains(name));
    }
};

RUVO_TEST_MAIN(TestBackupCommand)
#include "tst_backupcommand.moc"
