/*
 * Tests GridView, which shows a query's rows flat in a table view or grouped in a tree view, with
 * a group box that switches between the two by drag and drop. A shared GridFixture table of 300
 * rows is queried with layoutOfT, which gives four columns, their widths and a default sort. Each
 * test then drives the grid through header clicks, keys, drops and reloads, and checks models,
 * headers and views. Texts are looked up through textOf, so a checked label is compared with the
 * text for its number.
 */
#include "WidgetTestMain.h"
#include "engine/masterdata/GridFixture.h"
#include "gui/widgets/GridGroupBox.h"
#include "gui/widgets/GridHeader.h"
#include "gui/widgets/GridItemDelegate.h"
#include "gui/widgets/GridView.h"
#include "store/Sql.h"

#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

using namespace ruvo;

namespace {

// Row count of the shared fixture; flat tests expect exactly this many rows once counting ends.
constexpr int Rows = 300;

QString textOf(int number)
{
    return QStringLiteral("text %1").arg(number);
}

GridLayout layoutOfT()
{
    // Column i shows field F(i+1). Name gets 3000 twips and the others 1000, which the header
    // tests convert to pixels with the grid's dpi.
    GridLayout layout;
    const QStringList captions{QStringLiteral("Nummer"), QStringLiteral("Name"), QStringLiteral("Preis"),
                               QStringLiteral("Gruppe")};
    for (int i = 0; i < captions.size(); ++i) {
        GridColumn column;
        column.name = QStringLiteral("F%1").arg(i + 1);
        column.caption = captions[i];
        column.width = Twips(i == 1 ? 3000 : 1000);
        layout.columns << column;
    }
    // Price shows two decimals, and the grid sorts by Nummer ascending until a header is clicked.
    layout.columns[2].format = QStringLiteral("0.00");
    layout.sortKeys = {{0, Qt::AscendingOrder}};
    return layout;
}

const BoundQuery AllRows{QStringLiteral("select F1, F2, F3, F4 from T"), {}};

void clickSection(QHeaderView* header, int section)
{
    // The centre is in viewport coordinates, because sectionViewportPosition already accounts for
    // scrolling.
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// Drops data on target as a drag from elsewhere would; true when accepted.
bool drop(QWidget* target, QMimeData* data)
{
    const QPoint at = target->rect().center();
    // A drop only follows an accepted enter, as in a real drag; the same data object feeds both
    // events.
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

} // namespace

class TestGridView : public QObject
{
    Q_OBJECT

private:
    GridFixture m_fixture;

    // The query is set before the grid is shown, so the first layout already has the columns.
    void show(GridView& grid)
    {
        grid.resize(800, 500);
        QVERIFY(grid.setQuery(m_fixture.db(), AllRows, layoutOfT()));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

private Q_SLOTS:
    // Created once for all tests, so a test that writes to it must put the data back.
    void initTestCase() { QVERIFY(m_fixture.create(Rows)); }

    void headerClicksSortAndToggle()
    {
        GridView grid(textOf);
        show(grid);
        QCOMPARE(grid.tableModel()->rowCount(), Rows);
        // The vertical header numbers rows from 1.
        QCOMPARE(grid.tableView()->model()->headerData(0, Qt::Vertical).toInt(), 1);
        const int nameWidth = grid.tableHeader()->sectionSize(1);
        // The name column opens at its catalogue 3000 twips, converted with the grid's dpi.
        QCOMPARE(nameWidth, Twips(3000).toPixels(grid.logicalDpiX()));

        QStringList names;
        for (int n = 1; n <= Rows; ++n)
            names << GridFixture::nameOf(n);
        std::sort(names.begin(), names.end());

        // A first click on a new column sorts ascending and makes row 0 current; the expected
        // names come from sorting the fixture's names.
        clickSection(grid.tableHeader(), 1);
        QCOMPARE(grid.tableModel()->sortColumn(), 1);
        QCOMPARE(grid.tableModel()->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(grid.tableHeader()->sortIndicatorSection(), 1);
        QCOMPARE(grid.tableHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(grid.tableView()->currentIndex().row(), 0);
        QCOMPARE(grid.tableModel()->index(0, 1).data().toString(), names.first());
        // The header keeps its widths through the new query.
        QCOMPARE(grid.tableHeader()->sectionSize(1), nameWidth);

        // A second click on the same column flips the order.
        clickSection(grid.tableHeader(), 1);
        QCOMPARE(grid.tableModel()->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(grid.tableHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(grid.tableModel()->index(0, 1).data().toString(), names.last());

        // A click on another column starts again in ascending order.
        clickSection(grid.tableHeader(), 0);
        QCOMPARE(grid.tableModel()->sortColumn(), 0);
        QCOMPARE(grid.tableModel()->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(grid.tableModel()->index(0, 0).data().toString(), QStringLiteral("1"));
    }

    // The grid shows its first page at once; its rows, and so the scroll
    // bar, grow as the rest of the rows are counted.
    void rowsGrowAsTheyAreCounted()
    {
        GridView grid(textOf);
        // Set before the query so that the count is still running when setQuery returns.
        grid.tableModel()->setCountSlice(0, 10);
        grid.resize(800, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.setQuery(m_fixture.db(), AllRows, layoutOfT()));
        QVERIFY(grid.tableModel()->isCounting());
        QCOMPARE(grid.tableView()->verticalHeader()->count(), LazyTableModel::DefaultPageSize);
        // QTRY_COMPARE keeps processing events until the header reaches all rows or the wait times
        // out.
        QTRY_COMPARE(grid.tableView()->verticalHeader()->count(), Rows);
        QVERIFY(!grid.tableModel()->isCounting());
        grid.tableView()->setFocus();
        // Ctrl+End jumps to the last row; its value may arrive later, hence the QTRY on its text.
        QTest::keyClick(grid.tableView(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.tableView()->currentIndex().row(), Rows - 1);
        QTRY_COMPARE(grid.tableModel()->index(Rows - 1, 0).data().toString(), QString::number(Rows));
    }

    // A catalogue width narrower than its caption would cut a right-aligned caption's start.
    void columnsAreNeverNarrowerThanTheirCaption()
    {
        GridView grid(textOf);
        GridLayout layout = layoutOfT();
        layout.columns[0].caption = QStringLiteral("Artikelnummer der Waage");
        layout.columns[0].alignment = Qt::AlignRight;
        // 150 twips is narrower than this caption, so the header must widen the section past it.
        layout.columns[0].width = Twips(150);
        grid.resize(800, 500);
        QVERIFY(grid.setQuery(m_fixture.db(), AllRows, layout));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.tableHeader()->sectionSize(0) >= grid.tableHeader()->captionWidth(0));
        QVERIFY(grid.tableHeader()->sectionSize(0) > Twips(150).toPixels(grid.logicalDpiX()));
    }

    // A narrow catalogue width opens as wide as the values on the first page;
    // a column the user dragged keeps its width through a sort, and the last
    // column fills the rest of the grid.
    void columnsFitTheirValuesAndTheLastStretches()
    {
        GridView grid(textOf);
        GridLayout layout = layoutOfT();
        // With caption N and 150 twips, the values are the widest thing, so the column must open
        // wider than the first name.
        layout.columns[1].width = Twips(150);
        layout.columns[1].caption = QStringLiteral("N");
        grid.resize(800, 500);
        QVERIFY(grid.setQuery(m_fixture.db(), AllRows, layout));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridHeader* header = grid.tableHeader();
        const int nameWidth = grid.tableView()->fontMetrics().horizontalAdvance(GridFixture::nameOf(1));
        QVERIFY2(header->sectionSize(1) > nameWidth, qPrintable(QString::number(header->sectionSize(1))));
        // A catalogue width wider than the values stays.
        QCOMPARE(header->sectionSize(0), std::max(Twips(1000).toPixels(grid.logicalDpiX()), header->captionWidth(0)));
        const int last = header->count() - 1;
        // The last section ends exactly at the viewport's right edge.
        QCOMPARE(header->sectionViewportPosition(last) + header->sectionSize(last),
                 grid.tableView()->viewport()->width());

        // A width set by hand must survive the new query that a sort click starts.
        header->resizeSection(2, 300);
        clickSection(header, 1);
        QCOMPARE(grid.tableModel()->sortColumn(), 1);
        QCOMPARE(header->sectionSize(2), 300);
    }

    // One very long value cannot push every other column out of sight.
    void aLongValueWidensItsColumnOnlySoFar()
    {
        // A separate three-row fixture, so the long value never touches the shared table.
        GridFixture fixture;
        QVERIFY(fixture.create(3));
        QVERIFY(Sql::exec(fixture.db(), QStringLiteral("update T set F2 = '%1' where F1 = 2").arg(QString(500, u'W'))));
        GridView grid(textOf);
        grid.resize(800, 500);
        QVERIFY(grid.setQuery(fixture.db(), AllRows, layoutOfT()));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int width = grid.tableHeader()->sectionSize(1);
        QVERIFY(width > Twips(3000).toPixels(grid.logicalDpiX()));
        // Wider than its catalogue 3000 twips, yet kept below the width of 100 W characters.
        QVERIFY(width < grid.tableView()->fontMetrics().horizontalAdvance(QString(100, u'W')));
    }

    // Without sums beside them, group headers span the row and show in full.
    void groupHeadersSpanTheRowUnlessTheyShowSums_data()
    {
        QTest::addColumn<QList<int>>("sumColumns");
        QTest::addColumn<bool>("spanned");
        QTest::newRow("no sums") << QList<int>{} << true;
        QTest::newRow("price sums") << QList<int>{2} << false;
    }

    void groupHeadersSpanTheRowUnlessTheyShowSums()
    {
        QFETCH(QList<int>, sumColumns);
        QFETCH(bool, spanned);
        GridView grid(textOf);
        GridLayout layout = layoutOfT();
        // Groups by Gruppe, with the case's sum columns.
        layout.groupColumn = 3;
        layout.sumColumns = sumColumns;
        grid.resize(800, 500);
        QVERIFY(grid.setQuery(m_fixture.db(), AllRows, layout));
        QVERIFY(grid.groupingModel()->groupCount() > 1);
        // Only group rows are checked; with a sum column each group row shows its sums beside the
        // caption, so its first column must not span.
        for (int g = 0; g < grid.groupingModel()->groupCount(); ++g)
            QCOMPARE(grid.treeView()->isFirstColumnSpanned(g, {}), spanned);
    }

    void headerDraggedIntoTheGroupBox()
    {
        GridView grid(textOf);
        show(grid);
        QVERIFY(grid.groupBox()->hintLabel()->isVisible());
        QCOMPARE(grid.groupBox()->hintLabel()->text(), textOf(3700));

        // A column of another grid is refused.
        QMimeData foreign;
        foreign.setData(GridHeader::ColumnMimeType, "1:3");
        // A column payload not made by this grid is refused at drag enter, and the grid stays
        // flat.
        QVERIFY(!drop(grid.groupBox(), &foreign));
        QVERIFY(!grid.isGrouped());

        // columnMimeData tags column 3 with this grid's address, which its own group box accepts.
        std::unique_ptr<QMimeData> column(GridHeader::columnMimeData(quintptr(&grid), 3));
        QVERIFY(drop(grid.groupBox(), column.get()));
        QVERIFY(grid.isGrouped());
        QCOMPARE(grid.groupColumn(), 3);
        // Grouping swaps the table view for the tree view and shows a button captioned with the
        // group column.
        QVERIFY(grid.treeView()->isVisible());
        QVERIFY(!grid.tableView()->isVisible());
        QVERIFY(grid.groupBox()->groupButton()->isVisible());
        QCOMPARE(grid.groupBox()->groupButton()->text(), QStringLiteral("Gruppe"));
        GroupingModel* groups = grid.groupingModel();
        QCOMPARE(groups->groupCount(), 5); // null and 1 to 4
        QCOMPARE(groups->groupIndex(4).data().toString(), QStringLiteral("4"));

        // Opening a group reads its rows.
        const QModelIndex first = groups->groupIndex(1);
        grid.treeView()->expand(first);
        // A group's rows arrive after it is expanded, so QTRY waits for them; every row of group 1
        // holds 1 in column 3.
        QTRY_VERIFY(groups->rowCount(first) > 0);
        QCOMPARE(groups->index(0, 3, first).data().toString(), QStringLiteral("1"));

        // A click on the grouped column turns the groups round, as does the
        // group's button; another column sorts inside the groups.
        clickSection(grid.treeHeader(), 3);
        // A click on the grouped column's section reverses the group order, so group 4 comes
        // first.
        QCOMPARE(groups->groupOrder(), Qt::DescendingOrder);
        QCOMPARE(groups->groupIndex(0).data().toString(), QStringLiteral("4"));
        QCOMPARE(grid.treeHeader()->sortIndicatorSection(), 3);
        QCOMPARE(grid.treeHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The group button flips the order back.
        QTest::mouseClick(grid.groupBox()->groupButton(), Qt::LeftButton);
        QCOMPARE(groups->groupOrder(), Qt::AscendingOrder);
        clickSection(grid.treeHeader(), 1);
        QCOMPARE(groups->sortColumn(), 1);
        QCOMPARE(groups->groupOrder(), Qt::AscendingOrder);
        // After a sort inside the groups, the current index is the first group row.
        QCOMPARE(grid.treeView()->currentIndex(), groups->groupIndex(0));

        // The group dragged back onto the grid ends the grouping; the sort stays.
        std::unique_ptr<QMimeData> group(GridGroupBox::groupMimeData(quintptr(&grid)));
        // Dropping the group on the group box itself is accepted but keeps the grouping; only a
        // drop on the tree's viewport ends it.
        QVERIFY(drop(grid.groupBox(), group.get()));
        QVERIFY(grid.isGrouped());
        QVERIFY(drop(grid.treeView()->viewport(), group.get()));
        QVERIFY(!grid.isGrouped());
        QVERIFY(grid.tableView()->isVisible());
        QVERIFY(grid.groupBox()->hintLabel()->isVisible());
        // The flat table is counted again, and sort column 1 carries over from the groups.
        QTRY_COMPARE(grid.tableModel()->rowCount(), Rows);
        QCOMPARE(grid.tableModel()->sortColumn(), 1);
    }

    void layoutThatGroupsOpensGrouped()
    {
        GridView grid(textOf);
        GridLayout layout = layoutOfT();
        layout.groupColumn = 3;
        // Descending order puts group 4 first. The expected sum adds that group's fixture prices
        // and is formatted with two decimals, like the grid's sum row.
        layout.groupOrder = Qt::DescendingOrder;
        layout.sumColumns = {2};
        grid.resize(800, 500);
        QVERIFY(grid.setQuery(m_fixture.db(), AllRows, layout));
        QVERIFY(grid.isGrouped());
        QCOMPARE(grid.groupingModel()->groupIndex(0).data().toString(), QStringLiteral("4"));
        double sum = 0;
        for (int n = 1; n <= Rows; ++n) {
            if (GridFixture::groupOf(n) == QVariant(4))
                sum += GridFixture::priceOf(n);
        }
        QCOMPARE(grid.groupingModel()->index(0, 2).data().toString(), QString::number(sum, 'f', 2));
        // A failing query is reported and shows nothing.
        QSignalSpy failed(&grid, &GridView::queryFailed);
        // Querying a table that does not exist makes setQuery fail, emit queryFailed once and
        // leave the table model empty.
        QVERIFY(!grid.setQuery(m_fixture.db(), {QStringLiteral("select * from Missing"), {}}, layoutOfT()));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(grid.tableModel()->rowCount(), 0);
    }

    void rowsByPosition_data()
    {
        QTest::addColumn<int>("groupColumn");
        QTest::addColumn<int>("firstKey");
        QTest::addColumn<int>("lastKey");
        QTest::newRow("flat") << -1 << 1 << Rows;
        // The rows without a group come first; the last is group 4's last.
        QTest::newRow("grouped") << 3 << 10 << 299;
    }
    void rowsByPosition()
    {
        QFETCH(int, groupColumn);
        QFETCH(int, firstKey);
        QFETCH(int, lastKey);
        GridView grid(textOf);
        show(grid);
        // groupBy switches to the tree just as a drop on the group box does.
        if (groupColumn >= 0)
            QVERIFY(grid.groupBy(groupColumn));
        // rowCount counts data rows only, grouped or not.
        QCOMPARE(grid.rowCount(), Rows);
        // The last row has not been scrolled to: it is read when asked for.
        QCOMPARE(grid.valueAt(grid.rowIndex(0), 0).toInt(), firstKey);
        QCOMPARE(grid.valueAt(grid.rowIndex(Rows - 1), 0).toInt(), lastKey);
        QCOMPARE(grid.valueAt(grid.rowIndex(Rows - 1), 1).toString(), GridFixture::nameOf(lastKey));
        // Positions outside 0 to Rows - 1 give invalid indexes.
        QVERIFY(!grid.rowIndex(Rows).isValid());
        QVERIFY(!grid.rowIndex(-1).isValid());
        if (groupColumn >= 0)
            QVERIFY(!grid.valueAt(grid.groupingModel()->groupIndex(0), 0).isValid());
    }

    // Read again after another job wrote the table, the grid keeps its order,
    // its grouping and open groups, and the row that was current, wherever
    // the change moved it.
    void reloadKeepsOrderGroupsAndCurrentRow_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::newRow("table") << false;
        QTest::newRow("grouped") << true;
    }
    void reloadKeepsOrderGroupsAndCurrentRow()
    {
        QFETCH(bool, grouped);
        GridView grid(textOf);
        show(grid);
        if (grouped)
            QVERIFY(grid.groupBy(3));
        QHeaderView* header = grouped ? static_cast<QHeaderView*>(grid.treeHeader()) : grid.tableHeader();
        clickSection(header, 1);
        clickSection(header, 1); // names descending
        QAbstractItemView* view = grid.activeView();
        QModelIndex row = grid.rowIndex(grouped ? 130 : 40);
        QVERIFY(row.isValid());
        const QModelIndex group = row.parent();
        if (grouped)
            static_cast<QTreeView*>(view)->expand(group);
        view->setCurrentIndex(row.siblingAtColumn(2));
        const int key = grid.valueAt(row, 0).toInt();
        const QVariant groupValue = group.data(GroupingModel::GroupValueRole);

        // The row's name now sorts first among its neighbours.
        QVERIFY(Sql::exec(m_fixture.db(), QStringLiteral("update T set F2 = 'Name99' where F1 = ?"), {key}));
        QVERIFY(grid.reload());
        // The fixture's name is written back right after the reload, so other tests see the shared
        // table unchanged; the checks below still see Name99, as read by the reload.
        QVERIFY(Sql::exec(m_fixture.db(), QStringLiteral("update T set F2 = ? where F1 = ?"),
                          {GridFixture::nameOf(key), key}));
        QCOMPARE(grid.isGrouped(), grouped);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        const QModelIndex current = grid.activeView()->currentIndex();
        QCOMPARE(grid.valueAt(current, 0).toInt(), key);
        QCOMPARE(current.column(), 2);
        // Row 0 of its table or group, since Name99 now sorts first; the column, 2, is kept from
        // before.
        QCOMPARE(current.row(), 0);
        QCOMPARE(grid.valueAt(current, 1).toString(), QStringLiteral("Name99"));
        if (grouped) {
            QCOMPARE(current.parent().data(GroupingModel::GroupValueRole), groupValue);
            QVERIFY(static_cast<QTreeView*>(grid.activeView())->isExpanded(current.parent()));
        }
    }

    void rowStyleLook()
    {
        QStyleOptionViewItem option;
        // The delegate returns true for "STK" and sets a bold font and a background brush; for an
        // empty style it returns false and leaves the font normal.
        QVERIFY(GridItemDelegate::applyRowStyle(QStringLiteral("STK"), option));
        QVERIFY(option.font.bold());
        QVERIFY(option.backgroundBrush.style() != Qt::NoBrush);
        QStyleOptionViewItem plain;
        QVERIFY(!GridItemDelegate::applyRowStyle(QString(), plain));
        QVERIFY(!plain.font.bold());
    }

    void controlsHaveNames()
    {
        GridView grid(textOf);
        show(grid);
        const QList<QWidget*> controls{&grid,
                                       grid.groupBox(),
                                       grid.groupBox()->groupButton(),
                                       grid.groupBox()->hintLabel(),
                                       grid.tableView(),
                                       grid.treeView()};
        // Each listed control needs an object name and an accessible name; a failure reports the
        // class name or the object name.
        for (QWidget* control : controls) {
            QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        QCOMPARE(grid.accessibleName(), textOf(3701));
        QCOMPARE(grid.groupBox()->groupButton()->toolTip(), textOf(3702));
    }
};

RUVO_WIDGET_TEST_MAIN(TestGridView)
#include "tst_gridview.moc"
