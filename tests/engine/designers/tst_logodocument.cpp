/*
 * Tests LogoDocument against the fixture's database and files. Saves are refused in a fixed order
 * of checks and by name rules. A save writes the logo row in D20 together with a change flag in
 * UPD and rolls both back when the flag fails; a delete keeps the row; a save made by another
 * editor is noticed. Export goes to files and devices, and pictures load in many formats, with
 * broken or cut files refused. Values written from outside are checked, and strokes and name
 * typing can be undone. Refused saves and deletes must leave the fixture's snapshot as it was.
 */
#include "FullDevice.h"
#include "LogoFixture.h"
#include "TestMain.h"
#include "designers/LogoConversion.h"
#include "designers/LogoDocument.h"
#include "designers/LogoDrawing.h"
#include "designers/LogoStore.h"

#include <QImageWriter>
#include <QSignalSpy>
#include <QtEndian>

using namespace ruvo;

class TestLogoDocument : public QObject
{
    Q_OBJECT

private:
    // Logo 12 with a picture of the size loaded from a bitmap file.
    static void loadPicture(LogoFixture& f, LogoDocument& document, int width, int height)
    {
        // Writes a fixture picture of the given size to in.bmp and loads it through Load_BMP,
        // which must report no fault.
        const QString file =
            f.file(QStringLiteral("in.bmp"), LogoBitmap::toBmp(LogoFixture::picture(width, height)));
        QCOMPARE(document.Load_BMP(file), LogoBitmap::Fault::None);
    }

private Q_SLOTS:
    void saveChecksInOrder_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("refusal");
        // The refusal codes follow the order of the checks. A missing number (1604) comes before
        // the size checks, and a height that is no multiple of 8 (1125) before the width checks,
        // which give too wide (1126) and a width that is no multiple of 8 (1127). Logo 5 gives
        // 4618 and 0 or 100 give 5261, while 832 x 8 saves.
        QTest::newRow("too wide") << 12 << 64 << 840 << 1126;
        QTest::newRow("height before width") << 12 << 60 << 840 << 1125;
        QTest::newRow("width not of 8") << 12 << 64 << 60 << 1127;
        QTest::newRow("number empty first") << int(LogoDocument::NoNumber) << 60 << 60 << 1604;
        QTest::newRow("internal logo") << 5 << 64 << 64 << 4618;
        QTest::newRow("logo 0") << 0 << 64 << 64 << 5261;
        QTest::newRow("beyond two digits") << 100 << 64 << 64 << 5261;
        QTest::newRow("widest") << 12 << 8 << 832 << 0;
    }
    void saveChecksInOrder()
    {
        QFETCH(int, number);
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(int, refusal);
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(number);
        document.Load_DBImage(f.master());
        // The picture is loaded after the row, so it replaces the stored one and the size checks
        // apply to it.
        loadPicture(f, document, width, height);
        document.setName(QStringLiteral("Neu"));
        // A refused save must write nothing, so the snapshot taken now has to match afterwards and
        // the document stays changed; an accepted save clears the changed mark.
        const QString before = f.snapshot();
        const LogoDocument::SaveResult result = document.save(f.master());
        QCOMPARE(result.refusal, refusal);
        if (refusal != 0) {
            QCOMPARE(f.snapshot(), before);
            QVERIFY(document.isChanged());
        } else {
            QVERIFY(result.ok());
            QVERIFY(!document.isChanged());
        }
    }

    void namesWithControlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("refusal");
        // Line feed, carriage return, tab, escape and the Unicode line separator U+2028 are each
        // refused with 5262, while umlauts, the ampersand and the full stop pass.
        QTest::newRow("line feed") << QStringLiteral("Brot\nlaib") << 5262;
        QTest::newRow("carriage return") << QStringLiteral("Brot\r") << 5262;
        QTest::newRow("tab") << QStringLiteral("\tBrot") << 5262;
        QTest::newRow("escape") << QStringLiteral("Br\x1bot") << 5262;
        QTest::newRow("line separator") << QStringLiteral("Brot\u2028laib") << 5262;
        QTest::newRow("letters and blanks") << QStringLiteral("Brötchen & Co.") << 0;
    }
    void namesWithControlCharactersAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, refusal);
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(11);
        document.Load_DBImage(f.master());
        document.setName(name);
        const QString before = f.snapshot();
        const LogoDocument::SaveResult result = document.save(f.master());
        QCOMPARE(result.refusal, refusal);
        if (refusal != 0)
            QCOMPARE(f.snapshot(), before);
        else
            QVERIFY(f.snapshot().contains(name));
    }

    void emptyNameBecomesLogoAndNumber()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        // A logo without a row: the save adds it.
        QVERIFY(Sql::exec(f.master(), QStringLiteral("delete from D20 where F1 = 12")));
        LogoDocument document(12);
        QVERIFY(!document.Load_DBImage(f.master()));
        loadPicture(f, document, 16, 8);
        // A fixed time passed to save gives the date and time columns known values, written as
        // year-month-day and hours:minutes:seconds.
        const QDateTime now(QDate(2026, 12, 13), QTime(9, 30, 5));
        // false does not ask to overwrite a save made elsewhere;
        // aSaveElsewhereIsNotOverwrittenUnasked sets this flag to true.
        QVERIFY(document.save(f.master(), false, now).ok());
        QSqlQuery row =
            Sql::select(f.master(), QStringLiteral("select F1, F2, F3, F4, F5, \"Update\", "
                                                   "ChangeDate, ChangeTime from D20 where F1 = 12"));
        QVERIFY(row.next());
        // An empty name is saved as "Logo " plus the number. F3 holds the document's bitmap bytes,
        // F4 the height 8, F5 the width 16, and Update is 1.
        QCOMPARE(row.value(1).toString(), QStringLiteral("Logo 12"));
        QCOMPARE(row.value(2).toByteArray(), document.picture().bitmap);
        QCOMPARE(row.value(3).toInt(), 8);
        QCOMPARE(row.value(4).toInt(), 16);
        QCOMPARE(row.value(5).toInt(), 1);
        QCOMPARE(row.value(6).toString(), QStringLiteral("2026-12-13"));
        QCOMPARE(row.value(7).toString(), QStringLiteral("09:30:05"));
        QVERIFY(!row.next());
        // The save also sets UPD's flag for table D20 to -1.
        QCOMPARE(Sql::scalar(f.master(), QStringLiteral("select F2 from UPD where F1 = 'D20'")).toInt(), -1);
    }

    void savingAnExistingRowKeepsOneRow()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(11);
        // The fixture's logo 11 is named Brotlaib and is 256 x 96 dots.
        QVERIFY(document.Load_DBImage(f.master()));
        QCOMPARE(document.name(), QStringLiteral("Brotlaib"));
        QCOMPARE(document.width(), 256);
        QCOMPARE(document.height(), 96);
        document.setName(QStringLiteral("Brot"));
        QVERIFY(document.isChanged());
        QVERIFY(document.save(f.master()).ok());
        // Saving a loaded logo updates its row in place: there is still one row for 11, and a
        // fresh document reads the new name and the same bitmap bytes.
        QCOMPARE(Sql::scalar(f.master(), QStringLiteral("select count(*) from D20 where F1 = 11")).toInt(),
                 1);
        LogoDocument again(11);
        QVERIFY(again.Load_DBImage(f.master()));
        QCOMPARE(again.name(), QStringLiteral("Brot"));
        QCOMPARE(again.picture().bitmap, document.picture().bitmap);
    }

    // The database refuses the change flag after the logo row was written:
    // neither the row nor the flag changes, and the edit stays to be saved.
    void failedSaveChangesNothing()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        // Joins the name, the picture bytes as hex and the Update column into one string, so one
        // comparison covers all three.
        const auto row = [&f] {
            return Sql::scalar(f.master(), QStringLiteral("select F2 || '|' || hex(F3) || '|' || \"Update\" "
                                                          "from D20 where F1 = 11"))
                .toString();
        };
        const QString before = row();
        const QVariant flagBefore =
            Sql::scalar(f.master(), QStringLiteral("select F2 from UPD where F1 = 'D20'"));
        LogoDocument document(11);
        QVERIFY(document.Load_DBImage(f.master()));
        document.setName(QStringLiteral("Brot"));
        // Triggers on UPD abort every insert or update with the message "disk full", so the save
        // fails at the flag after its D20 write. The unchanged row then shows that the write was
        // rolled back as well.
        for (const char* when : {"insert", "update"})
            QVERIFY(Sql::exec(f.master(), QStringLiteral("create trigger refuse_%1 before %1 on UPD begin "
                                                         "select raise(abort, 'disk full'); end")
                                              .arg(QLatin1String(when))));
        const LogoDocument::SaveResult result = document.save(f.master());
        QVERIFY(!result.ok());
        // The database's message reaches the caller in result.error.description.
        QVERIFY(result.error.description.contains(QStringLiteral("disk full")));
        QCOMPARE(row(), before);
        QCOMPARE(Sql::scalar(f.master(), QStringLiteral("select F2 from UPD where F1 = 'D20'")), flagBefore);
        QVERIFY(document.isChanged());
    }

    void deleteKeepsTheRowAndAnEmptyLogoSaves()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(11);
        QVERIFY(document.Load_DBImage(f.master()));
        // Update is set to 0 first, so that the delete setting it back to 1 can be seen.
        Sql::exec(f.master(), QStringLiteral("update D20 set \"Update\" = 0 where F1 = 11"));
        // deleteLogo keeps the row and its name but empties F3 and sets F4 and F5 to 0.
        QVERIFY(document.deleteLogo(f.master()).ok());
        QSqlQuery row = Sql::select(
            f.master(), QStringLiteral("select F2, F3, F4, F5, \"Update\" from D20 where F1 = 11"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("Brotlaib"));
        QVERIFY(row.value(1).toByteArray().isEmpty());
        QCOMPARE(row.value(2).toInt(), 0);
        QCOMPARE(row.value(3).toInt(), 0);
        QCOMPARE(row.value(4).toInt(), 1);

        LogoDocument later(11);
        QVERIFY(later.Load_DBImage(f.master()));
        // A later load of the emptied row has no picture yet, still passes saveCheck, and saves
        // without adding a second row.
        QVERIFY(later.noPictureYet());
        QCOMPARE(later.saveCheck(), 0);
        QVERIFY(later.save(f.master()).ok());
        QCOMPARE(Sql::scalar(f.master(), QStringLiteral("select count(*) from D20 where F1 = 11")).toInt(),
                 1);
    }

    // The check comes from the document, not from whoever calls: the printer's
    // logos have rows, and a clear would empty them.
    void deleteRefusesWhatCannotBeSaved_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("refusal");
        // These are the same codes save refuses with: 4618 for logos 1 and 10, 5261 for logo 0,
        // 1604 for no number. The delete reports Refused with no database error and writes
        // nothing.
        QTest::newRow("printer's first") << 1 << 4618;
        QTest::newRow("printer's last") << 10 << 4618;
        QTest::newRow("logo 0") << 0 << 5261;
        QTest::newRow("number empty") << int(LogoDocument::NoNumber) << 1604;
    }
    void deleteRefusesWhatCannotBeSaved()
    {
        QFETCH(int, number);
        QFETCH(int, refusal);
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(number);
        document.Load_DBImage(f.master());
        const QString before = f.snapshot();
        const LogoDocument::SaveResult result = document.deleteLogo(f.master());
        QCOMPARE(result.status, SaveOutcome::Status::Refused);
        QCOMPARE(result.refusal, refusal);
        QVERIFY(!result.error.isError());
        QCOMPARE(f.snapshot(), before);
    }

    // A save elsewhere between loading and saving is only overwritten when
    // asked to; the editor's own saves and deletes are no such save.
    void aSaveElsewhereIsNotOverwrittenUnasked()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        // Two documents load the same row. Theirs saves first, and that is the save elsewhere that
        // mine has to notice.
        LogoDocument mine(11);
        QVERIFY(mine.Load_DBImage(f.master()));
        LogoDocument theirs(11);
        QVERIFY(theirs.Load_DBImage(f.master()));
        theirs.setName(QStringLiteral("Dort"));
        QVERIFY(theirs.save(f.master()).ok());

        mine.setName(QStringLiteral("Hier"));
        const QString before = f.snapshot();
        // Mine's save reports ChangedElsewhere, writes nothing and keeps its edit; passing true
        // then overwrites the row.
        QCOMPARE(mine.save(f.master()).status, SaveOutcome::Status::ChangedElsewhere);
        QCOMPARE(f.snapshot(), before);
        QVERIFY(mine.isChanged());
        QVERIFY(mine.save(f.master(), true).ok());
        QCOMPARE(Sql::scalar(f.master(), QStringLiteral("select F2 from D20 where F1 = 11")).toString(),
                 QStringLiteral("Hier"));

        // Mine's own saves and its delete must not count as saves elsewhere against mine.
        mine.setName(QStringLiteral("Wieder"));
        QVERIFY(mine.save(f.master()).ok());
        QVERIFY(mine.deleteLogo(f.master()).ok());
        mine.setName(QStringLiteral("Zuletzt"));
        QVERIFY(mine.save(f.master()).ok());
        // The other editor now holds an old row.
        theirs.setName(QStringLiteral("Alt"));
        // Theirs still holds the row as it loaded it, before all of mine's writes, so its save
        // gets ChangedElsewhere.
        QCOMPARE(theirs.save(f.master()).status, SaveOutcome::Status::ChangedElsewhere);
    }

    void exportNameAndFile()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(11);
        document.Load_DBImage(f.master());
        document.setName(QStringLiteral("Brot und  Kuchen"));
        // Each blank becomes an underscore, so two blanks give two underscores, and the letters
        // stay as they are.
        QCOMPARE(document.exportName(), QStringLiteral("Brot_und__Kuchen"));
        const QString target = f.path(QStringLiteral("out.bmp"));
        // exportTo writes the stored bitmap bytes exactly as they are.
        QVERIFY(document.exportTo(target));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), document.picture().bitmap);
        QString error;
        // A folder that does not exist makes the export fail and fills in the error text.
        QVERIFY(!document.exportTo(f.path(QStringLiteral("missing/folder/out.bmp")), &error));
        QVERIFY(!error.isEmpty());
    }

    void writingToAFullDiskFailsAndKeepsTheDevice()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        const QString device = f.path(QStringLiteral("full"));
        if (!makeFullDevice(device))
            QSKIP("no full device can be made here");
        LogoDocument document(11);
        document.Load_DBImage(f.master());
        QString error;
        // Both writes to the device fail with an error text, and isCharacterDevice afterwards
        // shows that neither replaced the device with a regular file.
        QVERIFY(!document.exportTo(device, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(isCharacterDevice(device));
        error.clear();
        QVERIFY(!document.writeScratch(device, document.picture().image, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(isCharacterDevice(device));
    }

    void bitmapBytesAreKeptOtherFormatsConverted()
    {
        LogoFixture f;
        LogoDocument document(12);
        // A 1-bit bitmap as the printer maker's tools write it stays byte for byte.
        const QByteArray mono = LogoBitmap::toMonoBmp(LogoFixture::picture(24, 16));
        QCOMPARE(document.Load_BMP(f.file(QStringLiteral("mono.bmp"), mono)), LogoBitmap::Fault::None);
        QCOMPARE(document.picture().bitmap, mono);
        // Load_BMP also records the path it read from as the document's file name.
        QCOMPARE(document.fileName(), f.path(QStringLiteral("mono.bmp")));
        // A PNG with a transparent area: stored as a bitmap, transparency white.
        QImage png(16, 8, QImage::Format_ARGB32);
        png.fill(Qt::transparent);
        png.setPixel(3, 2, qRgba(0, 0, 0, 255));
        QCOMPARE(document.Load_BMP(f.file(QStringLiteral("p.png"), LogoFixture::encoded(png, "PNG"))),
                 LogoBitmap::Fault::None);
        // Other formats are converted and stored as bitmap bytes; reading them back gives the
        // opaque dot black and the transparent area white.
        QVERIFY(LogoBitmap::looksLikeBmp(document.picture().bitmap));
        QImage stored;
        QCOMPARE(LogoBitmap::read(document.picture().bitmap, stored), LogoBitmap::Fault::None);
        QCOMPARE(stored.pixel(3, 2), qRgb(0, 0, 0));
        QCOMPARE(stored.pixel(0, 0), qRgb(255, 255, 255));
        // Each successful Load_BMP adds one undo step, so there are two here.
        QCOMPARE(document.undoStack()->count(), 2);
    }

    void brokenFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        const QByteArray bmp = LogoBitmap::toBmp(LogoFixture::picture(64, 64));
        // Cutting 100 bytes off a 64 x 64 bitmap, or keeping only its first 20 bytes, gives
        // Truncated.
        QTest::newRow("truncated bmp") << bmp.left(bmp.size() - 100) << int(LogoBitmap::Fault::Truncated);
        QTest::newRow("header only") << bmp.left(20) << int(LogoBitmap::Fault::Truncated);
        QByteArray huge = bmp;
        // Bytes 18 to 21 hold the width in the info header, which follows the 14-byte file header;
        // 50000 columns give TooLarge.
        qToLittleEndian<qint32>(50000, huge.data() + 18);
        QTest::newRow("bmp of 50000 columns") << huge << int(LogoBitmap::Fault::TooLarge);
        QByteArray png = LogoFixture::encoded(LogoFixture::picture(64, 64), "PNG");
        // The header claims more rows than the data holds (the header's CRC made to match).
        QByteArray lying = png;
        qToBigEndian<quint32>(4000, lying.data() + 20);
        // In a PNG the IHDR chunk follows the 8-byte signature, so its height sits at byte 20. Its
        // CRC covers the chunk type and 13 data bytes, bytes 12 to 28, and is stored at byte 29;
        // recomputing it leaves the height as the only thing that lies.
        qToBigEndian<quint32>(crc32(lying.mid(12, 17)), lying.data() + 29);
        QTest::newRow("png with lying header") << lying << int(LogoBitmap::Fault::Damaged);
        QTest::newRow("truncated png") << png.left(png.size() / 2) << int(LogoBitmap::Fault::Damaged);
        // The JPEG and GIF readers show what arrived of a cut file without an
        // error: the file's end is looked for instead.
        QImage stripes(64, 64, QImage::Format_RGB32);
        // The stripes follow (x + y) % 6 and give the coder fine detail, so most of the file is
        // coded picture data and a cut 500 bytes before the end lands inside it.
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                stripes.setPixel(x, y, (x + y) % 6 < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
        const QByteArray jpeg = LogoFixture::encoded(stripes, "JPG");
        QVERIFY(jpeg.size() > 2000); // most of it coded picture data, where the cut falls
        QTest::newRow("truncated jpeg") << jpeg.chopped(500) << int(LogoBitmap::Fault::Truncated);
        // Dropping the last 2 bytes removes the end-of-image marker that closes a JPEG.
        QTest::newRow("jpeg without its end") << jpeg.chopped(2) << int(LogoBitmap::Fault::Truncated);
        // The end marker of a thumbnail in the header is not the picture's end.
        const QByteArray withThumbnail = thumbnailed(jpeg);
        // Cut 500 bytes before its end, this file still holds the thumbnail's end marker in its
        // header, and it must still be refused.
        QTest::newRow("jpeg with a thumbnail, cut")
            << withThumbnail.chopped(500) << int(LogoBitmap::Fault::Truncated);
        QTest::newRow("jpeg cut in its header") << jpeg.left(30) << int(LogoBitmap::Fault::Truncated);
        const QByteArray gif = LogoFixture::gif(LogoFixture::picture(64, 64));
        QTest::newRow("truncated gif") << gif.left(gif.size() / 2) << int(LogoBitmap::Fault::Truncated);
        // A GIF closes with a one-byte trailer; without it the file counts as cut.
        QTest::newRow("gif without its trailer") << gif.chopped(1) << int(LogoBitmap::Fault::Truncated);
        QTest::newRow("broken svg") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='40' height")
                                    << int(LogoBitmap::Fault::Damaged);
        // Bytes of no known format give UnknownFormat.
        QTest::newRow("text") << QByteArray("hello") << int(LogoBitmap::Fault::UnknownFormat);
    }
    void brokenFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(11);
        document.Load_DBImage(f.master());
        const QByteArray before = document.picture().bitmap;
        // A failed load leaves the stored bitmap and the changed mark as they were. A path to no
        // file gives CannotOpen.
        QCOMPARE(int(document.Load_BMP(f.file(QStringLiteral("broken"), bytes))), fault);
        QCOMPARE(document.picture().bitmap, before);
        QVERIFY(!document.isChanged());
        QCOMPARE(int(document.Load_BMP(f.path(QStringLiteral("absent.bmp")))),
                 int(LogoBitmap::Fault::CannotOpen));
    }

    // A run-length bitmap whose dots name a colour its palette lacks: Qt
    // would read past the palette when it converts or scales the picture.
    void dotsOutsideThePaletteAreRefused_data()
    {
        QTest::addColumn<int>("scaledWidth");
        QTest::newRow("as it is") << 0;
        QTest::newRow("scaled up") << 64;
        QTest::newRow("scaled down") << 2;
    }
    void dotsOutsideThePaletteAreRefused()
    {
        QFETCH(int, scaledWidth);
        const QByteArray rows = QByteArray::fromHex("0405" "0000" "0401" "0000" "0001"); // colour 5 of 2
        // Builds an 8-bit run-length BMP by hand. The 14-byte file header carries the total size
        // and the data offset 62, which is 14 + 40 + two 4-byte palette entries. The 40-byte info
        // header describes 4 x 2 dots with one plane, 8 bits, compression 1, the data size and two
        // colours used. The palette and the rows follow.
        QByteArray bmp = QByteArray::fromHex("424d") + QByteArray(12, '\0');
        qToLittleEndian<quint32>(62 + rows.size(), bmp.data() + 2);
        qToLittleEndian<quint32>(62, bmp.data() + 10);
        QByteArray info(40, '\0');
        const quint32 fields[] = {40, 4, 2};
        for (int i = 0; i < 3; ++i)
            qToLittleEndian<quint32>(fields[i], info.data() + 4 * i);
        qToLittleEndian<quint16>(1, info.data() + 12);
        qToLittleEndian<quint16>(8, info.data() + 14);
        qToLittleEndian<quint32>(1, info.data() + 16); // run lengths of 8-bit dots
        qToLittleEndian<quint32>(quint32(rows.size()), info.data() + 20);
        qToLittleEndian<quint32>(2, info.data() + 32); // two colours
        bmp += info + QByteArray::fromHex("00000000ffffff00") + rows;
        QImage image;
        // The read must be refused with Damaged at every scaled width, and the image must stay
        // null.
        QCOMPARE(int(LogoBitmap::read(bmp, image, scaledWidth)), int(LogoBitmap::Fault::Damaged));
        QVERIFY(image.isNull());

        // The same rows within the palette are a picture.
        bmp[bmp.size() - rows.size() + 1] = 1;
        // With byte 1 of rows, the colour index 5, set to 1, the index lies within the two-colour
        // palette. The picture then reads at 4 columns or at the scaled width.
        QCOMPARE(int(LogoBitmap::read(bmp, image, scaledWidth)), int(LogoBitmap::Fault::None));
        QCOMPARE(image.width(), scaledWidth > 0 ? scaledWidth : 4);
    }

    void wholeJpegAndGifLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage picture = LogoFixture::picture(64, 64);
        const QByteArray jpeg = LogoFixture::encoded(picture, "JPG");
        QTest::newRow("jpeg") << jpeg;
        // Some cameras and editors leave bytes behind the end of the picture.
        QTest::newRow("jpeg with bytes after its end") << jpeg + QByteArray(16, '\0');
        QTest::newRow("jpeg with a thumbnail") << thumbnailed(jpeg);
        QByteArray progressive;
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPG");
        // A progressive JPEG is written in successive scans rather than one; like the other rows
        // it must load as 64 x 64.
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(picture));
        QTest::newRow("progressive jpeg") << progressive;
        QTest::newRow("gif") << LogoFixture::gif(picture);
    }
    void wholeJpegAndGifLoad()
    {
        QFETCH(QByteArray, bytes);
        QImage image;
        QCOMPARE(LogoBitmap::read(bytes, image), LogoBitmap::Fault::None);
        QCOMPARE(image.size(), QSize(64, 64));
        // Each whole file must read as 64 x 64, with its top-left dot black and its bottom-right
        // dot not black.
        QVERIFY(LogoBitmap::isBlack(image.pixel(0, 0)));
        QVERIFY(!LogoBitmap::isBlack(image.pixel(63, 63)));
    }

    // Wherever a file breaks off, it is refused: no cut reads as a picture.
    void everyCutIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage picture = LogoFixture::picture(64, 64);
        QTest::newRow("jpeg") << thumbnailed(LogoFixture::encoded(picture, "JPG"));
        QTest::newRow("gif") << LogoFixture::gif(picture);
        QTest::newRow("bmp") << LogoBitmap::toMonoBmp(picture);
    }
    void everyCutIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QStringList taken;
        // Every length from 0 to one byte short of the whole file is tried, and the failure
        // message lists each length that read as a picture.
        for (qsizetype size = 0; size < bytes.size(); ++size) {
            QImage image;
            if (LogoBitmap::read(bytes.left(size), image) == LogoBitmap::Fault::None)
                taken << QString::number(size);
        }
        QVERIFY2(taken.isEmpty(), qPrintable(taken.join(u' ')));
    }

    void picturesFromOutsideMustBeReadable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("refused");
        const QByteArray bmp = LogoBitmap::toBmp(LogoFixture::picture(16, 8));
        // For column F3 of D20, with table and column matched in any case, bytes that do not read
        // as a picture are refused. A null byte array, column F2 and table D05 pass.
        QTest::newRow("text as picture") << "D20"
                                         << "F3" << QVariant(QByteArray("Brotlaib")) << true;
        QTest::newRow("cut bitmap") << "d20"
                                    << "f3" << QVariant(bmp.chopped(10)) << true;
        QTest::newRow("bitmap") << "D20"
                                << "F3" << QVariant(bmp) << false;
        QTest::newRow("no picture") << "D20"
                                    << "F3" << QVariant(QMetaType(QMetaType::QByteArray)) << false;
        QTest::newRow("the name") << "D20"
                                  << "F2" << QVariant(QStringLiteral("Brotlaib")) << false;
        QTest::newRow("another table") << "D05"
                                       << "F3" << QVariant(QByteArray("Brotlaib")) << false;
    }
    void picturesFromOutsideMustBeReadable()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, refused);
        const QString fault = LogoBitmap::valueFault(table, column, value, MessageText());
        QCOMPARE(!fault.isEmpty(), refused);
        // The refusal text begins with the column as it was given.
        if (refused)
            QVERIFY2(fault.startsWith(column), qPrintable(fault));
    }

    void undoOfAStrokeRestoresEveryPixel()
    {
        LogoFixture f;
        QVERIFY(f.ready());
        LogoDocument document(11);
        document.Load_DBImage(f.master());
        const QImage before = document.picture().image;
        const QByteArray bitmapBefore = document.picture().bitmap;
        QImage stroke = before;
        // A 3-dot-wide line and a fill together make a stroke that changes many dots, and
        // replacePicture puts it in as one undo step.
        LogoDrawing::drawLine(stroke, QPoint(0, 0), QPoint(200, 90), qRgb(0, 0, 0), 3);
        LogoDrawing::floodFill(stroke, QPoint(250, 5), qRgb(0, 0, 0));
        document.replacePicture(stroke, QStringLiteral("Stift"));
        QVERIFY(document.isChanged());
        QCOMPARE(document.picture().image, stroke);
        // Undo must restore both the image and the stored bitmap bytes exactly and clear the
        // changed mark, and redo must bring the stroke back.
        document.undoStack()->undo();
        QVERIFY(!document.isChanged());
        QCOMPARE(document.picture().image, before);
        QCOMPARE(document.picture().bitmap, bitmapBefore);
        document.undoStack()->redo();
        QCOMPARE(document.picture().image, stroke);
    }

    void nameTypingIsOneStep()
    {
        LogoDocument document(12);
        QSignalSpy named(&document, &LogoDocument::nameChanged);
        // Four setName calls, as when typing, merge into one undo step, though nameChanged is
        // emitted for each. Undoing that step returns to the empty name and an unchanged document.
        for (const char* typed : {"B", "Br", "Bro", "Brot"})
            document.setName(QLatin1String(typed));
        QCOMPARE(document.undoStack()->count(), 1);
        QCOMPARE(named.count(), 4);
        document.undoStack()->undo();
        QCOMPARE(document.name(), QString());
        QVERIFY(!document.isChanged());
    }

private:
    // The JPEG with a small JPEG of itself in an application segment, as
    // cameras store their preview.
    static QByteArray thumbnailed(const QByteArray& jpeg)
    {
        const QByteArray thumbnail = LogoFixture::encoded(LogoFixture::picture(8, 8), "JPG");
        // An APP1 segment starts with FF E1 and a big-endian length that counts its own two bytes
        // plus the payload. It is inserted right after the two-byte start-of-image marker, so the
        // thumbnail's own end marker lies in the header.
        const QByteArray payload = QByteArray("Exif\0\0", 6) + thumbnail;
        QByteArray segment("\xFF\xE1");
        segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
        return jpeg.left(2) + segment + payload + jpeg.mid(2);
    }

    static quint32 crc32(const QByteArray& data)
    {
        // Bitwise CRC-32 with the reflected polynomial 0xEDB88320, the checksum PNG chunks carry:
        // it starts at all ones, handles eight bits per byte and is inverted at the end.
        quint32 crc = 0xFFFFFFFF;
        for (const char c : data) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
        return ~crc;
    }
};

RUVO_TEST_MAIN(TestLogoDocument)
#include "tst_logodocument.moc"
