/*
 * Qt widget tests for the sales grid report. initTestCase builds one installation in a temporary
 * home, shared by every test. init then opens a fresh AppContext over its databases and shows a
 * GridReportView that reports to a RecordingHost. The tests work the view as a user would: they
 * pick a report code in the choice box and click toolbar buttons found by object name. They then
 * check date visibility, day grouping and sums, the preview callback, closing, and opening the
 * view from the console's Reports button.
 */
#include "ConsoleRoad.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/reports/GridReportView.h"
#include "gui/widgets/GridView.h"
#include "masterdata/GroupingModel.h"
#include "store/Installation.h"
#include "store/SampleSales.h"

#include <QComboBox>
#include <QDateEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>

using namespace ruvo;

// The sales totals of the sample week, chosen, shown and previewed as a user does.
class TestGridReportView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Declared before m_view so the view, which holds references to the context and host, is
    // destroyed first.
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<GridReportView> m_view;

    void choose(const QString& table)
    {
        QComboBox* choice = m_view->choice();
        // MatchStartsWith lets a bare code such as "Z02" find the entry whose text begins with it.
        const int index = choice->findText(table, Qt::MatchStartsWith);
        // A failing QVERIFY returns only from this helper, so the calling test goes on but is
        // already marked failed.
        QVERIFY(index >= 0);
        // Picked from the open list, straight from the entry before.
        choice->setCurrentIndex(index);
    }

    void click(const char* key)
    {
        auto* button = m_view->toolBar()->findChild<QWidget*>(QLatin1String(key));
        // The key is passed as the failure message, so a missing or disabled button is named in
        // the test log.
        QVERIFY2(button && button->isEnabled(), key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Runs once per test run, so every test reads the same sample data.
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
    }

    void init()
    {
        m_context = std::make_unique<AppContext>(m_home.path(), QString(), QStringLiteral("till-1"));
        m_context->OpenDatabases();
        m_host = std::make_unique<RecordingHost>();
        m_view = std::make_unique<GridReportView>(*m_context, *m_host);
        // A fixed size gives the grid room, and waiting for exposure makes the isVisible checks
        // below meaningful.
        m_view->resize(1100, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // Only the view is dropped here; init replaces the context and host after the view that
    // referenced them is gone.
    void cleanup() { m_view.reset(); }

    void opensWithTheFirstChoiceAndToday()
    {
        QCOMPARE(m_view->choice()->currentIndex(), 0);
        // Six report choices are expected.
        QCOMPARE(m_view->choice()->count(), 6);
        QCOMPARE(m_view->fromDate()->date(), QDate::currentDate());
        QCOMPARE(m_view->toDate()->date(), QDate::currentDate());
        QVERIFY(!m_view->fromDate()->isVisible()); // T01 has no dates
        QVERIFY(!m_view->grid()->isVisible());
        // The host records the form number 1 when the view opens.
        QCOMPARE(m_host->topForm, QList<int>{1});
    }

    // Z02 shows the dates, T01 hides them, Z04 after T01 keeps them hidden;
    // a new choice hides the grid until it is shown again.
    void choiceShowsAndHidesTheDates()
    {
        choose(QStringLiteral("Z02"));
        QVERIFY(m_view->fromDate()->isVisible());
        QVERIFY(m_view->toDate()->isVisible());
        // Only the t01 button shows the grid; changing the choice hides it again.
        click("t01");
        QVERIFY(m_view->grid()->isVisible());
        choose(QStringLiteral("T01"));
        QVERIFY(!m_view->fromDate()->isVisible());
        QVERIFY(!m_view->grid()->isVisible());
        choose(QStringLiteral("Z04"));
        QVERIFY(!m_view->fromDate()->isVisible());
    }

    // The stored totals of the week come grouped by day, the latest first,
    // each day adding up its amount.
    void storedTotalsOfTheWeekByDay()
    {
        choose(QStringLiteral("Z01"));
        // This widens the range to SampleSales::Days days ending today; with 7 days it would run
        // from six days ago to today.
        m_view->fromDate()->setDate(QDate::currentDate().addDays(-(SampleSales::Days - 1)));
        click("t01");
        GridView* grid = m_view->grid();
        QVERIFY(grid->isGrouped());
        QCOMPARE(grid->rowCount(), SampleSales::Days);
        GroupingModel* groups = grid->groupingModel();
        QCOMPARE(groups->groupCount(), SampleSales::Days);
        // The group values are compared as strings, so the latest-first order is checked by text
        // order of the day values.
        QVERIFY(groups->groupIndex(0).data(GroupingModel::GroupValueRole).toString() >
                groups->groupIndex(1).data(GroupingModel::GroupValueRole).toString());
        // The amount column (A2) shows the day's sum in its header row.
        const QModelIndex first = groups->groupIndex(0);
        // -1 marks "not found"; the check that follows also rejects column 0.
        int amount = -1;
        const QList<GridColumn>& columns = grid->tableModel()->columns();
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].name == QLatin1String("A2"))
                amount = c;
        }
        QVERIFY(amount > 0);
        // The first group's header row carries the day's sum in the amount column under
        // GroupValueRole.
        const double sum = groups->index(first.row(), amount).data(GroupingModel::GroupValueRole).toDouble();
        QVERIFY(sum > 0);

        // One day alone.
        m_view->fromDate()->setDate(QDate::currentDate());
        // The grid is rebuilt from the new range only when t01 is clicked again.
        click("t01");
        QCOMPARE(grid->rowCount(), 1);
    }

    void previewGetsTheGridAndTheChoice()
    {
        QString header;
        int rows = -1;
        // The callback stands in for the real preview and keeps the header and line count for the
        // checks.
        m_view->setPreview([&](const GridPreview::Content& content) {
            header = content.header;
            rows = int(content.lines.size());
        });
        choose(QStringLiteral("T02"));
        click("t01");
        click("preview");
        QCOMPARE(header, m_view->choice()->currentText());
        // The T02 grid is expected to hand over eight lines.
        QCOMPARE(rows, 8);
    }

    void backReturnsToTheConsole()
    {
        // The spy counts every emission of closed during the click.
        QSignalSpy closed(m_view.get(), &GridReportView::closed);
        click("exit");
        QCOMPARE(closed.size(), 1);
        QCOMPARE(m_host->closed, QList<QWidget*>{m_view.get()});
        // The host's last recorded form is 0 after exit.
        QCOMPARE(m_host->topForm.last(), 0);
    }

    // The console's Reports button opens the view in the running editor.
    void consoleReportsButtonOpensIt()
    {
        // A second context on the same home is used for the full editor window.
        AppContext context(m_home.path(), QString(), QStringLiteral("till-1"));
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        auto* console = editor.front<ConsoleView>();
        QVERIFY(console);
        // The Reports button is found by object name in the console's first toolbar.
        auto* reports = console->findChild<QToolBar*>()->findChild<QWidget*>(QStringLiteral("report"));
        QVERIFY(reports && reports->isEnabled());
        QTest::mouseClick(reports, Qt::LeftButton);
        QVERIFY(editor.front<GridReportView>());
        // The window is closed so the editor shuts down before the context leaves scope.
        editor.window()->close();
    }
};

RUVO_WIDGET_TEST_MAIN(TestGridReportView)
#include "tst_gridreportview.moc"
