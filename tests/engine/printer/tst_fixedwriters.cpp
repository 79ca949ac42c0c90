/*
 * Drives the fixed-length record writers and the key-record builders against a scratch master
 * database. Before every test, init builds a fresh WriterFixture and installs the tables that most
 * tests use. Each test then loads rows from a TSV text, builds a WriterContext for a send mode and
 * a table, reads the rows back ordered by F1, calls one FixedWriters or KeyRecords function and
 * compares the records the fixture captured. In these cases Rs232 records begin with the "00"
 * address and are 130 long, while Lbs records of the fixed writers lack it and are 128 long. Key
 * records keep the address in every mode.
 */
#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/FixedWriters.h"
#include "printer/KeyRecords.h"

using namespace ruvo;

namespace {

// Pads text with '0' on the right to a record's length, 130 unless given. The text must not be
// longer than that length.
QString filled(const QString& text, int length = 130)
{
    return text + QString(length - text.size(), u'0');
}

// Builds a table text whose rows are numbered 1 to n in F1 and all hold the same F2 text, with "|"
// between fields.
QString numbered(const QString& table, int n, const QString& text)
{
    QString tsv = QStringLiteral("@table|%1\n@rows|F1|F2\n").arg(table);
    for (int i = 1; i <= n; ++i)
        tsv += QStringLiteral("%1|%2\n").arg(i).arg(text);
    return tsv;
}

} // namespace

class TestFixedWriters : public QObject
{
    Q_OBJECT

private:
    // Built by init and destroyed by cleanup around every test, so no table or output carries
    // over.
    std::unique_ptr<WriterFixture> f;

    WriterContext context(SendMode mode, const QString& action) { return f->context(mode, action); }
    // Rows come back ordered by F1, so the expected records follow that order.
    SourceRows rows(const QString& table)
    {
        return f->rows(QStringLiteral("select * from %1 order by F1").arg(table));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<WriterFixture>();
        // D45 is not among these. The tests that need it install it themselves.
        for (const char* table : {"D02", "D08", "D22", "D30", "D99", "D17"})
            f->installed(f->master(), QStringLiteral("master"), QLatin1String(table));
    }
    void cleanup() { f.reset(); }

    void headerTexts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("records");
        // D02 packs rows four to a record: a six-character head, then 26 places per row (a
        // two-digit number and its text padded to 24), then '0'. 50 rows give 13 records, 10 rows
        // give two and 3 rows give none.
        QTest::newRow("50 rows") << 50 << 13;
        QTest::newRow("10 rows: only the groups of four") << 10 << 2;
        QTest::newRow("3 rows") << 3 << 0;
    }
    void headerTexts()
    {
        QFETCH(int, rows);
        QFETCH(int, records);
        f->table(f->master(), numbered(QStringLiteral("D02"), rows, QStringLiteral("Zeile")));
        WriterContext c = context(SendMode::Rs232, QStringLiteral("D02"));
        SourceRows r = this->rows(QStringLiteral("D02"));
        QVERIFY(FixedWriters::OutputD02(c, r));
        const QStringList written = f->records();
        QCOMPARE(written.size(), records);
        for (const QString& record : written)
            QCOMPARE(record.size(), 130);
        if (rows == 50) {
            // The first record uses 6 + 4 × 26 = 110 places, and 20 zeros bring it to 130.
            QCOMPARE(written[0], QStringLiteral("00LS0001Zeile") + QString(19, u' ') +
                                     QStringLiteral("02Zeile") + QString(19, u' ') +
                                     QStringLiteral("03Zeile") + QString(19, u' ') +
                                     QStringLiteral("04Zeile") + QString(19, u' ') + QString(20, u'0'));
            // The thirteenth record holds only rows 49 and 50: 6 + 2 × 26 = 58 places, then 72
            // zeros.
            QVERIFY(written[12].startsWith(QStringLiteral("00LS0049Zeile")));
            QVERIFY(written[12].endsWith(QString(72, u'0')));
        }
    }

    void headerTextsWithoutAddress()
    {
        f->table(f->master(), numbered(QStringLiteral("D02"), 4, QStringLiteral("x")));
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D02"));
        SourceRows r = rows(QStringLiteral("D02"));
        QVERIFY(FixedWriters::OutputD02(c, r));
        // In Lbs mode the record lacks the "00" address, begins differently and is 128 long.
        QCOMPARE(f->records().value(0).left(7), QStringLiteral("280001x"));
        QCOMPARE(f->records().value(0).size(), 128);
    }

    void ingredientCodes()
    {
        // "A  " loses its trailing blanks, and "?" yields an empty code, so only its terminator,
        // character 1, is written.
        f->table(f->master(), QStringLiteral("@table|D99\n@rows|F1|F2\n1|A  \n2|?\n3|BC\n"));
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D99"));
        SourceRows r = rows(QStringLiteral("D99"));
        QVERIFY(FixedWriters::OutputD99(c, r));
        const QString one = QString(QChar(1));
        // After the eight-character head, each code is followed by the terminator, and the rest of
        // the 120 data places is blank: 2 + 1 + 3 + 114 = 120.
        QCOMPARE(f->records(), QStringList{QStringLiteral("X9000012A") + one + one + QStringLiteral("BC") +
                                           one + QString(114, u' ')});
    }

    void ingredientCodesFillingWholeRecords()
    {
        // 40 codes of two characters and a terminator make exactly 120 characters.
        QString tsv = QStringLiteral("@table|D99\n@rows|F1|F2\n");
        for (int i = 1; i <= 40; ++i)
            tsv += QStringLiteral("%1|ab\n").arg(i);
        f->table(f->master(), tsv);
        WriterContext c = context(SendMode::Rs232, QStringLiteral("D99"));
        SourceRows r = rows(QStringLiteral("D99"));
        QVERIFY(FixedWriters::OutputD99(c, r));
        const QStringList written = f->records();
        // When the codes fill the data area exactly, a second record follows whose area is all
        // blank.
        QCOMPARE(written.size(), 2);
        QVERIFY(written[0].startsWith(QStringLiteral("00X9000011ab")));
        QCOMPARE(written[1], QStringLiteral("00X9000022") + QString(120, u' '));
    }

    void recipes_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("texts");
        const auto x = [](int n) { return QString(n, u'x'); };
        const QString esc = QString(QChar(27));
        // The first D30 record holds the head, the name padded to 24 and 94 text places: 12 + 24 +
        // 94 = 130. 94 characters fill it, so no end mark follows.
        QTest::newRow("94: no end mark") << 94 << QStringList{x(94)};
        // One more character spills into a second record, where ESC (27) ends the text.
        QTest::newRow("95: a second record") << 95 << QStringList{x(94), x(1) + esc};
        QTest::newRow("empty") << 0 << QStringList{esc};
        // A following record has 118 text places (12 + 118 = 130), so 212 characters fill exactly
        // two records and no ESC is written.
        QTest::newRow("94 + 118") << 212 << QStringList{x(94), x(118)};
    }
    void recipes()
    {
        QFETCH(int, length);
        QFETCH(QStringList, texts);
        f->table(f->master(),
                 QStringLiteral("@table|D30\n@rows|F1|F2|F3\n5|Salat|") + QString(length, u'x') + u'\n');
        WriterContext c = context(SendMode::Rs232, QStringLiteral("D30"));
        SourceRows r = rows(QStringLiteral("D30"));
        QVERIFY(FixedWriters::OutputD30(c, r, u'R'));
        const QStringList written = f->records();
        QCOMPARE(written.size(), texts.size());
        // The two digits before the name are 01 in the first record and 02 in the next. Records
        // not full of text are filled with '0'.
        QCOMPARE(written[0], filled(QStringLiteral("00R100R00501") +
                                    QStringLiteral("Salat").leftJustified(24) + texts[0]));
        if (texts.size() > 1)
            QCOMPARE(written[1], filled(QStringLiteral("00R100R00502") + texts[1]));
    }

    void barcodes()
    {
        // "~" separates the fields here because a barcode text holds "|".
        f->table(
            f->master(),
            QStringLiteral("@table~D22\n@rows~F1~F2~F3\n7~12~Preis  \n1~1~|1Preis\n9~5~nicht gesendet\n"),
            u'~');
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D22"));
        SourceRows r = rows(QStringLiteral("D22"));
        QVERIFY(FixedWriters::OutputD22(c, r));
        // Rows 1 and 7 each give two records: a text record padded with blanks to 128 and a second
        // one padded with '0'. The row with F1 9 gives none. Row 1's "|1" is sent as character 17.
        QCOMPARE(f->records(), (QStringList{QStringLiteral("Z8000100") + QChar(17) +
                                                QStringLiteral("Preis").leftJustified(128 - 9),
                                            filled(QStringLiteral("Z800") + QStringLiteral("1100 "), 128),
                                            QStringLiteral("Z8000003Preis").leftJustified(128),
                                            filled(QStringLiteral("Z8001003") + QString(9, u' '), 128)}));
    }

    void configurationEndsWithTheClock()
    {
        // D45 is installed with the extra flag, and its F11 is set to 25 by SQL before the writer
        // runs.
        f->installed(f->master(), QStringLiteral("master"), QStringLiteral("D45"), true);
        QVERIFY(Sql::exec(f->master(), QStringLiteral("update D45 set F11 = 25")));
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D45"));
        SourceRows r = rows(QStringLiteral("D45"));
        QVERIFY(FixedWriters::OutputD45(c, r, QDateTime(QDate(2026, 12, 11), QTime(8, 5, 30))));
        const QStringList written = f->records();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written[0].size(), 128);
        // The record ends with the clock built from the given date and time, down to the minute.
        QVERIFY2(written[0].endsWith(QStringLiteral("000002612110805")), qPrintable(written[0]));
        // F11 starts at place 20, after the four-character head and the 16 places of F2 to F10,
        // and is padded with blanks to six.
        QCOMPARE(written[0].mid(4 + 16, 6), QStringLiteral("25    ")); // F11 left-aligned after F2 .. F10
    }

    // A Null number is 0 in its field's full width: the fields after it stay.
    void configurationNullKeepsThePlaces()
    {
        f->installed(f->master(), QStringLiteral("master"), QStringLiteral("D45"));
        f->table(f->master(), QStringLiteral("@table|D45\n@rows|F1|F2|F3|F11\n1|\\N|5|25\n"));
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D45"));
        SourceRows r = rows(QStringLiteral("D45"));
        QVERIFY2(FixedWriters::OutputD45(c, r, QDateTime(QDate(2026, 12, 11), QTime(8, 5))),
                 qPrintable(f->out().error()));
        const QString record = f->records().value(0);
        QCOMPARE(record.size(), 128);
        // The Null F2 is written as "00" and F3's 5 as "05", so F3 keeps its place.
        QCOMPARE(record.mid(4, 4), QStringLiteral("0005"));     // F2 Null, then F3
        QCOMPARE(record.mid(4 + 16, 6), QStringLiteral("25    ")); // F11 after F2 .. F10
    }

    // The configuration's F11 is a decimal text: an empty value is the number 0
    // (six blanks would read as nothing at all), a negative one keeps its sign.
    void configurationF11_data()
    {
        // Null and the empty text both give "0" left-aligned in six places. A six-digit value
        // fills the field exactly.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("Null") << "\\N"
                              << "0     ";
        QTest::newRow("empty text") << ""
                                    << "0     ";
        QTest::newRow("negative") << "-5"
                                  << "-5    ";
        QTest::newRow("six digits") << "123456"
                                    << "123456";
    }
    void configurationF11()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        f->installed(f->master(), QStringLiteral("master"), QStringLiteral("D45"));
        f->table(f->master(), QStringLiteral("@table|D45\n@rows|F1|F11\n1|%1\n").arg(value));
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D45"));
        SourceRows r = rows(QStringLiteral("D45"));
        QVERIFY2(FixedWriters::OutputD45(c, r, QDateTime(QDate(2026, 12, 11), QTime(8, 5))),
                 qPrintable(f->out().error()));
        const QStringList written = f->records();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written[0].size(), 128);
        QCOMPARE(written[0].mid(4 + 16, 6), field);
    }

    // A value that does not fit its field, text in a column of numbers or a
    // control character in a text stops the writer with the table, the row and
    // the column named, and nothing written.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("tsv"); // the columns, then rows; "~" for TAB
        // Each message names the row by its F1 value, then the column and the reason it was
        // refused.
        QTest::addColumn<QString>("named");
        // Rows about a line break or tab write it as a backslash escape in the TSV. The escape,
        // bell and terminator rows put the raw character straight into the text.
        QTest::newRow("customer name with a line break") << "D08"
                                                         << "F1~F2\n12~Meier\\nSohn"
                                                         << "12 (F2 holds a control character)";
        QTest::newRow("customer number of 6 digits") << "D08"
                                                     << "F1~F2\n123456~Meier"
                                                     << "123456 (F1 has more than 5 characters)";
        QTest::newRow("customer group as text") << "D08"
                                                << "F1~F13\n12~zwei"
                                                << "12 (F13 is not a number)";
        // Four rows make a full group of D02 records, as in headerTexts, so the faulty value is
        // the only reason to refuse.
        QTest::newRow("header text with a tab") << "D02"
                                                << "F1~F2\n1~a\\tb\n2~x\n3~x\n4~x"
                                                << "1 (F2 holds a control character)";
        QTest::newRow("negative header number") << "D02"
                                                << "F1~F2\n-1~a\n2~x\n3~x\n4~x"
                                                << "-1 (F1 is negative)";
        QTest::newRow("barcode text with an escape") << "D22"
                                                     << "F1~F2~F3\n1~12~a\x1b"
                                                     << "12 (F3 holds a control character)";
        QTest::newRow("recipe text with a bell") << "D30"
                                                 << "F1~F2~F3\n5~Salat~a\x07"
                                                    "b"
                                                 << "5 (F3 holds a control character)";
        QTest::newRow("recipe name with a line break") << "D30"
                                                       << "F1~F2~F3\n5~Sa\\rlat~x"
                                                       << "5 (F2 holds a control character)";
        QTest::newRow("recipe number of 4 digits") << "D30"
                                                   << "F1~F2~F3\n1000~Salat~x"
                                                   << "1000 (F1 has more than 3 characters)";
        // Character 1 ends each code in D99 records, as ingredientCodes shows, so a text holding
        // it is refused.
        QTest::newRow("ingredient text holding the terminator") << "D99"
                                                                << "F1~F2\n1~a\x01"
                                                                   "b"
                                                                << "1 (F2 holds a control character)";
        QTest::newRow("configuration text that is no number") << "D45"
                                                              << "F1~F19\n1~abc"
                                                              << "1 (F19 is not a number)";
        // The limits differ by table and column: five characters for a customer number, three for
        // a recipe number, two for configuration F2 and six for F11.
        QTest::newRow("configuration value of 3 digits") << "D45"
                                                         << "F1~F2\n1~100"
                                                         << "1 (F2 has more than 2 characters)";
        QTest::newRow("negative configuration value") << "D45"
                                                      << "F1~F16\n1~-1"
                                                      << "1 (F16 is negative)";
        QTest::newRow("configuration F11 of 7 characters") << "D45"
                                                           << "F1~F11\n1~1234567"
                                                           << "1 (F11 has more than 6 characters)";
    }
    void refusedValues()
    {
        QFETCH(QString, table);
        QFETCH(QString, tsv);
        QFETCH(QString, named);
        // init does not install D45, so it is added only for its rows.
        if (table == QLatin1String("D45"))
            f->installed(f->master(), QStringLiteral("master"), QStringLiteral("D45"));
        f->table(f->master(), QStringLiteral("@table~%1\n@rows~%2\n").arg(table, tsv), u'~');
        WriterContext c = context(SendMode::Rs232, table);
        SourceRows r = rows(table);
        bool ok = true;
        if (table == QLatin1String("D02"))
            ok = FixedWriters::OutputD02(c, r);
        else if (table == QLatin1String("D08"))
            ok = FixedWriters::OutputD08(c, r);
        else if (table == QLatin1String("D22"))
            ok = FixedWriters::OutputD22(c, r);
        else if (table == QLatin1String("D30"))
            ok = FixedWriters::OutputD30(c, r, u'R');
        else if (table == QLatin1String("D45"))
            ok = FixedWriters::OutputD45(c, r, QDateTime(QDate(2026, 12, 11), QTime(8, 5)));
        else
            ok = FixedWriters::OutputD99(c, r);
        // The writer returns false, sets the error message and writes nothing at all, not even for
        // rows that would fit.
        QVERIFY(!ok);
        QCOMPARE(f->out().error(), table +
                                       QStringLiteral(": these rows hold values that do not fit their "
                                                      "fields; nothing was sent: ") +
                                       named);
        QCOMPARE(f->text(), QString());
    }

    // Recipes and notes run over several lines: their line breaks are part of the text.
    void recipeLineBreaksStay()
    {
        // The expected text shows the CR gone, the LF kept and ESC after the last line. The name
        // keeps its 24 places ("Salat" plus 19 blanks) before the text.
        f->table(f->master(), QStringLiteral("@table|D30\n@rows|F1|F2|F3\n5|Salat|Zeile 1\\r\\nZeile 2\n"));
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D30"));
        SourceRows r = rows(QStringLiteral("D30"));
        QVERIFY2(FixedWriters::OutputD30(c, r, u'R'), qPrintable(f->out().error()));
        QVERIFY(f->text().contains(QStringLiteral("Salat") + QString(19, u' ') +
                                   QStringLiteral("Zeile 1\nZeile 2") + QChar(27)));
    }

    void customers()
    {
        // D08 writes two records per customer. The first carries the number zero-filled to five
        // digits and the name padded to 24. The second carries the group F13 as two digits after
        // 92 blank places (12 + 12 + 24 + 24 + 20).
        f->table(f->master(), QStringLiteral("@table|D08\n@rows|F1|F2|F11|F13\n12|Meier|3|7\n"));
        WriterContext c = context(SendMode::Rs232, QStringLiteral("D08"));
        SourceRows r = rows(QStringLiteral("D08"));
        QVERIFY(FixedWriters::OutputD08(c, r));
        const QStringList written = f->records();
        QCOMPARE(written.size(), 2);
        QCOMPARE(written[0].left(12 + 2 + 24),
                 QStringLiteral("00C100M000123 ") + QStringLiteral("Meier").leftJustified(24));
        QVERIFY(written[1].startsWith(QStringLiteral("00C20000012") + QString(12 + 12 + 24 + 24 + 20, u' ') +
                                      QStringLiteral("07")));
    }

    void operatorsAndClock()
    {
        // The name's letters appear in the middle of the list as 1, 21, 21, 1. The codes before
        // and after them come from the other two arguments.
        QCOMPARE(KeyRecords::operatorKeys(2, QStringLiteral("ANNA"), true),
                 (QList<int>{60, 56, 57, 12, 14, 57, 40, 45, 24, 43, 60, 1, 21, 21, 1, 60, 56, 60}));
        // Lowercase letters have no keys and give 50 each, as in TextToKeyCodes.
        QCOMPARE(KeyRecords::operatorKeys(2, QStringLiteral("anna"), true).mid(11, 4),
                 (QList<int>{50, 50, 50, 50}));
        QCOMPARE(KeyRecords::operatorKeys(6, QStringLiteral("X"), false),
                 (QList<int>{60, 56, 57, 12, 14, 57, 40, 30, 11, 9, 60, 60, 56, 60}));
        QCOMPARE(
            KeyRecords::clockKeys(QDateTime(QDate(2026, 12, 11), QTime(8, 5, 30))),
            (QList<int>{60, 56, 57, 12, 14, 57, 44, 42, 42, 42, 43, 43, 29, 57, 13, 57, 28, 44, 57, 56, 60}));
        // A key record is "00KB", the number of codes in four digits and each code in two digits,
        // then '0' to 130 and CRLF. Two codes give 0002 followed by 01 and 88.
        QCOMPARE(KeyRecords::keyRecord({1, 88}),
                 filled(QStringLiteral("00KB00020188")) + QStringLiteral("\r\n"));
        QCOMPARE(KeyRecords::OutputX00(), QStringLiteral("00KB000202") + QString(120, u'0'));
        // The closing record holds the codes 56 and 60 in the same layout.
        QCOMPARE(KeyRecords::closingKeyRecord(),
                 filled(QStringLiteral("00KB00025660")) + QStringLiteral("\r\n"));

        // Key records keep their address in every mode.
        f->table(f->master(), QStringLiteral("@table|D17\n@rows|F1|F2|F3\n2|ANNA|1\n3|BEN|0\n"));
        WriterContext c = context(SendMode::Lbs, QStringLiteral("D17"));
        SourceRows r = rows(QStringLiteral("D17"));
        // Each D17 row's F1, F2 and F3 supply the arguments of operatorKeys. Row 2 with ANNA and
        // F3 1 yields exactly the 18 codes checked above, written as 0018 and 36 digits.
        QVERIFY(KeyRecords::OutputD17(c, r, false));
        const QStringList written = f->records();
        QCOMPARE(written.size(), 2);
        // The record is zero-filled to 130 and keeps the "00" address, even in Lbs mode.
        QCOMPARE(written[0], filled(QStringLiteral("00KB0018605657121457404524436001212101605660")));
        QVERIFY(written[1].startsWith(QStringLiteral("00KB0013605657121457403039606056600")));
    }
};

RUVO_TEST_MAIN(TestFixedWriters)
#include "tst_fixedwriters.moc"
