/*
 * Tests GridPrintColumns::fit, which places the grid's shown columns across the printable width
 * starting at a left offset. Each data row gives the shown columns (model column, screen width,
 * alignment), the page width, the text widths measured on the page, and the expected placements
 * (model column, left edge, width, alignment). Columns are spread in proportion to their screen
 * widths. When measured needs are given, space is moved from columns that can spare it to columns
 * that are short of room.
 */
#include "TestMain.h"
#include "masterdata/GridPrintColumns.h"

using namespace ruvo;
using Shown = GridPrintColumns::Shown;
using Placed = GridPrintColumns::Placed;

namespace QTest {
// Lets QCOMPARE print a Placed on failure. QTest deletes the returned string with delete[], which
// is why it is copied with qstrdup.
template <> char* toString(const Placed& p)
{
    return qstrdup(QStringLiteral("column %1 at %2 width %3 align %4")
                       .arg(p.column)
                       .arg(p.left)
                       .arg(p.width)
                       .arg(int(p.alignment))
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestGridPrintColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsSpreadOverThePage_data()
    {
        QTest::addColumn<QList<Shown>>("shown");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("needed");
        QTest::addColumn<QList<Placed>>("placed");
        const auto left = Qt::AlignLeft;
        const auto right = Qt::AlignRight;
        // Screen widths 50, 200 and 50 sum to 300. On 600 each is doubled to 100, 400 and 100,
        // with left edges starting at the offset 10.
        QTest::newRow("wider on screen, wider on paper")
            << QList<Shown>{{0, 50, left}, {1, 200, left}, {2, 50, right}} << 600 << QList<int>{}
            << QList<Placed>{{0, 10, 100, left}, {1, 110, 400, left}, {2, 510, 100, right}};
        // The grid's order, not the model's, and the page is filled however narrow the grid.
        QTest::newRow("moved column, grid narrower than the page")
            << QList<Shown>{{2, 30, right}, {0, 10, left}} << 800 << QList<int>{}
            << QList<Placed>{{2, 10, 600, right}, {0, 610, 200, left}};
        // The expected values equal rounded running edges: 10 + 100 × k / 3 gives 10, 43, 77 and
        // 110, hence widths 33, 34 and 33.
        QTest::newRow("rounding ends on the page's edge")
            << QList<Shown>{{0, 1, left}, {1, 1, left}, {2, 1, left}} << 100 << QList<int>{}
            << QList<Placed>{{0, 10, 33, left}, {1, 43, 34, left}, {2, 77, 33, left}};
        QTest::newRow("a column without width is left out")
            << QList<Shown>{{0, 100, left}, {1, 0, left}, {2, 100, left}} << 400 << QList<int>{}
            << QList<Placed>{{0, 10, 200, left}, {2, 210, 200, left}};
        // A vertical-centre flag alone leaves no horizontal alignment, and the column falls back
        // to left.
        QTest::newRow("vertical part dropped, centred kept")
            << QList<Shown>{{0, 1, Qt::AlignHCenter | Qt::AlignVCenter}, {1, 1, Qt::AlignVCenter}} << 200
            << QList<int>{} << QList<Placed>{{0, 10, 100, Qt::AlignHCenter}, {1, 110, 100, left}};
        QTest::newRow("nothing shown") << QList<Shown>{} << 400 << QList<int>{} << QList<Placed>{};
        // Texts measured on the page: a column short of room takes what another spares.
        QTest::newRow("room to spare")
            << QList<Shown>{{0, 100, left}, {1, 100, left}} << 400 << QList<int>{300, 50}
            << QList<Placed>{{0, 10, 300, left}, {1, 310, 100, left}};
        // Each column's share is 200. The second needs only 150, so its spare 50 goes to the
        // first, giving 250 and 150. In the row above, the second needs 50 and the first 300, so
        // the first gets exactly the 100 it lacks and the second keeps 100.
        QTest::newRow("too little room: the spare goes to the short column")
            << QList<Shown>{{0, 100, left}, {1, 100, left}} << 400 << QList<int>{500, 150}
            << QList<Placed>{{0, 10, 250, left}, {1, 260, 150, left}};
        // Shares are 100 each. The need 0 of the middle column counts as unknown, so it keeps 100.
        // The third needs 50 and gives its other 50 to the first, whose 200 is then met only up to
        // 150.
        QTest::newRow("a column of unknown need keeps its share")
            << QList<Shown>{{0, 100, left}, {1, 100, left}, {2, 100, left}} << 300 << QList<int>{200, 0, 50}
            << QList<Placed>{{0, 10, 150, left}, {1, 160, 100, left}, {2, 260, 50, left}};
    }
    void columnsSpreadOverThePage()
    {
        QFETCH(QList<Shown>, shown);
        QFETCH(int, width);
        QFETCH(QList<int>, needed);
        QFETCH(QList<Placed>, placed);
        // The left offset is 10 in every row.
        QCOMPARE(GridPrintColumns::fit(shown, 10, width, needed), placed);
    }
};

RUVO_TEST_MAIN(TestGridPrintColumns)
#include "tst_gridprintcolumns.moc"
