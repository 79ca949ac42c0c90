/*
 * Checks the icon lookup. A data-driven test makes one row per key from imageListKeys() and
 * requires icon() to give a 24 and a 48 pixel picture that is drawn on. The other tests pin the
 * key list's length, order and uniqueness, the null result for unknown keys, and the sizes of
 * programIcon().
 */
#include "WidgetTestMain.h"
#include "gui/widgets/Icons.h"

#include <QImage>

using namespace ruvo;

namespace {

// Counts pixels whose alpha is above zero, so a fully transparent image gives 0.
int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyHasAPicture_data()
    {
        QTest::addColumn<QString>("key");
        for (const QString& key : imageListKeys())
            QTest::newRow(qPrintable(key)) << key;
    }

    void everyKeyHasAPicture()
    {
        QFETCH(QString, key);
        const QIcon picture = icon(key);
        QVERIFY2(!picture.isNull(), qPrintable(key));
        QVERIFY(picture.availableSizes().contains(QSize(24, 24)));
        // The large picture serves dense screens and big toolbars alike.
        QVERIFY(picture.availableSizes().contains(QSize(48, 48)));
        // At device pixel ratio 2.0 a 24x24 request must come back as 48x48, so the large picture
        // is the one used.
        QCOMPARE(picture.pixmap(QSize(24, 24), 2.0).size(), QSize(48, 48));

        for (const int size : {24, 48}) {
            const QImage image = picture.pixmap(QSize(size, size), 1.0).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            const int drawn = opaquePixels(image);
            // The key leer must draw nothing. Every other key must cover more than a tenth of its
            // square: over 57 pixels at 24 and over 230 at 48, after integer division.
            if (key == QLatin1String("leer"))
                QCOMPARE(drawn, 0);
            else // a pictogram covers a fair part of its square
                QVERIFY2(drawn > size * size / 10,
                         qPrintable(QStringLiteral("%1: %2 pixels").arg(key).arg(drawn)));
        }
    }

    void theKeysAreTheImageListsInOrder()
    {
        const QStringList& keys = imageListKeys();
        QCOMPARE(keys.size(), 42);
        QCOMPARE(keys.first(), QStringLiteral("exit"));
        // Positions 27 to 31 hold I5, I2, I3, I4, I1, so the list keeps the image list's order and
        // is not sorted.
        QCOMPARE(keys.mid(27, 5), (QStringList{"I5", "I2", "I3", "I4", "I1"}));
        QCOMPARE(keys.last(), QStringLiteral("lt"));
        // A set drops duplicates, so equal sizes mean no key repeats.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }

    void anUnknownKeyGivesNoPicture()
    {
        QVERIFY(icon(QStringLiteral("nosuchkey")).isNull());
        QVERIFY(icon(QString()).isNull());
    }

    void theProgramIconHasTheDesktopSizes()
    {
        const QIcon picture = programIcon();
        QVERIFY(!picture.isNull());
        for (const int size : {16, 48, 256}) {
            const QImage image = picture.pixmap(QSize(size, size), 1.0).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // More than a quarter of each square must be drawn: over 64 pixels at 16, 576 at 48
            // and 16384 at 256.
            QVERIFY(opaquePixels(image) > size * size / 4);
        }
    }
};

RUVO_WIDGET_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
