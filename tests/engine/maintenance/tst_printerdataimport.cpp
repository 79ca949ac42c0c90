#include "TestMain.h"
#include "engine/printer/WriterFixture.h"
#include "maintenance/ArticleImporter.h"
#include "maintenance/LogoImporter.h"
#include "maintenance/PrinterDataImport.h"
#include "maintenance/PrinterLineReader.h"
#include "printer/ArticleTexts.h"

#include <QBuffer>
#include <QImage>

using namespace ruvo;

namespace {

// A record with address as the writers close it: filled with "0" to 130 characters.
QString rec(const QString& text, int length = 130)
{
    return text.leftJustified(length, u'0');
}

QString join(const QStringList& records)
{
    return records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString text24(const QString& text)
{
    return text.leftJustified(24, u' ');
}

// An article block: L2 with number, key, two name lines and price in hundredths.
QStringList article(const QString& number, const QString& name, const QString& price,
                    const QString& longText = {})
{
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
    WriterFixture* m_fixture = nullptr;
    CodePage m_ansi = CodePage::byNumber(1252);

    TableImport import(const QString& table, const QString& content)
    {
        QByteArray bytes = m_ansi.encode(content);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PrinterDataImport importer({m_fixture->master(), m_fixture->system(), WriterFixture::english()},
                                   m_ansi);
        return importer.importTable(table, buffer);
    }
    QVariant value(const QString& sql) { return Sql::scalar(m_fixture->master(), sql); }

private Q_SLOTS:
    void init()
    {
        m_fixture = new WriterFixture;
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
        const QString cell = ArticleTexts::ConvIng2(text, noComma, unbound).leftJustified(48, u' ', true);
        QCOMPARE(ArticleImporter::decodeCell(cell), text);
    }

    void cellOddContent_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("end mark stops") << QStringLiteral(" a b") + QChar(24) + QStringLiteral(" c") << "ab";
        QTest::newRow("unknown characters kept") << "x y z"
                                                 << "xyz";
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
        const QString last =
            rec(QStringLiteral("00LS0049") + text24(QStringLiteral("Tschüss")) + QStringLiteral("50") +
                text24(QStringLiteral("Ende\tText")) + QStringLiteral("51") + text24(QStringLiteral("nie")));
        const TableImport result = import(QStringLiteral("D02"), join({last}));
        QCOMPARE(result.status, TableImport::Status::Imported);
        QCOMPARE(result.rows, 2);
        QCOMPARE(value(QStringLiteral("select F2 from D02 where F1 = 49")).toString(),
                 QStringLiteral("Tschüss"));
        QCOMPARE(value(QStringLiteral("select F2 from D02 where F1 = 50")).toString(),
                 QStringLiteral("EndeText"));
    }

    void articleFromRecords()
    {
        QStringList records = article(QStringLiteral("000101"), QStringLiteral("Roggenbrot"),
                                      QStringLiteral("00000349"), QStringLiteral("Zeile 1\tZeile 2"));
        records.insert(
            2, rec(QStringLiteral("00L400000101") + QStringLiteral("0") +
                   ArticleTexts::ConvIng2(QStringLiteral("#0012, Wasser"), false, false).leftJustified(48) +
                   QStringLiteral("0000000")));
        const TableImport result = import(QStringLiteral("D05"), join(records));
        QCOMPARE(result.status, TableImport::Status::Imported);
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
        QTest::newRow("record too short")
            << join(good + QStringList{QStringLiteral("00L200M000203")}) << "Line 4";
        QTest::newRow("price not a number")
            << join(article(QStringLiteral("000204"), QStringLiteral("X"), QStringLiteral("12,50 EU")))
            << "Line 1";
        QTest::newRow("record longer than a record can be")
            << join(good + QStringList{rec(QStringLiteral("00L200M000203"), 5000)}) << "Line 4";
    }
    void failureLeavesTableAsItWas()
    {
        QFETCH(QString, content);
        QFETCH(QString, line);
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D05 (F1, F2) values (1, 'alt')")));
        const TableImport result = import(QStringLiteral("D05"), content);
        QCOMPARE(result.status, TableImport::Status::Failed);
        QVERIFY2(result.message.startsWith(line), qPrintable(result.message));
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select F2 from D05")).toString(), QStringLiteral("alt"));
    }

    void tableWithoutRecordsIsKept()
    {
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D14 (F1, F3) values (21, 400)")));
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D16 (F1, F2) values (21, 5)")));
        const QString other =
            join(article(QStringLiteral("000101"), QStringLiteral("A"), QStringLiteral("00000100")));
        for (const QString& table : {QStringLiteral("D02"), QStringLiteral("D05"), QStringLiteral("D14")})
            QCOMPARE(import(table, table == QLatin1String("D05") ? QString() : other).status,
                     TableImport::Status::NoRecords);
        QCOMPARE(value(QStringLiteral("select F3 from D14")).toInt(), 400);
        QCOMPARE(value(QStringLiteral("select count(*) from D16")).toInt(), 1);
        // The base price records of an LBS file are no articles.
        QCOMPARE(import(QStringLiteral("D05"), join({rec(QStringLiteral("X100B000101000349"), 128)})).status,
                 TableImport::Status::NoRecords);
    }

    // A cancel in the middle of a table leaves it as it was.
    void cancelLeavesTableAsItWas()
    {
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D05 (F1, F2) values (1, 'alt')")));
        QStringList records;
        for (int i = 1; i <= 200; ++i)
            records << article(QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("A"),
                               QStringLiteral("00000100"));
        QByteArray bytes = m_ansi.encode(join(records));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PrinterDataImport importer({m_fixture->master(), m_fixture->system(), WriterFixture::english()},
                                   m_ansi);
        qint64 seen = -1;
        const TableImport result =
            importer.importTable(QStringLiteral("D05"), buffer, [&](qint64 read, qint64) {
                seen = read;
                return false;
            });
        QCOMPARE(result.status, TableImport::Status::Cancelled);
        QVERIFY(seen > 0 && seen < bytes.size());
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select F2 from D05")).toString(), QStringLiteral("alt"));
    }

    // Records without address are read in the page given for them, those with
    // address always in the ANSI page.
    void unaddressedRecordsInTheirOwnPage()
    {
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
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("00L200M000101Käse"), QStringLiteral("00L200M000102Käse")}));
    }

    void labelFieldsAndLogos()
    {
        QVERIFY(
            Sql::exec(m_fixture->master(), QStringLiteral("insert into D14 (F1, F2) values (21, 'Std')")));
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D16 (F1, F2) values (30, 5)")));
        // Entries: a text field, a logo, a line, a box, another logo; empty entry.
        const QString entries =
            QStringLiteral("0010120244005000000") + QStringLiteral("0440100500003000000") +
            QStringLiteral("1570000160464000200") + QStringLiteral("1580100200080012003") +
            QStringLiteral("0440300400004000000") + QString(19, u'0');
        const QString size =
            rec(QStringLiteral("004R00A21") + QString(32, u' ') + QStringLiteral("04640320"));
        const TableImport result =
            import(QStringLiteral("D14"), join({size, rec(QStringLiteral("00LR00A21") + entries)}));
        QCOMPARE(result.status, TableImport::Status::Imported);
        QCOMPARE(value(QStringLiteral("select F3 || 'x' || F4 from D14 where F1 = 21")).toString(),
                 QStringLiteral("464x320"));
        QCOMPARE(
            value(QStringLiteral("select group_concat(F2 || ':' || F4 || ',' || F5 || ',' || F6 || ',' || F7 "
                                 "|| ',' || F9 || ',' || F10 || ',' || F11, ' ') from (select * from D16 "
                                 "order by rowid)"))
                .toString(),
            QStringLiteral("1:12,244,0,5,0,0,0 44:10,500,0,3,0,0,0 157:0,160,0,0,464,2,0 "
                           "158:10,200,0,0,120,80,3 302:30,400,0,4,0,0,0"));
        QCOMPARE(value(QStringLiteral("select F3 from D16 where F2 = 302")).toInt(), 4570);
    }

    void logoSlotTwoLandsInRowTwelve()
    {
        for (int row : {11, 12})
            QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D20 (F1) values (?)"), {row}));
        // Slot 2: one byte a row, two rows: 0x81 then 0xFF.
        const QStringList records{rec(QStringLiteral("00L00002001002")),
                                  rec(QStringLiteral("00LD0002000281FF")),
                                  rec(QStringLiteral("00L00002000000"))};
        const TableImport result = import(QStringLiteral("D20"), join(records));
        QCOMPARE(result.status, TableImport::Status::Imported);
        QCOMPARE(result.rows, 1);
        QVERIFY(value(QStringLiteral("select F3 from D20 where F1 = 11")).isNull());
        QImage image;
        QVERIFY(image.loadFromData(value(QStringLiteral("select F3 from D20 where F1 = 12")).toByteArray()));
        QCOMPARE(image.size(), QSize(8, 2));
        QCOMPARE(value(QStringLiteral("select F4 || 'x' || F5 from D20 where F1 = 12")).toString(),
                 QStringLiteral("2x8"));
        const auto black = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        QVERIFY(black(0, 0) && black(7, 0) && !black(1, 0) && !black(6, 0));
        for (int x = 0; x < 8; ++x)
            QVERIFY(black(x, 1));
    }

    void logoFaults_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<bool>("imported");
        QTest::newRow("no row for the slot")
            << QStringList{rec(QStringLiteral("00L00004001001")), rec(QStringLiteral("00LD00040002FF"))}
            << true;
        QTest::newRow("header promises more")
            << QStringList{rec(QStringLiteral("00L00000999999")), rec(QStringLiteral("00LD00000002FF"))}
            << false;
        QTest::newRow("not hexadecimal")
            << QStringList{rec(QStringLiteral("00L00000001001")), rec(QStringLiteral("00LD00000002G1"))}
            << false;
    }
    void logoFaults()
    {
        QFETCH(QStringList, records);
        QFETCH(bool, imported);
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D20 (F1, F4) values (11, 7)")));
        const TableImport result = import(QStringLiteral("D20"), join(records));
        QCOMPARE(result.ok(), imported);
        QCOMPARE(result.rows, 0);
        QCOMPARE(value(QStringLiteral("select F4 from D20 where F1 = 11")).toInt(), 7);
    }

    void recipeTexts()
    {
        const QString first = QStringLiteral("00R100R00501") + text24(QStringLiteral("Brot")) +
                              QString(94, u'a').replace(10, 1, u'\n');
        const QString second =
            QStringLiteral("00R100R00502") + QStringLiteral("Ende") + QChar(27) + QStringLiteral("000");
        const QString note = rec(QStringLiteral("00R100C00101Hinweis"));
        QVERIFY(Sql::exec(m_fixture->master(), QStringLiteral("insert into D30 (F1) values (9)")));
        const TableImport result = import(QStringLiteral("D30"), join({first, note, rec(second)}));
        QCOMPARE(result.rows, 1);
        QCOMPARE(value(QStringLiteral("select F1 || ' ' || F2 || ' ' || F3 from D30")).toString(),
                 QStringLiteral("5 Brot ") + QString(10, u'a') + QStringLiteral("\r\n") + QString(83, u'a') +
                     QStringLiteral("Ende"));
    }

    void ingredientCodesAreStamped()
    {
        QVERIFY(Sql::exec(m_fixture->master(),
                          QStringLiteral("insert into D99 (F1, F2, F3) values (1, 'alt', 5)")));
        const QString stream =
            QStringLiteral("Mehl") + QChar(1) + QStringLiteral("Salz") + QChar(1) + QStringLiteral("Rest");
        const TableImport result =
            import(QStringLiteral("D99"), join({rec(QStringLiteral("00X9000012") + stream)}));
        QCOMPARE(result.rows, 2);
        QCOMPARE(value(QStringLiteral(
                           "select group_concat(F1 || F2 || F3 || ChangeUser, ',') from (select * from D99 "
                           "order by F1)"))
                     .toString(),
                 QStringLiteral("0Mehl0RUVOImport,1Salz0RUVOImport"));
    }

    // The records of a file export have no address; a lone LF is part of a text.
    void readerNormalizesRecords()
    {
        QByteArray bytes =
            "280001Kopf\r\nX100M000101x\r\nL000020320960\r\n4T000001ABC\r\n00R100R001\nzwei\r\n" +
            QByteArray(10000, 'z') + "\r\nrest";
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PrinterLineReader reader(buffer, m_ansi);
        QStringList lines;
        while (reader.next())
            lines << reader.line().left(20);
        QCOMPARE(lines, (QStringList{"00LS0001Kopf", "00L200M000101x", "00L000020320960", "00LD00020001ABC",
                                     "00R100R001\nzwei", "00zzzzzzzzzzzzzzzzzz", "00rest"}));
        QVERIFY(reader.brokenOff());
    }
};

RUVO_TEST_MAIN(TestPrinterDataImport)
#include "tst_printerdataimport.moc"
