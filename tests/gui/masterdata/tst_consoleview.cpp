/*
 * Drives the master-data console view through its real widgets. Before each test, the fixture
 * builds a fresh installation in a temporary home, opens its databases and shows the view with
 * every tree group expanded. Grid menus and print previews are swapped for recording callbacks.
 * Tests therefore pick a menu entry through m_menuAnswer and read the previewed header, lines and
 * columns, and no popup appears. Helpers find tree nodes by their key role, click them, select
 * grid rows by their first-column value and right-click the current row. Checks then read signals,
 * the recording host, message-box answers and SQL counts in the master database.
 */
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridGroupBox.h"
#include "gui/widgets/GridHeader.h"
#include "gui/widgets/GridPreview.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/PrintPreview.h"
#include "masterdata/ConsoleMenu.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace ruvo;

namespace {

// Passed both to the installation and to the context, so the context opens the installation
// created for this computer name.
const QString Computer = QStringLiteral("till-1");

} // namespace

class TestConsoleView : public QObject
{
    Q_OBJECT

private:
    // The temporary folder that serves as the installation home; it is reset last in cleanup,
    // after the view and context built on it.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    // Records what the view asks of its host; tests read its status texts, topForm list and
    // applicationClosed count.
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<ConsoleView> m_view;
    // One entry list per grid menu the view asked to show; an empty list here means no menu was
    // offered.
    QList<QStringList> m_menus; // the entries of every grid menu opened
    // The value the replaced grid menu returns as the user's choice; init sets it back to 0 for
    // every test.
    int m_menuAnswer = 0;
    // The header of each preview requested, so its size counts the previews.
    QStringList m_previews;
    QList<GridPreview::Line> m_printed;              // the lines of the last preview
    QList<GridPrintColumns::Shown> m_printedColumns; // and its columns

    // The master database handle; scalar and the direct updates run against it.
    QSqlDatabase master() { return m_context->databases().master().db(); }

    // Walks every item depth first, collapsed groups included, and returns the first whose KeyRole
    // data equals key, or null when none matches.
    QTreeWidgetItem* node(const QString& key)
    {
        QTreeWidgetItemIterator it(m_view->tree());
        for (; *it; ++it) {
            if ((*it)->data(0, ConsoleView::KeyRole).toString() == key)
                return *it;
        }
        return nullptr;
    }

    // Scrolls the item into view first, because a click at an off-screen rectangle would land
    // outside the viewport. The QVERIFY macros below end only this helper on failure, and the test
    // records the failure.
    void clickNode(const QString& key)
    {
        QTreeWidgetItem* item = node(key);
        QVERIFY2(item, qPrintable(key));
        m_view->tree()->scrollToItem(item);
        const QRect rect = m_view->tree()->visualItemRect(item);
        QVERIFY(rect.isValid());
        QTest::mouseClick(m_view->tree()->viewport(), Qt::LeftButton, {}, rect.center());
        // Confirms the click reached the intended node: the grid now shows the table of that key.
        QCOMPARE(m_view->gridTable(), key);
    }

    // The keys (first column) of the rows the grid shows.
    QStringList gridKeys()
    {
        // Reads rows through the grid's rowIndex, so the keys follow what the grid shows, whether
        // sorted, grouped or filtered.
        QStringList keys;
        GridView* grid = m_view->grid();
        for (int row = 0; row < grid->rowCount(); ++row)
            keys << grid->valueAt(grid->rowIndex(row), 0).toString();
        return keys;
    }

    // Searches the rows the grid shows; when no row has the key, QFAIL marks the test failed and
    // the helper returns.
    void selectKey(const QString& key)
    {
        GridView* grid = m_view->grid();
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QModelIndex index = grid->rowIndex(row);
            if (grid->valueAt(index, 0).toString() == key) {
                // Sets the current index on the active view, which may be the plain table or the
                // grouped view, so later key clicks and right-clicks act on this row.
                grid->activeView()->setCurrentIndex(index);
                grid->activeView()->scrollTo(index);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no row ") + key));
    }

    // Needs a current index that is on screen; an invalid rectangle fails the check before any
    // click is sent.
    void rightClickCurrent()
    {
        QAbstractItemView* view = m_view->grid()->activeView();
        const QRect rect = view->visualRect(view->currentIndex());
        QVERIFY(rect.isValid());
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rect.center());
    }

    // Runs a one-value query on the master database and returns it as text, so counts compare as
    // strings such as "1".
    QString scalar(const QString& sql) { return Sql::scalar(master(), sql).toString(); }

    // The cells of one column of the printed rows, group headers left out.
    QStringList printedColumn(int column)
    {
        QStringList cells;
        for (const GridPreview::Line& line : m_printed) {
            if (!line.groupHeader)
                cells << line.cells.value(column);
        }
        return cells;
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets its own home, so database changes made by one test never reach the next.
        m_home = std::make_unique<QTemporaryDir>();
        Installation installation(m_home->path(), Computer);
        // Creates the installation in the new home; the test stops here if creation reports
        // failure.
        QVERIFY(installation.create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), Computer);
        m_context->OpenDatabases();
        m_host = std::make_unique<RecordingHost>();
        m_view = std::make_unique<ConsoleView>(*m_context, *m_host);
        // A zero delay makes the search filter run without the typing pause. The search tests
        // still poll, because the filter is applied through the event loop.
        m_view->setSearchDelay(0);
        m_menus.clear();
        m_previews.clear();
        m_printed.clear();
        m_menuAnswer = 0;
        // Replaces the popup menu: each request is recorded and answered at once with
        // m_menuAnswer.
        m_view->setGridMenu([this](const QStringList& entries, const QPoint&) {
            m_menus << entries;
            return m_menuAnswer;
        });
        // Replaces the print preview window: the last previewed lines and columns overwrite the
        // earlier ones, while headers accumulate.
        m_view->setPreview([this](const GridPreview::Content& content) {
            m_previews << content.header;
            m_printed = content.lines;
            m_printedColumns = content.columns;
        });
        m_view->resize(1000, 700);
        m_view->show();
        // Clicks and item rectangles need a shown, exposed window; LoadTree and expandAll come
        // after so every node has a visible rectangle.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->LoadTree();
        m_view->tree()->expandAll();
    }
    void cleanup()
    {
        // The view is built on the context and host, so it is destroyed before the context, and
        // the home folder goes last.
        m_view.reset();
        m_context.reset();
        m_home.reset();
    }

    void treeHasRootAndTables()
    {
        // The tree must have exactly one top-level item, the bold root, with the table nodes below
        // it.
        QTreeWidgetItem* root = m_view->tree()->topLevelItem(0);
        QCOMPARE(m_view->tree()->topLevelItemCount(), 1);
        QCOMPARE(root->text(0), QStringLiteral("Stammdaten"));
        QVERIFY(root->font(0).bold());
        QVERIFY(node("D05"));
        QVERIFY(node("D14"));
        // Printers only with several printers.
        QVERIFY(!node("FIL"));
    }

    // The tree opens wide enough for every name, also of the groups opened
    // later, and a splitter lets the user make it wider or narrower.
    void treeNamesAreNotCut()
    {
        // The tree sits directly in a splitter, which is what lets the user change its width.
        QTreeWidget* tree = m_view->tree();
        QVERIFY(qobject_cast<QSplitter*>(tree->parentWidget()));
        int names = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect row = tree->visualItemRect(*it);
            QVERIFY(row.isValid()); // every group is open
            // The end of a name is the row's left edge plus the icon width plus the text advance
            // in the item's own font, so bold items are measured bold.
            const int end = row.left() + tree->iconSize().width() +
                            QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0));
            QVERIFY2(end < tree->viewport()->width(), qPrintable((*it)->text(0)));
            ++names;
        }
        // More than 15 names confirms the loop covered the expanded tree, not an empty or
        // half-loaded one.
        QVERIFY(names > 15);
    }

    // The folder nodes open the home folder and its backups in the file
    // manager, and the grid stays hidden.
    void folderNodesOpenTheFileManager_data()
    {
        // below is the path under the home that the node must open; an empty value means the home
        // itself.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("below");
        QTest::newRow("home") << "EXP1" << "";
        QTest::newRow("backups") << "EXP2" << "Backup";
    }
    void folderNodesOpenTheFileManager()
    {
        QFETCH(QString, key);
        QFETCH(QString, below);
        QStringList opened;
        // Captures the folder instead of starting a file manager, so exactly one call with one
        // path can be checked.
        m_view->setOpenFolder([&opened](const QString& folder) { opened << folder; });
        QTreeWidgetItem* item = node(key);
        QVERIFY2(item, qPrintable(key));
        m_view->tree()->scrollToItem(item);
        QTest::mouseClick(m_view->tree()->viewport(), Qt::LeftButton, {},
                          m_view->tree()->visualItemRect(item).center());
        QCOMPARE(opened.size(), 1);
        // Both sides go through cleanPath, so separators and trailing slashes do not decide the
        // comparison.
        QCOMPARE(QDir::cleanPath(opened.first()), QDir::cleanPath(QDir(m_home->path()).filePath(below)));
        QVERIFY(!m_view->grid()->isVisible());
    }

    void folderNodesOpenAndClose()
    {
        // The group that holds the articles node is taken as its parent, whatever its own key is.
        QTreeWidgetItem* group = node("D05")->parent();
        // The shown icon follows the open state: one icon name while expanded, the other while
        // collapsed, and it changes back on reopening.
        QCOMPARE(group->data(0, ConsoleView::ShownIconRole).toString(), QStringLiteral("tabelle1"));
        group->setExpanded(false);
        QCOMPARE(group->data(0, ConsoleView::ShownIconRole).toString(), QStringLiteral("tabelle"));
        group->setExpanded(true);
        QCOMPARE(group->data(0, ConsoleView::ShownIconRole).toString(), QStringLiteral("tabelle1"));
        // Opening a node acts as a click: a group shows no grid.
        QVERIFY(!m_view->grid()->isVisible());
    }

    void articlesShowTheSearch()
    {
        clickNode("D05");
        // The band text carries trailing spaces, and the comparison keeps them exact.
        QCOMPARE(m_view->band(), QStringLiteral("Artikel   "));
        QVERIFY(m_view->findChild<QLineEdit*>("txtSearch")->isVisible());
        QVERIFY(m_view->grid()->isVisible());
        QCOMPARE(gridKeys().first(), QStringLiteral("101"));
        GridView* grid = m_view->grid();
        QVERIFY(grid->groupBox()->isVisible());
        QCOMPARE(grid->groupBox()->hintLabel()->text(),
                 QStringLiteral("Spalten nach denen sortiert werden soll hier ablegen"));
        QVERIFY(grid->tableView()->verticalHeader()->isVisible());
        // The row header numbers rows from 1, not 0.
        QCOMPARE(grid->tableView()->model()->headerData(0, Qt::Vertical).toInt(), 1);
        // The price is stored in units: shown as it is, not divided.
        QCOMPARE(m_view->grid()->activeView()->model()->index(0, 2).data().toString(),
                 QStringLiteral("3") + QLocale().decimalPoint() + QStringLiteral("49"));
        // Moving to a table without search hides the search box again.
        clickNode("D14");
        QVERIFY(!m_view->findChild<QLineEdit*>("txtSearch")->isVisible());
    }

    void searchBoxFiltersAfterThePause_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("keys");
        // The typed number leads to these keys as the first rows; only the prefix is compared,
        // apart from the text case below.
        QTest::newRow("number") << "301" << QStringList{"301", "302", "303", "304"};
        QTest::newRow("text") << "KÄSE" << QStringList{"208", "303", "305"};
        // A single character starts no search, so the grid keeps all rows.
        QTest::newRow("one character") << "K" << QStringList{};
    }
    void searchBoxFiltersAfterThePause()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, keys);
        clickNode("D05");
        const int all = m_view->grid()->rowCount();
        auto* box = m_view->findChild<QLineEdit*>("txtSearch");
        box->setFocus();
        QTest::keyClicks(box, typed);
        // With no change expected there is nothing to poll for, so the test waits briefly and
        // checks that the row count is unchanged.
        if (keys.isEmpty()) {
            QTest::qWait(20);
            QCOMPARE(m_view->grid()->rowCount(), all);
            return;
        }
        // QTRY_COMPARE polls until the filtered rows arrive, since the filter runs through the
        // event loop even with no delay.
        QTRY_COMPARE(gridKeys().mid(0, keys.size()), keys);
        QVERIFY(m_view->grid()->rowCount() < all);
        // The text search is checked in full: exactly these rows, nothing beyond them.
        if (typed == QStringLiteral("KÄSE"))
            QCOMPARE(gridKeys(), keys);
    }

    void searchKeepsTheGrouping()
    {
        clickNode("D05");
        GridView* grid = m_view->grid();
        // Groups by column 1 before typing, so the test shows the filter keeps the grouping rather
        // than resetting it.
        QVERIFY(grid->groupBy(1));
        auto* box = m_view->findChild<QLineEdit*>("txtSearch");
        QTest::keyClicks(box, "KÄSE");
        // Bergkäse, Frischkäse, Leberkäse: in the order of the groups.
        QTRY_COMPARE(gridKeys(), (QStringList{"303", "305", "208"}));
        QVERIFY(grid->isGrouped());
        QCOMPARE(grid->groupColumn(), 1);
    }

    void headerClickSortsAndThePreviewFollows()
    {
        clickNode("D05");
        GridView* grid = m_view->grid();
        QHeaderView* header = grid->tableHeader();
        // Aims at the middle of section 1 in viewport coordinates, so the click hits that header
        // whatever the scroll position.
        const QPoint name(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                          header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(grid->tableModel()->sortColumn(), 1);
        // Sorting also moves the current row to the top.
        QCOMPARE(grid->tableView()->currentIndex().row(), 0);

        QTest::mouseClick(m_view->findChild<QWidget*>("preview"), Qt::LeftButton);
        QCOMPARE(m_previews.size(), 1);
        // Column 1 of every printed row must come out in the same sorted order as the grid, with
        // one line per grid row.
        const QStringList names = printedColumn(1);
        QCOMPARE(names.size(), grid->rowCount());
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        // Column 1 must differ from column 0, so the sorted check is not met by the key column
        // instead of the names.
        QVERIFY(names != printedColumn(0));
    }

    void labelFieldsAreGroupedByFormat()
    {
        // The master connection must be open before the direct update writes to it.
        QVERIFY(m_context->databases().openMaster());
        // Marks one field of format 21 with F6 = 1, which the checks below expect to give that row
        // a special row style.
        QVERIFY(Sql::exec(master(), QStringLiteral("update D16 set F6 = 1 where F1 = 21 and F2 = 3")));
        clickNode("D16");
        GridView* grid = m_view->grid();
        QVERIFY(grid->isGrouped());
        GroupingModel* groups = grid->groupingModel();
        // Label fields come grouped by format, and each group header reads number and name.
        QCOMPARE(groups->groupCount(), 2);
        QCOMPARE(groups->groupIndex(0).data().toString(), QStringLiteral("21 - Std 58x40"));
        QCOMPARE(groups->groupIndex(1).data().toString(), QStringLiteral("22 - Logo 58x60"));

        // A rotated field stands out.
        QCOMPARE(grid->rowIndex(1).data(LazyTableModel::RowStyleRole).toString(), QStringLiteral("STK"));
        QVERIFY(grid->rowIndex(0).data(LazyTableModel::RowStyleRole).toString().isEmpty());

        // A group's header has no menu and opens nothing; its rows do.
        QSignalSpy opened(m_view.get(), &ConsoleView::openRequested);
        QAbstractItemView* view = grid->activeView();
        // Makes a group header current, to show that neither the menu nor Return acts on it.
        view->setCurrentIndex(groups->groupIndex(0));
        rightClickCurrent();
        QVERIFY(m_menus.isEmpty());
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(opened.size(), 0);
        selectKey("21");
        rightClickCurrent();
        QCOMPARE(m_menus.size(), 1);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        // The request text joins table, key and further fields with semicolons and ends with the
        // band.
        QCOMPARE(opened.first().first().value<ConsoleOpening>().request.text(),
                 QStringLiteral("D16;21;1;;;Etikettenfelder   "));

        // The preview prints every group's header above its rows.
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(m_previews.size(), 1);
        // The preview holds one header line per group plus one line per row.
        QCOMPARE(m_printed.size(), groups->groupCount() + grid->rowCount());
        QVERIFY(m_printed.first().groupHeader);
        QCOMPARE(m_printed.first().cells.first(), groups->groupIndex(0).data().toString());
        // Counts the group headers passed so far: rows under the first header must have key 21,
        // and later rows key 22.
        int header = 0;
        for (const GridPreview::Line& line : m_printed) {
            if (line.groupHeader)
                ++header;
            else
                QCOMPARE(line.cells.first(), header == 1 ? QStringLiteral("21") : QStringLiteral("22"));
        }
    }

    void f2InTheGridOpensANewRecord_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<bool>("opensNew");
        QTest::newRow("articles, in the grid") << "D05" << true << true;
        QTest::newRow("articles, in the search box") << "D05" << false << false;
        QTest::newRow("recipes, in the grid") << "D30" << true << true;
        QTest::newRow("label formats: no New entry") << "D14" << true << false;
        QTest::newRow("ingredient codes: no New entry") << "D99" << true << false;
    }
    void f2InTheGridOpensANewRecord()
    {
        QFETCH(QString, table);
        QFETCH(bool, inGrid);
        QFETCH(bool, opensNew);
        clickNode(table);
        QSignalSpy opened(m_view.get(), &ConsoleView::openRequested);
        if (inGrid)
            m_view->grid()->activeView()->setFocus();
        else
            m_view->findChild<QLineEdit*>("txtSearch")->setFocus();
        // Sends the key to whichever widget really has focus, so the test follows the focus set
        // above.
        QTest::keyClick(m_view->focusWidget(), Qt::Key_F2);
        if (opensNew) {
            QCOMPARE(opened.size(), 1);
            const auto opening = opened.first().first().value<ConsoleOpening>();
            // A new record's request has empty key fields between the table and the band.
            QCOMPARE(opening.request.text(), table + QStringLiteral(";;;;") + m_view->band());
            QCOMPARE(int(m_view->editorMode()), int(EditorRequest::Mode::New));
            QVERIFY(m_previews.isEmpty());
        } else {
            QCOMPARE(opened.size(), 0);
            QCOMPARE(m_previews, QStringList{m_view->band()});
        }
    }

    // With a point below every row, the click must land on empty space inside the viewport, and
    // that must open no menu.
    void rightClickOnEmptyAreaOpensNoMenu()
    {
        clickNode("D30");
        GridView* grid = m_view->grid();
        QAbstractItemView* view = grid->activeView();
        const QModelIndex last = grid->rowIndex(grid->rowCount() - 1);
        view->scrollTo(last);
        const QRect rect = view->visualRect(last);
        // Three row heights below the last row's bottom; the two checks after it prove this point
        // is empty and still inside the viewport.
        const QPoint below(rect.center().x(), rect.bottom() + 3 * rect.height());
        QVERIFY(!view->indexAt(below).isValid());
        QVERIFY(below.y() < view->viewport()->height());
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, below);
        QVERIFY(m_menus.isEmpty());
        // On a row the menu offers the table's entries.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rect.center());
        QCOMPARE(m_menus.size(), 1);
        // The recipes table offers only these two entries while no report view is connected.
        QCOMPARE(m_menus.first(), (QStringList{"mnugridnew", "mnukopieren"}));
    }

    // Without a mouse the menu key or Shift+F10 opens the current row's menu.
    void menuKeyOpensTheRowMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void menuKeyOpensTheRowMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Logos offer only the delete entry, as the expected menu list shows.
        clickNode("D20");
        selectKey("11");
        QAbstractItemView* view = m_view->grid()->activeView();
        view->setFocus();
        m_menuAnswer = ConsoleMenu::Delete;
        // BoxAnswers answers message boxes with the given buttons, and its seen list holds each
        // box shown; answering No keeps the row.
        BoxAnswers answers({QMessageBox::No});
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_menus, QList<QStringList>{QStringList{"mnugriddelete"}});
        QCOMPARE(answers.seen.size(), 1);
    }

    // Print opens a report: offered and run only while a report view listens.
    void printIsOfferedOnlyWithAReportView()
    {
        clickNode("D30");
        selectKey(gridKeys().first());
        m_menuAnswer = ConsoleMenu::Print;
        rightClickCurrent();
        QCOMPARE(m_menus.last(), (QStringList{"mnugridnew", "mnukopieren"}));

        QStringList shown;
        // Connecting a listener is enough for the next menu to include the print entry and for
        // choosing it to emit the report request.
        connect(m_view.get(), &ConsoleView::reportRequested, this,
                [&shown](const QString& request) { shown << request; });
        rightClickCurrent();
        QCOMPARE(m_menus.last(), (QStringList{"mnugridnew", "mnukopieren", "mnugridprint"}));
        // shown holds exactly one request, so the first right-click, made with no listener,
        // emitted nothing.
        QCOMPARE(shown, QStringList{QStringLiteral("S004;;;Rezepte anzeigen/drucken")});
    }

    void internalFormatsAreRefused()
    {
        clickNode("D14");
        QSignalSpy opened(m_view.get(), &ConsoleView::openRequested);
        selectKey("20");
        {
            BoxAnswers answers({QMessageBox::Ok});
            m_view->grid()->activeView()->setFocus();
            QTest::keyClick(m_view->grid()->activeView(), Qt::Key_Return);
            // Format 20 is refused with exactly one warning box, and nothing is opened.
            QCOMPARE(answers.seen.size(), 1);
            QCOMPARE(answers.seen.first().text,
                     QStringLiteral("Interne Etiketten können nicht editiert werden"));
            QCOMPARE(answers.seen.first().icon, QMessageBox::Warning);
        }
        QCOMPARE(opened.size(), 0);
        selectKey("21");
        QTest::keyClick(m_view->grid()->activeView(), Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        const auto opening = opened.first().first().value<ConsoleOpening>();
        QCOMPARE(opening.request.text(), QStringLiteral("D14;21;2;;;Etikettenformate   "));
        // Label formats open in the label designer, and the host's top-form list records one
        // entry.
        QCOMPARE(int(opening.target), int(ConsoleOpening::Target::LabelDesigner));
        QCOMPARE(m_host->topForm, QList<int>{1});
    }

    void deletingALogoKeepsItsRow()
    {
        clickNode("D20");
        selectKey("11");
        // This menu answer leads to the delete question, as the asked text below shows.
        m_menuAnswer = 6;
        BoxAnswers answers({QMessageBox::Yes});
        rightClickCurrent();
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, QStringLiteral("Wollen Sie diesen Datensatz wirklich löschen?"));
        // Deleting a logo keeps its row and clears its data: F3 becomes empty, and F4 and F5
        // become 0.
        QCOMPARE(scalar("select count(*) from D20 where F1 = 11"), QStringLiteral("1"));
        QCOMPARE(scalar("select length(F3) || '|' || F4 || '|' || F5 from D20 where F1 = 11"),
                 QStringLiteral("0|0|0"));
    }

    void deleteAnsweredNoKeepsTheArticle()
    {
        clickNode("D05");
        selectKey("102");
        m_menuAnswer = 6;
        // Answering No to the question must leave the article in the table.
        BoxAnswers answers({QMessageBox::No});
        rightClickCurrent();
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(scalar("select count(*) from D05 where F1 = 102"), QStringLiteral("1"));
    }

    // Enter on the question keeps the row: No is the default.
    void deleteQuestionDefaultsToNo()
    {
        clickNode("D05");
        selectKey("102");
        m_menuAnswer = 6;
        QString asked;
        // The timer fires while the question runs its own event loop; it records the dialog's name
        // and presses Return. If no modal box appears, asked stays empty and the check fails.
        QTimer::singleShot(50, this, [&asked] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                asked = box->objectName();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        // Blocks until the question is closed, so the checks below see its result.
        rightClickCurrent();
        QCOMPARE(asked, QStringLiteral("deleteQuestion"));
        QCOMPARE(scalar("select count(*) from D05 where F1 = 102"), QStringLiteral("1"));
    }

    void copyArticleThroughThePanel()
    {
        clickNode("D05");
        selectKey("101");
        // This menu answer opens the copy panel, as the checks below show.
        m_menuAnswer = 3;
        rightClickCurrent();
        auto* panel = m_view->findChild<QFrame*>("fraCopy");
        QVERIFY(panel->isVisible());
        QCOMPARE(m_view->findChild<QLabel*>("fraCopyTitle")->text(), QStringLiteral("Artikel kopieren"));
        QCOMPARE(m_view->findChild<QLineEdit*>("fraCopyFrom")->text(), QStringLiteral("101"));
        auto* to = m_view->findChild<QLineEdit*>("fraCopyTo");
        const QString before = scalar("select count(*) from D05");
        // An existing number: nothing is written, the panel stays.
        QTest::keyClicks(to, "102");
        QTest::mouseClick(m_view->findChild<QPushButton*>("fraCopyCopy"), Qt::LeftButton);
        QCOMPARE(scalar("select count(*) from D05"), before);
        QVERIFY(panel->isVisible());
        to->clear();
        // A free number copies the article: the panel closes, the new row has the source's name
        // and becomes the current row.
        QTest::keyClicks(to, "150");
        QTest::mouseClick(m_view->findChild<QPushButton*>("fraCopyCopy"), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(scalar("select F2 from D05 where F1 = 150"), QStringLiteral("Roggenmischbrot"));
        QCOMPARE(m_view->grid()->valueAt(m_view->grid()->activeView()->currentIndex(), 0).toInt(), 150);
    }

    void copyLabelFormatThroughThePanel()
    {
        clickNode("D14");
        selectKey("21");
        m_menuAnswer = 3;
        rightClickCurrent();
        // Label formats are copied through a separate panel whose target is picked from a combo
        // box instead of typed.
        auto* to = m_view->findChild<QComboBox*>("fraCopyLabelTo");
        QVERIFY(to->isVisible());
        QCOMPARE(to->count(), 29);
        QCOMPARE(to->currentText(), QStringLiteral("22"));
        QTest::mouseClick(m_view->findChild<QPushButton*>("fraCopyLabelCopy"), Qt::LeftButton);
        // Equal field counts for formats 21 and 22, with no field number in 22 that 21 lacks, show
        // every field was copied.
        QCOMPARE(scalar("select count(*) from D16 where F1 = 22"),
                 scalar("select count(*) from D16 where F1 = 21"));
        QCOMPARE(
            scalar("select count(*) from D16 where F1 = 22 and F2 not in (select F2 from D16 where F1 = 21)"),
            QStringLiteral("0"));
    }

    void previewHasTheBandAsHeader()
    {
        clickNode("D99");
        // F2 sent to the view itself, not the grid, also previews, and the host shows the loading
        // status.
        QTest::keyClick(m_view.get(), Qt::Key_F2);
        QCOMPARE(m_previews, QStringList{m_view->band()});
        QVERIFY(m_host->status.contains(QStringLiteral("Druckvorschau wird geladen....")));
        // Without a grid there is nothing to preview.
        m_previews.clear();
        // Selecting and clicking the root removes the grid, so a following F2 previews nothing.
        m_view->tree()->setCurrentItem(m_view->tree()->topLevelItem(0));
        QTest::mouseClick(m_view->tree()->viewport(), Qt::LeftButton, {},
                          m_view->tree()->visualItemRect(m_view->tree()->topLevelItem(0)).center());
        QTest::keyClick(m_view.get(), Qt::Key_F2);
        QVERIFY(m_previews.isEmpty());
    }

    // The printout takes the grid's columns as the user left them: moved,
    // widened, prices aligned as the grid aligns them.
    void previewTakesTheGridsColumns()
    {
        clickNode("D05");
        GridView* grid = m_view->grid();
        QHeaderView* header = grid->tableHeader();
        // Widens the name column and moves it to the first visual place, so the printout must
        // follow both the order and the width.
        header->resizeSection(1, 400);
        header->moveSection(header->visualIndex(1), 0);
        int shown = 0;
        // Counts the visible sections; the printout must have one column per visible section.
        for (int section = 0; section < header->count(); ++section)
            shown += header->isSectionHidden(section) ? 0 : 1;
        QTest::mouseClick(m_view->findChild<QWidget*>("preview"), Qt::LeftButton);
        QCOMPARE(m_printedColumns.size(), shown);
        // Printed columns come in visual order but carry the logical column number, so the moved
        // column 1 comes first with width 400.
        QCOMPARE(m_printedColumns.first().column, 1);
        QCOMPARE(m_printedColumns.first().width, 400);
        QStringList rightAligned;
        for (const GridPrintColumns::Shown& column : m_printedColumns) {
            QVERIFY(!header->isSectionHidden(column.column));
            if (column.alignment & Qt::AlignRight)
                rightAligned << grid->tableModel()->headerData(column.column, Qt::Horizontal).toString();
        }
        // At least one right-aligned column has "Preis" in its header, so the grid's price
        // alignment reaches the printout.
        QVERIFY2(rightAligned.filter(QStringLiteral("Preis")).size() > 0,
                 qPrintable(rightAligned.join(u'|')));
    }

    // The preview window of the program offers its PDF in the home's reports,
    // named after the table and the day.
    void previewOffersItsPdfInTheReports()
    {
        // A fresh view gets no preview callback, so the real preview dialog opens modally; the old
        // view is destroyed by this assignment.
        m_view = std::make_unique<ConsoleView>(*m_context, *m_host);
        m_view->resize(1000, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->LoadTree();
        m_view->tree()->expandAll();
        clickNode("D05");
        QString window, proposed;
        // The timer runs inside the modal preview. It swaps the file chooser to capture the
        // offered path and return an empty name, so no file is written, then presses PDF and
        // closes the dialog.
        QTimer::singleShot(100, this, [&] {
            auto* preview = qobject_cast<PrintPreview*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            window = preview->objectName();
            preview->setFileChooser([&](QWidget*, const QString&, const QString& offered, const QString&) {
                proposed = offered;
                return QString();
            });
            QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("cmdPdf")), Qt::LeftButton);
            preview->reject();
        });
        QTest::mouseClick(m_view->findChild<QWidget*>("preview"), Qt::LeftButton);
        QCOMPARE(window, QStringLiteral("frmPreview"));
        // The proposed file lies in the home's Reports folder, named after the band's table name
        // and today's date.
        QCOMPARE(QDir::fromNativeSeparators(proposed),
                 m_home->filePath(QStringLiteral("Reports/Artikel_%1.pdf")
                                      .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))));
    }

    void toolbarButtons()
    {
        // Send and report stay disabled until a callback for them is set.
        QVERIFY(!m_view->findChild<QWidget*>("send")->isEnabled());
        QVERIFY(!m_view->findChild<QWidget*>("report")->isEnabled());
        int sent = 0;
        // Setting the send callback enables the button, and one click calls it once.
        m_view->setSend([&sent] { ++sent; });
        QVERIFY(m_view->findChild<QWidget*>("send")->isEnabled());
        QTest::mouseClick(m_view->findChild<QWidget*>("send"), Qt::LeftButton);
        QCOMPARE(sent, 1);
        // Exit asks the host to close the application instead of closing only the view.
        QTest::mouseClick(m_view->findChild<QWidget*>("exit"), Qt::LeftButton);
        QCOMPARE(m_host->applicationClosed, 1);
        QCOMPARE(m_view->property("helpTopic").toString(), QStringLiteral("console"));
    }
};

RUVO_WIDGET_TEST_MAIN(TestConsoleView)
#include "tst_consoleview.moc"
