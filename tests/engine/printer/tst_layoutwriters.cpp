/*
 * Checks the layout writers that turn rows of master tables into printer records. Each test seeds
 * a table from pipe-separated text, then declares layout fields through WriterFixture: field
 * number, mode, width, a zero-based source column or "-" for a constant, and an optional
 * separator. It runs one OutputDxx writer over an ordered selection and compares the records, the
 * raw text or the error text. Refusals are checked both for their message and for empty written
 * text.
 */
#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/LayoutWriters.h"

using namespace ruvo;

namespace {

// Same padding as in the label tests: 130 places for Rs232 records with their leading 00, 128 for
// Lbs records.
QString filled(const QString& text, int length = 130)
{
    return text + QString(length - text.size(), u'0');
}

// A table of n rows: F1 = 1 .. n, F2 a name, F3 a status code.
QString numberedRows(const QString& table, int n)
{
    QString tsv =
        QStringLiteral("@table|%1\n@column|F1|Long\n@column|F2|Text|20\n@column|F3|Long\n@rows|F1|F2|F3\n")
            .arg(table);
    for (int i = 1; i <= n; ++i)
        tsv += QStringLiteral("%1|Name %1|%2\n").arg(i).arg(i % 5);
    return tsv;
}

} // namespace

class TestLayoutWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vatRates()
    {
        WriterFixture f;
        f.table(f.master(),
                QStringLiteral(
                    "@table|D12\n@column|F0|Long\n@column|F1|Long\n@column|F2|Double\n@column|F3|Long\n"
                    "@rows|F0|F1|F2|F3\n1|1|7|1\n1|2|19|2\n1|3|0.125|\\N\n"));
        f.layout(QStringLiteral("D12"), 1, 0, 2, QStringLiteral("1"));
        // Mode 3 in six places writes the rate times a hundred: 7 becomes 000700, 19 becomes
        // 001900 and 0.125 becomes 000012.
        f.layout(QStringLiteral("D12"), 2, 3, 6, QStringLiteral("2"));
        f.layout(QStringLiteral("D12"), 3, 32, 2, QStringLiteral("3"));
        // The writer runs once per mode over a fresh selection, so two records are expected with
        // the same field text.
        for (SendMode mode : {SendMode::Rs232, SendMode::Lbs}) {
            WriterContext context = f.context(mode, QStringLiteral("D12"));
            SourceRows rows = f.rows(QStringLiteral("select * from D12 order by F1"));
            QVERIFY(LayoutWriters::OutputD12(context, rows));
        }
        // Read as 01 000700 00, 02 001900 01, 03 000012 00, then 00; row 3's F3 is Null.
        const QString fields = QStringLiteral("01000700000200190001030000120000");
        QCOMPARE(f.records(), (QStringList{filled(QStringLiteral("00Z600") + fields),
                                           filled(QStringLiteral("Z600") + fields, 128)}));
    }

    void constantsAndTexts()
    {
        WriterFixture f;
        f.table(
            f.master(),
            QStringLiteral("@table|D03\n@column|F1|Long\n@column|F2|Text|30\n@rows|F1|F2\n1|Käse\n2|\\N\n"));
        // Source "-" reads no column: mode 10 gives a sign and five zeros, six places for width 5,
        // and text mode 1 gives blanks.
        f.layout(QStringLiteral("D03"), 1, 10, 5, QStringLiteral("-"));
        f.layout(QStringLiteral("D03"), 2, 1, 6, QStringLiteral("1"));
        f.layout(QStringLiteral("D03"), 3, 1, 2, QStringLiteral("-"));
        WriterContext context = f.context(SendMode::Lbs, QStringLiteral("D03"));
        SourceRows rows = f.rows(QStringLiteral("select * from D03 order by F1"));
        QVERIFY(LayoutWriters::OutputD03(context, rows));
        // The printer's code page for the text; a Null text is blanks even then.
        const QString kaese = QStringLiteral("K") + QChar(0x201E) + QStringLiteral("se  ");
        // Each row gives +00000, six text places and two blanks; row 2's six places are blank
        // because its F2 is Null.
        QCOMPARE(f.records(),
                 QStringList{filled(QStringLiteral("Z300+00000") + kaese + QStringLiteral("  +00000") +
                                        QString(6, u' ') + QStringLiteral("  "),
                                    128)});
    }

    void sectionsRunningNumbersAndCodes()
    {
        WriterFixture f;
        f.table(f.master(), numberedRows(QStringLiteral("D13"), 11));
        // Mode 30 writes the running row number and mode 31 the letter for F3's status code; code
        // 0 stays 0, so row 10 reads 100.
        f.layout(QStringLiteral("D13"), 1, 30, 1, QStringLiteral("0"));
        f.layout(QStringLiteral("D13"), 2, 31, 1, QStringLiteral("2"));
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D13"));
        SourceRows rows = f.rows(QStringLiteral("select * from D13 order by F1"));
        QVERIFY(LayoutWriters::OutputD13(context, rows));
        // Status codes 1 .. 4 are N, H, A, D; rows 6 onwards in the second record.
        QCOMPARE(f.records(), (QStringList{filled(QStringLiteral("00Z1001N2H3A4D50")),
                                           filled(QStringLiteral("00Z1006N7H8A9D10011N"))}));
    }

    void sectionSeparatorLandsAheadOfTheRecord()
    {
        WriterFixture f;
        f.table(f.master(), numberedRows(QStringLiteral("D13"), 2));
        // The separator's blanks vanish and the two rows leave two ';' in the raw text before the
        // record and its \r\n.
        f.layout(QStringLiteral("D13"), 1, 0, 2, QStringLiteral("0"), QStringLiteral(" ; "));
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D13"));
        SourceRows rows = f.rows(QStringLiteral("select * from D13 order by F1"));
        QVERIFY(LayoutWriters::OutputD13(context, rows));
        QCOMPARE(f.text(),
                 QStringLiteral(";;") + filled(QStringLiteral("00Z1000102")) + QStringLiteral("\r\n"));
    }

    void lineBreakSeparatorStaysInsideTheRecord()
    {
        WriterFixture f;
        f.table(f.master(), numberedRows(QStringLiteral("D03"), 1));
        // "NL" puts \r\n right after the row's 001, inside the record, where it counts toward the
        // 130 places before the record's own line end.
        f.layout(QStringLiteral("D03"), 1, 0, 3, QStringLiteral("0"), QStringLiteral("NL"));
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D03"));
        SourceRows rows = f.rows(QStringLiteral("select * from D03"));
        QVERIFY(LayoutWriters::OutputD03(context, rows));
        QCOMPARE(f.text(), filled(QStringLiteral("00Z300001\r\n")) + QStringLiteral("\r\n"));
    }

    void textLinesGoInGroupsOfFour()
    {
        WriterFixture f;
        f.table(f.master(), numberedRows(QStringLiteral("D21"), 6));
        f.layout(QStringLiteral("D21"), 1, 30, 1, QStringLiteral("0"));
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D21"));
        SourceRows rows = f.rows(QStringLiteral("select * from D21 order by F1"));
        QVERIFY(LayoutWriters::OutputD21(context, rows));
        // Six rows still make only one record, and it holds running numbers 1 to 4.
        QCOMPARE(f.records(), QStringList{filled(QStringLiteral("004O001234"))});
    }

    void keyboardEntries()
    {
        WriterFixture f;
        QString tsv = QStringLiteral("@table|D01\n@column|F0|Long\n@column|F1|Long\n@column|Key|Long\n@"
                                     "column|Parameter|Long\n@rows|F0|F1|Key|Parameter\n");
        // 32 rows: Key 101 to 132 and Parameter 501 to 532, except that row 3's Parameter is Null.
        for (int i = 1; i <= 32; ++i)
            tsv += QStringLiteral("1|%1|%2|%3\n")
                       .arg(i)
                       .arg(100 + i)
                       .arg(i == 3 ? QStringLiteral("\\N") : QString::number(500 + i));
        f.table(f.master(), tsv);
        // Mode 34 numbers the entries 01 to 64, because every row is written twice, first with F1
        // and then with Parameter.
        f.layout(QStringLiteral("D01"), 1, 34, 2, QStringLiteral("0"));
        f.layout(QStringLiteral("D01"), 2, 2, 3, QStringLiteral("1")); // F1, in the second pass Parameter
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D01"));
        SourceRows rows = f.rows(QStringLiteral("select * from D01 order by F1, Key"));
        QVERIFY(LayoutWriters::OutputD01(context, rows));
        const QStringList records = f.records();
        // 64 entries of five characters go 13 to a record, so records 0 to 3 hold 52 and record 4
        // holds entries 53 to 64, e.g. 53 with row 21's Parameter 521.
        QCOMPARE(records.size(), 5);
        QVERIFY(records[0].startsWith(QStringLiteral("005A0001001020020300304")));
        // Entry 33 is row 1 again, two columns to the right; row 3's Null reads as 0.
        QVERIFY2(records[2].contains(QStringLiteral("3203233501")), qPrintable(records[2]));
        // Entry 35 is row 3 in the second pass, whose Null Parameter is written 000.
        QVERIFY(records[2].contains(QStringLiteral("35000")));
        QVERIFY(records[4].startsWith(QStringLiteral("005A0053521")));
        QVERIFY(records[4].contains(QStringLiteral("64532")));
        for (const QString& record : records)
            QCOMPARE(record.size(), 130);
    }

    void refusesBadData_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Mode 3, accepted by OutputD12, is refused by this writer as a fault of the layout rather
        // than of a value.
        QTest::newRow("mode the writer does not know") << 3 << "1"
                                                       << "format 3 is not allowed";
        QTest::newRow("not a number") << 0 << "abc"
                                      << "abc (F1 is not a number)";
        // Mode 0 reads a 16-bit integer, so 70000 is past 32767.
        QTest::newRow("beyond 16 bits") << 0 << "70000"
                                        << "70000 (F1 is not between -32768 and 32767)";
        QTest::newRow("negative, textually filled") << 0 << "-5"
                                                    << "-5 (F1 is negative)";
        QTest::newRow("wider than its field") << 2 << "123456"
                                              << "123456 (F1 has more than 5 characters)";
        QTest::newRow("negative number") << 2 << "-1"
                                         << "-1 (F1 is negative)";
        // 1e999 overflows a double and is reported as not a number.
        QTest::newRow("number beyond any double") << 2 << "1e999"
                                                  << "1e999 (F1 is not a number)";
        QTest::newRow("line break in a text") << 1 << "a\\nb"
                                              << "(F1 holds a control character)";
        QTest::newRow("escape in a text") << 1 << "a\x1b"
                                          << "(F1 holds a control character)";
        QTest::newRow("delete in a text") << 1 << "a\x7f"
                                          << "(F1 holds a control character)";
    }
    void refusesBadData()
    {
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(QString, message);
        WriterFixture f;
        f.table(f.master(), QStringLiteral("@table|D13\n@column|F1|Text|10\n@rows|F1\n") + value + u'\n');
        f.layout(QStringLiteral("D13"), 1, mode, 5, QStringLiteral("0"));
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D13"));
        SourceRows rows = f.rows(QStringLiteral("select * from D13"));
        QVERIFY(!LayoutWriters::OutputD13(context, rows));
        // A fault of the layout names the row; a value that does not fit names row and column.
        const QString start = mode == 3 ? QStringLiteral("D13, row ") + value
                                        : QStringLiteral("D13: these rows hold values that do not fit their "
                                                         "fields; nothing was sent: ");
        QVERIFY2(f.out().error().startsWith(start), qPrintable(f.out().error()));
        QVERIFY2(f.out().error().contains(message), qPrintable(f.out().error()));
        QCOMPARE(f.text(), QString());
    }

    // Every row with a value that does not fit is named, in one message; the
    // rows with good values around them write nothing either.
    void namesEveryRowOnce()
    {
        WriterFixture f;
        QString tsv = QStringLiteral("@table|D15\n@column|F1|Long\n@column|F2|Double\n@rows|F1|F2\n1|5\n");
        // Rows 2 to 25 hold a negative F2, 24 bad rows in all; the message names the first 20
        // (rows 2 to 21) and sums up the other 4.
        for (int i = 2; i <= 25; ++i)
            tsv += QStringLiteral("%1|-%1\n").arg(i);
        f.table(f.master(), tsv);
        f.layout(QStringLiteral("D15"), 1, 0, 2, QStringLiteral("0"));
        f.layout(QStringLiteral("D15"), 2, 2, 5, QStringLiteral("1"));
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D15"));
        SourceRows rows = f.rows(QStringLiteral("select * from D15 order by F1"));
        QVERIFY(!LayoutWriters::OutputD15(context, rows));
        QString expected = QStringLiteral("D15: these rows hold values that do not fit their fields; nothing "
                                          "was sent: ");
        for (int i = 2; i <= 21; ++i)
            expected += QStringLiteral("%1 (F2 is negative); ").arg(i);
        QCOMPARE(f.out().error(), expected + QStringLiteral("and 4 more"));
        QCOMPARE(f.text(), QString());
    }

    void noLayoutWritesNothing()
    {
        WriterFixture f;
        f.table(f.master(), numberedRows(QStringLiteral("D15"), 3));
        WriterContext context = f.context(SendMode::Rs232, QStringLiteral("D15"));
        SourceRows rows = f.rows(QStringLiteral("select * from D15"));
        // With no layout field declared for D15 the writer still reports success and writes
        // nothing.
        QVERIFY(LayoutWriters::OutputD15(context, rows));
        QCOMPARE(f.text(), QString());
    }
};

RUVO_TEST_MAIN(TestLayoutWriters)
#include "tst_layoutwriters.moc"
