/*
 * Tests how pictures become printer logos and how they are edited. A dot turns black or keeps its
 * colour by a fixed rule, and conversion stops at 832 columns; one-bit bitmaps are written and
 * read back; imports are scaled, optionally dithered and padded to a height that is a multiple of
 * 8; SVG is rendered at a chosen width. The pixel drawing tools are checked, and LogoPaintRun runs
 * an outside program on a scratch file, here a shell script that copies a prepared bitmap over
 * that file.
 */
#include "LogoFixture.h"
#include "TestMain.h"
#include "designers/LogoConversion.h"
#include "designers/LogoDocument.h"
#include "designers/LogoDrawing.h"
#include "designers/LogoPaintRun.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace ruvo;

class TestLogoConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blackRule_data()
    {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QRgb>("converted");
        // A dot turns black as soon as one channel is below 250: 249 in blue or in red alone is
        // enough, 250 in all three keeps the colour, and white stays white.
        QTest::newRow("blue just below") << qRgb(255, 255, 249) << qRgb(0, 0, 0);
        QTest::newRow("red just below") << qRgb(249, 255, 255) << qRgb(0, 0, 0);
        QTest::newRow("near white stays") << qRgb(250, 250, 250) << qRgb(250, 250, 250);
        QTest::newRow("white") << qRgb(255, 255, 255) << qRgb(255, 255, 255);
        QTest::newRow("grey") << qRgb(128, 128, 128) << qRgb(0, 0, 0);
    }
    void blackRule()
    {
        QFETCH(QRgb, pixel);
        QFETCH(QRgb, converted);
        QImage image(8, 2, QImage::Format_RGB32);
        image.fill(pixel);
        QList<int> steps;
        // The callback records each done value and answers total == 3. Convert2BW must return true
        // and report progress 0, 1 and 3 for this 8 x 2 picture.
        QVERIFY(LogoConversion::Convert2BW(image, [&steps](int done, int total) {
            steps << done;
            return total == 3;
        }));
        QCOMPARE(image.pixel(7, 1), converted);
        QCOMPARE(steps, (QList<int>{0, 1, 3}));
        // What the printer records print agrees with the rule.
        QCOMPARE(LogoConversion::printed(image).pixel(0, 0) == qRgb(0, 0, 0), converted == qRgb(0, 0, 0));
    }

    void convertsOnly832Columns()
    {
        // The picture is 840 columns of grey. Only indices 0 to 831 are converted, so column 832
        // keeps its grey.
        QImage image(840, 1, QImage::Format_RGB32);
        image.fill(qRgb(100, 100, 100));
        LogoConversion::Convert2BW(image);
        QCOMPARE(image.pixel(831, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(832, 0), qRgb(100, 100, 100));
    }

    void monoBitmapReadsBackByTheRule()
    {
        QImage image(13, 5, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        // (12, 4) has blue at 249 and (5, 2) is 250 in every channel; each has to read back as
        // printed reports it.
        image.setPixel(12, 4, qRgb(255, 255, 249));
        image.setPixel(5, 2, qRgb(250, 250, 250));
        const QByteArray bytes = LogoBitmap::toMonoBmp(image);
        QCOMPARE(LogoBitmap::checkBmp(bytes), LogoBitmap::Fault::None);
        // 13 dots at one bit each need 2 bytes, padded to 4 per row. The 62 bytes before the rows
        // are the 14-byte file header, the 40-byte info header and two 4-byte palette entries.
        QCOMPARE(bytes.size(), 62 + 4 * 5); // headers, palette, five rows of 4 bytes
        QImage back;
        QCOMPARE(LogoBitmap::read(bytes, back), LogoBitmap::Fault::None);
        QCOMPARE(back.size(), image.size());
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 13; ++x)
                QCOMPARE(back.pixel(x, y), LogoConversion::printed(image).pixel(x, y));
        }
    }

    void importScalesAndPads()
    {
        QImage photo(300, 100, QImage::Format_RGB32);
        photo.fill(qRgb(128, 128, 128));
        // 300 x 100 scaled to 200 wide gives 100 * 200 / 300 = 66.7, so 67 rows, padded with white
        // to 72; grey turns black under the rule.
        const QImage scaled = LogoConversion::prepared(photo, {200, false});
        QCOMPARE(scaled.width(), 200);
        QCOMPARE(scaled.height(), 72); // 67 rows, then white up to a multiple of 8
        QCOMPARE(scaled.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(scaled.pixel(0, 71), qRgb(255, 255, 255));
        // Dithering a middle grey gives about as many black dots as white ones.
        const QImage dithered = LogoConversion::prepared(photo, {0, true});
        int black = 0;
        for (int y = 0; y < dithered.height(); ++y) {
            for (int x = 0; x < dithered.width(); ++x) {
                const QRgb p = dithered.pixel(x, y);
                QVERIFY(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
                black += p == qRgb(0, 0, 0);
            }
        }
        QVERIFY2(black > 14000 && black < 16000, qPrintable(QString::number(black)));
        // snappedWidth rounds to the nearest multiple of 8 (203 to 200, 205 to 208) and goes no
        // wider than 832, so 837 gives 832 rather than 840.
        QCOMPARE(LogoConversion::snappedWidth(837), 832);
        QCOMPARE(LogoConversion::snappedWidth(203), 200);
        QCOMPARE(LogoConversion::snappedWidth(205), 208);
    }

    void importFillsTheHeightUpToEight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dither");
        QTest::addColumn<QSize>("size");
        // The picture is 24 x 10 and black. Width 0 keeps 24 and pads the 10 rows to 16; width 48
        // doubles it to 20 rows, padded to 24; 16 rows stay 16.
        QTest::newRow("black rule, size kept") << 10 << 0 << false << QSize(24, 16);
        QTest::newRow("dithered, size kept") << 10 << 0 << true << QSize(24, 16);
        QTest::newRow("scaled") << 10 << 48 << false << QSize(48, 24);
        QTest::newRow("a multiple of 8 stays") << 16 << 0 << false << QSize(24, 16);
    }
    void importFillsTheHeightUpToEight()
    {
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(bool, dither);
        QFETCH(QSize, size);
        QImage picture(24, height, QImage::Format_RGB32);
        picture.fill(Qt::black);
        const QImage prepared = LogoConversion::prepared(picture, {width, dither});
        QCOMPARE(prepared.size(), size);
        // This is how many rows come from the picture, scaled like the width: 10 * 48 / 24 = 20
        // when scaled, else 10. Every row after that must be white padding, at both edges.
        const int filled = picture.height() * size.width() / picture.width();
        for (int y = 0; y < prepared.height(); ++y) {
            QCOMPARE(prepared.pixel(0, y), y < filled ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            QCOMPARE(prepared.pixel(size.width() - 1, y), y < filled ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
        // A prepared picture must pass the document's save checks; saveCheck returns 0 when none
        // of them refuses.
        LogoDocument document(12);
        document.importPicture(prepared, QStringLiteral("schwarz.png"));
        QCOMPARE(document.saveCheck(), 0);
    }

    void svgIsRenderedAtTheChosenWidth()
    {
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                               "<rect x='0' y='0' width='50' height='50' fill='black'/></svg>";
        QImage image;
        // The SVG is 100 x 50 with a black square on its left half. Asked for width 200, it comes
        // out 200 x 100 with its proportions kept, so (10, 10) is black and (190, 10) white.
        const LogoBitmap::Fault fault = LogoBitmap::read(svg, image, 200);
        if (fault == LogoBitmap::Fault::UnknownFormat)
            QSKIP("Qt's SVG image reader is not installed");
        QCOMPARE(fault, LogoBitmap::Fault::None);
        QCOMPARE(image.size(), QSize(200, 100));
        QCOMPARE(image.pixel(10, 10), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(190, 10), qRgb(255, 255, 255));
    }

    void drawing()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        // drawRectangle draws only the outline from (2, 2) to (8, 6), both corners included, so
        // the inside stays white until the fill.
        LogoDrawing::drawRectangle(image, QPoint(2, 2), QPoint(8, 6), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(2, 2), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(8, 6), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(5, 4), qRgb(255, 255, 255));
        // The fill stays inside the frame.
        LogoDrawing::floodFill(image, QPoint(5, 4), qRgb(0, 0, 0));
        // (9, 4) lies just right of the frame and (1, 1) outside its corner, so both must stay
        // white.
        QCOMPARE(image.pixel(7, 5), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(9, 4), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
        // A 45-degree line from (10, 0) to (19, 9) blackens the diagonal dots but not their
        // neighbour (11, 0).
        LogoDrawing::drawLine(image, QPoint(10, 0), QPoint(19, 9), qRgb(0, 0, 0));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(image.pixel(10 + i, i), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(11, 0), qRgb(255, 255, 255));
        // invert swaps black and white, and the resize to 32 x 16 keeps the swapped colours.
        LogoDrawing::invert(image);
        QCOMPARE(image.pixel(10, 0), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(11, 0), qRgb(0, 0, 0));
        const QImage larger = LogoDrawing::resized(image, QSize(32, 16));
        QCOMPARE(larger.pixel(11, 0), qRgb(0, 0, 0));
        QCOMPARE(larger.pixel(25, 12), qRgb(255, 255, 255));
    }

    void floodFillOfALargeAreaDoesNotRecurse()
    {
        // The white area is 832 x 2000, that is 1,664,000 dots. A fill that recursed once per dot
        // would nest that deep, and both far corners must end up black.
        QImage image(832, 2000, QImage::Format_RGB32);
        image.fill(Qt::white);
        LogoDrawing::floodFill(image, QPoint(400, 1000), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(831, 1999), qRgb(0, 0, 0));
    }

    void paintProgramDrawsIntoTheFile()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        // The "paint program": a script that puts a drawn picture in place of the file.
        QImage drawn(32, 16, QImage::Format_RGB32);
        drawn.fill(qRgb(252, 252, 252));
        drawn.setPixel(4, 4, qRgb(255, 255, 249));
        const QString result = f.file(QStringLiteral("drawn.bmp"), LogoBitmap::toBmp(drawn));
        // The script copies the prepared bitmap over "$1", its first argument, which is the
        // scratch file that start passes.
        const QString script = f.file(QStringLiteral("paint.sh"),
                                      QStringLiteral("#!/bin/sh\ncp '%1' \"$1\"\n").arg(result).toUtf8());
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        // resolve gives back the path of an executable script as it is, and an empty string for a
        // path to nothing.
        QCOMPARE(LogoPaintRun::resolve(script), script);

        LogoDocument document(12);
        document.Load_DBImage(f.master());
        const QString scratch = f.path(QStringLiteral("ELogo.bmp"));
        // paintStart is the picture handed to the paint program, 80 x 80 for the fixture's logo
        // 12, and writeScratch stores it in the scratch file first.
        QVERIFY(document.writeScratch(scratch, document.paintStart()));
        QImage start;
        QCOMPARE(LogoBitmap::read(LogoFixture::encoded(QImage(scratch), "BMP"), start),
                 LogoBitmap::Fault::None);
        QCOMPARE(start.size(), QSize(80, 80));

        LogoPaintRun run;
        QSignalSpy finished(&run, &LogoPaintRun::finished);
        QVERIFY(run.start(LogoPaintRun::resolve(script), scratch));
        // The run gets up to 10 seconds to emit finished, whose first argument must be false here.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);
        // takePaintResult reads the scratch file back into the document and marks it changed. The
        // result must still pass save.
        QCOMPARE(document.takePaintResult(scratch), LogoBitmap::Fault::None);
        QCOMPARE(document.width(), 32);
        QCOMPARE(document.picture().image.pixel(4, 4), qRgb(0, 0, 0));
        QCOMPARE(document.picture().image.pixel(5, 4), qRgb(252, 252, 252));
        QVERIFY(!document.noPictureYet());
        QVERIFY(document.isChanged());
        QVERIFY(document.save(f.master()).ok());
    }

    void endingARunEndsTheProgram()
    {
        LogoFixture f;
        // exec makes sleep replace the shell, so the process that start launched is the sleeping
        // one that end must stop.
        const QString script = f.file(QStringLiteral("slow.sh"), "#!/bin/sh\nexec sleep 60\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        LogoPaintRun run;
        QSignalSpy finished(&run, &LogoPaintRun::finished);
        QVERIFY(run.start(script, f.path(QStringLiteral("x.bmp"))));
        QVERIFY(run.isRunning());
        // end stops the program at once; the zero count shows it emits no finished signal for an
        // ended run.
        run.end();
        QVERIFY(!run.isRunning());
        QCOMPARE(finished.count(), 0);
        // A path to nothing neither starts nor resolves.
        QVERIFY(!run.start(f.path(QStringLiteral("no-such-program")), QString()));
        QCOMPARE(LogoPaintRun::resolve(f.path(QStringLiteral("no-such-program"))), QString());
    }
};

RUVO_TEST_MAIN(TestLogoConversion)
#include "tst_logoconversion.moc"
