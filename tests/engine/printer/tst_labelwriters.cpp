/*
 * Checks the label writers against a WriterFixture database: format headers and their field
 * records built from tables D14 and D16, single 19-character field entries, logo slots from table
 * D20, and how logo picture digits are split into records. Each test seeds master tables from
 * pipe-separated text and builds a WriterContext for one SendMode. It then compares the records
 * the fixture captured, or on failure the fixture's error text and empty written text. The
 * expected strings show that Rs232 records start with 00 and are padded with zeros to 130
 * characters, while Lbs records lack the 00 and run to 128.
 */
#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/LabelWriters.h"
#include "store/Sql.h"

#include <QBuffer>
#include <QImage>

using namespace ruvo;

namespace {

// Pads with '0' up to length: the tests use the default 130 for Rs232 records and 128 for Lbs
// records, so a 15-character header like 004R00A25030432 gains 115 zeros.
QString filled(const QString& text, int length = 130)
{
    return text + QString(length - text.size(), u'0');
}

// Encodes the image as BMP bytes in memory through a QBuffer; the result is the blob bound to
// D20's F3 column.
QByteArray bitmap(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

class TestLabelWriters : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so each test function starts from a fresh database and
    // captured output.
    std::unique_ptr<WriterFixture> f;

    // n present fields of format; one further field not present.
    void format(int number, int present)
    {
        QString tsv = QStringLiteral("@table|D16\n@rows|F1|F2|F4|F5|F6|F7|F8\n");
        for (int i = 1; i <= present; ++i)
            tsv += QStringLiteral("%1|%2|%3|%4|1|5|1\n").arg(number).arg(i).arg(10 * i).arg(100 * i);
        // Field 99 carries 0 in F8 and is left out of both the count and the field records, so
        // format(25, 3) yields a count of 03 and three entries.
        tsv += QStringLiteral("%1|99|0|0|0|0|0\n").arg(number);
        f->table(f->master(), tsv);
        // One D14 row per format: F1 the number, F2 the name, F3 432 and F4 608; F3 reaches the
        // header as 0432 through layout field 3.
        f->table(f->master(),
                 QStringLiteral("@table|D14\n@rows|F1|F2|F3|F4\n%1|Format|432|608\n").arg(number));
    }

    QStringList writeFormats(SendMode mode)
    {
        WriterContext context = f->context(mode, QStringLiteral("D14"));
        SourceRows rows = f->rows(QStringLiteral("select * from D14 order by F1"));
        // On failure the list holds only the error text, so a refusal compares like records; an
        // empty list therefore means success with nothing sent.
        if (!LabelWriters::OutputD14(context, rows))
            return {f->out().error()};
        return f->records();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<WriterFixture>();
        for (const char* table : {"D14", "D16", "D20"})
            f->installed(f->master(), QStringLiteral("master"), QLatin1String(table));
        // The fifth layout argument is a zero-based column of the selected D14 row, so "0" reads
        // F1 and "2" reads F3; field 2, mode 29, writes the count of present fields instead of its
        // column.
        f->layout(QStringLiteral("D14"), 1, 0, 2, QStringLiteral("0"));
        f->layout(QStringLiteral("D14"), 2, 29, 2, QStringLiteral("0"));
        f->layout(QStringLiteral("D14"), 3, 2, 4, QStringLiteral("2"));
    }
    void cleanup() { f.reset(); }

    void formatWithThreeFields()
    {
        format(25, 3);
        const QStringList records = writeFormats(SendMode::Rs232);
        // Header traced: 00, 4R00A, 25 from F1, 03 fields, 0432 from F3. The field record is
        // 00LR00A25 followed by one 19-character entry per field, e.g. field 1 gives 001 010 0100
        // 1 05 000000.
        QCOMPARE(records,
                 (QStringList{filled(QStringLiteral("004R00A25030432")),
                              filled(QStringLiteral("00LR00A25") + QStringLiteral("0010100100105000000") +
                                     QStringLiteral("0020200200105000000") +
                                     QStringLiteral("0030300300105000000"))}));
    }

    void sevenFieldsTakeTwoRecords()
    {
        format(30, 7);
        const QStringList records = writeFormats(SendMode::Lbs);
        // Seven fields need a header and two field records: after the seven-character prefix
        // LR00A30, six 19-character entries fill the first (7 + 6 × 19 = 121 before padding), and
        // the seventh goes alone into the second.
        QCOMPARE(records.size(), 3);
        QVERIFY(records[0].startsWith(QStringLiteral("4R00A3007")));
        QCOMPARE(records[1].size(), 128);
        QVERIFY(records[1].startsWith(QStringLiteral("LR00A300010100100105000000")));
        // Offset 7 + 5 × 19 skips the prefix and five entries to reach the sixth.
        QCOMPARE(records[1].mid(7 + 5 * 19, 19), QStringLiteral("0060600600105000000"));
        QVERIFY(records[2].startsWith(QStringLiteral("LR00A30007070070010500000000")));
    }

    void internalFormatsAreNeverSent()
    {
        format(20, 2);
        // Format 20 yields no record at all while the write still succeeds, since a failed write
        // would return its error text here.
        QCOMPARE(writeFormats(SendMode::Rs232), QStringList());
    }

    void fieldEntries_data()
    {
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<QString>("entry");
        // F1, F2 field, F3, F4 X, F5 Y, F6 rotation, F7, F8, F9, F10, F11
        QTest::newRow("logo") << QVariantList{25, 305, 0, 10, 200, 0, 12, 1, 0, 0, 0}
                              << "0440100200012000000";
        // As the text row shows, entries hold the field in three places, X in three, Y in four,
        // rotation in one and F7 in two, then six zeros: 012 008 0016 1 07 000000. The logo row
        // writes field 305 as 044; the box and line rows end with digits of F9, F10 and F11.
        QTest::newRow("box") << QVariantList{25, 158, 0, 0, 0, 0, 0, 1, 100, 200, 3} << "1580000000200010003";
        QTest::newRow("line") << QVariantList{25, 157, 0, 5, 6, 0, 0, 1, 300, 2, 0} << "1570050006300000200";
        QTest::newRow("text") << QVariantList{25, 12, 0, 8, 16, 1, 7, 1, 0, 0, 0} << "0120080016107000000";
    }
    void fieldEntries()
    {
        QFETCH(QVariantList, row);
        QFETCH(QString, entry);
        QCOMPARE(LabelWriters::fieldEntry(row), entry);
        // Every kind of entry is 19 characters, which the 7 + 5 × 19 offset in
        // sevenFieldsTakeTwoRecords depends on.
        QCOMPARE(entry.size(), 19);
    }

    // Only the count field takes the number of fields: a name holding "XX" stays.
    void nameWithXXKeepsIt()
    {
        // Layout field 4 writes D14's F2 as text in 12 places: 'XXL 58x40' has 9 characters and
        // gains 3 blanks before the zero padding.
        f->layout(QStringLiteral("D14"), 4, 1, 12, QStringLiteral("1"));
        format(25, 3);
        Sql::exec(f->master(), QStringLiteral("update D14 set F2 = 'XXL 58x40' where F1 = 25"));
        const QStringList records = writeFormats(SendMode::Lbs);
        QCOMPARE(records.value(0), filled(QStringLiteral("4R00A25030432XXL 58x40   "), 128));
    }

    // X keeps its sign inside its three places (the designer leaves a field turned
    // by 180 degrees left of the label); anything else that does not fit its place
    // stops the export with the format and field named.
    void fieldValuesOutOfPlace_data()
    {
        QTest::addColumn<QString>("values"); // F2 field, F4 X, F5 Y, F6 rotation, F7
        QTest::addColumn<QString>("result");
        // -10 fills all three X places sign included, giving 012 -10 0016 2 07; -100 would need
        // four places and is refused.
        QTest::newRow("negative X") << "12|-10|16|2|7"
                                    << "LR00A25012-100016207000000";
        QTest::newRow("X of -100") << "12|-100|16|2|7"
                                   << "25/12 (F4 has more than 3 characters)";
        QTest::newRow("X of 1000") << "12|1000|16|0|7"
                                   << "25/12 (F4 has more than 3 characters)";
        QTest::newRow("negative Y") << "12|5|-1|0|7"
                                    << "25/12 (F5 is negative)";
        QTest::newRow("rotation 12") << "12|5|5|12|7"
                                     << "25/12 (F6 has more than 1 characters)";
        QTest::newRow("text as character set") << "12|5|5|0|abc"
                                               << "25/12 (F7 is not a number)";
    }
    void fieldValuesOutOfPlace()
    {
        QFETCH(QString, values);
        QFETCH(QString, result);
        // The case's values fill F2, F4, F5, F6 and F7, and F8 = 1 marks the field present.
        f->table(f->master(),
                 QStringLiteral("@table|D16\n@rows|F1|F2|F4|F5|F6|F7|F8\n25|%1|1\n").arg(values));
        f->table(f->master(), QStringLiteral("@table|D14\n@rows|F1|F2|F3|F4\n25|Format|432|608\n"));
        const QStringList records = writeFormats(SendMode::Lbs);
        // A value that fits is checked as the first field record; a refusal must be the only line
        // returned and leave the written text empty.
        if (result.startsWith(QLatin1String("LR00A"))) {
            QCOMPARE(records.value(1), filled(result, 128));
            return;
        }
        QCOMPARE(records,
                 QStringList{QStringLiteral("D14: these rows hold values that do not fit their fields; "
                                            "nothing was sent: ") +
                             result});
        QCOMPARE(f->text(), QString());
    }

    void smallLogo()
    {
        // Row 0 all black and row 1 white appear in the data record as FFFF then 0000, one hex
        // digit for each four pixels.
        QImage image(16, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, 0, qRgb(249, 255, 255)); // one component below 250 is black
        QVERIFY(Sql::exec(
            f->master(), QStringLiteral("insert into D20 (F1, F2, F3, F4, F5) values (11, 'Logo', ?, 2, 16)"),
            {bitmap(image)}));
        // Logo 12 has no picture and zero size; logo 3 writes no record at all.
        QVERIFY(Sql::exec(f->master(),
                          QStringLiteral("insert into D20 (F1, F2, F4, F5) values (12, 'leer', 0, 0)")));
        QVERIFY(Sql::exec(f->master(),
                          QStringLiteral("insert into D20 (F1, F2, F4, F5) values (3, 'intern', 8, 8)")));
        WriterContext context = f->context(SendMode::Rs232, QStringLiteral("D20"));
        QVERIFY(LabelWriters::OutputD20(context));
        // From 11 on each logo takes two slots. Logo 11 sends a header and a data record to slots
        // 00 and 01, and logo 12, with no picture, writes only a zeroed header for slot 02. One
        // unpadded closing record ending in 1 follows for every slot from 00 to 03.
        QCOMPARE(f->records(),
                 (QStringList{filled(QStringLiteral("00L000000020020")),
                              filled(QStringLiteral("00LD00000002FFFF0000")),
                              filled(QStringLiteral("00L000010020020")),
                              filled(QStringLiteral("00LD00010002FFFF0000")),
                              filled(QStringLiteral("00L000020000000")), QStringLiteral("00L000000000001"),
                              QStringLiteral("00L000010000001"), QStringLiteral("00L000020000001"),
                              QStringLiteral("00L000030000001")}));
    }

    // The printer holds logos 11 to 20, the last in slots 18 and 19; one of
    // its own or one numbered past them is never sent.
    void onlyTheLogosThePrinterHoldsAreSent()
    {
        // Logo 20 lands in slot 18, since (20 - 11) × 2 = 18; logos 10 and 21 write nothing, so
        // closing records cover slots 18 and 19 only.
        for (const char* row : {"(10, 'intern', 0, 0)", "(20, 'letzter', 0, 0)", "(21, 'zu viel', 0, 0)"}) {
            QVERIFY(Sql::exec(f->master(), QStringLiteral("insert into D20 (F1, F2, F4, F5) values ") +
                                               QLatin1String(row)));
        }
        WriterContext context = f->context(SendMode::Rs232, QStringLiteral("D20"));
        QVERIFY(LabelWriters::OutputD20(context));
        QCOMPARE(f->records(),
                 (QStringList{filled(QStringLiteral("00L000180000000")), QStringLiteral("00L000180000001"),
                              QStringLiteral("00L000190000001")}));
    }

    // A logo that cannot be printed fails the send with its number; sent
    // without it the printer would keep an old picture behind the user's back.
    void unreadableLogoFailsTheSend_data()
    {
        QTest::addColumn<QByteArray>("picture");
        // A white 16 by 8 bitmap with its last 8 bytes cut off supplies the truncated case.
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QByteArray bmp = bitmap(image);
        QTest::newRow("not a picture") << QByteArray("Brotlaib");
        QTest::newRow("truncated bitmap") << bmp.left(bmp.size() - 8);
    }
    void unreadableLogoFailsTheSend()
    {
        QFETCH(QByteArray, picture);
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::black);
        QVERIFY(Sql::exec(f->master(),
                          QStringLiteral("insert into D20 (F1, F2, F3, F4, F5) values (11, 'gut', ?, 8, 16)"),
                          {bitmap(image)}));
        QVERIFY(
            Sql::exec(f->master(),
                      QStringLiteral("insert into D20 (F1, F2, F3, F4, F5) values (14, 'kaputt', ?, 8, 16)"),
                      {picture}));
        WriterContext context = f->context(SendMode::Lbs, QStringLiteral("D20"));
        // Logo 11 is a good picture ahead of the broken 14, yet the empty text checked below shows
        // nothing was written before the refusal.
        QVERIFY(!LabelWriters::OutputD20(context));
        const QString error = f->out().error();
        // The error names table D20, logo 14 and the F3 column that holds the picture.
        QVERIFY2(error.startsWith(QLatin1String("D20: ")) && error.contains(QLatin1String(": 14 (F3 ")),
                 qPrintable(error));
        QCOMPARE(f->text(), QString());
    }

    void wideLogoData()
    {
        // 832 × 100 black pixels at one hex digit per four pixels: 208 digits a row, 20800 in all.
        QImage image(832, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        const QString digits = LabelWriters::logoDigits(image);
        QCOMPARE(digits.size(), 20800);
        WriterContext context = f->context(SendMode::Lbs, QStringLiteral("D20"));
        QVERIFY(LabelWriters::WriteLogo(context, digits, 0));
        const QStringList records = f->records();
        // 190 records: the last carries the final 10 digits, so the 189 before it hold 20790, 110
        // apiece.
        QCOMPARE(records.size(), 190);
        // The three digits before each record's last character count records 000 to 189; that last
        // character is 1 on the first record, 0 in between and 2 on the last.
        QVERIFY(records[0].startsWith(QStringLiteral("4T000001FFFF")));
        QVERIFY(records[1].startsWith(QStringLiteral("4T000010")));
        QCOMPARE(records[189], filled(QStringLiteral("4T001892") + QString(10, u'F'), 128));
    }
};

RUVO_TEST_MAIN(TestLabelWriters)
#include "tst_labelwriters.moc"
