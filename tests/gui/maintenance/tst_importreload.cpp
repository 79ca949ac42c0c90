/*
 * Tests that the data console keeps up with an import run from the window in front of it. The test
 * builds a sample installation and a one-record file of ingredient codes, starts the running
 * editor and opens table D99 in the console. It sorts that table by its name column, descending,
 * and selects code 0. Then it opens the import window from the menu action, swaps in a file
 * chooser that returns the file, ticks D99 and imports. The grid is checked twice, with the import
 * window still in front and again after it is cancelled. Each time it must show the new name on
 * code 0's row, with the same sort kept.
 */
#include "ConsoleRoad.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/maintenance/ImportView.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridHeader.h"
#include "gui/widgets/GridView.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace ruvo;

namespace {

// The computer name used both to create the installation and to open the context on it.
const QString Computer = QStringLiteral("till-1");

} // namespace

// The data console behind the import window shows what an import rebuilt
// as soon as it is done, in the order and on the row the user left it.
class TestImportReload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consoleShowsWhatAnImportWrote()
    {
        // The temporary home is removed when the test ends, together with everything it wrote.
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), Computer).create(true, {}).ok);
        // Ingredient code 0 is the first text of the printer's list; it is
        // unused ("?") in the sample and gets a name that sorts first.
        const QString file = home.filePath(QStringLiteral("codes.txt"));
        {
            // The file sits in its own braces so it is closed and flushed before the import reads
            // it.
            QFile codes(file);
            QVERIFY(codes.open(QIODevice::WriteOnly));
            // The record ends with a character of code 1, is padded with '0' to 130 characters, is
            // written as Latin-1 and ends with CRLF, the same shape as the import tests' other
            // records.
            codes.write((QStringLiteral("00X9000012Zwiebel") + QChar(1)).leftJustified(130, u'0').toLatin1() +
                        "\r\n");
        }
        AppContext context(home.path(), {}, Computer);
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        auto* console = editor.front<ConsoleView>(10000);
        QVERIFY(console);
        // Opens D99 in the console's grid, as a user would by picking it in the tree.
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D99")));
        GridView* grid = console->grid();
        // Names descending, on code 0 among the unused codes at the bottom.
        GridHeader* header = grid->tableHeader();
        // The middle of the header of column 1, the name column, in the header viewport's
        // coordinates.
        const QPoint nameAt(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameAt);
        // The second click on the same section turns the sort to descending, which the next line
        // confirms.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameAt);
        QCOMPARE(grid->tableModel()->sortOrder(), Qt::DescendingOrder);
        // Selects the row whose code is 0; the index taken here is compared with the current row
        // after the import.
        const QModelIndex before = ConsoleRoad::selectRow(grid, QStringLiteral("0"));
        QVERIFY(before.isValid());
        // Before the import, code 0 shows "?" as its name.
        QCOMPARE(grid->valueAt(before, 1).toString(), QStringLiteral("?"));

        QAction* entry = editor.window()->actions().action(QStringLiteral("mnuimport"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        auto* importView = editor.front<ImportView>();
        QVERIFY(importView);
        // Replaces the native file dialog with one that returns the prepared file at once.
        importView->setFileChooser(
            [&](QWidget*, const QString&, const QString&, const QString&) { return file; });
        QTreeWidgetItem* codes = nullptr;
        // Finds the D99 entry by the "D99 - " prefix of its text; the loop leaves codes null if
        // there is none.
        for (int i = 0; i < importView->list()->topLevelItemCount(); ++i) {
            if (importView->list()->topLevelItem(i)->text(0).startsWith(QLatin1String("D99 - ")))
                codes = importView->list()->topLevelItem(i);
        }
        QVERIFY(codes);
        importView->list()->setFocus();
        importView->list()->setCurrentItem(codes);
        // Space on the current item ticks it, as a user does.
        QTest::keyClick(importView->list(), Qt::Key_Space);
        QTest::mouseClick(importView->importButton(), Qt::LeftButton);
        // Waits until the import run has ended before its result is read.
        QTRY_VERIFY(!importView->isBusy());
        // The master database holds the imported name for code 0.
        QCOMPARE(
            Sql::scalar(context.databases().master().db(), QStringLiteral("select F2 from D99 where F1 = 0"))
                .toString(),
            QStringLiteral("Zwiebel"));

        // Behind the import window the grid shows it already, and still once the window closes.
        for (int step = 0; step < 2; ++step) {
            // The current index is read fresh on each pass, so each check follows the grid's own
            // state after the reload.
            const QModelIndex current = grid->activeView()->currentIndex();
            QCOMPARE(console->gridTable(), QStringLiteral("D99"));
            QCOMPARE(grid->valueAt(current, 0).toInt(), 0);
            QCOMPARE(grid->valueAt(current, 1).toString(), QStringLiteral("Zwiebel"));
            // Column 0 of the current row shows the code 0, so the selection stayed on the same
            // record.
            QCOMPARE(current.data().toString(), QStringLiteral("0"));
            // The row now sits above where it was, so the grid was sorted again and the selection
            // followed code 0 rather than staying on its old row number.
            QVERIFY(current.row() < before.row());
            // The sort column and the header's descending indicator both survive the reload.
            QCOMPARE(grid->tableModel()->sortColumn(), 1);
            QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
            if (step == 0) {
                // Only on the first pass: cancel closes the import window, and the wait brings the
                // console back to the front before the second pass checks again.
                QTest::mouseClick(importView->cancelButton(), Qt::LeftButton);
                QTRY_COMPARE(editor.window()->frontView(), static_cast<QWidget*>(console));
            }
        }
        // Closes the main window to end the editor before the context and home go away.
        editor.window()->close();
    }
};

RUVO_WIDGET_TEST_MAIN(TestImportReload)
#include "tst_importreload.moc"
