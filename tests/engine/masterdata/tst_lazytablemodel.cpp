/*
 * Tests LazyTableModel, a flat model that reads a query's rows page by page. setQuery reads the
 * first page at once. Later pages are read when their rows are asked for, on a later turn of the
 * event loop, or at once through loadRows. The total row count is found in slices, so rowCount
 * grows with rowsInserted until rowsCounted reports the total. countAll finishes the count at
 * once. Sorting is done in SQL and keeps the query's bound values. A generation number lets pages
 * wanted for an earlier query be dropped. Only a limited number of pages stays cached, and refresh
 * reads again while keeping the order. All tests use the fixture table T of 1000 rows, so changes
 * made to it are undone before a test ends.
 */
#include "GridFixture.h"
#include "TestMain.h"
#include "masterdata/LazyTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <algorithm>

using namespace ruvo;

namespace {

// With 64 rows a page, 1000 rows make 16 pages, the last holding 40.
constexpr int Rows = 1000;
constexpr int PageSize = 64;

QList<GridColumn> columnsOfT()
{
    QList<GridColumn> columns;
    for (const char* name : {"F1", "F2", "F3", "F4"}) {
        GridColumn column;
        column.name = QLatin1String(name);
        column.caption = column.name;
        columns << column;
    }
    // Only F3 is formatted, so the price column shows two decimals.
    columns[2].format = QStringLiteral("0.00");
    return columns;
}

// Ordered by F1, so row r holds F1 = r + 1 as long as no sort is set.
const BoundQuery AllRows{QStringLiteral("select F1, F2, F3, F4 from T order by F1"), {}};

// F1 of the rows of T in the order of a sort on column (0 number, 1 name),
// equal names by number in the same direction.
QList<int> sortedNumbers(int column, Qt::SortOrder order)
{
    QList<int> numbers;
    for (int n = 1; n <= Rows; ++n)
        numbers << n;
    // For unequal names, a descending sort inverts less. Equal names fall through to the number
    // comparison in the same direction, which is the tie order the model is expected to give.
    std::sort(numbers.begin(), numbers.end(), [&](int a, int b) {
        if (column == 1 && GridFixture::nameOf(a) != GridFixture::nameOf(b)) {
            const bool less = GridFixture::nameOf(a) < GridFixture::nameOf(b);
            return order == Qt::AscendingOrder ? less : !less;
        }
        return order == Qt::AscendingOrder ? a < b : a > b;
    });
    return numbers;
}

} // namespace

class TestLazyTableModel : public QObject
{
    Q_OBJECT

private:
    GridFixture m_fixture;

    // Each test gets a fresh model with the test page size and T's columns, so no state carries
    // over between slots.
    std::unique_ptr<LazyTableModel> model()
    {
        auto m = std::make_unique<LazyTableModel>();
        m->setPageSize(PageSize);
        m->setColumns(columnsOfT());
        return m;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fixture.create(Rows)); }

    void firstPageAtOnceTheRestWhenAskedFor()
    {
        auto m = model();
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        // Only the first page is read during setQuery; row 63 already holds 64.
        QCOMPARE(m->cachedPages(), 1);
        QCOMPARE(m->index(PageSize - 1, 0).data().toString(), QString::number(PageSize));
        // QTRY_COMPARE keeps turning the event loop, during which the count reaches all 1000 rows.
        QTRY_COMPARE(m->rowCount(), Rows);
        QVERIFY(!m->isRowLoaded(900));

        // Asking for an unread row answers at once with nothing and reads
        // its page on the next turn of the event loop.
        QSignalSpy loaded(m.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(!m->index(900, 1).data().isValid());
        QVERIFY(!m->isRowLoaded(900));
        QTRY_VERIFY(m->isRowLoaded(900));
        // Exactly one dataChanged for the page, and its range includes row 900.
        QCOMPARE(loaded.size(), 1);
        const QModelIndex from = loaded.first().at(0).toModelIndex();
        const QModelIndex to = loaded.first().at(1).toModelIndex();
        QVERIFY(from.row() <= 900 && to.row() >= 900);
        QCOMPARE(m->index(900, 0).data().toString(), QStringLiteral("901"));
        QCOMPARE(m->index(900, 1).data().toString(), GridFixture::nameOf(901));
        QCOMPARE(m->index(900, 2).data().toString(), QString::number(GridFixture::priceOf(901), 'f', 2));
        QCOMPARE(m->headerData(900, Qt::Vertical).toInt(), 901);
    }

    void testerWhilePagesAreRead()
    {
        auto m = model();
        QAbstractItemModelTester tester(m.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QTRY_COMPARE(m->rowCount(), Rows);
        // Asking for three unread rows queues their pages without reading them.
        for (int row : {100, 400, 999})
            m->index(row, 0).data();
        QVERIFY(m->pendingPages() > 0);
        // Sorting and a new query while pages are still wanted.
        m->sort(1, Qt::DescendingOrder);
        QVERIFY(m->countAll());
        m->index(500, 1).data();
        QTRY_COMPARE(m->pendingPages(), 0);
        QVERIFY(
            m->setQuery(m_fixture.db(), {QStringLiteral("select F1, F2, F3, F4 from T where F4 = ?"), {2}}));
        m->index(200, 0).data();
        QTRY_COMPARE(m->pendingPages(), 0);
        m->clear();
        QCOMPARE(m->rowCount(), 0);
    }

    void pagesWantedForAnEarlierQueryAreDropped()
    {
        auto m = model();
        QVERIFY(m->setQuery(m_fixture.db(),
                            {QStringLiteral("select F1, F2, F3, F4 from T where F1 <= 500"), {}}));
        QVERIFY(m->countAll());
        // With 500 rows counted, row 300 is valid but not yet read, so its page is queued.
        m->index(300, 0).data(); // wanted, not read yet
        QCOMPARE(m->pendingPages(), 1);
        // Each setQuery raises the generation, so the queued page belongs to an older query.
        const quint64 before = m->generation();
        QVERIFY(
            m->setQuery(m_fixture.db(), {QStringLiteral("select F1, F2, F3, F4 from T where F1 > 500"), {}}));
        QVERIFY(m->generation() > before);

        QSignalSpy loaded(m.get(), &QAbstractItemModel::dataChanged);
        QTRY_COMPARE(m->pendingPages(), 0);
        QTest::qWait(20);
        // The stale page is dropped when its turn comes: no dataChanged, row 300 stays unread, and
        // only the new first page is cached.
        QCOMPARE(loaded.size(), 0);
        QVERIFY(!m->isRowLoaded(300));
        QCOMPARE(m->cachedPages(), 1);
        QTRY_COMPARE(m->rowCount(), 500);
        QVERIFY(m->loadRows(300, 300));
        // Row 300 of the rows above 500 holds 801 here. loadRows reads the rows before returning,
        // so no waiting is needed.
        QCOMPARE(m->value(300, 0).toInt(), 801);
    }

    // The first page shows before the rows are counted; the count goes on a
    // slice per turn of the event loop and the rows it passes are inserted
    // at the end, so the scroll bar grows.
    void rowsGrowAsTheyAreCounted()
    {
        auto m = model();
        // A small count slice makes the count take several turns of the event loop.
        m->setCountSlice(0, 100);
        QAbstractItemModelTester tester(m.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(m.get(), &LazyTableModel::rowsCounted);
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        // Until counting advances, rowCount is the size of the first page.
        QCOMPARE(m->rowCount(), PageSize);
        QVERIFY(m->isCounting());
        QCOMPARE(m->index(PageSize - 1, 0).data().toInt(), PageSize);
        QTRY_VERIFY(!m->isCounting());
        QCOMPARE(m->rowCount(), Rows);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(counted.first().at(0).toInt(), Rows);
        QVERIFY(inserted.size() > 1);
        int next = PageSize;
        // rowsInserted passes parent, first and last. Each insertion must start right after the
        // previous one, from 64 up to 999.
        for (const QList<QVariant>& step : std::as_const(inserted)) {
            QCOMPARE(step.at(1).toInt(), next);
            next = step.at(2).toInt() + 1;
        }
        QCOMPARE(next, Rows);
        // Rows the count reached are read as any other.
        QVERIFY(m->loadRows(Rows - 1, Rows - 1));
        QCOMPARE(m->value(Rows - 1, 0).toInt(), Rows);
    }

    // A new query, a cleared grid or a table read again after a change end
    // the count that was going on: its rows never reach the new result.
    void aCountEndsWithItsQuery()
    {
        auto m = model();
        m->setCountSlice(0, 100);
        QAbstractItemModelTester tester(m.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QTRY_VERIFY(m->rowCount() > PageSize);
        QVERIFY(m->isCounting());
        QSignalSpy counted(m.get(), &LazyTableModel::rowsCounted);
        // The new query stops the running count. rowCount goes back to one page, and rowsCounted
        // fires only once, with the new query's 300.
        QVERIFY(m->setQuery(m_fixture.db(),
                            {QStringLiteral("select F1, F2, F3, F4 from T where F1 <= 300"), {}}));
        QCOMPARE(m->rowCount(), PageSize);
        QTRY_VERIFY(!m->isCounting());
        QCOMPARE(m->rowCount(), 300);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(counted.first().at(0).toInt(), 300);

        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QVERIFY(m->isCounting());
        m->clear();
        QVERIFY(!m->isCounting());
        // The wait gives a leftover count slice the chance to add rows; none may appear after
        // clear.
        QTest::qWait(20);
        QCOMPARE(m->rowCount(), 0);

        // The table grows while it is counted: read again, it is counted again.
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QTRY_VERIFY(m->rowCount() > PageSize);
        // Copies the first 50 rows with F1 raised by 1000, giving 1050 rows. refresh must count
        // them.
        QVERIFY(Sql::exec(m_fixture.db(),
                          QStringLiteral("insert into T select F1 + ?, F2, F3, F4 from T where F1 <= 50"),
                          {Rows}));
        QVERIFY(m->refresh());
        QTRY_VERIFY(!m->isCounting());
        QCOMPARE(m->rowCount(), Rows + 50);
        // Removes the copies again, so T is back to 1000 rows for later tests.
        QVERIFY(Sql::exec(m_fixture.db(), QStringLiteral("delete from T where F1 > ?"), {Rows}));
        QVERIFY(m->refresh());
        QVERIFY(m->countAll());
        QCOMPARE(m->rowCount(), Rows);
    }

    // Finding a row again where it was counts no further than there; a row
    // elsewhere is looked for in every row.
    void findingANearRowLeavesTheCountGoing()
    {
        auto m = model();
        m->setCountSlice(0, 100);
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        // findRow takes a column, a value and the row where the value was last seen. Found at that
        // row, 149, it leaves the count running.
        QCOMPARE(m->findRow(0, 150, 149), 149);
        QVERIFY(m->isCounting());
        QVERIFY(m->rowCount() < Rows);
        // Value 990 is not at row 0, so every row is searched, which ends the count; it is at row
        // 989.
        QCOMPARE(m->findRow(0, 990, 0), 989);
        QVERIFY(!m->isCounting());
        QCOMPARE(m->rowCount(), Rows);
    }

    void countAllEndsTheCountAtOnce()
    {
        auto m = model();
        m->setCountSlice(0, 10);
        QSignalSpy counted(m.get(), &LazyTableModel::rowsCounted);
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QVERIFY(m->countAll());
        QVERIFY(!m->isCounting());
        QCOMPARE(m->rowCount(), Rows);
        // rowsCounted fires once, and after the wait there is still only one signal and no further
        // growth.
        QCOMPARE(counted.size(), 1);
        QTest::qWait(20);
        QCOMPARE(m->rowCount(), Rows);
        QCOMPARE(counted.size(), 1);
    }

    void aFewRowsNeedNoCount()
    {
        auto m = model();
        // All 20 matching rows fit in the first page, so the row count is known at once and no
        // count runs.
        QVERIFY(m->setQuery(m_fixture.db(), {QStringLiteral("select F1, F2, F3, F4 from T where F2 like ?"),
                                             {QStringLiteral("%07")}}));
        // 1000 rows, 50 names: 20 rows carry this one.
        QCOMPARE(m->rowCount(), 20);
        QVERIFY(!m->isCounting());
        for (int row = 0; row < 20; ++row)
            QCOMPARE(m->index(row, 1).data().toString(), QStringLiteral("Name07"));
    }

    void failingQueryLeavesNoRows()
    {
        auto m = model();
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QSignalSpy failed(m.get(), &LazyTableModel::queryFailed);
        // A failing query also removes the rows of the earlier successful one.
        QVERIFY(!m->setQuery(m_fixture.db(), {QStringLiteral("select F1 from NoSuchTable"), {}}));
        QCOMPARE(m->rowCount(), 0);
        QVERIFY(m->lastError().isError());
        // The error description names the missing table.
        QVERIFY(m->lastError().description.contains(QLatin1String("NoSuchTable")));
        QCOMPARE(failed.size(), 1);
    }

    void sortRunsInSqlAndToggles_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::newRow("name once") << QList<int>{1} << 1 << Qt::AscendingOrder;
        QTest::newRow("name twice") << QList<int>{1, 1} << 1 << Qt::DescendingOrder;
        QTest::newRow("name three times") << QList<int>{1, 1, 1} << 1 << Qt::AscendingOrder;
        // Clicking a new column starts it ascending, whatever the previous column's order was.
        QTest::newRow("number after name") << QList<int>{1, 1, 0} << 0 << Qt::AscendingOrder;
        QTest::newRow("number twice") << QList<int>{0, 0} << 0 << Qt::DescendingOrder;
    }
    void sortRunsInSqlAndToggles()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        auto m = model();
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QSignalSpy reset(m.get(), &QAbstractItemModel::modelReset);
        for (int click : clicks)
            m->toggleSort(click);
        // Each click resets the model once.
        QCOMPARE(reset.size(), clicks.size());
        QCOMPARE(m->sortColumn(), column);
        QCOMPARE(m->sortOrder(), order);
        // Only the first page has been read: the order came from SQL.
        QCOMPARE(m->cachedPages(), 1);
        QVERIFY(m->countAll());
        QCOMPARE(m->rowCount(), Rows);

        const QList<int> expected = sortedNumbers(column, order);
        for (int row : {0, 1, 2, 3, 4, PageSize - 1})
            QCOMPARE(m->value(row, 0).toInt(), expected[row]);
        // Later pages continue the same order, ties included.
        QVERIFY(m->loadRows(PageSize, Rows - 1));
        for (int row = PageSize; row < Rows; ++row)
            QCOMPARE(m->value(row, 0).toInt(), expected[row]);
    }

    void sortKeepsTheQueryAndItsValues()
    {
        auto m = model();
        QVERIFY(
            m->setQuery(m_fixture.db(), {QStringLiteral("select F1, F2, F3, F4 from T where F4 = ?"), {3}}));
        QVERIFY(m->countAll());
        const int count = m->rowCount();
        QVERIFY(count > PageSize && count < Rows);
        m->sort(1, Qt::DescendingOrder);
        // QTRY_COMPARE waits for the sorted query to be counted again up to the same row count.
        QTRY_COMPARE(m->rowCount(), count);
        QVERIFY(m->loadRows(0, count - 1));
        for (int row = 0; row < count; ++row)
            QCOMPARE(m->value(row, 3).toInt(), 3);
        QVERIFY(m->value(0, 1).toString() >= m->value(count - 1, 1).toString());
        // A column below 0 goes back to the query's own order.
        m->sort(-1);
        QVERIFY(m->sortKeys().isEmpty());
        QVERIFY(m->value(0, 0).toInt() < m->value(1, 0).toInt());
    }

    // Read again after a row changed, the grid keeps its order and finds the
    // row that was current, wherever the change moved it.
    void refreshKeepsTheOrderAndFindsAMovedRow()
    {
        auto m = model();
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        m->sort(1, Qt::DescendingOrder);
        QVERIFY(m->countAll());
        QVERIFY(m->loadRows(0, Rows - 1));
        // Remember the F1 of the rows at 300 and 500 in name-descending order.
        const int moved = m->value(300, 0).toInt();
        const int stays = m->value(500, 0).toInt();
        // Name99 sorts first in descending order, so the moved row goes to row 0. Rows 0 to 299
        // shift down by one, while row 500 stays where it was.
        QVERIFY(
            Sql::exec(m_fixture.db(), QStringLiteral("update T set F2 = 'Name99' where F1 = ?"), {moved}));
        QVERIFY(m->refresh());
        QCOMPARE(m->sortColumn(), 1);
        QCOMPARE(m->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(m->findRow(0, moved, 300), 0);
        QCOMPARE(m->rowCount(), Rows);
        QCOMPARE(m->value(0, 1).toString(), QStringLiteral("Name99"));
        QCOMPARE(m->findRow(0, stays, 500), 500);
        // A value found nowhere gives -1.
        QCOMPARE(m->findRow(0, Rows + 1, 10), -1);
        // Restores the original name so later tests see the fixture's data.
        QVERIFY(Sql::exec(m_fixture.db(), QStringLiteral("update T set F2 = ? where F1 = ?"),
                          {GridFixture::nameOf(moved), moved}));
    }

    void farPagesAreDropped()
    {
        auto m = model();
        // With at most four pages cached, reading all 16 in order keeps the last page and drops
        // the first.
        m->setCachedPages(4);
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QVERIFY(m->countAll());
        QVERIFY(m->loadRows(0, Rows - 1));
        QCOMPARE(m->cachedPages(), 4);
        QVERIFY(m->isRowLoaded(Rows - 1));
        QVERIFY(!m->isRowLoaded(0));
        // A dropped page is read again when wanted.
        QVERIFY(!m->index(0, 0).data().isValid());
        QTRY_COMPARE(m->index(0, 0).data().toString(), QStringLiteral("1"));
    }

    void otherConnectionsWriteOnceScrollingStops()
    {
        auto m = model();
        // The sort is set before any query, and setQuery applies it.
        m->sort(1, Qt::AscendingOrder);
        QVERIFY(m->setQuery(m_fixture.db(), AllRows));
        QVERIFY(m->isReading());
        QTRY_VERIFY(!m->isCounting());
        // Pages after the first are read on from one open statement.
        QVERIFY(m->loadRows(PageSize, 3 * PageSize - 1));
        QVERIFY(m->isReading());
        // After scrolling stops, the open statement is finished.
        QTRY_VERIFY(!m->isReading());
        {
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            other.setDatabaseName(m_fixture.path());
            // With no busy timeout, the update fails at once if the database is locked. It can
            // pass only once the model's statement no longer holds the database.
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(other.open());
            QVERIFY(Sql::exec(other, QStringLiteral("update T set F3 = F3 where F1 = 1")));
            other.close();
        }
        // removeDatabase is called after the block so that no QSqlDatabase object for "writer" is
        // still alive.
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        // Reading goes on where it stopped, in the same order.
        const QList<int> expected = sortedNumbers(1, Qt::AscendingOrder);
        // The read continues at row 192 in the same name order.
        QVERIFY(m->loadRows(3 * PageSize, 4 * PageSize - 1));
        QCOMPARE(m->value(3 * PageSize, 0).toInt(), expected[3 * PageSize]);
    }

    void rowStyle_data()
    {
        // The rule marks a row whose value in column 1 is anything but zero or null. The text " 0"
        // counts as zero, while -1 and 0.5 are marked.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("style");
        QTest::newRow("zero") << QVariant(0) << QVariant();
        QTest::newRow("null") << QVariant() << QVariant();
        QTest::newRow("zero as text") << QVariant(QStringLiteral(" 0")) << QVariant();
        QTest::newRow("90") << QVariant(90) << QVariant(QStringLiteral("STK"));
        QTest::newRow("negative") << QVariant(-1) << QVariant(QStringLiteral("STK"));
        QTest::newRow("fraction") << QVariant(0.5) << QVariant(QStringLiteral("STK"));
    }
    void rowStyle()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, style);
        LazyTableModel m;
        m.setRowStyle(RowStyleRule{1, QStringLiteral("STK")});
        // No columns are set, so the columns and their headers come from the query, here A and B.
        QVERIFY(m.setQuery(m_fixture.db(), {QStringLiteral("select 1 as A, ? as B"), {value}}));
        QCOMPARE(m.columnCount(), 2);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
        // Every cell of the row carries the style.
        QCOMPARE(m.index(0, 0).data(LazyTableModel::RowStyleRole), style);
        QCOMPARE(m.index(0, 1).data(LazyTableModel::RowStyleRole), style);
    }
};

RUVO_TEST_MAIN(TestLazyTableModel)
#include "tst_lazytablemodel.moc"
