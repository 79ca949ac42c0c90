/*
 * Tests DelimitedReader, which reads rows from a QIODevice and works out the separator (semicolon,
 * comma or tab), the encoding (UTF-8 with or without its mark, or the 1252 code page otherwise),
 * quoting, blank lines and padding. The rows helper calls start once, then calls next until it
 * returns false, collecting the encoding, the error text and the starting line of each row.
 */
#include "TestMain.h"
#include "maintenance/DelimitedReader.h"

#include <QBuffer>

using namespace ruvo;

// Files as spreadsheets and merchandise systems write them give the same rows.
class TestDelimitedReader : public QObject
{
    Q_OBJECT

    static QList<QStringList> rows(const QByteArray& bytes, DelimitedReader::Encoding* encoding = nullptr,
                                   QString* error = nullptr, QList<qint64>* lines = nullptr)
    {
        // If start fails, the helper returns an empty list and reports only the error. The
        // encoding is read after the loop, and rowLine after each next.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Code page 1252 decodes files that are not UTF-8, such as the "ANSI page" row with its
        // 0xE4 byte.
        DelimitedReader reader(buffer, CodePage::byNumber(1252));
        QList<QStringList> read;
        if (!reader.start()) {
            if (error)
                *error = reader.error();
            return read;
        }
        QStringList fields;
        while (reader.next(fields)) {
            read << fields;
            if (lines)
                *lines << reader.rowLine();
        }
        if (encoding)
            *encoding = reader.encoding();
        if (error)
            *error = reader.error();
        return read;
    }

private Q_SLOTS:
    void filesOfEveryKindGiveTheSameRows_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("encoding");
        const auto utf8 = int(DelimitedReader::Encoding::Utf8);
        // Every variant must give the same three rows. A semicolon inside quotes stays part of the
        // field, and so does an unquoted one in the tab file. The comma file quotes "2,49" because
        // there a comma separates fields.
        QTest::newRow("semicolon, LF") << QByteArray("PLU;Name;Preis\n4711;Bäckerbrot;2,49\n12;\"Kaffee; gemahlen\";7,99\n")
                                       << utf8;
        QTest::newRow("comma, CR LF, quotes")
            << QByteArray("PLU,Name,Preis\r\n4711,Bäckerbrot,\"2,49\"\r\n12,\"Kaffee; gemahlen\",\"7,99\"\r\n") << utf8;
        QTest::newRow("tab") << QByteArray("PLU\tName\tPreis\n4711\tBäckerbrot\t2,49\n12\tKaffee; gemahlen\t7,99\n")
                             << utf8;
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBFPLU;Name;Preis\n4711;Bäckerbrot;2,49\n12;Kaffee; gemahlen;7,99\n").replace(
                   "Kaffee; gemahlen", "\"Kaffee; gemahlen\"")
            << int(DelimitedReader::Encoding::Utf8WithMark);
        QTest::newRow("ANSI page") << QByteArray("PLU;Name;Preis\n4711;B\xE4""ckerbrot;2,49\n12;\"Kaffee; gemahlen\";7,99\n")
                                   << int(DelimitedReader::Encoding::Ansi);
        // Blank lines are skipped and the spaces around fields are trimmed. The last row has no
        // closing line break.
        QTest::newRow("blank lines and spaces")
            << QByteArray("PLU ; Name ; Preis\n\n 4711 ; Bäckerbrot ; 2,49 \r\n\r\n12;\"Kaffee; gemahlen\";7,99") << utf8;
    }
    void filesOfEveryKindGiveTheSameRows()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, encoding);
        DelimitedReader::Encoding found{};
        QString error;
        const QList<QStringList> read = rows(file, &found, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(int(found), encoding);
        const QList<QStringList> expected{{"PLU", "Name", "Preis"},
                                          {"4711", QStringLiteral("Bäckerbrot"), "2,49"},
                                          {"12", "Kaffee; gemahlen", "7,99"}};
        QCOMPARE(read, expected);
    }

    // A quoted field keeps its line breaks and doubled quotes; the row is
    // named by the line it starts on.
    void quotedFieldsSpanLines()
    {
        QList<qint64> lines;
        QString error;
        const QList<QStringList> read =
            rows("1;\"Brot \"\"Spezial\"\"\nzweite Zeile\";3\n2;Milch;4\n", nullptr, &error, &lines);
        QVERIFY(error.isEmpty());
        QCOMPARE(read, (QList<QStringList>{{"1", "Brot \"Spezial\"\nzweite Zeile", "3"}, {"2", "Milch", "4"}}));
        QCOMPARE(lines, (QList<qint64>{1, 3}));
    }

    void faultsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("binary") << QByteArray("PK\x03\x04\0\0zip", 9) << "not a text file";
        QTest::newRow("open quote") << QByteArray("1;2\n3;\"open\n4;5\n") << "line 2: a quoted field is not closed";
    }
    void faultsAreNamed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QString found;
        rows(file, nullptr, &found);
        QCOMPARE(found, error);
    }
};

RUVO_TEST_MAIN(TestDelimitedReader)
#include "tst_delimitedreader.moc"
