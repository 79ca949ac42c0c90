/*
 * Checks that restoring a backup from the running editor's menu puts the database back and leaves
 * the console usable. The installation is created once in m_home, and the single test then builds
 * the editor, takes a dated backup and changes row 101 of D05, so the restored value can be told
 * from the changed one. It first triggers the restore entry while a record window is in front and
 * expects a single refusal. Then it returns to the console, queues restoreNewestWhenAsked before
 * triggering the entry again, and checks the two message boxes, the reopened master and the
 * restored value.
 */
#include "ConsoleRoad.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/maintenance/RestoreDialog.h"
#include "maintenance/DatabaseBackup.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace ruvo;

// Restoring a backup from the running editor: chosen, confirmed, the console
// reading the restored tables; refused while another window holds data.
class TestRestoreDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Reads column F2 of row 101 straight from the master database, bypassing the console. It
    // returns 'Nachher' after the test's update and 'Roggenmischbrot' once the backup is back.
    static QString articleName(AppContext& context)
    {
        return Sql::scalar(context.databases().master().db(), QStringLiteral("select F2 from D05 where F1 = 101"))
            .toString();
    }

    // Picks the newest backup in the restore window once it is up and presses Restore.
    static void restoreNewestWhenAsked()
    {
        // Queued before the menu entry is triggered, because trigger() only returns once the modal
        // dialog's own event loop ends. The pick therefore has to run from inside that loop. If no
        // RestoreDialog turns up within 5 s, the callback leaves without choosing anything.
        QTimer::singleShot(0, [] {
            QTest::qWaitFor([] { return qobject_cast<RestoreDialog*>(QApplication::activeModalWidget()); }, 5000);
            auto* dialog = qobject_cast<RestoreDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTreeWidget* list = dialog->backups();
            list->setCurrentItem(list->topLevelItem(0));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Test mode keeps QStandardPaths away from the user's real locations. The installation is
        // created once here and shared by every test function.
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
    }

    void restoreFromTheEditor()
    {
        AppContext context(m_home.path(), QString(), QStringLiteral("till-1"));
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        auto* console = editor.front<ConsoleView>();
        QVERIFY(console);
        QVERIFY(context.databases().openMaster());
        const QString backup = DatabaseBackup::datedFolder(m_home.path());
        // The backup is taken before the update below, so restoring it must undo that change.
        QVERIFY(DatabaseBackup::run(context.databases(), backup).ok());
        QVERIFY(Sql::exec(context.databases().master().db(),
                          QStringLiteral("update D05 set F2 = 'Nachher' where F1 = 101")));
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D05")));

        // Another window open: the restore waits for it.
        QVERIFY(ConsoleRoad::openRow(console, QStringLiteral("102")));
        // openRow brings a record window to the front; the wait makes sure it is really there
        // before the restore is tried.
        QVERIFY(QTest::qWaitFor([&] { return editor.window()->frontView() != console; }, 5000));
        {
            // Exactly one answered box is expected, the refusal. The unchanged 'Nachher' value
            // shows that nothing was restored.
            BoxAnswers refused({QMessageBox::Ok});
            editor.window()->actions().action(QStringLiteral("mnurestore"))->trigger();
            QCOMPARE(refused.seen.size(), 1);
            QCOMPARE(articleName(context), QStringLiteral("Nachher"));
        }
        // The front view's toolbar "exit" widget closes the record window, which brings the
        // console back to the front.
        QWidget* back = editor.window()->frontView()->findChild<QToolBar*>()->findChild<QWidget*>(QStringLiteral("exit"));
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return editor.window()->frontView() == console; }, 5000));

        // Yes confirms the restore and Ok acknowledges the result; the second box's text has to
        // name the backup folder.
        BoxAnswers answers({QMessageBox::Yes, QMessageBox::Ok});
        restoreNewestWhenAsked();
        editor.window()->actions().action(QStringLiteral("mnurestore"))->trigger();
        QCOMPARE(answers.seen.size(), 2);
        QVERIFY2(answers.seen[1].text.contains(QFileInfo(backup).fileName()), qPrintable(answers.seen[1].text));
        QVERIFY(context.databases().master().isOpen());
        QCOMPARE(articleName(context), QStringLiteral("Roggenmischbrot"));
        // After the restore the grid is hidden, so the table has to be shown again before a row
        // can be selected.
        QVERIFY(!console->grid()->isVisible());
        // The console works on the restored tables.
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D05")));
        QVERIFY(ConsoleRoad::selectRow(console->grid(), QStringLiteral("101")).isValid());
        editor.window()->close();
    }
};

RUVO_WIDGET_TEST_MAIN(TestRestoreDialog)
#include "tst_restoredialog.moc"
