/*
 * Tests the D05 article export. Each test fills table D05 in the fixture's master database through
 * article(). It then runs ArticleWriter::OutputD05, or one of the ArticleLbsWriters, and compares
 * the fixed-width records the fixture collects. Records are 130 characters in Rs232 mode and 128
 * in Lbs mode, padded with '0' as filled() builds them. The refused-value cases go through a whole
 * TransferJob to see that no file is left behind. init builds a new fixture for every test, so the
 * rows of one test never reach another.
 */
#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/ArticleLbsWriters.h"
#include "printer/ArticleWriter.h"
#include "printer/TransferJob.h"

#include <QFile>

using namespace ruvo;

// Lets SendMode be a QTest data column, as missingCharactersAreNoticed_data adds it and its test
// fetches it.
Q_DECLARE_METATYPE(ruvo::SendMode)

namespace {

// Pads text on the right with '0' up to the record width. For example "00X40000004201" plus Esc is
// 15 characters and gets 115 zeros to reach 130.
QString filled(const QString& text, int length = 130)
{
    return text + QString(length - text.size(), u'0');
}

// Character 27, which closes a long text whose last piece is shorter than a full one (see
// longText).
const QString Esc = QString(QChar(27));

} // namespace

class TestArticleWriter : public QObject
{
    Q_OBJECT

private:
    // Created in init and dropped in cleanup, so each test starts from its own database.
    std::unique_ptr<WriterFixture> f;

    // Adds rows to D05 in the master database. columns is the "|"-separated header and values
    // holds one or more "|"-separated lines, where "\N" stands for Null. Calls add up, so a test
    // can mix rows that fill different columns.
    void article(const QString& columns, const QString& values)
    {
        f->table(f->master(), QStringLiteral("@table|D05\n@rows|") + columns + u'\n' + values + u'\n');
    }

    // Runs the export over all D05 rows in F1 order and returns the collected records. When
    // OutputD05 fails, it returns the output's error text as the only element, so a failure
    // compares like a record list.
    QStringList write(SendMode mode, qint64 options = 0)
    {
        WriterContext context = f->context(mode, QStringLiteral("D05"), options);
        SourceRows rows = f->rows(QStringLiteral("select * from D05 order by F1"));
        if (!ArticleWriter::OutputD05(context, rows))
            return {f->out().error()};
        return f->records();
    }

private Q_SLOTS:
    // Each test gets a fresh fixture with D05 passed to installed() for the master database before
    // any rows are added.
    void init()
    {
        f = std::make_unique<WriterFixture>();
        f->installed(f->master(), QStringLiteral("master"), QStringLiteral("D05"));
    }
    void cleanup() { f.reset(); }

    // A full article gives nine Rs232 records: L200 with number 000042, the name and the price 1.5
    // as 00000150 hundredths; then L300; then five L4 records with ingredient texts numbered 0, 2,
    // 4, 6 and 8, the first also holding 1; then LU with F13; then the long text record X4.
    void fixedBlock()
    {
        article(QStringLiteral("F1|F2|F3|F4|F6|F5|F14|F15|F13"),
                QStringLiteral("42|Brot||1.5|3|2|Mehl|#0012Salz|Vom Bäcker"));
        const QStringList records = write(SendMode::Rs232);
        QCOMPARE(records.size(), 9);
        QCOMPARE(records[0], filled(QStringLiteral("00L200M000042003Brot") + QString(20 + 48, u' ') +
                                    QStringLiteral("00000150")));
        // Only the head of L300 is checked here; nullNumbersKeepTheirPlace checks its offsets.
        QVERIFY2(records[1].startsWith(QStringLiteral("00L3000000422")), qPrintable(records[1]));
        // F14 goes out spaced letter by letter, while F15's leading "#0012" comes out as "A0012"
        // before its spaced text.
        QCOMPARE(records[2],
                 filled(QStringLiteral("00L4000000420") + QStringLiteral(" M e h l").leftJustified(48) +
                        QStringLiteral("0000421") + QStringLiteral("A0012  S a l z").leftJustified(48)));
        for (int i = 3; i <= 6; ++i)
            QVERIFY(records[i].startsWith(QStringLiteral("00L400000042%1").arg(2 * (i - 2))));
        QCOMPARE(records[7],
                 filled(QStringLiteral("00LU00000042") + QStringLiteral("Vom Bäcker").leftJustified(48)));
        // An empty long text still has its record: the end mark alone.
        QCOMPARE(records[8], filled(QStringLiteral("00X40000004201") + Esc));
        // No record is cut or left short of the full width.
        for (const QString& record : records)
            QCOMPARE(record.size(), 130);
    }

    // In Lbs mode the records lose the leading "00", L200 becomes X100 and each record is 128
    // wide. The price 0.125 appears as 00000012. U+201E is byte 0x84 read as Windows-1252.
    void withoutAddress()
    {
        article(QStringLiteral("F1|F2|F4"), QStringLiteral("7|Käse|0.125"));
        const QStringList records = write(SendMode::Lbs);
        // The printer's code page for texts in LBS mode: "ä" is byte 0x84.
        QCOMPARE(records[0], filled(QStringLiteral("X100M000007000K") + QChar(0x201E) + QStringLiteral("se") +
                                        QString(20 + 48, u' ') + QStringLiteral("00000012"),
                                    128));
        for (const QString& record : records)
            QCOMPARE(record.size(), 128);
    }

    // With option bits 2 and 4 set, the L4 record follows F14's "A0012" and its padding with the
    // characters 21, a space and 24. Only that head is checked.
    void optionBitsJoinTexts()
    {
        article(QStringLiteral("F1|F4|F14"), QStringLiteral("1|1|#0012"));
        const QStringList records = write(SendMode::Rs232, 2 | 4);
        QVERIFY2(records[2].startsWith(QStringLiteral("00L4000000010A0012  ") + QChar(21) +
                                       QStringLiteral(" ") + QChar(24)),
                 qPrintable(records[2]));
    }

    // F24 goes out in pieces of 116 characters, one X4 record each: a 14-character head (code,
    // article number, two-digit piece number) plus 116 fills 130 exactly. A short last piece ends
    // with Esc, while a text filling its pieces exactly gets none. So 300 gives 116, 116 and 68
    // plus Esc, and 232 gives two full pieces.
    void longText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("pieces");
        const auto x = [](int n) { return QString(n, u'x'); };
        QTest::newRow("300") << 300 << QStringList{x(116), x(116), x(68) + Esc};
        QTest::newRow("exactly 116") << 116 << QStringList{x(116)};
        QTest::newRow("115") << 115 << QStringList{x(115) + Esc};
        QTest::newRow("232") << 232 << QStringList{x(116), x(116)};
    }
    void longText()
    {
        QFETCH(int, length);
        QFETCH(QStringList, pieces);
        article(QStringLiteral("F1|F4|F24"), QStringLiteral("5|1|") + QString(length, u'x'));
        // Drops the first eight records (L200, L300, five L4 and LU, as in fixedBlock), leaving
        // only the X4 records.
        const QStringList records = write(SendMode::Rs232).mid(8);
        QCOMPARE(records.size(), pieces.size());
        for (int i = 0; i < pieces.size(); ++i)
            QCOMPARE(records[i], filled(QStringLiteral("00X400000005%1").arg(i + 1, 2, 10, QLatin1Char('0')) +
                                        pieces[i]));
    }

    // A Null number is 0 in its field's full width: the fields after it stay
    // where the printer reads them.
    void nullNumbersKeepTheirPlace()
    {
        article(QStringLiteral("F1|F4|F7|F25|F26|F33"), QStringLiteral("42|1|\\N|\\N|7|3.5"));
        const QStringList records = write(SendMode::Rs232);
        // Guards records[1]. If the export failed, the only element is its error, which the
        // failure message then shows.
        QVERIFY2(records.size() > 1, qPrintable(records.value(0)));
        const QString l300 = records[1];
        QCOMPARE(l300.size(), 130);
        QCOMPARE(l300.mid(59, 4), QStringLiteral("0000")); // F7
        QCOMPARE(l300.mid(64, 3), QStringLiteral("000"));  // F25
        QCOMPARE(l300.mid(67, 3), QStringLiteral("007"));  // F26
        QCOMPARE(l300.mid(111, 6), QStringLiteral("000004")); // F33, rounded
    }

    // One message names every article without a price together with the
    // other faults of the same run, so the user fixes them all at once.
    void articlesWithoutPriceStopTheExport()
    {
        // Article 3 is complete and is not named. Article 7 lacks a price, 8 has a negative F6,
        // and 9 lacks a price and has a four-digit F6. Articles appear in F1 order separated by ";
        // ", and one article's faults are joined by ", ".
        article(QStringLiteral("F1|F4"), QStringLiteral("3|1"));
        article(QStringLiteral("F1|F4"), QStringLiteral("7|\\N"));
        article(QStringLiteral("F1|F4|F6"), QStringLiteral("8|2|-4"));
        article(QStringLiteral("F1|F4|F6"), QStringLiteral("9|\\N|1234"));
        const QStringList result = write(SendMode::Rs232);
        QCOMPARE(result, QStringList{QStringLiteral(
                             "D05: these rows hold values that do not fit their fields; nothing was sent: "
                             "7 (F4 is missing: an article without a price cannot be sent); 8 (F6 is negative); "
                             "9 (F4 is missing: an article without a price cannot be sent, F6 has more than 3 "
                             "characters)")});
    }

    // A value the printer cannot take stops the export with one message naming
    // the table, the article and the column, and leaves no file behind (the
    // article before it had been written already).
    void refusedValues_data()
    {
        // Each row gives the columns and values of a second, faulty article, and the text that
        // must follow the common prefix of the error.
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("named");
        QTest::newRow("price of 10 digits") << "F1|F4"
                                            << "7|1e9"
                                            << "7 (F4 has more than 8 characters)";
        QTest::newRow("negative price") << "F1|F4"
                                        << "7|-12.5"
                                        << "7 (F4 is negative)";
        QTest::newRow("infinite price") << "F1|F4"
                                        << "7|1e300"
                                        << "7 (F4 is not a finite number)";
        QTest::newRow("text as price") << "F1|F4"
                                       << "7|abc"
                                       << "7 (F4 is not a number)";
        QTest::newRow("negative article number") << "F1|F4"
                                                 << "-5|1"
                                                 << "-5 (F1 is negative)";
        QTest::newRow("article number of 7 digits") << "F1|F4"
                                                    << "1234567|1"
                                                    << "1234567 (F1 has more than 6 characters)";
        // A Null article number is named as an empty quoted value.
        QTest::newRow("empty article number") << "F1|F4"
                                              << "\\N|1"
                                              << "\"\" (F1 is empty)";
        QTest::newRow("text as article number") << "F1|F4"
                                                << "abc|1"
                                                << "abc (F1 is not a number)";
        QTest::newRow("L300 value of 7 digits") << "F1|F4|F9"
                                                << "7|1|1234567"
                                                << "7 (F9 has more than 6 characters)";
        QTest::newRow("text in an L300 column") << "F1|F4|F25"
                                                << "7|1|abc"
                                                << "7 (F25 is not a number)";
        QTest::newRow("two faults of one article") << "F1|F4|F5"
                                                   << "7|-1|12"
                                                   << "7 (F4 is negative, F5 has more than 1 characters)";
        // The "\n" and "\t" are backslash escapes in the row text, and the writer must see them as
        // control characters. F14 and F24 keep line breaks (lineBreaksOfTextsStay), but escape and
        // delete are still refused in F24.
        QTest::newRow("line break in the name") << "F1|F4|F2"
                                                << "7|1|Brot\\nfrisch"
                                                << "7 (F2 holds a control character)";
        QTest::newRow("tab in the second name line") << "F1|F4|F3"
                                                     << "7|1|a\\tb"
                                                     << "7 (F3 holds a control character)";
        QTest::newRow("escape in the extra text") << "F1|F4|F13"
                                                  << "7|1|a\x1b"
                                                  << "7 (F13 holds a control character)";
        // The literal is split so that "b" is not swallowed by the hex escape, which would take
        // every hex digit that follows.
        QTest::newRow("bell in an ingredient text") << "F1|F4|F16"
                                                    << "7|1|a\x07"
                                                       "b"
                                                    << "7 (F16 holds a control character)";
        QTest::newRow("escape in the long text") << "F1|F4|F24"
                                                 << "7|1|a\x1b"
                                                    "b"
                                                 << "7 (F24 holds a control character)";
        QTest::newRow("delete in the long text") << "F1|F4|F24"
                                                 << "7|1|a\x7f"
                                                 << "7 (F24 holds a control character)";
    }
    // Runs the whole TransferJob rather than the writer alone. Article 1 is written before the
    // refused one, so the test sees that the partly written file is removed.
    void refusedValues()
    {
        QFETCH(QString, columns);
        QFETCH(QString, values);
        QFETCH(QString, named);
        article(QStringLiteral("F1|F2|F4"), QStringLiteral("1|Gut|1"));
        article(columns, values);
        TransferJob job(f->master(), f->system(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
        job.setMessageText(WriterFixture::english());
        QTemporaryDir dir;
        TransferRequest request;
        request.actions = {QStringLiteral("D05")};
        request.path = dir.filePath(QStringLiteral("tx.txt"));
        const TransferResult result = job.run(request);
        QVERIFY(!result.ok);
        QCOMPARE(
            result.error,
            QStringLiteral("D05: these rows hold values that do not fit their fields; nothing was sent: ") +
                named);
        // Neither tx.txt nor any other file may remain in the folder.
        QVERIFY(!QFile::exists(request.path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // Line breaks belong to the ingredient texts and the long text.
    void lineBreaksOfTextsStay()
    {
        // Each "\r\n" pair reaches the records as a single "\n". In F14 the break is spaced like
        // the letters, and the record count stays nine.
        article(QStringLiteral("F1|F4|F14|F24"), QStringLiteral("7|1|Mehl\\r\\nSalz|Zeile 1\\r\\nZeile 2"));
        const QStringList records = write(SendMode::Rs232);
        QCOMPARE(records.size(), 9);
        QVERIFY2(records[2].startsWith(QStringLiteral("00L4000000070 M e h l \n S a l z")),
                 qPrintable(records[2]));
        QCOMPARE(records[8], filled(QStringLiteral("00X40000000701Zeile 1\nZeile 2") + Esc));
    }

    // Characters the printer's code page lacks go out as "?" in their place;
    // the user learns which articles lost them.
    void missingCharactersAreNoticed_data()
    {
        // Rs232 writes an ANSI file without omega, and Lbs uses a printer code page without the
        // euro sign.
        QTest::addColumn<SendMode>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sent");
        QTest::newRow("ANSI file lacks omega") << SendMode::Rs232 << "5 \u03A9"
                                               << "5 ?";
        QTest::newRow("printer's code page lacks the euro") << SendMode::Lbs << "5 \u20AC"
                                                            << "5 ?";
    }
    void missingCharactersAreNoticed()
    {
        QFETCH(SendMode, mode);
        QFETCH(QString, name);
        QFETCH(QString, sent);
        QString tsv;
        // 25 rows: odd article numbers carry the name with the missing character and even ones
        // "Brot", so the notice must name exactly the odd ones.
        for (int i = 1; i <= 25; ++i)
            tsv += QStringLiteral("%1|%2|1\n").arg(i).arg(i % 2 ? name : QStringLiteral("Brot"));
        article(QStringLiteral("F1|F2|F4"), tsv.chopped(1));
        WriterContext context = f->context(mode, QStringLiteral("D05"));
        SourceRows rows = f->rows(QStringLiteral("select * from D05 order by F1"));
        QVERIFY2(ArticleWriter::OutputD05(context, rows), qPrintable(f->out().error()));
        // The name field starts nine characters after the record code, as in fixedBlock's
        // "000042003Brot", and is 24 wide.
        const QString code = mode == SendMode::Lbs ? QStringLiteral("X100M") : QStringLiteral("00L200M");
        QCOMPARE(f->records()[0].mid(code.size() + 9, 24), sent.leftJustified(24));
        QCOMPARE(f->notices(),
                 QStringList{QStringLiteral("D05: characters the printer lacks were sent as \"?\" "
                                            "in: 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25")});
    }

    // With 100 affected articles, the notice names the first 20 and counts the other 80.
    void noticeKeepsShortForManyRows()
    {
        QString tsv;
        for (int i = 1; i <= 100; ++i)
            tsv += QStringLiteral("%1|\u03A9|1\n").arg(i);
        article(QStringLiteral("F1|F2|F4"), tsv.chopped(1));
        write(SendMode::Rs232);
        QStringList first;
        for (int i = 1; i <= 20; ++i)
            first << QString::number(i);
        QCOMPARE(f->notices(),
                 QStringList{QStringLiteral("D05: characters the printer lacks were sent as \"?\" "
                                            "in: ") +
                             first.join(QLatin1String(", ")) + QStringLiteral(", and 80 more")});
    }

    // Offer price, base price and second price are stored in hundredths: the
    // LBS record sends them as L300 does, and 120.00 fits.
    void lbsRecordOfABasePriceOf120()
    {
        // Loads the shipped output layout from the resource. Only lines of seven tab-separated
        // columns whose first column is "1" and second is "D05" go to the fixture's layout().
        QFile file(QStringLiteral(":/ruvo/install/system/output.tsv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QStringList c = line.split(u'\t');
            if (c.size() == 7 && c[0] == QLatin1String("1") && c[1] == QLatin1String("D05"))
                f->layout(c[1], c[2].toInt(), c[3].toInt(), c[4].toInt(), c[5]);
        }
        // F11 = 1500 and F32 = 12000 are hundredths, so 12000 is 120.00 and fits six digits as
        // 012000.
        article(QStringLiteral("F1|F2|F4|F11|F32"), QStringLiteral("405|Erdbeeren|2.5|1500|12000"));
        // The same article goes through OutputD05 for its L300 record and through OutputD05L for
        // its X100B record, which is the last record after both runs.
        const QStringList block = write(SendMode::Lbs);
        WriterContext context = f->context(SendMode::Lbs, QStringLiteral("D05"));
        SourceRows rows = f->rows(QStringLiteral("select * from D05"));
        QVERIFY2(ArticleLbsWriters::OutputD05L(context, rows, QStringLiteral("D05")),
                 qPrintable(f->out().error()));
        const QString x100b = f->records().last();
        QCOMPARE(x100b, QStringLiteral("X100B00040500") + QStringLiteral("Erdbeeren").leftJustified(48) +
                            QStringLiteral("00000250") + QString(32, u'0') + QStringLiteral("001500") +
                            QString(9, u'0') + QStringLiteral("012000") + QStringLiteral("000000"));
        const QString l300 = block.value(1);
        QVERIFY2(l300.startsWith(QStringLiteral("L300")), qPrintable(l300));
        // Both records must carry the same six digits, for F11 and for F32.
        QCOMPARE(l300.mid(68, 6), x100b.mid(101, 6));  // F11
        QCOMPARE(l300.mid(103, 6), x100b.mid(116, 6)); // F32
    }

    void textLinesOfLbs()
    {
        // Defines the D05Y fields through the fixture, the way the resource file does for D05 in
        // lbsRecordOfABasePriceOf120.
        f->layout(QStringLiteral("D05Y"), 1, 2, 6, QStringLiteral("0"));
        f->layout(QStringLiteral("D05Y"), 2, 30, 1, QStringLiteral("-0"));
        f->layout(QStringLiteral("D05Y"), 3, 33, 3, QStringLiteral("0"));
        f->layout(QStringLiteral("D05Y"), 4, 32, 224, QStringLiteral("13"));
        // Article 2 has an empty F14.
        article(QStringLiteral("F1|F4|F14"), QStringLiteral("1|1|Zucker"));
        article(QStringLiteral("F1|F4|F14"), QStringLiteral("2|1|"));
        WriterContext context = f->context(SendMode::Lbs, QStringLiteral("D05"));
        SourceRows rows = f->rows(QStringLiteral("select * from D05 order by F1"));
        QVERIFY2(ArticleLbsWriters::OutputD05Y(context, rows), qPrintable(f->out().error()));
        const QStringList records = f->records();
        QCOMPARE(records.size(), 5); // article 2 has no first text line
        // The text piece is trimmed like every text of these records.
        QCOMPARE(
            records[0],
            filled(QStringLiteral("XB000000011112") + QStringLiteral("Z u c k e r").leftJustified(112), 128));
        QCOMPARE(records[4],
                 filled(QStringLiteral("XB00000001506") + QStringLiteral("4") + QString(64, u' '), 128));
    }

    // One article with F14 and F15 gives two X200 records. The first holds slots 1 and 2, each
    // after the key; the second holds slot 3 as 20 spaces. Here "#0020" goes out as "0020",
    // without the "A" the Rs232 L4 record puts before it.
    void ingredientRecordsOfLbs()
    {
        f->layout(QStringLiteral("D05X"), 1, 2, 6, QStringLiteral("0"));
        f->layout(QStringLiteral("D05X"), 2, 30, 1, QStringLiteral("0"));
        f->layout(QStringLiteral("D05X"), 3, 321, 48, QStringLiteral("13"));
        f->layout(QStringLiteral("D05X"), 4, 322, 48, QStringLiteral("14"));
        f->layout(QStringLiteral("D05X"), 5, 323, 20, QStringLiteral("15"));
        article(QStringLiteral("F1|F4|F14|F15"), QStringLiteral("12|1|Ei|#0020"));
        WriterContext context = f->context(SendMode::Lbs, QStringLiteral("D05"));
        SourceRows rows = f->rows(QStringLiteral("select * from D05"));
        QVERIFY2(ArticleLbsWriters::OutputD05X(context, rows), qPrintable(f->out().error()));
        // The key repeats before every slot of a record.
        const QString key = QStringLiteral("0000121");
        QCOMPARE(f->records(),
                 (QStringList{
                     filled(QStringLiteral("X200") + key + QStringLiteral("1") +
                                QStringLiteral(" E i").leftJustified(48) + key + QStringLiteral("2") +
                                QStringLiteral("0020").leftJustified(48),
                            128),
                     filled(QStringLiteral("X200") + key + QStringLiteral("3") + QString(20, u' '), 128)}));
    }
};

RUVO_TEST_MAIN(TestArticleWriter)
#include "tst_articlewriter.moc"
