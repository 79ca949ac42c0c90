/*
 * Runs the logo command of ruvo-cli against a fresh sample home. It imports a picture into table
 * D20, exports it back and compares the pixels, and checks that the D20 transfer action sends the
 * new bitmap. It also checks that every refused import, export or delete leaves the table text
 * exactly as before. The helper d20 reads the table through the sql command and serves as the
 * before and after yardstick. picture writes test images into the home, and arguments starting
 * with @ name such files.
 */
#include "CliRunner.h"
#include "FullDevice.h"
#include "TestMain.h"

#include <QBuffer>
#include <QImage>

// Logos through ruvo-cli: a picture file in, the same pixels out, the
// editor's checks on the way, and the transfer records of what was stored.
class TestLogoCommand : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SampleHome> m_home;

    CliRun cli(const QStringList& args) { return m_home->cli(args); }
    // The logo table as text; never empty, so a comparison of two means something.
    QString d20()
    {
        // F3 is selected as hex, so the picture's bytes show up as comparable text.
        const CliRun run = cli(
            {"sql", "--db", "master", "select F1, F2, hex(F3), F4, F5, \"Update\" from D20 order by rowid"});
        // QVERIFY2 returns from the function it is in, which must return void; the lambda gives it
        // one, so a failed check ends only the lambda and d20 still returns the output.
        [&] {
            QVERIFY2(run.status == 0 && run.out.contains(QLatin1String("Brotlaib")), qPrintable(run.err));
        }();
        return run.out;
    }

    QString picture(const QString& name, const QImage& image, const char* format)
    {
        const QString path = m_home->path(name);
        image.save(path, format);
        return path;
    }

    // Sixteen dots wide and eight high, the top row black, on a transparent ground.
    static QImage topRow()
    {
        // ARGB32 lets the ground be transparent; the export comparison below expects those dots
        // back as white.
        QImage image(16, 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, 0, qRgba(0, 0, 0, 255));
        return image;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<SampleHome>();
        QVERIFY(m_home->created());
    }
    void cleanup() { m_home.reset(); }

    void importExportGivesTheSamePixels()
    {
        const QString png = picture("top.png", topRow(), "PNG");
        CliRun run = cli({"logo", "import", "12", png, "--name", "Oben"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("16 × 8")), qPrintable(run.out));
        const QString out = m_home->path("back.bmp");
        run = cli({"logo", "export", "12", out});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QImage back(out);
        QCOMPARE(back.size(), QSize(16, 8));
        // Row 0 comes back black and every other row white.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x)
                QCOMPARE(back.pixel(x, y), y == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
        // The stored row shows the number, the name and a picture whose hex starts with 424D, the
        // BMP signature.
        QVERIFY(d20().contains(QLatin1String("12\tOben\t424D")));

        // What the D20 action sends is the new picture, in both of the logo's slots.
        const QString transfer = m_home->path("d20.dat");
        run = cli({"export", "--actions", "D20", "--mode", "file", "--out", transfer});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString records = QString::fromLatin1(readFile(transfer));
        // 16 × 8 dots at one bit each are 16 bytes, or 32 hex digits. The black top row is two
        // 0xFF bytes (FFFF), and the remaining 14 bytes are zero (28 digits).
        const QString data = QStringLiteral("FFFF") + QString(28, u'0');
        for (const char* slot : {"02", "03"}) {
            // Each of the logo's two slots gets its own L record.
            QVERIFY2(records.contains(QLatin1String("L000") + QLatin1String(slot) + QLatin1String("0020080")),
                     qPrintable(records));
        }
        // The data record occurs exactly twice, once for each slot.
        QCOMPARE(records.count(QStringLiteral("4T000002") + data), 2);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Arguments starting with @ are replaced by a path in the home before the run.
        QTest::newRow("too wide") << QStringList{"logo", "import", "12", "@wide.png"} << 1
                                  << QStringLiteral("maximale Logobreite");
        // odd.png is as wide as wide.png, so its expected height message shows that the height is
        // checked before the width.
        QTest::newRow("height first")
            << QStringList{"logo", "import", "12", "@odd.png"} << 1 << QStringLiteral("Logohöhe");
        QTest::newRow("truncated bmp")
            << QStringList{"logo", "import", "11", "@cut.bmp"} << 1 << QStringLiteral("unvollständig");
        QTest::newRow("internal logo")
            << QStringList{"logo", "import", "3", "@top.png"} << 1 << QStringLiteral("Interne Logos");
        // Imports take numbers 11 to 99: 3 is refused as an internal logo and 0 as outside the
        // range.
        QTest::newRow("logo 0") << QStringList{"logo", "import", "0", "@top.png"} << 1
                                << QStringLiteral("zwischen 11 und 99");
        QTest::newRow("line break in the name")
            << QStringList{"logo", "import", "12", "@top.png", "--name", "Oben\nUnten"} << 1
            << QStringLiteral("Steuerzeichen");
        QTest::newRow("truncated jpeg")
            << QStringList{"logo", "import", "12", "@cut.jpg"} << 1 << QStringLiteral("unvollständig");
        // Status 2 marks bad arguments (a 21-character name, number 100, an unknown subcommand);
        // status 1 marks a request that the command refuses.
        QTest::newRow("long name") << QStringList{"logo",     "import", "12",
                                                  "@top.png", "--name", QString(21, u'x')}
                                   << 2 << QStringLiteral("höchstens 20 Zeichen");
        QTest::newRow("number") << QStringList{"logo", "delete", "100"} << 2 << QStringLiteral("0 bis 99");
        QTest::newRow("usage") << QStringList{"logo", "paint", "11"} << 2 << QStringLiteral("logo braucht");
        QTest::newRow("no picture") << QStringList{"logo", "export", "15", "@x.bmp"} << 1
                                    << QStringLiteral("Logo 15 hat kein Bild");
        QTest::newRow("no row") << QStringList{"logo", "delete", "21"} << 1
                                << QStringLiteral("Logo 21 gibt es nicht");
    }
    void refusalsChangeNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        picture("wide.png", QImage(840, 64, QImage::Format_RGB32), "PNG");
        picture("odd.png", QImage(840, 60, QImage::Format_RGB32), "PNG");
        picture("top.png", topRow(), "PNG");
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        topRow().save(&buffer, "BMP");
        // Dropping the last 10 bytes leaves a BMP whose pixel data is incomplete.
        writeFile(m_home->path("cut.bmp"), bmp.left(bmp.size() - 10));
        QByteArray jpeg;
        QBuffer jpegBuffer(&jpeg);
        jpegBuffer.open(QIODevice::WriteOnly);
        QImage stripes(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                stripes.setPixel(x, y, (x + y) % 6 < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
        stripes.save(&jpegBuffer, "JPG");
        // The stripe picture is cut to three quarters of its encoded size.
        writeFile(m_home->path("cut.jpg"), jpeg.left(jpeg.size() * 3 / 4));
        for (QString& arg : args) {
            if (arg.startsWith(u'@'))
                arg = m_home->path(arg.mid(1));
        }
        const QString before = d20();
        const CliRun run = cli(args);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Whatever the refusal, the table text must not change.
        QCOMPARE(d20(), before);
    }

    // What no reader takes as a picture never reaches the table through an
    // exchange file, where the send would later stumble over it.
    void exchangeImportRefusesAnUnreadablePicture()
    {
        const QString file = m_home->path("d20.txt");
        CliRun run = cli({"exchange", "export", file, "--tables", "D20"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QByteArray bytes = readFile(file);
        // The literal is split because "\xB6424D" would read as one long hex escape; 0xB6 is the
        // byte the next search uses to find the end of the field.
        const qsizetype picture = bytes.indexOf("\xB6"
                                                "424D");
        QVERIFY(picture > 0);
        const qsizetype end = bytes.indexOf('\xB6', picture + 1);
        // The picture field becomes the hex of plain text: valid hex, but no picture.
        bytes.replace(picture + 1, end - picture - 1, QByteArray("Brotlaib").toHex().toUpper());
        writeFile(file, bytes);
        const QString before = d20();
        run = cli({"exchange", "import", file});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("F3 ist kein lesbares Bild")), qPrintable(run.err));
        QCOMPARE(d20(), before);
    }

    void exportToAFullDiskFails()
    {
        const QString device = m_home->path("full");
        if (!makeFullDevice(device))
            QSKIP("no full device can be made here");
        const CliRun run = cli({"logo", "export", "11", device});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(device) && !run.out.contains(QLatin1String("exportiert")),
                 qPrintable(run.out + run.err));
        // The device must still be a character device, so the failed export did not replace it
        // with a regular file.
        QVERIFY(isCharacterDevice(device));
    }

    void deleteKeepsTheRow()
    {
        const CliRun run = cli({"logo", "delete", "11"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // Delete clears the picture (empty hex) and zeroes F4 and F5 but keeps the number and the
        // name, with Update set to 1.
        QVERIFY2(d20().contains(QLatin1String("11\tBrotlaib\t\t0\t0\t1")), qPrintable(d20()));
        QCOMPARE(cli({"logo", "export", "11", m_home->path("x.bmp")}).status, 1);
    }
};

RUVO_TEST_MAIN(TestLogoCommand)
#include "tst_logocommand.moc"
