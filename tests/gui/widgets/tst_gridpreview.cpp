#include "WidgetTestMain.h"
#include "gui/widgets/GridPreview.h"
#include "masterdata/GroupingModel.h"
#include "masterdata/LazyTableModel.h"
#include "store/DatabaseHandle.h"
#include "store/Sql.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextItem>

using namespace ruvo;

namespace {

// A paint device that keeps the texts drawn on it, page by page.
class TextRecorder : public QPaintDevice
{
public:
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
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            m_device->pages.last() << item.text();
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
    };

    TextRecorder() : m_engine(this) { pages << QStringList(); }
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }

    QList<QStringList> pages;

protected:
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
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    Engine m_engine;
};

} // namespace

class TestGridPreview : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHandle> m_db;
    BoundQuery m_query{QStringLiteral("select F1, F2, F3 from T"), {}};
    QList<GridColumn> m_columns;

    QList<QStringList> render(QAbstractItemModel* model, const QString& header, int pageHeight)
    {
        TextRecorder device;
        QPainter painter(&device);
        GridPreview::paintPages(painter, QRect(0, 0, 700, pageHeight), header, GridPreview::captions(model),
                                GridPreview::collect(model), [&device] { device.pages << QStringList(); });
        return device.pages;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<DatabaseHandle>(QStringLiteral("preview"));
        m_db->setPath(m_dir.filePath(QStringLiteral("preview.db")));
        QVERIFY(m_db->createNew());
        QVERIFY(Sql::exec(m_db->db(), QStringLiteral("create table T (F1 integer, F2 text, F3 integer)")));
        for (int n = 1; n <= 40; ++n)
            QVERIFY(Sql::exec(m_db->db(), QStringLiteral("insert into T values (?, ?, ?)"),
                              {n, QStringLiteral("Artikel %1").arg(n), n % 2 + 21}));
        for (const char* name : {"F1", "F2", "F3"}) {
            GridColumn column;
            column.name = QLatin1String(name);
            column.caption = QStringLiteral("Spalte ") + QLatin1String(name);
            m_columns << column;
        }
    }
    void cleanupTestCase() { m_db.reset(); }

    void everyPageCarriesTheHeader()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        // Rows not yet read by a view are read for the printout.
        const QList<QStringList> pages = render(&model, QStringLiteral("Artikel   "), 400);
        QVERIFY(pages.size() > 1);
        for (const QStringList& page : pages) {
            QCOMPARE(page.first(), QStringLiteral("Artikel   "));
            QVERIFY(page.contains(QStringLiteral("Spalte F2")));
        }
        QStringList all;
        for (const QStringList& page : pages)
            all << page;
        QVERIFY(all.contains(QStringLiteral("Artikel 1")));
        QVERIFY(all.contains(QStringLiteral("Artikel 40")));
    }

    void sortedRowsPrintInTheGridsOrder()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        model.sort(0, Qt::DescendingOrder);
        const QStringList page = render(&model, QStringLiteral("X"), 100000).first();
        QVERIFY(page.indexOf(QStringLiteral("Artikel 40")) < page.indexOf(QStringLiteral("Artikel 1")));
    }

    void groupsPrintBeforeTheirRows()
    {
        GroupingModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query, 2, Qt::DescendingOrder));
        const QStringList page = render(&model, QStringLiteral("Felder"), 100000).first();
        const int first = page.indexOf(QRegularExpression(QStringLiteral("^22")));
        const int second = page.indexOf(QRegularExpression(QStringLiteral("^21")));
        QVERIFY2(first > 0 && second > first, qPrintable(page.join(u'|')));
        // An odd article belongs to group 22 and is printed under it.
        const int odd = page.indexOf(QStringLiteral("Artikel 1"));
        QVERIFY(odd > first && odd < second);
    }

    void savesAPdf()
    {
        LazyTableModel model;
        model.setColumns(m_columns);
        QVERIFY(model.setQuery(m_db->db(), m_query));
        GridPreview preview(&model, QStringLiteral("Artikel   "), [](int n) { return QString::number(n); });
        QCOMPARE(preview.objectName(), QStringLiteral("frmPreview"));
        const QString file = m_dir.filePath(QStringLiteral("grid.pdf"));
        QVERIFY(preview.savePdf(file));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(4) == "%PDF");
    }
};

RUVO_WIDGET_TEST_MAIN(TestGridPreview)
#include "tst_gridpreview.moc"
