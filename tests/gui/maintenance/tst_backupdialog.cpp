/*
 * Tests the backup dialog on a sample installation built once in a temporary home. initTestCase
 * creates the installation, builds an AppContext on it and opens its databases, and both tests
 * share that context. Each test constructs a BackupDialog with the context, a target folder and a
 * number, runs it modally with exec, and checks its result() and what it shows. The failure test
 * does its checks from a zero-delay timer, because exec blocks until the dialog closes.
 */
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/maintenance/BackupDialog.h"
#include "store/Installation.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace ruvo;

// The backup window: it closes itself after good copies and keeps a failure on screen.
class TestBackupDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<AppContext> m_context;

private Q_SLOTS:
    void initTestCase()
    {
        // Redirects the writable standard locations to test folders, so the run does not touch the
        // real user's locations.
        QStandardPaths::setTestModeEnabled(true);
        // The installation must exist before the context can open its databases; ok tells whether
        // creating it worked.
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home.path(), QString(), QStringLiteral("till-1"));
        m_context->OpenDatabases();
    }

    void goodBackupClosesByItself()
    {
        const QString folder = DatabaseBackup::datedFolder(m_home.path());
        BackupDialog dialog(*m_context, folder, 1218);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Datenbanken sichern"));
        // Nothing in this test closes the dialog, so exec can only return Accepted if the dialog
        // closes itself after the copies.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(dialog.result().ok());
        // The dated folder must end up holding exactly three files.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
    }

    void failedCopyStaysOnScreenNamed()
    {
        const QString folder = m_home.filePath(QStringLiteral("blocked"));
        // A non-empty directory takes the path ruvoums.db.part inside the target, so that copy is
        // expected to fail while the others go through.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/ruvoums.db.part/inside")));
        BackupDialog dialog(*m_context, folder, 1224);
        QString shown;
        bool closable = false;
        // Runs once exec has started its event loop; a check placed after exec would never run
        // while the dialog stays open.
        QTimer::singleShot(0, &dialog, [&] {
            // Waits up to five seconds for Close to become usable, which marks the end of the
            // copying.
            QVERIFY(QTest::qWaitFor([&] { return dialog.findChild<QPushButton*>("cmdClose")->isEnabled(); }, 5000));
            shown = dialog.list()->text();
            closable = true;
            // Clicking Close ends exec; without this click the test would block for good.
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
        });
        dialog.exec();
        // Shows the timer code ran to its end, since a failed QVERIFY inside the lambda returns
        // early and leaves this false.
        QVERIFY(closable);
        QVERIFY2(shown.contains(QStringLiteral("ruvoums.db nicht gesichert")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("ruvodat.db gesichert")));
        QVERIFY(!dialog.result().ok());
    }
};

RUVO_WIDGET_TEST_MAIN(TestBackupDialog)
#include "tst_backupdialog.moc"
