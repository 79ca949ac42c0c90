/*
 * Tests the cleanup window on a sample installation whose master database is opened once and
 * shared by the test. The view gets the context and a RecordingHost, which keeps what the view
 * reports: status texts and topForm values. The test ticks one table by clicking its row, clicks
 * the toolbar's delete entry, and checks through row counts read straight from the master database
 * that only that table was emptied. A click with nothing ticked must emit no closed signal.
 */
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/maintenance/CleanupView.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

using namespace ruvo;

// The cleanup window: ticked tables are cleared with one click, nothing else.
class TestCleanupView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<AppContext> m_context;
    RecordingHost m_host;

    // Counts a table's rows in the master database; the name is formatted into the SQL text, so
    // only the fixed table names of this test are passed.
    int rows(const QString& table)
    {
        return Sql::scalar(m_context->databases().master().db(), QStringLiteral("select count(*) from %1").arg(table))
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home.path(), QString(), QStringLiteral("till-1"));
        m_context->OpenDatabases();
        // The row counts below read the master database, so it must open.
        QVERIFY(m_context->databases().openMaster());
    }

    void tickedTablesAreClearedAndTheWindowCloses()
    {
        CleanupView view(*m_context, m_host);
        view.resize(900, 600);
        view.show();
        // The view must be shown and exposed before visualItemRect gives coordinates that a mouse
        // click can use.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTreeWidget* list = view.tables();
        QVERIFY(list->topLevelItemCount() >= 15);
        const int recipes = rows(QStringLiteral("D30"));
        const int articles = rows(QStringLiteral("D05"));
        // D30 must hold rows to begin with, or clearing it could not be told apart from doing
        // nothing.
        QVERIFY(recipes > 0);
        // The delete entry is found among the toolbar's children by its object name.
        QWidget* remove = view.toolBar()->findChild<QWidget*>(QStringLiteral("delete"));

        // Nothing ticked: nothing happens.
        QSignalSpy closed(&view, &CleanupView::closed);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(closed.size(), 0);

        QTreeWidgetItem* item = list->findItems(QStringLiteral("D30"), Qt::MatchExactly).value(0);
        QVERIFY(item);
        const QRect rect = list->visualItemRect(item);
        // Clicks ten pixels in from the item's left edge, on the row's vertical middle, where the
        // check box is expected; the next line confirms that exactly D30 was ticked by it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
        QCOMPARE(view.tickedTables(), QStringList{QStringLiteral("D30")});
        QTest::mouseClick(remove, Qt::LeftButton);
        // One closed signal: the window closes after clearing the ticked tables.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(rows(QStringLiteral("D30")), 0);
        // The unticked article table keeps the row count read before the click.
        QCOMPARE(rows(QStringLiteral("D05")), articles);
        // The status texts are joined with '|' so a single search finds D30 in any of them.
        QVERIFY(m_host.status.join(u'|').contains(QStringLiteral("D30")));
        // The last value the host recorded for topForm is 0.
        QCOMPARE(m_host.topForm.last(), 0);
    }
};

RUVO_WIDGET_TEST_MAIN(TestCleanupView)
#include "tst_cleanupview.moc"
