/*
 * Tests GroupingModel, a tree model whose top-level rows are group headers, one per distinct value
 * of the group column, each carrying a row count and sums of chosen columns. A group's own rows
 * are read only when it is opened through fetchMore, a page at a time. The small table S, made in
 * initTestCase, checks exact counts, sums, null handling and group-text precedence. The fixture
 * table T with 1000 rows checks paging, sorting inside groups and agreement with counts computed
 * in C++. Toggling the group order must keep persistent indexes attached to their groups and their
 * rows already read.
 */
#include "GridFixture.h"
#include "TestMain.h"
#include "masterdata/GroupingModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace ruvo;

namespace {

// Caption equals the name; the format is empty unless one is given.
GridColumn column(const char* name, const QString& format = {})
{
    GridColumn c;
    c.name = QLatin1String(name);
    c.caption = c.name;
    c.format = format;
    return c;
}

// Returns the display text of one column for every row under parent; with no parent these are the
// group headers.
QStringList texts(const QAbstractItemModel& model, int column, const QModelIndex& parent = {})
{
    QStringList list;
    for (int row = 0; row < model.rowCount(parent); ++row)
        list << model.index(row, column, parent).data().toString();
    return list;
}

} // namespace

class TestGroupingModel : public QObject
{
    Q_OBJECT

private:
    GridFixture m_fixture;
    // Five rows of S: K is x twice, y, z and null.
    const BoundQuery m_small{QStringLiteral("select K, A, B from S"), {}};
    const BoundQuery m_large{QStringLiteral("select F1, F2, F3, F4 from T"), {}};

    void smallModel(GroupingModel& m)
    {
        // Sums are taken over A and B, the groups are taken on column 0, K.
        m.setColumns({column("K"), column("A", QStringLiteral("0.00")), column("B")});
        m.setSumColumns({1, 2});
        QVERIFY(m.setQuery(m_fixture.db(), m_small, 0));
    }

    void largeModel(GroupingModel& m, int groupColumn)
    {
        // A page of 100 rows means a group larger than 100 needs several fetchMore calls.
        m.setPageSize(100);
        m.setColumns({column("F1"), column("F2"), column("F3", QStringLiteral("0.00")), column("F4")});
        m.setSumColumns({2});
        QVERIFY(m.setQuery(m_fixture.db(), m_large, groupColumn));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fixture.create(1000));
        QVERIFY(Sql::exec(m_fixture.db(), QStringLiteral("create table S (K text, A double, B integer)")));
        // Per group this gives: null with A 4 and B 4; x with A 1.5 + 2 = 3.5 and B 1 + 2 = 3; y
        // with 3.25 and 3; z with A null and B 5.
        QVERIFY(Sql::exec(m_fixture.db(),
                          QStringLiteral("insert into S values ('x', 1.5, 1), ('y', 3.25, 3), (null, 4, 4), "
                                         "('x', 2, 2), ('z', null, 5)")));
    }

    void groupsCountsAndSums()
    {
        GroupingModel m;
        smallModel(m);
        QCOMPARE(m.groupCount(), 4);
        // Nulls form a group of their own, first in ascending order.
        QCOMPARE(texts(m, 0),
                 (QStringList{QString(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
        // Sums use the column's format "0.00". z's only A is null, so its sum shows as empty text
        // rather than "0.00".
        QCOMPARE(texts(m, 1), (QStringList{QStringLiteral("4.00"), QStringLiteral("3.50"),
                                           QStringLiteral("3.25"), QString()}));
        QCOMPARE(texts(m, 2), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("3"),
                                           QStringLiteral("5")}));
        QList<qint64> counts;
        for (int g = 0; g < m.groupCount(); ++g) {
            QVERIFY(m.groupIndex(g).data(GroupingModel::GroupHeaderRole).toBool());
            counts << m.groupIndex(g).data(GroupingModel::GroupCountRole).toLongLong();
        }
        QCOMPARE(counts, (QList<qint64>{1, 2, 1, 1}));
        // GroupValueRole holds the unformatted sum, 3.5, rather than the text "3.50".
        QCOMPARE(m.index(1, 1).data(GroupingModel::GroupValueRole).toDouble(), 3.5);

        // A group's rows are read when it is opened.
        const QModelIndex x = m.groupIndex(1);
        // An unopened header reports children without having any rows, so a view asks for
        // fetchMore when it is expanded.
        QCOMPARE(m.rowCount(x), 0);
        QVERIFY(m.hasChildren(x));
        QVERIFY(m.canFetchMore(x));
        m.fetchMore(x);
        QCOMPARE(m.rowCount(x), 2);
        QVERIFY(!m.canFetchMore(x));
        QCOMPARE(texts(m, 1, x), (QStringList{QStringLiteral("1.50"), QStringLiteral("2.00")}));
        QVERIFY(!m.index(0, 0, x).data(GroupingModel::GroupHeaderRole).toBool());
        // The null group's row is found too.
        m.fetchMore(m.groupIndex(0));
        // The only row with null K is the one with B = 4.
        QCOMPARE(texts(m, 2, m.groupIndex(0)), QStringList{QStringLiteral("4")});
    }

    void groupTexts()
    {
        GroupingModel m;
        QList<GridColumn> columns{column("K"), column("A"), column("B")};
        columns[0].setValueList(
            {{QStringLiteral("x"), QStringLiteral("Ix")}, {QStringLiteral("y"), QStringLiteral("Ypsilon")}});
        // x has only a value-list entry; y has both a value-list entry and a group text; z and
        // null have neither.
        columns[0].setGroupTexts({{QStringLiteral("y"), QStringLiteral("y - named")}});
        m.setColumns(columns);
        QVERIFY(m.setQuery(m_fixture.db(), m_small, 0));
        // Group texts first, then the value list, then the value itself.
        QCOMPARE(texts(m, 0), (QStringList{QString(), QStringLiteral("Ix"), QStringLiteral("y - named"),
                                           QStringLiteral("z")}));
        m.fetchMore(m.groupIndex(1));
        // The row under x shows the value-list text, like a header with no group text.
        QCOMPARE(m.index(0, 0, m.groupIndex(1)).data().toString(), QStringLiteral("Ix"));
    }

    void groupOrderToggles()
    {
        GroupingModel m;
        smallModel(m);
        const QModelIndex x = m.groupIndex(1);
        m.fetchMore(x);
        // Persistent indexes to the x header and to its second row, whose B is 2, are used to
        // check that they survive the reorder.
        const QPersistentModelIndex header(x);
        const QPersistentModelIndex child(m.index(1, 2, x));
        QCOMPARE(child.data().toString(), QStringLiteral("2"));

        m.toggleGroupOrder();
        QCOMPARE(m.groupOrder(), Qt::DescendingOrder);
        QCOMPARE(texts(m, 0),
                 (QStringList{QStringLiteral("z"), QStringLiteral("y"), QStringLiteral("x"), QString()}));
        QCOMPARE(texts(m, 1), (QStringList{QString(), QStringLiteral("3.25"), QStringLiteral("3.50"),
                                           QStringLiteral("4.00")}));
        // What a view holds follows its group: "x" keeps its rows read.
        QCOMPARE(header.row(), 2);
        QCOMPARE(header.data().toString(), QStringLiteral("x"));
        QCOMPARE(child.parent(), QModelIndex(header));
        QCOMPARE(child.data().toString(), QStringLiteral("2"));
        // The rows of x stay read after the reorder; no new fetchMore is needed.
        QCOMPARE(m.rowCount(header), 2);

        // A header click on the grouped column turns the groups, not the rows.
        m.toggleSort(0);
        QCOMPARE(m.groupOrder(), Qt::AscendingOrder);
        // Sort column -1 means the rows inside the groups keep their unsorted order.
        QCOMPARE(m.sortColumn(), -1);
        QCOMPARE(texts(m, 0).last(), QStringLiteral("z"));
        // The same order read again from SQL.
        QVERIFY(m.setQuery(m_fixture.db(), m_small, 0, Qt::DescendingOrder));
        QCOMPARE(texts(m, 0).first(), QStringLiteral("z"));
    }

    void largeGroupsAreReadPageByPage()
    {
        GroupingModel m;
        // The tester checks the model's consistency on every change during the test.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Groups are on column 3, F4; column 2, F3, is summed with format "0.00".
        largeModel(m, 3);
        QHash<QString, int> counts;
        QHash<QString, double> sums;
        // Expected counts and sums are computed from the same formulas the fixture used to fill T.
        // A null group is keyed by an empty string to match its empty header text.
        for (int n = 1; n <= 1000; ++n) {
            const QVariant group = GridFixture::groupOf(n);
            const QString key = group.isNull() ? QString() : group.toString();
            ++counts[key];
            sums[key] += GridFixture::priceOf(n);
        }
        QCOMPARE(m.groupCount(), counts.size());
        for (int g = 0; g < m.groupCount(); ++g) {
            const QString key = m.groupIndex(g).data().toString();
            QCOMPARE(m.groupIndex(g).data(GroupingModel::GroupCountRole).toInt(), counts.value(key));
            QCOMPARE(m.index(g, 2).data().toString(), QString::number(sums.value(key), 'f', 2));
        }
        const QModelIndex group = m.groupIndex(1); // F4 = 1
        const int size = counts.value(QStringLiteral("1"));
        // Between 100 and 300 rows, so the first fetchMore reads 100 and two more calls read the
        // rest.
        QVERIFY(size > 100 && size <= 300);
        m.fetchMore(group);
        QCOMPARE(m.rowCount(group), 100);

        // Sorting orders the rows inside the groups: the rows read so far are
        // read again in the new order, and further pages continue it.
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        m.sort(1, Qt::DescendingOrder);
        // The dataChanged signal for the open group must cover rows 0 to 99: exactly the rows read
        // before sorting, now read again in the new order.
        const auto ofGroup = std::find_if(changed.cbegin(), changed.cend(), [&](const QList<QVariant>& args) {
            return args.at(0).toModelIndex().parent() == group;
        });
        QVERIFY(ofGroup != changed.cend());
        QCOMPARE(ofGroup->at(0).toModelIndex().row(), 0);
        QCOMPARE(ofGroup->at(1).toModelIndex().row(), 99);
        QCOMPARE(m.groupCount(), counts.size());
        QCOMPARE(m.rowCount(group), 100);
        m.fetchMore(group);
        m.fetchMore(group);
        // The two later pages continue the descending order, so the full group ends up sorted, as
        // checked below.
        QCOMPARE(m.rowCount(group), size);
        QVERIFY(!m.canFetchMore(group));
        for (int row = 0; row < size; ++row)
            QCOMPARE(m.index(row, 3, group).data().toInt(), 1);
        QStringList names = texts(m, 1, group);
        QCOMPARE(names.size(), size);
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        QCOMPARE(names, sorted);
        // Column 1 is already sorted descending, so the toggle turns it ascending.
        m.toggleSort(1);
        QCOMPARE(m.sortOrder(), Qt::AscendingOrder);
        QVERIFY(texts(m, 1, group).first() <= texts(m, 1, group).last());
        m.toggleGroupOrder();
        m.clear();
        QCOMPARE(m.rowCount(), 0);
    }

    void failingQuery()
    {
        GroupingModel m;
        m.setColumns({column("K")});
        QSignalSpy failed(&m, &GroupingModel::queryFailed);
        // The failure shows three ways: setQuery returns false, no rows remain, and queryFailed is
        // emitted once with lastError set.
        QVERIFY(!m.setQuery(m_fixture.db(), {QStringLiteral("select K from NoSuchTable"), {}}, 0));
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(m.lastError().isError());
        QCOMPARE(failed.size(), 1);
    }
};

RUVO_TEST_MAIN(TestGroupingModel)
#include "tst_groupingmodel.moc"
