/*
 * Tests GridPreview, which lays out a model's or a grid view's rows as printed pages. Content is
 * read from a model or a QTableView, and paintPages draws it into a rectangle, calling back at
 * each page break. A TextRecorder paint device keeps every drawn text with its left and right
 * edge, page by page, so the tests compare texts and positions instead of pixels. One table T of
 * 40 rows, made in initTestCase, feeds all tests, and the window tests check page orientation and
 * PDF output.
 */
#include "WidgetTestMain.h"
#include "gui/widgets/GridPreview.h"
#include "gui/widgets/PrintPreview.h"
#include "masterdata/GroupingModel.h"
#include "masterdata/LazyTableModel.h"
#include "store/DatabaseHandle.h"
#include "store/Sql.h"

#include <QPrinter>
#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextItem>

using namespace ruvo;

namespace {

// A text as drawn: where it starts and ends on the line.
struct Drawn
{
    // left is where drawing of the item started; right is left plus the item's width.
    QString text;
    qreal left = 0;
    qreal right = 0;
};
using Page = QList<Drawn>;

// A paint device that keeps the texts drawn on it, page by page.
class TextRecorder : public QPaintDevice
{
public:
    // Every drawing call except text is accepted and dropped, so only texts end up in pages.
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // The defaults of these call each other.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // Texts go onto the newest page; the device starts with one, and render's page-break
            // callback appends each next one.
            m_device->pages.last() << Drawn{item.text(), at.x(), at.x() + item.width()};
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
    };

    // Starts with one empty page, so text drawn before any page break has somewhere to go.
    TextRecorder() : m_engine(this) { pages << Page(); }
    // paintEngine is const, but QPainter needs a writable engine, hence the const_cast on the
    // member.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }

    QList<Page> pages;

protected:
    // A fixed 800 by 1100 surface at 96 dpi gives the painter sizes and a resolution that do not
    // depend on any screen; metrics not listed report 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 1100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The ratio is 1, so the scaled ratio equals QPaintDevice's fixed scale factor.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    Engine m_engine;
};

// Texts of a page in drawing order, for contains and indexOf checks.
QStringList texts(const Page& page)
{
    QStringList list;
    for (const Drawn& drawn : page)
        list << drawn.text;
    return list;
}

// Returns an empty Drawn when the text is absent, so callers check its text before trusting its
// edges.
Drawn find(const Page& page, const QString& text)
{
    for (const Drawn& drawn : page) {
        if (drawn.text == text)
            return drawn;
    }
    return {};
}

} // namespace

class TestGridPreview : public QObject
{
    Q_OBJECT

private:
    // Page width used unless a test passes another; the width-ratio test computes against it.
    static constexpr int PageWidth = 700;

    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHandle> m_db;
    // The three columns of T in table order; m_columns supplies their names, captions and
    // alignment.
    BoundQuery m_query{QStringLiteral("select F1, F2, F3 from T"), {}};
    QList<GridColumn> m_columns;

    // Each call uses a fresh recorder, so the pages hold only this content; each page break the
    // preview reports adds an empty page for the texts that follow.
    QList<Page> render(const GridPreview::Content& content, int pageHeight, int pageWidth = PageWidth)
    {
        TextRecorder device;
        QPainter painter(&device);
        GridPreview::paintPages(painter, QRect(0, 0, pageWidth, pageHeight), content,
                                [&device] { device.pages << Page(); });
        return device.pages;
    }
    // Reads the model's content under the given header text and renders it.
    QList<Page> render(QAbstractItemModel* model, const QString& header, int pageHeight)
    {
        return render(GridPreview::read(model, header), pageHeight);
    }

    // Page one of the table as a grid shows it with these column widths.
    Page renderShown(LazyTableModel& model, const QList<int>& widths, int pageWidth = PageWidth)
    {
        // Widths are set on the view's header so that read takes them from what the grid shows; a
        // page height of 100000 keeps everything on page one.
        QTableView view;
        view.setModel(&model);
        for (int column = 0; column < widths.size(); ++column)
            view.horizontalHeader()->resizeSection(column, widths[column]);
        return render(GridPreview::read(&view, QStringLiteral("Artikel")), 100000, pageWidth).first();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database file lives in the temporary dir, which is removed with the test object.
        m_db = std::make_unique<DatabaseHandle>(QStringLiteral("preview"));
        m_db->setPath(m_dir.filePath(QStringLiteral("preview.db")));
        QVERIFY(m_db->createNew());
        QVERIFY(Sql::exec(m_db->db(), QStringLiteral("create table T (F1 integer, F2 text, F3 integer)")));
        // Row n holds n, "Artikel n" and n % 2 + 21, so odd rows get 22 and even rows get 21.
        // Forty rows are more than a 400 pixel page holds.
        for (int n = 1; n <= 40; ++n)
            QVERIFY(Sql::exec(m_db->db(), QStringLiteral("insert into T values (?, ?, ?)"),
                              {n, QStringLiteral("Artikel %1").arg(n), n % 2 + 21}));
        for (const char* name : {"F1", "F2", "F3"}) {
            GridColumn column;
            column.name = QLatin1String(name);
            column.caption = QStringLiteral("Spalte ") + QLatin1String(name);
            m_columns << column;
        }
        // As a price column: right-aligned in the grid.
        m_columns[2].alignment = Qt::AlignRight;
    }
    // Closes the database while its directory still exists.
    void cleanupTestCase() { m_db.reset(); }

    void everyPageCarriesTheHeader()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        // Rows not yet read by a view are read for the printout.
        const QList<Page> pages = render(&model, QStringLiteral("Artikel   "), 400);
        QVERIFY(pages.size() > 1);
        QStringList all;
        for (const Page& page : pages) {
            QCOMPARE(page.first().text, QStringLiteral("Artikel   "));
            QVERIFY(texts(page).contains(QStringLiteral("Spalte F2")));
            all << texts(page);
        }
        QVERIFY(all.contains(QStringLiteral("Artikel 1")));
        QVERIFY(all.contains(QStringLiteral("Artikel 40")));
    }

    void sortedRowsPrintInTheGridsOrder()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        // The model's descending sort on F1 must carry into the printout, putting Artikel 40
        // before Artikel 1.
        model.sort(0, Qt::DescendingOrder);
        const QStringList page = texts(render(&model, QStringLiteral("X"), 100000).first());
        QVERIFY(page.indexOf(QStringLiteral("Artikel 40")) < page.indexOf(QStringLiteral("Artikel 1")));
    }

    void groupsPrintBeforeTheirRows()
    {
        GroupingModel model;
        model.setColumns(m_columns);
        // Groups by F3 in descending order, so group 22 prints before group 21.
        QVERIFY(model.setQuery(m_db->db(), m_query, 2, Qt::DescendingOrder));
        const QStringList page = texts(render(&model, QStringLiteral("Felder"), 100000).first());
        // The header sits at index 0, so a group line must come later. The regex finds the first
        // text starting with 22 or 21, which is the group line, since groups print before their
        // rows.
        const int first = page.indexOf(QRegularExpression(QStringLiteral("^22")));
        const int second = page.indexOf(QRegularExpression(QStringLiteral("^21")));
        QVERIFY2(first > 0 && second > first, qPrintable(page.join(u'|')));
        // An odd article belongs to group 22 and is printed under it.
        const int odd = page.indexOf(QStringLiteral("Artikel 1"));
        QVERIFY(odd > first && odd < second);
    }

    // The page's columns are the grid's: a column four times as wide on
    // screen is four times as wide on paper, a right-aligned one prints flush
    // right, its caption too.
    void columnsTakeTheGridsWidthsAndAlignment()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        // Widths 50, 200 and 100 add up to 350, so on a 700 wide page each screen pixel becomes
        // two. The first column is 100 wide, and the name column starts 100 after it, allowing one
        // pixel of rounding.
        const Page page = renderShown(model, {50, 200, 100});
        const Drawn first = find(page, QStringLiteral("Spalte F1"));
        const Drawn name = find(page, QStringLiteral("Spalte F2"));
        const Drawn price = find(page, QStringLiteral("Spalte F3"));
        QVERIFY(!price.text.isEmpty());
        QVERIFY2(qAbs(name.left - first.left - PageWidth * 50 / 350) <= 1,
                 qPrintable(QString::number(name.left)));
        // Values start where their caption starts.
        QCOMPARE(find(page, QStringLiteral("Artikel 1")).left, name.left);
        // Flush right: every value ends where the caption ends, at the page's edge.
        QVERIFY(price.right > PageWidth - 10);
        // F3 holds only 21 and 22; both must end within a pixel of the caption's right edge.
        for (const QString& value : {QStringLiteral("21"), QStringLiteral("22")}) {
            const Drawn drawn = find(page, value);
            QVERIFY2(qAbs(drawn.right - price.right) <= 1, qPrintable(value));
        }
    }

    void movedAndHiddenColumnsPrintAsShown()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        QTableView view;
        view.setModel(&model);
        // F1 is hidden and F3 is moved to the front. The printout follows the view, so F1's
        // caption and values such as 7 vanish, and F3 prints left of F2.
        view.setColumnHidden(0, true);
        view.horizontalHeader()->moveSection(2, 0);
        const Page page = render(GridPreview::read(&view, QStringLiteral("Artikel")), 100000).first();
        QVERIFY(!texts(page).contains(QStringLiteral("Spalte F1")));
        QVERIFY(!texts(page).contains(QStringLiteral("7")));
        QVERIFY(find(page, QStringLiteral("Spalte F3")).left < find(page, QStringLiteral("Spalte F2")).left);
    }

    // A text is cut, visibly, only where the page has no room for it: a
    // column narrow on screen takes what the others spare on paper.
    void textIsCutOnlyWhereItDoesNotFit_data()
    {
        // Row two gives the name column only 30 pixels on screen, yet the wide columns leave paper
        // enough for "Artikel 40". An 80 pixel page has room for nothing, so names end in an
        // ellipsis.
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<bool>("cut");
        QTest::newRow("wide name") << QList<int>{50, 200, 100} << PageWidth << false;
        QTest::newRow("narrow name, room on the page") << QList<int>{300, 30, 300} << PageWidth << false;
        QTest::newRow("no room on the page") << QList<int>{50, 200, 100} << 80 << true;
    }
    void textIsCutOnlyWhereItDoesNotFit()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, pageWidth);
        QFETCH(bool, cut);
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        const QStringList page = texts(renderShown(model, widths, pageWidth));
        QCOMPARE(page.contains(QStringLiteral("Artikel 40")), !cut);
        // U+2026 is the ellipsis that marks a cut text; it must appear exactly when "Artikel 40"
        // is missing.
        QCOMPARE(!page.filter(QStringLiteral("\u2026")).isEmpty(), cut);
    }

    // A list whose texts need more than a portrait page goes across the page.
    void wideListsPrintAcrossThePage()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        // The content is kept so its captions can be widened for the second window.
        GridPreview::Content content = GridPreview::read(&model, QStringLiteral("Artikel"));
        // The text function returns the number itself, so the window's texts are plain numbers.
        auto preview = GridPreview::window(content, [](int n) { return QString::number(n); });
        QCOMPARE(preview->printer()->pageLayout().orientation(), QPageLayout::Portrait);
        for (QString& caption : content.captions)
            caption = QString(60, u'W');
        preview = GridPreview::window(content, [](int n) { return QString::number(n); });
        QCOMPARE(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    }

    void savesAPdf()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        const auto preview = GridPreview::window(GridPreview::read(&model, QStringLiteral("Artikel   ")),
                                                 [](int n) { return QString::number(n); });
        QCOMPARE(preview->objectName(), QStringLiteral("frmPreview"));
        const QString file = m_dir.filePath(QStringLiteral("grid.pdf"));
        QVERIFY(preview->savePdf(file));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes %PDF.
        QVERIFY(pdf.read(4) == "%PDF");
    }
};

RUVO_WIDGET_TEST_MAIN(TestGridPreview)
#include "tst_gridpreview.moc"
