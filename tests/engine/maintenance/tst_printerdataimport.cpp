/*
 * Exercises the import of printer data files: text records padded to 130 characters, one or more
 * records per row, read by PrinterLineReader and written table by table by PrinterDataImport.
 * Helper functions build records the way the writers produce them. The import helper encodes the
 * text in the ANSI page and runs importTable for one table, and snapshot and value read the master
 * database back. Each test gets a fresh WriterFixture with the master tables and the system
 * LabelDef installed. The tests cover ingredient cell decoding, what each table takes from its
 * records, failures and cancels that leave tables unchanged, the replace question, stamping and
 * round trips through the writers.
 */
#include "TestMain.h"
#include "engine/printer/WriterFixture.h"
#include "maintenance/ArticleImporter.h"
#include "maintenance/LogoImporter.h"
#include "maintenance/PrinterDataImport.h"
#include "maintenance/PrinterLineReader.h"
#include "printer/ArticleTexts.h"
#include "printer/LabelWriters.h"

#include <QBuffer>
#include <QImage>

using namespace ruvo;

namespace {

// A record with address as the writers close it: filled with "0" to 130 characters.
QString rec(const QString& text, int length = 130)
{
    // leftJustified pads on the right with '0' but never cuts, so a record built too long stays
    // too long.
    return text.leftJustified(length, u'0');
}

QString join(const QStringList& records)
{
    // Every record ends with CR LF, the last one too.
    return records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString text24(const QString& text)
{
    // Name fields in the records are 24 characters wide, filled with spaces.
    return text.leftJustified(24, u' ');
}

// An article block: L2 with number, key, two name lines and price in hundredths.
QStringList article(const QString& number, const QString& name, const QString& price,
                    const QString& longText = {})
{
    // Three records: the L2 head with the key "007" and the price as eight digits, an L3 record
    // holding 3, and the X4 long text closed by ESC (27). The head is 96 characters before rec
    // pads it; articleFromRecords reads all three back into D05.
    return {rec(QStringLiteral("00L200M") + number + QStringLiteral("007") + text24(name) +
                text24(QString()) + QString(24, u' ') + price),
            rec(QStringLiteral("00L300") + number + QStringLiteral("3")),
            rec(QStringLiteral("00X400") + number + QStringLiteral("01") + longText + QChar(27))};
}

} // namespace

class TestPrinterDataImport : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so every test has its own databases.
    WriterFixture* m_fixture = nullptr;
    // Page for records with address; the import helper encodes each test's text with it.
    CodePage m_ansi = CodePage::byNumber(1252);

    // Encodes content in the ANSI page, feeds it to a new importer and imports one table. now is
    // the time stamped into imported rows and unaddressed is the page for records without address;
    // tests that need neither leave the defaults.
    TableImport import(const QString& table, const QString& content,
                       const QDateTime& now = QDateTime::currentDateTime(), const CodePage& unaddressed = {})
    {
        QByteArray bytes = m_ansi.encode(content);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PrinterDataImport importer({m_fixture->master(), m_fixture->system(), WriterFixture::english(), now},
                                   m_ansi, unaddressed);
        return importer.importTable(table, buffer);
    }
    // The key and name of every row of the tables, to see whether an import changed them.
    QString snapshot(const QStringList& tables)
    {
        // Lists each row as F1:F2 in rowid order, with a NULL F2 written as empty, so a changed,
        // added, lost or reordered row shows as a difference.
        QStringList rows;
        for (const QString& table : tables)
            rows << table + QLatin1Char('=') +
                        value(QStringLiteral("select group_concat(F1 || ':' || ifnull(F2, ''), ',') from "
                                             "(select * from %1 order by rowid)")
                                  .arg(table))
                            .toString();
        return rows.join(u' ');
    }
    // First column of the first row on the master database, kept as a QVariant so tests can check
    // for NULL.
    QVariant value(const QString& sql) { return Sql::scalar(m_fixture->master(), sql); }

private Q_SLOTS:
    void init()
    {
        m_fixture = new WriterFixture;
        // Every table an import may touch is installed in master, so a test can seed rows and see
        // whether they survive.
        for (const char* table : {"D02", "D05", "D08", "D14", "D16", "D20", "D30", "D31", "D99"})
            m_fixture->installed(m_fixture->master(), QStringLiteral("master"), QLatin1String(table));
        m_fixture->installed(m_fixture->system(), QStringLiteral("system"), QStringLiteral("LabelDef"), true);
    }
    void cleanup()
    {
        delete m_fixture;
        m_fixture = nullptr;
    }

    // The text lines of an article go out through ConvIng2 and come back whole.
    void cellRoundTrip_data()
    {
        // noComma and unbound are passed to ConvIng2 with the text; each row pairs them with the
        // kind of code mark its text contains.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noComma");
        QTest::addColumn<bool>("unbound");
        QTest::newRow("plain") << "Wasser, Hefe, Salz," << false << false;
        QTest::newRow("code first") << "#0012, Wasser," << false << false;
        QTest::newRow("code after text") << "Zutaten: #0013," << false << false;
        QTest::newRow("code without comma") << "#0012 Mehl" << true << false;
        QTest::newRow("final mark") << "Mehl #0012" << false << true;
        QTest::newRow("both marks") << "#0012 #0013" << true << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void cellRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, noComma);
        QFETCH(bool, unbound);
        // ConvIng2's output is padded or cut to 48 characters, the width of a cell in a record,
        // before decodeCell reads it back.
        const QString cell = ArticleTexts::ConvIng2(text, noComma, unbound).leftJustified(48, u' ', true);
        QCOMPARE(ArticleImporter::decodeCell(cell), text);
    }

    void cellOddContent_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("decoded");
        // Character 24 ends the cell, so " c" after it is dropped; the spaces before it vanish as
        // well.
        QTest::newRow("end mark stops") << QStringLiteral(" a b") + QChar(24) + QStringLiteral(" c") << "ab";
        // Characters that are no code are kept, and the spaces between them are dropped.
        QTest::newRow("unknown characters kept") << "x y z"
                                                 << "xyz";
        // A code too short to be complete is kept as it stands.
        QTest::newRow("code cut short") << "A12"
                                        << "A12";
        QTest::newRow("only 48 characters")
            << QString(60, u'A') << QStringLiteral("#AAAA").repeated(9) + QStringLiteral("AAA");
    }
    void cellOddContent()
    {
        QFETCH(QString, cell);
        QFETCH(QString, decoded);
        QCOMPARE(ArticleImporter::decodeCell(cell), decoded);
    }

    void headerLinesEndAfterFifty()
    {
        // One D02 record carries three entries numbered 49, 50 and 51, each followed by 24
        // characters of text.
        const QString last =
            rec(QStringLiteral("00LS0049") + text24(QStringLiteral("Tschüss")) + QStringLiteral("50") +
                text24(QStringLiteral("Ende\tText")) + QStringLiteral("51") + text24(QStringLiteral("nie")));
        const TableImport result = import(QStringLiteral("D02"), join({last}));
        QCOMPARE(result.status, TableImport::Status::Imported);
        // rows is 2, because entry 51 is not imported.
        QCOMPARE(result.rows, 2);
        // The spaces filling "Tschüss" to 24 characters are not stored, and the tab in entry 50's
        // text is dropped.
        QCOMPARE(value(QStringLiteral("select F2 from D02 where F1 = 49")).toString(),
                 QStringLiteral("Tschüss"));
        QCOMPARE(value(QStringLiteral("select F2 from D02 where F1 = 50")).toString(),
                 QStringLiteral("EndeText"));
    }

    void articleFromRecords()
    {
        // The long text has a tab between its lines, and F24 gets CR LF in its place.
        QStringList records = article(QStringLiteral("000101"), QStringLiteral("Roggenbrot"),
                                      QStringLiteral("00000349"), QStringLiteral("Zeile 1\tZeile 2"));
        // An L4 record carrying an ingredient cell made by ConvIng2 goes between L3 and X4; it
        // fills F14.
        records.insert(
            2, rec(QStringLiteral("00L400000101") + QStringLiteral("0") +
                   ArticleTexts::ConvIng2(QStringLiteral("#0012, Wasser"), false, false).leftJustified(48) +
                   QStringLiteral("0000000")));
        const TableImport result = import(QStringLiteral("D05"), join(records));
        QCOMPARE(result.status, TableImport::Status::Imported);
        // Price "00000349" becomes 3.49, and the name keeps its 24-character width in F2. F14
        // decodes back to exactly the text given to ConvIng2.
        QCOMPARE(
            value(QStringLiteral("select F2 || '|' || F4 || '|' || F5 || '|' || F6 || '|' || F14 || '|' || "
                                 "F24 from D05 where F1 = 101"))
                .toString(),
            QStringLiteral("Roggenbrot              |3.49|3|7|#0012, Wasser|Zeile 1\r\nZeile 2"));
    }

    // Whatever goes wrong in a table's records, the table stays as it was and
    // the message names the line.
    void failureLeavesTableAsItWas_data()
    {
        // content is the whole file, and line is how the failure message must begin.
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("line");
        const QStringList good =
            article(QStringLiteral("000201"), QStringLiteral("Neu"), QStringLiteral("00000100"));
        const QString whole = join(
            good + article(QStringLiteral("000202"), QStringLiteral("Neu 2"), QStringLiteral("00000200")));
        QTest::newRow("breaks off in an article") << whole.left(whole.size() - 70) << "Line 6";
        QTest::newRow("letters in the number")
            << join(good + article(QStringLiteral("0002x2"), QStringLiteral("X"), QStringLiteral("00000100")))
            << "Line 4";
        // A head record of only 13 characters, not padded by rec.
        QTest::newRow("record too short")
            << join(good + QStringList{QStringLiteral("00L200M000203")}) << "Line 4";
        // The price is the only wrong field, so the first line fails.
        QTest::newRow("price not a number")
            << join(article(QStringLiteral("000204"), QStringLiteral("X"), QStringLiteral("12,50 EU")))
            << "Line 1";
        // Padded to 5000 characters, far past the 130 of a record.
        QTest::newRow("record longer than a record can be")
            << join(good + QStringList{rec(QStringLiteral("00L200M000203"), 5000)}) << "Line 4";
    }
    void failureLeavesTableAsItWas()
    {
        QFETCH(QString, content);
        QFETCH(QString, line);
        // A row present before the import must still be the only row after a failed one.
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D05 (F1, F2) values (1, 'alt')")));
        const TableImport result = import(QStringLiteral("D05"), content);
        QCOMPARE(result.status, TableImport::Status::Failed);
        QVERIFY2(result.message.startsWith(line), qPrintable(result.message));
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select F2 from D05")).toString(), QStringLiteral("alt"));
    }

    void tableWithoutRecordsIsKept()
    {
        // D14 and D16 hold rows, so an import that finds no D14 records can be seen to leave both
        // unchanged.
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D14 (F1, F3) values (21, 400)")));
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D16 (F1, F2) values (21, 5)")));
        const QString other =
            join(article(QStringLiteral("000101"), QStringLiteral("A"), QStringLiteral("00000100")));
        // D02 and D14 get a file holding only an article, and D05 gets an empty file. Each reports
        // NoRecords instead of emptying its table.
        for (const QString& table : {QStringLiteral("D02"), QStringLiteral("D05"), QStringLiteral("D14")})
            QCOMPARE(import(table, table == QLatin1String("D05") ? QString() : other).status,
                     TableImport::Status::NoRecords);
        QCOMPARE(value(QStringLiteral("select F3 from D14")).toInt(), 400);
        QCOMPARE(value(QStringLiteral("select count(*) from D16")).toInt(), 1);
        // The base price records of an LBS file are no articles.
        QCOMPARE(import(QStringLiteral("D05"), join({rec(QStringLiteral("X100B000101000349"), 128)})).status,
                 TableImport::Status::NoRecords);
    }

    // Before an import the user is asked about the tables it empties: only
    // those ticked, replaced whole, holding rows and named by the file.
    void replacedTablesAreTheFilledOnesTheFileHolds_data()
    {
        // tables are the tables ticked, records the file, and replaced lists table:rows for each
        // table named, in order.
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("replaced");
        const QStringList articles =
            article(QStringLiteral("000101"), QStringLiteral("A"), QStringLiteral("00000100"));
        const QString recipe = rec(QStringLiteral("00R100R00501Brot"));
        const QString header = rec(QStringLiteral("00LS0049") + text24(QStringLiteral("Tschüss")));
        // All tables the import knows, in the order replacedTables reports them.
        const QStringList all = PrinterDataImport::tables();
        QTest::newRow("articles") << QStringList{QStringLiteral("D05")} << articles << "D05:2";
        // The recipe record comes first in the file, yet D05 is still named before D30.
        QTest::newRow("in list order, whatever the file's order")
            << all << QStringList{recipe} + articles << "D05:2 D30:1";
        QTest::newRow("a table the file holds nothing for is kept") << all << articles << "D05:2";
        // D02 is seeded with no row, so replacing it loses nothing and it is not named.
        QTest::newRow("an empty table loses nothing") << all << QStringList{header} << "";
        // Articles are in the file, but D05 is not ticked.
        QTest::newRow("an unticked table is not imported")
            << QStringList{QStringLiteral("D02"), QStringLiteral("D30")} << articles << "";
        // Records for D14, D20 and D99 are in the file, and all three hold rows, yet none of them
        // is named.
        QTest::newRow("formats, logos and codes keep what the file does not name")
            << all
            << QStringList{rec(QStringLiteral("004R00A21")), rec(QStringLiteral("00L00002001002")),
                           rec(QStringLiteral("00X9000012Mehl"))}
            << "";
    }
    void replacedTablesAreTheFilledOnesTheFileHolds()
    {
        QFETCH(QStringList, tables);
        QFETCH(QStringList, records);
        QFETCH(QString, replaced);
        // Every table the file rows refer to gets rows, D05 two of them, so the counts in the
        // expected text show which table they belong to.
        for (const char* sql :
             {"insert into D05 (F1, F2) values (1, 'a')", "insert into D05 (F1, F2) values (2, 'b')",
              "insert into D08 (F1) values (3)", "insert into D14 (F1) values (21)",
              "insert into D16 (F1, F2) values (21, 5)", "insert into D20 (F1) values (2)",
              "insert into D30 (F1) values (9)", "insert into D99 (F1, F2) values (1, 'alt')"})
            QVERIFY2(Sql::exec(m_fixture->master(), QLatin1String(sql)), sql);
        QByteArray bytes = m_ansi.encode(join(records));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const PrinterDataImport importer({m_fixture->master(), m_fixture->system(), WriterFixture::english()},
                                         m_ansi);
        QStringList named;
        // replacedTables reads the buffer to learn which tables the file holds and reports how
        // many rows each holds now.
        for (const ReplacedTable& table : importer.replacedTables(buffer, tables))
            named << table.table + QLatin1Char(':') + QString::number(table.rows);
        QCOMPARE(named.join(u' '), replaced);
        // A file that cannot be read hides nothing: every filled table it would replace is named.
        named.clear();
        // Given a path that cannot be opened, the ticked D08 is named because it holds a row.
        for (const ReplacedTable& table :
             importer.replacedTables(QStringLiteral("/nonexistent/ruvo.dat"), {QStringLiteral("D08")}))
            named << table.table;
        QCOMPARE(named, QStringList{QStringLiteral("D08")});
    }

    void replaceQuestionNamesTablesAndRows()
    {
        const PrinterDataImport importer({m_fixture->master(), m_fixture->system(), WriterFixture::english()},
                                         m_ansi);
        // Each table gets a line of its own, and the count takes "row" or "rows" by number.
        QCOMPARE(
            importer.replaceQuestion({{QStringLiteral("D05"), 31}, {QStringLiteral("D30"), 1}}),
            QStringLiteral("The import empties these tables and fills them from the file:\n\nD05 (31 rows)\n"
                           "D30 (1 row)\n\nThe rows they hold now are lost. Continue?"));
    }

    // A cancel in the middle of a table leaves it as it was.
    void cancelLeavesTableAsItWas()
    {
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D05 (F1, F2) values (1, 'alt')")));
        QStringList records;
        // 200 articles give 600 records, so the file is still being read when the callback
        // answers.
        for (int i = 1; i <= 200; ++i)
            records << article(QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("A"),
                               QStringLiteral("00000100"));
        QByteArray bytes = m_ansi.encode(join(records));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PrinterDataImport importer({m_fixture->master(), m_fixture->system(), WriterFixture::english()},
                                   m_ansi);
        qint64 seen = -1;
        // The callback records how many bytes were read and returns false at its first call, which
        // cancels the import. The second argument is not used here.
        const TableImport result =
            importer.importTable(QStringLiteral("D05"), buffer, [&](qint64 read, qint64) {
                seen = read;
                return false;
            });
        QCOMPARE(result.status, TableImport::Status::Cancelled);
        // seen lies between zero and the file size, which shows the cancel came while the table
        // was being read.
        QVERIFY(seen > 0 && seen < bytes.size());
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select F2 from D05")).toString(), QStringLiteral("alt"));
    }

    // Records without address are read in the page given for them, those with
    // address always in the ANSI page.
    void unaddressedRecordsInTheirOwnPage()
    {
        // The page for records without address, passed to the reader as third argument.
        const CodePage oem = CodePage::byNumber(850);
        // "ä" is 0x84 in the OEM page and 0xE4 in the ANSI page.
        QByteArray bytes = "X100M000101K\x84"
                           "se\r\n00L200M000102K\xe4"
                           "se\r\n";
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PrinterLineReader reader(buffer, m_ansi, oem);
        QStringList lines;
        while (reader.next())
            lines << reader.line();
        // Both lines come out in the same addressed form with the same "ä", although their bytes
        // differ.
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("00L200M000101Käse"), QStringLiteral("00L200M000102Käse")}));
    }

    void labelFieldsAndLogos()
    {
        // Format 21 exists in D14, and format 30 has a field in D16 that the file does not touch.
        QVERIFY(
            Sql::exec(m_fixture->master(), QStringLiteral("insert into D14 (F1, F2) values (21, 'Std')")));
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D16 (F1, F2) values (30, 5)")));
        // Entries: a text field, a logo, a line, a box, another logo; empty entry.
        const QString entries =
            QStringLiteral("0010120244005000000") + QStringLiteral("0440100500003000000") +
            QStringLiteral("1570000160464000200") + QStringLiteral("1580100200080012003") +
            QStringLiteral("0440300400004000000") + QString(19, u'0');
        // The size record holds 32 spaces, then 0464 and 0320, which are stored as F3 = 464 and F4
        // = 320.
        const QString size =
            rec(QStringLiteral("004R00A21") + QString(32, u' ') + QStringLiteral("04640320"));
        // Size and fields both go in through the D14 import, which writes D16 as well.
        const TableImport result =
            import(QStringLiteral("D14"), join({size, rec(QStringLiteral("00LR00A21") + entries)}));
        QCOMPARE(result.status, TableImport::Status::Imported);
        QCOMPARE(value(QStringLiteral("select F3 || 'x' || F4 from D14 where F1 = 21")).toString(),
                 QStringLiteral("464x320"));
        // One D16 row per nonempty entry, in entry order; the empty sixth entry adds none.
        QCOMPARE(
            value(QStringLiteral("select group_concat(F2 || ':' || F4 || ',' || F5 || ',' || F6 || ',' || F7 "
                                 "|| ',' || F9 || ',' || F10 || ',' || F11, ' ') from (select * from D16 "
                                 "where F1 = 21 order by rowid)"))
                .toString(),
            QStringLiteral("1:12,244,0,5,0,0,0 44:10,500,0,3,0,0,0 157:0,160,0,0,464,2,0 "
                           "158:10,200,0,0,120,80,3 302:30,400,0,4,0,0,0"));
        QCOMPARE(value(QStringLiteral("select F3 from D16 where F2 = 302")).toInt(), 4570);
        // The format the file does not carry keeps its field.
        QCOMPARE(value(QStringLiteral("select count(*) from D16 where F1 = 30")).toInt(), 1);
    }

    void logoSlotTwoLandsInRowTwelve()
    {
        // Rows 11 and 12 exist, neither with an image.
        for (int row : {11, 12})
            QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D20 (F1) values (?)"), {row}));
        // Slot 2: one byte a row, two rows: 0x81 then 0xFF.
        const QStringList records{rec(QStringLiteral("00L00002001002")),
                                  rec(QStringLiteral("00LD0002000281FF")),
                                  rec(QStringLiteral("00L00002000000"))};
        const TableImport result = import(QStringLiteral("D20"), join(records));
        QCOMPARE(result.status, TableImport::Status::Imported);
        // Only the row of slot 2 is written, and row 11 stays without an image.
        QCOMPARE(result.rows, 1);
        QVERIFY(value(QStringLiteral("select F3 from D20 where F1 = 11")).isNull());
        QImage image;
        QVERIFY(image.loadFromData(value(QStringLiteral("select F3 from D20 where F1 = 12")).toByteArray()));
        // The image is 8 pixels wide, one per bit of the byte, and 2 high. F4 stores the height
        // and F5 the width.
        QCOMPARE(image.size(), QSize(8, 2));
        QCOMPARE(value(QStringLiteral("select F4 || 'x' || F5 from D20 where F1 = 12")).toString(),
                 QStringLiteral("2x8"));
        // A pixel counts as black when it is darker than mid grey.
        const auto black = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        // 0x81 has only its first and last bits set, so pixels 0 and 7 of the first row are black
        // and 1 to 6 white; 0xFF blackens the whole second row.
        QVERIFY(black(0, 0) && black(7, 0) && !black(1, 0) && !black(6, 0));
        for (int x = 0; x < 8; ++x)
            QVERIFY(black(x, 1));
    }

    void logoFaults_data()
    {
        QTest::addColumn<QStringList>("records");
        // imported says whether the table import succeeds; rows stays 0 either way.
        QTest::addColumn<bool>("imported");
        // The slot named here has no row in D20, so the import succeeds but writes nothing.
        QTest::newRow("no row for the slot")
            << QStringList{rec(QStringLiteral("00L00004001001")), rec(QStringLiteral("00LD00040002FF"))}
            << true;
        // The header announces more data than follows, which fails the table.
        QTest::newRow("header promises more")
            << QStringList{rec(QStringLiteral("00L00000999999")), rec(QStringLiteral("00LD00000002FF"))}
            << false;
        // G is no hexadecimal digit.
        QTest::newRow("not hexadecimal")
            << QStringList{rec(QStringLiteral("00L00000001001")), rec(QStringLiteral("00LD00000002G1"))}
            << false;
    }
    void logoFaults()
    {
        QFETCH(QStringList, records);
        QFETCH(bool, imported);
        // Row 11 with F4 = 7 must come through every case unchanged.
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D20 (F1, F4) values (11, 7)")));
        const TableImport result = import(QStringLiteral("D20"), join(records));
        QCOMPARE(result.ok(), imported);
        QCOMPARE(result.rows, 0);
        QCOMPARE(value(QStringLiteral("select F4 from D20 where F1 = 11")).toInt(), 7);
    }

    void recipeTexts()
    {
        // Already 130 characters long, so not padded: 12 characters of prefix, the name in 24,
        // then 94 characters of text with a lone LF at position 10.
        const QString first = QStringLiteral("00R100R00501") + text24(QStringLiteral("Brot")) +
                              QString(94, u'a').replace(10, 1, u'\n');
        // ESC ends the recipe text, so the zeros after it are dropped.
        const QString second =
            QStringLiteral("00R100R00502") + QStringLiteral("Ende") + QChar(27) + QStringLiteral("000");
        // A record of another kind between the recipe's two records.
        const QString note = rec(QStringLiteral("00R100C00101Hinweis"));
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D30 (F1) values (9)")));
        const TableImport result = import(QStringLiteral("D30"), join({first, note, rec(second)}));
        QCOMPARE(result.rows, 1);
        // F1 is 5 and the name is trimmed. The text of both records runs together: 10 'a', CR LF
        // in place of the lone LF, the remaining 83 'a' and "Ende".
        QCOMPARE(value(QStringLiteral("select F1 || ' ' || F2 || ' ' || F3 from D30")).toString(),
                 QStringLiteral("5 Brot ") + QString(10, u'a') + QStringLiteral("\r\n") + QString(83, u'a') +
                     QStringLiteral("Ende"));
    }

    void ingredientCodesAreStamped()
    {
        // An old row that the import must replace.
        QVERIFY(Sql::exec(m_fixture->master(),
                          QStringLiteral("insert into D99 (F1, F2, F3) values (1, 'alt', 5)")));
        // Character 1 closes each text; "Rest" has none after it and is not stored.
        const QString stream =
            QStringLiteral("Mehl") + QChar(1) + QStringLiteral("Salz") + QChar(1) + QStringLiteral("Rest");
        const TableImport result =
            import(QStringLiteral("D99"), join({rec(QStringLiteral("00X9000012") + stream)}));
        // Two rows, Mehl and Salz, numbered from 0, each with F3 0 and the import's user stamp.
        QCOMPARE(result.rows, 2);
        QCOMPARE(value(QStringLiteral(
                           "select group_concat(F1 || F2 || F3 || ChangeUser, ',') from (select * from D99 "
                           "order by F1)"))
                     .toString(),
                 QStringLiteral("0Mehl0RUVOImport,1Salz0RUVOImport"));
    }

    // A record that is damaged, out of place or repeated fails its table,
    // names its line and leaves every table as it was.
    void damagedRecordFailsItsTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("line");
        const QStringList bread =
            article(QStringLiteral("000101"), QStringLiteral("Brot"), QStringLiteral("00000349"));
        // An L4 record of article 101 with two cells, the first filled by ConvIng2.
        const QString lines =
            rec(QStringLiteral("00L400000101") + QStringLiteral("0") +
                ArticleTexts::ConvIng2(QStringLiteral("Mehl"), false, false).leftJustified(48) +
                QStringLiteral("000101") + QStringLiteral("1") + QString(48, u' '));
        QTest::newRow("unknown record inside an article")
            << "D05" << QStringList{bread[0], bread[1], rec(QStringLiteral("00ZZ00000101")), lines, bread[2]}
            << "Line 4";
        QString values = rec(QStringLiteral("00L300000101") + QStringLiteral("3"));
        values.replace(105, 6, QStringLiteral("000349")); // F32 3.49
        values.insert(89, u'\r');                         // among the unread zeros: F32 would read 0.34
        QTest::newRow("carriage return inside a record")
            << "D05" << QStringList{bread[0], values, bread[2]} << "Line 2";
        // A NUL inside the name of the head record.
        QTest::newRow("NUL in an article's name")
            << "D05"
            << article(QStringLiteral("000101"), QStringLiteral("Bro") + QChar(0) + QStringLiteral("t"),
                       QStringLiteral("00000349"))
            << "Line 1";
        const QString customer = rec(QStringLiteral("00C100M00007") + QStringLiteral("01") +
                                     text24(QStringLiteral("Meier")) + QString(72, u' '));
        const QString customerMore = rec(QStringLiteral("00C20000007"));
        QTest::newRow("customer twice")
            << "D08" << QStringList{customer, customerMore, customer, customerMore} << "Line 3";
        // Position 16 lies inside the customer's name, which starts after the 14 characters of
        // prefix and number.
        QTest::newRow("NUL in a customer's name")
            << "D08" << QStringList{QString(customer).replace(16, 1, QChar(0))} << "Line 1";
        // The first and last record of a run of ingredient records, as in
        // recordsInSequenceAreRead.
        const QString firstCodes = rec(QStringLiteral("00X9000011") + QString(120, u'a'));
        const QString lastCodes = rec(QStringLiteral("00X9000022") + QStringLiteral("b") + QChar(1));
        // The first record repeated fails at its second appearance.
        QTest::newRow("ingredient record twice")
            << "D99" << QStringList{firstCodes, firstCodes, lastCodes} << "Line 2";
        // A run that starts with its last record fails at once.
        QTest::newRow("ingredient record missing") << "D99" << QStringList{lastCodes} << "Line 1";
        QTest::newRow("second run of ingredient records")
            << "D99" << QStringList{firstCodes, lastCodes, customer, firstCodes, lastCodes} << "Line 4";
        // The size would be read as 46 x 4032.
        QTest::newRow("carriage return in a label size record")
            << "D14"
            << QStringList{rec(QStringLiteral("004R00A21") + QString(10, u' ') + QLatin1Char('\r') +
                               QString(22, u' ') + QStringLiteral("04640320"))}
            << "Line 1";
        const QString header = rec(QStringLiteral("00LS0001") + text24(QStringLiteral("Kopf")) +
                                   QStringLiteral("02") + QString(24, u' ') + QStringLiteral("03") +
                                   QString(24, u' ') + QStringLiteral("04") + QString(24, u' '));
        QTest::newRow("header lines twice") << "D02" << QStringList{header, header} << "Line 2";
        const QString fields = rec(QStringLiteral("00LR00A21") + QStringLiteral("0010120244005000000") +
                                   QStringLiteral("0440100500003000000") + QString(4 * 19, u'0'));
        QTest::newRow("label fields twice") << "D14" << QStringList{fields, fields} << "Line 2";
        // A recipe's first record and the record that continues it.
        const QString recipe =
            rec(QStringLiteral("00R100R00501") + text24(QStringLiteral("Brot")) + QString(94, u'a'));
        const QString recipeMore = rec(QStringLiteral("00R100R00502") + QStringLiteral("b"));
        QTest::newRow("recipe twice")
            << "D30" << QStringList{recipe, recipeMore, recipe, recipeMore} << "Line 3";
        QTest::newRow("recipe line twice")
            << "D30" << QStringList{recipe, recipeMore, recipeMore} << "Line 3";
        QTest::newRow("recipe line without its first") << "D30" << QStringList{recipeMore} << "Line 1";
    }
    void damagedRecordFailsItsTable()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, records);
        QFETCH(QString, line);
        // Every table the test may import gets a row, so the snapshots taken before and after show
        // a change in any of them.
        for (const char* sql :
             {"insert into D05 (F1, F2) values (1, 'alt')", "insert into D08 (F1, F2) values (1, 'alt')",
              "insert into D99 (F1, F2) values (0, 'alt')", "insert into D14 (F1, F2) values (21, 'alt')",
              "insert into D16 (F1, F2) values (21, 5)", "insert into D02 (F1, F2) values (1, 'alt')",
              "insert into D30 (F1, F2) values (5, 'alt')"})
            QVERIFY(Sql::exec(m_fixture->master(), QLatin1String(sql)));
        const QStringList tables{"D02", "D05", "D08", "D99", "D14", "D16", "D30"};
        const QString before = snapshot(tables);
        const TableImport result = import(table, join(records));
        QCOMPARE(result.status, TableImport::Status::Failed);
        QVERIFY2(result.message.startsWith(line + QLatin1Char(' ')), qPrintable(result.message));
        // Not only the failed table but every table in the list must be as it was.
        QCOMPARE(snapshot(tables), before);
    }

    // What the writers send in sequence is read as one: texts over several
    // ingredient records, an article's records one after the other.
    void recordsInSequenceAreRead()
    {
        // 243 characters in all: 119 'a', a close, 'b', a close, 118 'c', a close, 'd', a close.
        const QString codes = QString(119, u'a') + QChar(1) + QStringLiteral("b") + QChar(1) +
                              QString(118, u'c') + QChar(1) + QStringLiteral("d") + QChar(1);
        // Cut into records of 120, 120 and 3 characters. The run of 'c' ends the second record and
        // its close falls in the third.
        const TableImport result =
            import(QStringLiteral("D99"), join({rec(QStringLiteral("00X9000011") + codes.left(120)),
                                                rec(QStringLiteral("00X9000020") + codes.mid(120, 120)),
                                                rec(QStringLiteral("00X9000032") + codes.mid(240))}));
        QCOMPARE(result.status, TableImport::Status::Imported);
        // Lengths 119, 1, 118 and 1 show that the texts crossing record boundaries come back
        // whole.
        QCOMPARE(value(QStringLiteral("select group_concat(length(F2), ',') from (select * from D99 "
                                      "order by F1)"))
                     .toString(),
                 QStringLiteral("119,1,118,1"));
    }

    // The file carries the user's formats only: the fields of the others stay.
    void labelImportReplacesTheFormatsOfTheFile_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("fields");
        // Text fields from, to; empty entries after them.
        const auto entries = [](int from, int to) {
            QString text;
            for (int field = from; field <= to; ++field)
                text +=
                    QStringLiteral("%1").arg(field, 3, 10, QChar(u'0')) + QStringLiteral("0120244005000000");
            return text + QString((6 - (to - from + 1)) * 19, u'0');
        };
        const QString size =
            rec(QStringLiteral("004R00A21") + QString(32, u' ') + QStringLiteral("04640320"));
        // Format 21's fields 1 and 3 give way to the file's 1 and 2. Formats 5 and 22 are not in
        // the file and keep theirs.
        QTest::newRow("fields of one format")
            << QStringList{size, rec(QStringLiteral("00LR00A21") + entries(1, 2))} << "5:1 21:1 21:2 22:2";
        // Two records for one format are read as one, so format 21 ends with seven fields, not
        // just the last record's one.
        QTest::newRow("fields of one format in two records")
            << QStringList{rec(QStringLiteral("00LR00A21") + entries(1, 6)),
                           rec(QStringLiteral("00LR00A21") + entries(7, 7))}
            << "5:1 21:1 21:2 21:3 21:4 21:5 21:6 21:7 22:2";
        // A format with a size record but no field records keeps its fields.
        QTest::newRow("size only") << QStringList{size} << "5:1 21:1 21:3 22:2";
    }
    void labelImportReplacesTheFormatsOfTheFile()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, fields);
        // D14 holds format 21, and D16 holds fields of it and of formats 5 and 22, which the file
        // never names.
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D14 (F1, F3) values (21, 400)")));
        for (const QString& row : {QStringLiteral("5, 1"), QStringLiteral("21, 1"), QStringLiteral("21, 3"),
                                   QStringLiteral("22, 2")})
            QVERIFY(Sql::exec(m_fixture->master(),
                              QStringLiteral("insert into D16 (F1, F2) values (%1)").arg(row)));
        QCOMPARE(import(QStringLiteral("D14"), join(records)).status, TableImport::Status::Imported);
        QCOMPARE(value(QStringLiteral("select group_concat(F1 || ':' || F2, ' ') from (select * from D16 "
                                      "order by F1, F2)"))
                     .toString(),
                 fields);
    }

    // Every user logo the writer sends comes back into its row.
    void everyLogoTheWriterSendsComesBack_data()
    {
        QTest::addColumn<bool>("lbs");
        QTest::newRow("with address") << false;
        QTest::newRow("file for the LBS cable") << true;
    }
    void everyLogoTheWriterSendsComesBack()
    {
        QFETCH(bool, lbs);
        for (int row = 11; row <= 20; ++row) {
            // Each logo its own size and one black pixel of its own.
            QImage image(8 * (row - 9), row - 8, QImage::Format_RGB32);
            image.fill(Qt::white);
            image.setPixel(row - 11, row - 11, qRgb(0, 0, 0));
            // bitmapFile gives the bytes stored in F3; F4 takes the height and F5 the width.
            QVERIFY(Sql::exec(m_fixture->master(),
                              QStringLiteral("insert into D20 (F1, F3, F4, F5) values (?, ?, ?, ?)"),
                              {row, LogoImporter::bitmapFile(image), image.height(), image.width()}));
        }
        // The writer sends D20 in the chosen mode, and the fixture keeps its text for the import
        // below.
        WriterContext context =
            m_fixture->context(lbs ? SendMode::Lbs : SendMode::Rs232, QStringLiteral("D20"));
        QVERIFY(LabelWriters::OutputD20(context));
        // Image and sizes are cleared, so whatever the import leaves came from the file.
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("update D20 set F3 = null, F4 = 0, F5 = 0")));
        // Records without address are read in page 850.
        const TableImport result = import(QStringLiteral("D20"), m_fixture->text(),
                                          QDateTime::currentDateTime(), CodePage::byNumber(850));
        QCOMPARE(result.status, TableImport::Status::Imported);
        QCOMPARE(result.rows, 10);
        for (int row = 11; row <= 20; ++row) {
            QImage image;
            QVERIFY(image.loadFromData(
                value(QStringLiteral("select F3 from D20 where F1 = %1").arg(row)).toByteArray()));
            QCOMPARE(image.size(), QSize(8 * (row - 9), row - 8));
            QCOMPARE(
                value(QStringLiteral("select F4 || 'x' || F5 from D20 where F1 = %1").arg(row)).toString(),
                QStringLiteral("%1x%2").arg(row - 8).arg(8 * (row - 9)));
            QVERIFY2(qGray(image.pixel(row - 11, row - 11)) < 128, qPrintable(QString::number(row)));
            // The pixel right of the black one must be white, so a shifted image fails.
            QVERIFY(qGray(image.pixel(row - 10, row - 11)) > 128);
        }
    }

    // Every row the import writes carries the import's change stamp.
    void importedRowsAreStamped_data()
    {
        // stamped holds "table=count" pairs: how many rows of each table must carry the import's
        // stamp.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("stamped");
        // One header record with four entries gives four D02 rows.
        QTest::newRow("header lines")
            << "D02"
            << QStringList{rec(QStringLiteral("00LS0001") + text24(QStringLiteral("Kopf")) +
                               QStringLiteral("02") + QString(24, u' ') + QStringLiteral("03") +
                               QString(24, u' ') + QStringLiteral("04") + QString(24, u' '))}
            << QStringList{"D02=4"};
        QTest::newRow("articles") << "D05"
                                  << article(QStringLiteral("000101"), QStringLiteral("Brot"),
                                             QStringLiteral("00000349"))
                                  << QStringList{"D05=1"};
        QTest::newRow("customers") << "D08"
                                   << QStringList{rec(QStringLiteral("00C100M00007") + QStringLiteral("01") +
                                                      text24("Meier") + QString(72, u' ')),
                                                  rec(QStringLiteral("00C20000007"))}
                                   << QStringList{"D08=1"};
        // Size and two fields of format 21 give one D14 row and two D16 rows. The D14 row is
        // restamped even though it already existed.
        QTest::newRow("label formats")
            << "D14"
            << QStringList{rec(QStringLiteral("004R00A21") + QString(32, u' ') + QStringLiteral("04640320")),
                           rec(QStringLiteral("00LR00A21") + QStringLiteral("0010120244005000000") +
                               QStringLiteral("0020120244005000000") + QString(4 * 19, u'0'))}
            << QStringList{"D14=1", "D16=2"};
        // Row 11 had another user; after the import it carries the import's stamp.
        QTest::newRow("logos") << "D20"
                               << QStringList{rec(QStringLiteral("00L00000001001")),
                                              rec(QStringLiteral("00LD00000002FF"))}
                               << QStringList{"D20=1"};
        QTest::newRow("recipes") << "D30" << QStringList{rec(QStringLiteral("00R100R00501") + text24("Brot"))}
                                 << QStringList{"D30=1"};
        QTest::newRow("notes") << "D31" << QStringList{rec(QStringLiteral("00R100C00501") + text24("Brot"))}
                               << QStringList{"D31=1"};
        QTest::newRow("ingredient codes")
            << "D99" << QStringList{rec(QStringLiteral("00X9000012Mehl") + QChar(1))} << QStringList{"D99=1"};
    }
    void importedRowsAreStamped()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, records);
        QFETCH(QStringList, stamped);
        // Rows with an old stamp exist beforehand, so the count shows them restamped.
        QVERIFY(
            Sql::exec(m_fixture->master(),
                      QStringLiteral("insert into D14 (F1, F2, ChangeDate, ChangeTime, ChangeUser) values "
                                     "(21, 'Std', '2001-01-01', '01:01:01', 'Anna')")));
        QVERIFY(Sql::exec(m_fixture->master(),
                          QStringLiteral("insert into D20 (F1, ChangeUser) values (11, 'Anna')")));
        // A fixed time, so ChangeDate and ChangeTime can be compared as text.
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(import(table, join(records), now).status, TableImport::Status::Imported);
        for (const QString& check : stamped) {
            // Each check names a table before '=' and gives the expected count after it.
            const QString name = check.section(u'=', 0, 0);
            QCOMPARE(value(QStringLiteral("select count(*) from %1 where ChangeDate = '2026-03-04' and "
                                          "ChangeTime = '05:06:07' and ChangeUser = 'RUVOImport'")
                               .arg(name))
                         .toInt(),
                     check.section(u'=', 1).toInt());
        }
    }

    // The records of a file export have no address; a lone LF is part of a text.
    void readerNormalizesRecords()
    {
        // Records without address, one with a lone LF inside, one of 10000 characters and a last
        // one without CR LF.
        QByteArray bytes =
            "280001Kopf\r\nX100M000101x\r\nL000020320960\r\n4T000001ABC\r\n00R100R001\nzwei\r\n" +
            QByteArray(10000, 'z') + "\r\nrest";
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PrinterLineReader reader(buffer, m_ansi);
        QStringList lines;
        // Only the first 20 characters are compared, which keeps the long record short.
        while (reader.next())
            lines << reader.line().left(20);
        // Each line gets "00" in front, and some kinds also get their record type rewritten, as
        // the first four show. The lone LF stays inside its record.
        QCOMPARE(lines, (QStringList{"00LS0001Kopf", "00L200M000101x", "00L000020320960", "00LD00020001ABC",
                                     "00R100R001\nzwei", "00zzzzzzzzzzzzzzzzzz", "00rest"}));
        // The last record has no CR LF; the reader still returns it and reports the file as broken
        // off.
        QVERIFY(reader.brokenOff());
    }
};

RUVO_TEST_MAIN(TestPrinterDataImport)
#include "tst_printerdataimport.moc"
