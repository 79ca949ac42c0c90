/*
 * Tests the exchange-file export and import. Whole tables or one label format are written as a
 * header line followed by one line per row: table name, database code, value count and then the
 * values, each part ended by P. Those lines are read back into a WriterFixture's SQLite databases.
 * init gives each test a new fixture and temporary directory, and cleanup deletes both. The
 * helpers build an ExchangeFiles over the fixture's system and master databases, read and write
 * files as CRLF lines in code page 1252, and fold query results into one string. The tests cover
 * value forms, round trips, stamps, refused files that must leave the tables as they were, and
 * writing to a device.
 */
#include "FullDevice.h"
#include "TestMain.h"
#include "engine/printer/WriterFixture.h"
#include "maintenance/ExchangeFiles.h"
#include "maintenance/ExchangeFormat.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Separator that ends every part of an exchange line. Because the last value is also followed by
// P, splitting a line yields a trailing empty part.
const QChar P(0xB6);

} // namespace

class TestExchangeFile : public QObject
{
    Q_OBJECT

private:
    // Owned by the test object. init creates it and cleanup deletes it, so each test slot starts
    // from freshly installed tables.
    WriterFixture* m_fixture = nullptr;
    QTemporaryDir* m_dir = nullptr;
    // Every file the helpers read or write uses this code page, the same one handed to
    // ExchangeFiles. Text written by writeFile therefore decodes on import exactly as it was
    // given.
    CodePage m_ansi = CodePage::byNumber(1252);

    // A new ExchangeFiles for each call. The list order gives the file's database codes their
    // targets: code 1 rows go to the system database and code 2 rows to the master, as the tests
    // below show. The two default QSqlDatabase entries are never opened.
    ExchangeFiles files() const
    {
        return ExchangeFiles({m_fixture->system(), m_fixture->master(), QSqlDatabase(), QSqlDatabase()},
                             m_ansi, WriterFixture::english());
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Returns an empty list when the file cannot be opened. Because every line ends in CRLF,
    // splitting "a\r\nb\r\n" gives "a", "b" and "", and removeLast drops that final empty element.
    QStringList fileLines(const QString& name) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = m_ansi.decode(file.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    // Ends the last line with CRLF as well, so fileLines on the same file returns exactly the
    // lines given.
    void writeFile(const QString& name, const QStringList& lines) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_ansi.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // The file's lines for one table, the part at (counted from 0 after table,
    // database code and value count) of every line replaced by value.
    void writeChanged(const QString& from, const QString& to, int at, const QString& value) const
    {
        // Reads through fileLines, so the changed copy keeps the header line untouched.
        QStringList lines = fileLines(from);
        // Starts at 1 to skip the header line. Every other line is changed, even if there is only
        // one row.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QStringList parts = lines[i].split(P);
            // Parts 0 to 2 are table, database code and value count, so value index at lands at 3
            // + at. For example, at 23 replaces part 26, which is column F24 of D05.
            parts[3 + at] = value;
            lines[i] = parts.join(P);
        }
        writeFile(to, lines);
    }
    // Article 101 as the record editor saves it.
    void articleBread()
    {
        // The long text F24 goes in as a bound parameter so it keeps its CRLF. On export that
        // becomes the "$$" form checked in valueForms.
        exec(QStringLiteral("insert into D05 (F1, F2, F4, F24, F31, F30, ChangeDate, ChangeTime, ChangeUser) "
                            "values (101, 'Brot', 3.49, ?, 1, 21, '2026-12-01', '08:00:00', 'RUVO')"),
             {QStringLiteral("Zutaten:\r\nMehl")});
    }
    void exec(const QString& sql, const QVariantList& params = {})
    {
        // On failure the SQL itself is printed. Because QVERIFY2 returns only from this helper,
        // the caller keeps running after a failed statement.
        QVERIFY2(Sql::exec(m_fixture->master(), sql, params), qPrintable(sql));
    }
    QString rows(const QString& sql) const
    {
        // The inner query must name its single column r. The rows are joined by spaces into one
        // string, so a whole table compares as one value, for example "21Std 58x40464 22Klein200".
        return Sql::scalar(m_fixture->master(),
                           QStringLiteral("select group_concat(r, ' ') from (%1)").arg(sql))
            .toString();
    }
    // Format 21 with twelve fields, as the label designer leaves it.
    void labelTwentyOne()
    {
        // Update and ChangeDate are set so the export's D14 line can be checked against a known
        // row.
        exec(QStringLiteral("insert into D14 (F1, F2, F3, F4, \"Update\", ChangeDate) values "
                            "(21, 'Std 58x40', 464, 320, 1, '2026-12-01')"));
        // Fields 1 to 12 of format 21, with F4 set to ten times the field number. Several tests
        // count on exactly these twelve D16 rows.
        for (int field = 1; field <= 12; ++field)
            exec(QStringLiteral("insert into D16 (F1, F2, F4, F5, F8) values (21, ?, ?, 10, 1)"),
                 {field, field * 10});
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = new WriterFixture;
        m_dir = new QTemporaryDir;
        // Only these master tables exist in the fixture. The imports and exports below touch no
        // others, apart from the X01 table made in textLongerThanItsColumn.
        for (const char* table : {"D05", "D14", "D16", "D20", "D30"})
            m_fixture->installed(m_fixture->master(), QStringLiteral("master"), QLatin1String(table));
        // The catalogue: what the record editor takes, the imports take.
        m_fixture->installed(m_fixture->system(), QStringLiteral("system"), QStringLiteral("field"), true);
    }
    void cleanup()
    {
        delete m_fixture;
        // Destroying the QTemporaryDir removes its directory and every file a test wrote there.
        delete m_dir;
    }

    void labelExportWritesHeaderFormatAndFields()
    {
        labelTwentyOne();
        // A field of format 22, which the export of format 21 must leave out. That gives 14 lines:
        // header, one D14 line and twelve D16 lines.
        exec(QStringLiteral("insert into D16 (F1, F2) values (22, 1)"));
        const ExchangeFiles::Outcome outcome = files().exportLabel(path(QStringLiteral("Label21.dat")), 21);
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        const QStringList lines = fileLines(QStringLiteral("Label21.dat"));
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines[0], QStringLiteral("[RUVO]"));
        // D14 up to its change stamp: F1, F2, F3, F4, Update.
        QCOMPARE(lines[1],
                 QStringList({"D14", " 2 ", " 5 ", "21", "Std 58x40", "464", "320", "1", ""}).join(P));
        // Each field line carries twelve values, and its first value ties it to format 21.
        for (int i = 2; i < 14; ++i)
            QVERIFY(lines[i].startsWith(QStringLiteral("D16") + P + QStringLiteral(" 2 ") + P +
                                        QStringLiteral(" 12 ") + P + QStringLiteral("21") + P));
    }

    void valueForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        // A memo's CRLF becomes "$$" in the file, and read turns it back.
        QTest::newRow("memo of two lines")
            << QVariant(QStringLiteral("eins\r\nzwei")) << int(FieldType::Memo) << "eins$$zwei";
        QTest::newRow("empty text") << QVariant() << int(FieldType::Text) << "";
        QTest::newRow("yes") << QVariant(-1) << int(FieldType::Boolean) << "-1";
        // Empty yes/no and number values are written as "0", not left empty. valueForms therefore
        // compares the read-back value only when the input was not null.
        QTest::newRow("empty yes/no") << QVariant() << int(FieldType::Boolean) << "0";
        QTest::newRow("empty number") << QVariant() << int(FieldType::Long) << "0";
        QTest::newRow("decimal") << QVariant(3.49) << int(FieldType::Double) << "3.49";
        // Bytes are written as two upper-case hex digits each. 0x00, 0xAB and 0x7F give "00AB7F".
        QTest::newRow("binary") << QVariant(QByteArray("\x00\xAB\x7f", 3)) << int(FieldType::LongBinary)
                                << "00AB7F";
    }
    void valueForms()
    {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(QString, written);
        QCOMPARE(ExchangeFormat::write(value, FieldType(type)), written);
        bool ok = false;
        // Every written form must also be readable, with ok set. That includes the "0" written for
        // an empty number.
        const QVariant back = ExchangeFormat::read(written, FieldType(type), ok);
        QVERIFY(ok);
        if (!value.isNull())
            QCOMPARE(back.toString(), value.toString());
    }

    void dateComesBackAsStored()
    {
        const QString written = ExchangeFormat::write(QStringLiteral("2026-12-01"), FieldType::DateTime);
        // Only the year is required in the written form. What matters is that read returns the
        // stored ISO text.
        QVERIFY(written.contains(QStringLiteral("2026")));
        bool ok = false;
        QCOMPARE(ExchangeFormat::read(written, FieldType::DateTime, ok).toString(),
                 QStringLiteral("2026-12-01"));
        QVERIFY(
            ExchangeFormat::read(QString(), FieldType::DateTime, ok).isNull()); // leaves the column as it is
    }

    void memoRoundTrip()
    {
        exec(QStringLiteral("insert into D30 (F1, F2, F3) values (1, 'Brot', ?)"),
             {QStringLiteral("Zeile 1\r\nZeile 2")});
        QVERIFY(files().exportTables(path(QStringLiteral("d30.dat")), {QStringLiteral("D30")}).ok);
        // Element 1 is the first row after the header. Its memo must be in the "$$" form.
        QVERIFY(fileLines(QStringLiteral("d30.dat"))[1].contains(QStringLiteral("Zeile 1$$Zeile 2")));
        // Removes the row so that only the import can bring it back with its CRLF.
        exec(QStringLiteral("delete from D30"));
        const ExchangeFiles::Outcome outcome = files().importTables(path(QStringLiteral("d30.dat")));
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(rows(QStringLiteral("select F3 as r from D30")), QStringLiteral("Zeile 1\r\nZeile 2"));
    }

    void labelOverExistingFormat()
    {
        labelTwentyOne();
        QVERIFY(files().exportLabel(path(QStringLiteral("Label21.dat")), 21).ok);
        // Every D14 row is changed, so the import has to restore both name and width of format 21.
        exec(QStringLiteral("update D14 set F2 = 'geändert', F3 = 1"));
        // Leaves fields 1 and 2 of format 21, then adds field 99 to it and a field to format 23.
        exec(QStringLiteral("delete from D16 where F2 > 2"));
        exec(QStringLiteral("insert into D16 (F1, F2) values (21, 99)"));
        exec(QStringLiteral("insert into D16 (F1, F2) values (23, 1)"));
        // The import puts back the D14 row and replaces all D16 rows of format 21 with the file's
        // twelve. Field 99 disappears, while the format 23 row is untouched, which leaves a count
        // of 1 below.
        const ExchangeFiles::Outcome outcome = files().importLabel(path(QStringLiteral("Label21.dat")));
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(outcome.format, 21);
        QCOMPARE(rows(QStringLiteral("select F1 || F2 || F3 as r from D14")),
                 QStringLiteral("21Std 58x40464"));
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D16 where F1 = 21")), QStringLiteral("12"));
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D16 where F2 = 99 or F1 = 23")),
                 QStringLiteral("1"));
    }

    void labelOfNewFormatIsAdded()
    {
        labelTwentyOne();
        QVERIFY(files().exportLabel(path(QStringLiteral("Label21.dat")), 21).ok);
        // With D14 and D16 empty, the import must add the format rather than update it.
        exec(QStringLiteral("delete from D14"));
        exec(QStringLiteral("delete from D16"));
        QVERIFY(files().importLabel(path(QStringLiteral("Label21.dat"))).ok);
        QVERIFY(files().exportLabel(path(QStringLiteral("again.dat")), 21).ok);
        // A second export of the imported format must match the first file line for line, so
        // nothing is lost or reordered on the way in.
        QCOMPARE(fileLines(QStringLiteral("again.dat")), fileLines(QStringLiteral("Label21.dat")));
    }

    // A label file that cannot be read changes nothing.
    void malformedLabelFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Five values (21, Neu, 1, 2, 0) with count 5, plus the trailing empty part. Each row
        // breaks this valid line in one way.
        const QString d14 = QStringList({"D14", " 2 ", " 5 ", "21", "Neu", "1", "2", "0", ""}).join(P);
        QTest::newRow("missing separator")
            << QStringList{"[RUVO]", QString(d14).remove(P + QStringLiteral("Neu"))};
        QTest::newRow("extra separator") << QStringList{"[RUVO]", d14 + P};
        // A count far larger than any line can hold.
        QTest::newRow("absurd value count")
            << QStringList{"[RUVO]", QString(d14).replace(" 5 ", " 99999999999 ")};
        QTest::newRow("negative value count") << QStringList{"[RUVO]", QString(d14).replace(" 5 ", " -3 ")};
        // Code 7 names none of the databases ExchangeFiles was given. Code 3 names one of the two
        // unopened ones.
        QTest::newRow("unknown database") << QStringList{"[RUVO]", QString(d14).replace(" 2 ", " 7 ")};
        QTest::newRow("database not open") << QStringList{"[RUVO]", QString(d14).replace(" 2 ", " 3 ")};
        // Only the value 1, between Neu and 2, is surrounded by separators on both sides. That
        // value becomes a letter.
        QTest::newRow("letters in a number") << QStringList{
            "[RUVO]", QString(d14).replace(P + QStringLiteral("1") + P, P + QStringLiteral("x") + P)};
        QTest::newRow("bad field line")
            << QStringList{"[RUVO]", d14, QStringList({"D16", " 2 ", " 3 ", "21", "1", "abc", ""}).join(P)};
        // The label import reads D14 and D16 only; the import of all tables reads this one too.
        QTest::newRow("odd hex digits")
            << QStringList{"[RUVO]", d14, QStringList({"D20", " 2 ", " 3 ", "11", "x", "ABC", ""}).join(P)};
        QTest::newRow("not hex digits")
            << QStringList{"[RUVO]", d14, QStringList({"D20", " 2 ", " 3 ", "11", "x", "GG", ""}).join(P)};
    }
    void malformedLabelFile()
    {
        QFETCH(QStringList, lines);
        labelTwentyOne();
        writeFile(QStringLiteral("bad.dat"), lines);
        // Lines for D20 go through importTables, because importLabel reads only D14 and D16 and
        // would never look at them.
        const bool logo = lines.last().startsWith(QLatin1String("D20"));
        const ExchangeFiles::Outcome outcome = logo ? files().importTables(path(QStringLiteral("bad.dat")))
                                                    : files().importLabel(path(QStringLiteral("bad.dat")));
        // The refusal must name a line. D14 and D16 must still hold what labelTwentyOne wrote, so
        // nothing from the file was written before the bad line was found.
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.message.contains(QStringLiteral("line ")));
        QCOMPARE(rows(QStringLiteral("select F1 || F2 || F3 as r from D14")),
                 QStringLiteral("21Std 58x40464"));
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D16")), QStringLiteral("12"));
    }

    void otherHeaderIsNotRead()
    {
        labelTwentyOne();
        // The lines would otherwise be a valid format change. Only the header differs.
        writeFile(QStringLiteral("other.dat"),
                  {"[OTHER]", QStringList({"D14", " 2 ", " 2 ", "21", "Neu", ""}).join(P)});
        const ExchangeFiles::Outcome outcome = files().importLabel(path(QStringLiteral("other.dat")));
        // A file with another header is not taken as an exchange file at all, and D14 keeps its
        // name.
        QVERIFY(!outcome.exchangeFile);
        QCOMPARE(rows(QStringLiteral("select F2 as r from D14")), QStringLiteral("Std 58x40"));
    }

    // A label file is one user format: a file that names another format in a
    // field line, or none, or one outside 21 .. 50, changes nothing.
    void labelFileOfOneFormat_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("named"); // the line or the file the message names
        // A D14 line for the given format with a value count of 5. d16 gives a field line with a
        // count of 3 whose last value is empty.
        const auto d14 = [](const char* format) {
            return QStringList({"D14", " 2 ", " 5 ", format, "Neu", "100", "200", "0", ""}).join(P);
        };
        const auto d16 = [](const char* format, const char* field) {
            return QStringList({"D16", " 2 ", " 3 ", format, field, "", ""}).join(P);
        };
        QTest::newRow("field of another format")
            << QStringList{"[RUVO]", d14("21"), d16("21", "1"), d16("22", "2")} << "line 4";
        QTest::newRow("field before its format line")
            << QStringList{"[RUVO]", d16("22", "1"), d14("21"), d16("21", "2")} << "line 2";
        QTest::newRow("second format line")
            << QStringList{"[RUVO]", d14("21"), d14("22"), d16("21", "1")} << "line 3";
        QTest::newRow("same format line twice")
            << QStringList{"[RUVO]", d14("21"), d14("21"), d16("21", "1")} << "line 3";
        // Formats 5 and 51 fall outside the user formats, so their own format line is the one
        // refused.
        QTest::newRow("printer's own format") << QStringList{"[RUVO]", d14("5"), d16("5", "1")} << "line 2";
        QTest::newRow("beyond the user formats")
            << QStringList{"[RUVO]", d14("51"), d16("51", "1")} << "line 2";
        // With no format line there is no line to blame, and the message names the file instead.
        QTest::newRow("no format line")
            << QStringList{"[RUVO]", d16("21", "1"), d16("21", "2")} << "fields.dat";
        QTest::newRow("format line for the system database")
            << QStringList{"[RUVO]", QString(d14("21")).replace(" 2 ", " 1 "), d16("21", "1")} << "line 2";
    }
    void labelFileOfOneFormat()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, named);
        labelTwentyOne();
        // Format 22 with three fields. This lets the test see that a refused file did not touch a
        // format other than the one it names.
        exec(QStringLiteral("insert into D14 (F1, F2, F3, F4) values (22, 'Klein', 200, 100)"));
        for (int field = 1; field <= 3; ++field)
            exec(QStringLiteral("insert into D16 (F1, F2, F4) values (22, ?, 5)"), {field});
        const QString before =
            rows(QStringLiteral("select F1 || '/' || F2 || '/' || F4 as r from D16 order by F1, F2"));
        writeFile(QStringLiteral("fields.dat"), lines);
        const ExchangeFiles::Outcome outcome = files().importLabel(path(QStringLiteral("fields.dat")));
        // The file is recognised as an exchange file but refused. Both D14 rows and every D16 row
        // must match the state from before the import.
        QVERIFY(outcome.exchangeFile);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(named), qPrintable(outcome.message));
        QCOMPARE(rows(QStringLiteral("select F1 || F2 || F3 as r from D14 order by F1")),
                 QStringLiteral("21Std 58x40464 22Klein200"));
        QCOMPARE(rows(QStringLiteral("select F1 || '/' || F2 || '/' || F4 as r from D16 order by F1, F2")),
                 before);
    }

    // Rows are held to what the record editor takes: a file that the editor
    // could not have produced is refused with its line and column named.
    void valueTheEditorRefuses_data()
    {
        // Value index, so the column is F(at + 1): 0 is F1, 3 is F4, 23 is F24 and 30 is F31.
        QTest::addColumn<int>("at"); // the column, counted from 0
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("column");
        QTest::newRow("negative article") << 0 << "-5"
                                          << "F1";
        QTest::newRow("article with a fraction") << 0 << "101.5"
                                                 << "F1";
        QTest::newRow("negative price") << 3 << "-12.5"
                                        << "F4";
        QTest::newRow("price wider than its field") << 3 << "1234567.5"
                                                    << "F4";
        QTest::newRow("control character in the name") << 1 << QStringLiteral("Br\x01ot") << "F2";
        QTest::newRow("name of 100,000 characters") << 1 << QString(100000, u'x') << "F2";
        // Names may hold 24 characters. valueTheEditorTakes accepts 24, and 25 is refused.
        QTest::newRow("name one longer than its field") << 1 << QString(25, u'x') << "F2";
        QTest::newRow("tab in the long text") << 23 << QStringLiteral("Mehl\tSalz") << "F24";
        // F31 is exported as 1 and 0 is accepted, but 7 is refused.
        QTest::newRow("value the drop-down does not offer") << 30 << "7"
                                                            << "F31";
        QTest::newRow("negative format reference") << 29 << "-1"
                                                   << "F30";
    }
    void valueTheEditorRefuses()
    {
        QFETCH(int, at);
        QFETCH(QString, value);
        QFETCH(QString, column);
        articleBread();
        QVERIFY(files().exportTables(path(QStringLiteral("d05.dat")), {QStringLiteral("D05")}).ok);
        writeChanged(QStringLiteral("d05.dat"), QStringLiteral("bad.dat"), at, value);
        // The name is changed first so that any write from the refused file would show. The row
        // must stay as 101, Alt, 3.49 and 1.
        exec(QStringLiteral("update D05 set F2 = 'Alt'"));
        const ExchangeFiles::Outcome outcome = files().importTables(path(QStringLiteral("bad.dat")));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(QStringLiteral("line 2")) && outcome.message.contains(column),
                 qPrintable(outcome.message));
        QCOMPARE(rows(QStringLiteral("select F1 || F2 || F4 || F31 as r from D05")),
                 QStringLiteral("101Alt3.491"));
    }

    // What the editor saves comes back: the same rule takes umlauts, line
    // breaks in a long text, amounts to the cent and full-width fields.
    void valueTheEditorTakes_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // The umlauts pass through code page 1252 both ways and must come out unchanged.
        QTest::newRow("name with umlauts") << 1 << QStringLiteral("Weißbrot Größe ä") << "Weißbrot Größe ä";
        QTest::newRow("name as wide as its field") << 1 << QString(24, u'x') << QString(24, u'x');
        // "$$" in the file is stored as CRLF, so three lines are stored as "a\r\nb\r\nc".
        QTest::newRow("long text of three lines") << 23 << "a$$b$$c"
                                                  << "a\r\nb\r\nc";
        QTest::newRow("widest price") << 3 << "999999.99"
                                      << "999999.99";
        QTest::newRow("other drop-down entry") << 30 << "0"
                                               << "0";
    }
    void valueTheEditorTakes()
    {
        QFETCH(int, at);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        articleBread();
        QVERIFY(files().exportTables(path(QStringLiteral("d05.dat")), {QStringLiteral("D05")}).ok);
        writeChanged(QStringLiteral("d05.dat"), QStringLiteral("good.dat"), at, value);
        const ExchangeFiles::Outcome outcome = files().importTables(path(QStringLiteral("good.dat")));
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        // Same mapping as writeChanged: value index at is column F(at + 1).
        const QString column = QStringLiteral("F%1").arg(at + 1);
        QCOMPARE(
            Sql::scalar(m_fixture->master(), QStringLiteral("select %1 from D05").arg(column)).toString(),
            stored);
    }

    // A table the catalogue does not describe still keeps its declared widths.
    void textLongerThanItsColumn()
    {
        // X01 exists only as this declaration, with F2 a text of width 5.
        m_fixture->table(m_fixture->master(),
                         QStringLiteral("@table|X01\n@column|F1|Long\n@column|F2|Text|5\n"
                                        "@index|Main|F1\n"));
        writeFile(QStringLiteral("x01.dat"),
                  {"[RUVO]", QStringList({"X01", " 2 ", " 2 ", "1", "fünf", ""}).join(P),
                   QStringList({"X01", " 2 ", " 2 ", "2", "sechs!", ""}).join(P)});
        const ExchangeFiles::Outcome outcome = files().importTables(path(QStringLiteral("x01.dat")));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(QStringLiteral("line 3")), qPrintable(outcome.message));
        // Not even the valid first row is kept when a later line is refused.
        QCOMPARE(rows(QStringLiteral("select count(*) as r from X01")), QStringLiteral("0"));
    }

    // The system database takes rows from a file only when that is asked for.
    void systemRowsOnlyWhenAsked()
    {
        writeFile(QStringLiteral("system.dat"),
                  {"[RUVO]",
                   QStringList({"output", " 1 ", " 7 ", "1", "X99", "1", "0", "6", "F1", "", ""}).join(P)});
        const auto count = [this] {
            return Sql::scalar(m_fixture->system(), QStringLiteral("select count(*) from output")).toInt();
        };
        // By default, system rows are refused with the line named and the table stays empty. Only
        // SystemRows::Read writes the row.
        const ExchangeFiles::Outcome refused = files().importTables(path(QStringLiteral("system.dat")));
        QVERIFY(!refused.ok);
        QVERIFY2(refused.message.contains(QStringLiteral("line 2")), qPrintable(refused.message));
        QCOMPARE(count(), 0);
        const ExchangeFiles::Outcome asked =
            files().importTables(path(QStringLiteral("system.dat")), ExchangeFiles::SystemRows::Read);
        QVERIFY2(asked.ok, qPrintable(asked.message));
        QCOMPARE(count(), 1);
    }

    // Every row an import writes is stamped as changed by the import, so a
    // send running alongside does not take it for a row it sent.
    void importedRowsAreStamped()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Two rows with an old stamp. The file replaces row 1, adds row 3 and leaves row 2 alone.
        exec(QStringLiteral("insert into D30 (F1, F2, ChangeDate, ChangeTime, ChangeUser) values "
                            "(1, 'Brot', '2026-01-01', '08:00:00', 'RUVO'), (2, 'Kuchen', '2026-01-01', "
                            "'08:00:00', 'RUVO')"));
        writeFile(QStringLiteral("d30.dat"),
                  {"[RUVO]", QStringList({"D30", " 2 ", " 2 ", "1", "Brot neu", ""}).join(P),
                   QStringList({"D30", " 2 ", " 2 ", "3", "Torte", ""}).join(P)});
        const ExchangeFiles::Outcome tables = files().importTables(path(QStringLiteral("d30.dat")));
        QVERIFY2(tables.ok, qPrintable(tables.message));
        // Only the rows the import wrote carry the import's user stamp. Row 2 keeps its own.
        QCOMPARE(rows(QStringLiteral("select F1 || ChangeUser as r from D30 order by F1")),
                 QStringLiteral("1RUVOImport 2RUVO 3RUVOImport"));
        // Both imported rows get today's date and a new time instead of the old one.
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D30 where ChangeDate >= '%1' and "
                                     "ChangeTime <> '08:00:00'")
                          .arg(today)),
                 QStringLiteral("2"));

        // The label import stamps the one D14 row and all twelve D16 rows it writes.
        labelTwentyOne();
        QVERIFY(files().exportLabel(path(QStringLiteral("Label21.dat")), 21).ok);
        QVERIFY(files().importLabel(path(QStringLiteral("Label21.dat"))).ok);
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D14 where ChangeUser = 'RUVOImport' and "
                                     "ChangeDate >= '%1'")
                          .arg(today)),
                 QStringLiteral("1"));
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D16 where ChangeUser = 'RUVOImport' and "
                                     "ChangeDate >= '%1'")
                          .arg(today)),
                 QStringLiteral("12"));
    }

    // A device is written in place and its write errors fail the export; it is
    // never replaced by a regular file.
    void exportToFullDevice()
    {
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("full"));
        // makeFullDevice may be impossible where the test runs, and then the test is skipped
        // instead of failing.
        if (!makeFullDevice(full))
            QSKIP("no full device can be made here");
        labelTwentyOne();
        for (const bool label : {false, true}) {
            const ExchangeFiles::Outcome outcome =
                label ? files().exportLabel(full, 21) : files().exportTables(full, {QStringLiteral("D16")});
            QVERIFY(!outcome.ok);
            // The message must name the path, and afterwards the path must still exist and not be
            // a regular file.
            QVERIFY2(outcome.message.contains(full), qPrintable(outcome.message));
            const QFileInfo after(full);
            QVERIFY(after.exists() && !after.isFile());
        }
    }
};

RUVO_TEST_MAIN(TestExchangeFile)
#include "tst_exchangefile.moc"
