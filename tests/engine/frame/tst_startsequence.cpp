/*
 * Drives StartSequence through a start against an installation created in a temporary home:
 * claimInstance, then loadMainWindow, then afterMainWindowShown, whose Next value chooses the
 * first view, a schema update or the first-run settings. Each start test builds its own home,
 * AppContext and StartSequence, and prepares the master or system database before the context
 * opens it. The placement and twips cases check window geometry in twips against a work area and
 * need no installation. The last two tests cover the lock that lets a home run only one editor at
 * a time.
 */
#include "TestMain.h"
#include "engine/maintenance/OldMaster.h"
#include "store/DatabaseHandle.h"
#include "base/Twips.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "frame/WindowPlacement.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ruvo;

class TestStartSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends the standard writable locations to test folders, so what a start writes
    // outside the temporary home stays out of the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives a stored position string, a work area and the expected rectangle, all in
    // twips; the rows with "?" expect the default placement for their work area.
    void placement_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QRectF>("workArea");
        QTest::addColumn<QRectF>("placed");
        // 640 and 800 pixels at 15 twips a pixel.
        QTest::newRow("small screen filled") << "?" << QRectF(0, 0, 9600, 7000) << QRectF(0, 0, 9600, 7000);
        // Four fifths each way gives 9600 x 7200, centred by half the spare room: 2400 / 2 = 1200
        // and 1800 / 2 = 900.
        QTest::newRow("larger screen centred")
            << "?" << QRectF(0, 0, 12000, 9000) << QRectF(1200, 900, 9600, 7200);
        QTest::newRow("1600 x 1000 pixels: four fifths")
            << "?" << QRectF(0, 0, 24000, 15000) << QRectF(2400, 1500, 19200, 12000);
        // The top of the work area counts: 0.8 x 14400 = 11520 high, placed at 600 + (14400 -
        // 11520) / 2 = 2040.
        QTest::newRow("work area below a panel")
            << "?" << QRectF(0, 600, 24000, 14400) << QRectF(2400, 2040, 19200, 11520);
        // Four fifths of 7500 would be 6000, less than the 7200 twips of 480 pixels, so the height
        // is 7200 and the top is (7500 - 7200) / 2 = 150.
        QTest::newRow("wide and low: at least 480 pixels high")
            << "?" << QRectF(0, 0, 30000, 7500) << QRectF(3000, 150, 24000, 7200);
        // Four fifths of the width would be 46080; the expected width stops at 32000, centred at
        // (57600 - 32000) / 2 = 12800, while the height stays 0.8 x 32400 = 25920 at (32400 -
        // 25920) / 2 = 3240.
        QTest::newRow("3840 pixels: what a position can hold")
            << "?" << QRectF(0, 0, 57600, 32400) << QRectF(12800, 3240, 32000, 25920);
        // A stored position is read as left, top, width and height and is taken unchanged when it
        // fits.
        QTest::newRow("stored") << "120,240,9000,6000" << QRectF(0, 0, 12000, 9000)
                                << QRectF(120, 240, 9000, 6000);
        QTest::newRow("stored with blanks")
            << " 120 , 240 , 9000 , 6000" << QRectF(0, 0, 12000, 9000) << QRectF(120, 240, 9000, 6000);
        // 40000 is more than a signed 16-bit value holds, so the stored position is dropped and
        // the default for this work area is used.
        QTest::newRow("beyond 16 bits")
            << "0,0,40000,6000" << QRectF(0, 0, 12000, 9000) << QRectF(1200, 900, 9600, 7200);
        // Fewer than four numbers also fall back to the default, and a work area narrower than 640
        // pixels is filled.
        QTest::newRow("three numbers") << "1,2,3" << QRectF(0, 0, 9000, 7000) << QRectF(0, 0, 9000, 7000);
    }
    void placement()
    {
        QFETCH(QString, position);
        QFETCH(QRectF, workArea);
        QFETCH(QRectF, placed);
        QCOMPARE(Size_Form(position, workArea), placed);
    }

    // At 96 dots per inch a pixel is 15 twips: 640 x 15 = 9600, 1500 / 15 = 100 and 1440 / 15 =
    // 96, with rectangles converted the same way in both directions.
    void twips()
    {
        QCOMPARE(Twips::fromPixels(640, 96).value(), 9600.0);
        QCOMPARE(Twips(1500).toPixels(96), 100);
        QCOMPARE(Twips::rectToPixels(QRectF(1440, 720, 2880, 1440), 96), QRect(96, 48, 192, 96));
        QCOMPARE(Twips::rectFromPixels(QRect(96, 48, 192, 96), 96), QRectF(1440, 720, 2880, 1440));
    }

    // steps() names each stage in the order it ran, so the final comparison checks the whole order
    // of a normal start.
    void installedStart()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(false, {}).ok);
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        // The splash caption is available straight after construction, before any claim or load.
        QCOMPARE(start.splashCaption(), QStringLiteral("Editor für Ostra-Waagen"));
        QVERIFY(start.claimInstance());
        start.loadMainWindow();
        // loadMainWindow has already opened the system database at this point.
        QVERIFY(context.databases().system().isOpen());
        QCOMPARE(start.afterMainWindowShown(), StartSequence::Next::FirstView);
        QCOMPARE(start.steps(),
                 (QStringList{"splash", "instance", "main window", "databases", "first view"}));
        QCOMPARE(start.mainCaption(), QStringLiteral("Editor für Ostra TR-7200"));
    }

    // The changes whose day has come go into their articles before the
    // console shows them; a master without the table is left alone.
    void scheduledChangesBeforeTheFirstView()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(false, {}).ok);
        // A fixed day, so the due dates in PND are compared with a known day and not with the
        // clock.
        const QDate today(2027, 1, 4);
        {
            // The handle lives only inside this block, so the master database is closed again
            // before the AppContext opens it.
            DatabaseHandle master(QStringLiteral("plan"));
            master.setPath(home.filePath(QStringLiteral("data/ruvodat.db")));
            QVERIFY(master.open());
            // Article 7 starts with F4 = 2 and gets two pending changes to F4, one due on the test
            // day and one due the day after.
            QVERIFY(Sql::exec(master.db(), QStringLiteral("insert into D05 (F1, F2, F4) values (7, 'Brot', 2)")));
            QVERIFY(Sql::exec(master.db(), QStringLiteral("insert into PND (F1, F2, F3, F4, F5) values "
                                                          "(1, 7, 'F4', '2,50', '2027-01-04'), "
                                                          "(2, 7, 'F4', '3,00', '2027-01-05')")));
        }
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        QVERIFY(start.claimInstance());
        start.loadMainWindow();
        QCOMPARE(start.afterMainWindowShown(), StartSequence::Next::FirstView);
        // applyScheduledChanges is called after afterMainWindowShown returned FirstView and adds
        // its own stage at the end of steps().
        const PendingChanges::Result result = start.applyScheduledChanges(today);
        QVERIFY(result.ok());
        QCOMPARE(result.applied, 1);
        QCOMPARE(start.steps().last(), QStringLiteral("scheduled changes"));
        // Only the change due on the day is applied: the text '2,50' arrives as the number 2.5,
        // and the Update column ends as 1.
        QCOMPARE(Sql::scalar(context.databases().master().db(), QStringLiteral("select F4 || '/' || \"Update\" from D05"))
                     .toString(),
                 QStringLiteral("2.5/1"));

        QString error;
        QVERIFY(OldMaster::make(context.databases().master().db(), 12, error));
        // Five days later the remaining change is also due, so a count of zero shows the call
        // passing over a master built by OldMaster and not merely finding nothing due.
        const PendingChanges::Result none = start.applyScheduledChanges(today.addDays(5));
        QVERIFY(none.ok());
        QCOMPARE(none.applied, 0);
    }

    // An older master database gets its update before any view reads it.
    void olderMasterAsksForItsUpdate()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(false, {}).ok);
        {
            // The scope closes the handle before the start opens the same file.
            DatabaseHandle master(QStringLiteral("old"));
            master.setPath(home.filePath(QStringLiteral("data/ruvodat.db")));
            QVERIFY(master.open());
            QString error;
            // On failure error holds the reason, which QVERIFY2 prints.
            QVERIFY2(OldMaster::make(master.db(), 7, error), qPrintable(error));
        }
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        QVERIFY(start.claimInstance());
        start.loadMainWindow();
        // SchemaUpdate takes the place of FirstView as the next step and is recorded as the last
        // stage.
        QCOMPARE(start.afterMainWindowShown(), StartSequence::Next::SchemaUpdate);
        QCOMPARE(start.steps().last(), QStringLiteral("schema update"));
    }

    void missingSystemDatabaseIsAFirstRun()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(false, {}).ok);
        // Creating the installation writes ruvosys.db, and removing it afterwards is what turns
        // this start into a first run.
        QVERIFY(QFile::remove(home.filePath(QStringLiteral("data/ruvosys.db"))));
        // A non-empty second argument puts the start into customer mode and appears in square
        // brackets at the end of the main caption.
        AppContext context(home.path(), QStringLiteral("Meier"), QStringLiteral("till-1"));
        StartSequence start(context);
        QVERIFY(start.claimInstance());
        start.loadMainWindow();
        QCOMPARE(start.afterMainWindowShown(), StartSequence::Next::FirstRunSettings);
        QVERIFY(start.customerMode());
        QCOMPARE(start.mainCaption(), QStringLiteral("Editor für Ostra TR-7200 [Meier]"));
    }

    // Language 1 gives the German refusal and language 2 the English one.
    void oneEditorPerHome_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("German") << 1 << "Diese Anwendung ist bereits gestartet!"
                                << "Hinweis";
        QTest::newRow("English") << 2 << "This application is already running!"
                                 << "Note";
    }
    void oneEditorPerHome()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QTemporaryDir home;
        // No installation is created here, because claiming the instance needs only the home
        // folder.
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        // The language is set before InitLanguage, which picks the texts the refusal uses.
        context.settings().language = language;
        context.texts().InitLanguage();
        StartSequence first(context);
        // Both sequences share one context and home, so they contend for the same lock.
        StartSequence second(context);
        QVERIFY(first.claimInstance());
        QVERIFY(!second.claimInstance());
        // refusal() holds the text and caption that the failed claim left.
        QCOMPARE(second.refusal().text, text);
        QCOMPARE(second.refusal().caption, caption);
        // Releasing the lock lets a later claim in the same home succeed.
        first.releaseInstance();
        QVERIFY(second.claimInstance());
    }

    // An editor that crashed leaves its lock behind; the next start takes it over.
    void staleLockDoesNotRefuse()
    {
        QTemporaryDir home;
        // The lock lives in the home folder under this name.
        QFile lock(home.filePath(QStringLiteral("ruvo-editor.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // What a lock file holds: process id, program name, computer name.
        lock.write(QByteArray::number(999998) + "\nruvo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        QVERIFY(start.claimInstance());
    }
};

RUVO_TEST_MAIN(TestStartSequence)
#include "tst_startsequence.moc"
