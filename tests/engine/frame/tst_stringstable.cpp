/*
 * Builds a fresh resource database with a STRINGS table from a small fixture of built-in texts
 * before every test, then exercises the paths around that table: StringsTable for filling, storing
 * and rebuilding texts, TextLookup for reading them back, LanDataExport for writing one language
 * to a file, TextRules for placeholder checks and StringsGridModel for editing in a grid. All of
 * them work on the one database that db() returns, so what one writes is what the next one reads.
 * init removes and recreates the file, so no test sees another's edits.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "base/OptionBits.h"
#include "frame/LanDataExport.h"
#include "frame/StringsGridModel.h"
#include "frame/StringsTable.h"
#include "frame/TextLookup.h"
#include "frame/TextRules.h"
#include "store/DatabaseHandle.h"
#include "store/ResourceDatabase.h"
#include "store/Sql.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Tab-separated fixture: a header, then one row per text number with its German, English and Dutch
// texts, where an empty field means no built-in text in that language and ^L stays in the text as
// written.
BuiltInTexts fixtureTexts()
{
    return BuiltInTexts::parse("number\tde\ten\tnl\n"
                               "2\t5000\t\t\n"
                               "3\t0\t\t\n"
                               "1001\tHinweis\tNote\tMelding\n"
                               "1002\tWarnung\tWarning\t\n"
                               "1580\tDrucker\tPrinter\tPrinter NL\n"
                               "1581\t\tEnglish only\tNederlands\n"
                               "1582\tZeile 1^LZeile 2 %1\tLine 1^LLine 2 %1\t\n");
}

// One field row of the catalogue of "STRINGS" as the installation ships it.
FieldInfo field(int fieldnr, const QString& name, bool edit, int colsort = 0)
{
    // Every field is shown and named by text 1001; only the number, name, edit flag and sort
    // position differ.
    FieldInfo info;
    info.table = QStringLiteral("STRINGS");
    info.fieldnr = fieldnr;
    info.colshow = true;
    info.dbfname = name;
    info.nameNumber = 1001;
    info.edit = edit;
    info.colsort = colsort;
    return info;
}

QList<FieldInfo> catalogueFields()
{
    // Field 1 is the ID column, not editable and sorted first; fields 2 to 10 are the editable
    // language columns L1 to L9, which gives the grid its ten columns.
    QList<FieldInfo> fields{field(1, QStringLiteral("ID"), false, 1)};
    for (int language = 1; language <= 9; ++language)
        fields << field(language + 1, QStringLiteral("L%1").arg(language), true);
    return fields;
}

} // namespace

class TestStringsTable : public QObject
{
    Q_OBJECT

private:
    // The folder outlives every test, while init replaces the database file inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHandle> m_resource;
    BuiltInTexts m_texts = fixtureTexts();

    QSqlDatabase db() const { return m_resource->db(); }
    // A new StringsTable for every call, so each check reads the table again.
    QString cell(int id, int language) const { return StringsTable(db()).text(id, language); }

private Q_SLOTS:
    void init()
    {
        // The handle is reset before the file is removed, so no open connection still holds it.
        m_resource.reset();
        const QString path = m_dir.filePath(QStringLiteral("ruvorx.db"));
        QFile::remove(path);
        // Only error messages are reported; all others are dropped.
        QVERIFY(ResourceDatabase::Create_Resource_Database(path, [](const UserMessage& m) {
            if (m.icon == UserMessage::Icon::Error)
                qWarning() << m.text;
        }));
        m_resource = std::make_unique<DatabaseHandle>(QStringLiteral("resource"));
        m_resource->setPath(path);
        QVERIFY(m_resource->open());
        // FillStrings stores four rows from the fixture, 1001, 1002, 1580 and 1582, and the later
        // tests rely on exactly these.
        QCOMPARE(ResourceDatabase::FillStrings(db(), m_texts), 4);
    }
    void cleanupTestCase() { m_resource.reset(); }

    void fillMissingTakesTheBuiltInThirdBlock()
    {
        // Three cases for the Dutch column: empty with a built-in text, already translated, and
        // null with no built-in text.
        QVERIFY(Sql::exec(db(), QStringLiteral("update STRINGS set L3 = '' where ID = 1580")));
        QVERIFY(Sql::exec(db(), QStringLiteral("update STRINGS set L3 = 'eigen' where ID = 1001")));
        QVERIFY(Sql::exec(db(), QStringLiteral("update STRINGS set L3 = null where ID = 1002")));
        // Only 1580 gets filled, so the count is 1.
        QCOMPARE(StringsTable(db()).fillMissing(m_texts, StringsTable::FilledOnOpening), 1);
        QCOMPARE(cell(1580, 3), QStringLiteral("Printer NL")); // built-in 11580
        QCOMPARE(cell(1001, 3), QStringLiteral("eigen"));      // a translation is never replaced
        QCOMPARE(cell(1002, 3), QString());                    // no built-in text to take
    }

    void setText_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<StringsTable::Outcome>("outcome");
        // Any outcome but Stored must leave the cell as it was, as setText checks afterwards.
        QTest::newRow("stored") << 1001 << 4 << "Remarque" << StringsTable::Outcome::Stored;
        QTest::newRow("line break") << 1001 << 2 << "Note\nsecond" << StringsTable::Outcome::Stored;
        // 250 characters fill the column; one more is refused as too long.
        QTest::newRow("full column") << 1001 << 2 << QString(250, u'x') << StringsTable::Outcome::Stored;
        QTest::newRow("too long") << 1001 << 2 << QString(251, u'x') << StringsTable::Outcome::TooLong;
        // Tabs and carriage returns are refused, while the line feed in the row above is stored.
        QTest::newRow("tab") << 1001 << 2 << "a\tb" << StringsTable::Outcome::ControlCharacter;
        QTest::newRow("carriage return") << 1001 << 2 << "a\rb" << StringsTable::Outcome::ControlCharacter;
        QTest::newRow("unknown number") << 4711 << 2 << "x" << StringsTable::Outcome::UnknownNumber;
        // Languages run from 1 to 9, matching the L1 to L9 columns.
        QTest::newRow("language 10") << 1001 << 10 << "x" << StringsTable::Outcome::NoSuchLanguage;
        QTest::newRow("language 0") << 1001 << 0 << "x" << StringsTable::Outcome::NoSuchLanguage;
    }
    void setText()
    {
        QFETCH(int, id);
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(StringsTable::Outcome, outcome);
        const QString before = cell(id, language);
        QCOMPARE(StringsTable(db()).setText(id, language, text), outcome);
        QCOMPARE(cell(id, language), outcome == StringsTable::Outcome::Stored ? text : before);
        // setText only changes existing rows and never adds one, not even for an unknown number.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("select count(*) from STRINGS")).toInt(), 4);
    }

    // The lookup reads the table on every call: what the editor stored is
    // the next text the program shows.
    void storedTextIsWhatTheLookupReturns()
    {
        // The lookup uses English with the ResourceEditor option and reads the same resource
        // database that the table writes.
        WorkstationSettings settings;
        settings.language = 2;
        settings.flags = Option::ResourceEditor;
        TextLookup lookup(settings, *m_resource, m_texts);
        lookup.InitLanguage();
        QCOMPARE(lookup.LoadText(1001), QStringLiteral("Note"));
        QCOMPARE(StringsTable(db()).setText(1001, 2, QStringLiteral("Notice")),
                 StringsTable::Outcome::Stored);
        QCOMPARE(lookup.LoadText(1001), QStringLiteral("Notice"));
    }

    void exportWritesOneLinePerRow()
    {
        // A semicolon inside a text is written out as it stands, without quoting.
        QVERIFY(Sql::exec(db(), QStringLiteral("update STRINGS set L1 = 'a;b' where ID = 1002")));
        // The line feed comes out as ^L in the file.
        QVERIFY(StringsTable(db()).setText(1001, 1, QStringLiteral("Hin\nweis")) ==
                StringsTable::Outcome::Stored);
        const QString path = LanDataExport::defaultPath(m_dir.path(), 1);
        QVERIFY(path.endsWith(QLatin1String("/LanData/LanData1.txt")));
        // A longer file of an earlier export is replaced, not written over.
        writeFile(path, QByteArray(4000, 'z'));
        LanDataExport exporter;
        QList<int> seen;
        QVERIFY2(exporter.write(db(), 1, path,
                                [&seen](int done, int total) {
                                    seen << done;
                                    return total == 4;
                                }),
                 qPrintable(exporter.error()));
        // Each line is number;text; ended by CR LF, rows run in ascending number, and none of the
        // 4000 bytes from before remain.
        QCOMPARE(readFile(path), QByteArray("1001;Hin^Lweis;\r\n"
                                            "1002;a;b;\r\n"
                                            "1580;Drucker;\r\n"
                                            "1582;Zeile 1^LZeile 2 %1;\r\n"));
        QCOMPARE(seen, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(exporter.rows(), 4);
    }

    void cancelledExportKeepsTheOldFile()
    {
        const QString path = LanDataExport::defaultPath(m_dir.path(), 2);
        writeFile(path, "old");
        LanDataExport exporter;
        // Returning false once the second row is reached stops the export.
        QVERIFY(!exporter.write(db(), 2, path, [](int done, int) { return done < 2; }));
        QVERIFY(exporter.cancelled());
        // The file on disk keeps its old content after the cancelled export.
        QCOMPARE(readFile(path), QByteArray("old"));
    }

    void rebuildTakesOnlyNumbersWithGermanText()
    {
        QVERIFY(StringsTable(db()).setText(1001, 2, QStringLiteral("edited")) ==
                StringsTable::Outcome::Stored);
        // 3999 has no built-in text at all.
        QVERIFY(Sql::exec(db(), QStringLiteral("insert into STRINGS (ID, L1) values (3999, 'gone')")));
        // rebuild returns the number of rows written: the fixture numbers with a German text,
        // without the edit or the extra row.
        QCOMPARE(StringsTable(db()).rebuild(m_texts), 4);
        const QList<StringsTable::Row> rows = StringsTable(db()).rows();
        QList<int> ids;
        for (const StringsTable::Row& row : rows)
            ids << row.id;
        // 1581 has English and Dutch texts but no German one.
        QCOMPARE(ids, (QList<int>{1001, 1002, 1580, 1582}));
        // The edit of 1001 is gone and the built-in English is back, while 1002 has no Dutch text
        // to restore.
        QCOMPARE(rows.at(0).text(2), QStringLiteral("Note"));
        QCOMPARE(rows.at(2).text(3), QStringLiteral("Printer NL"));
        QCOMPARE(rows.at(1).text(3), QString());
    }

    void failedRebuildKeepsTheOldTable()
    {
        QVERIFY(StringsTable(db()).setText(1001, 2, QStringLiteral("edited")) ==
                StringsTable::Outcome::Stored);
        // The trigger aborts every delete on STRINGS, so the rebuild cannot clear the table.
        QVERIFY(Sql::exec(db(), QStringLiteral("create trigger keep before delete on STRINGS "
                                               "begin select raise(abort, 'kept'); end")));
        StringsTable table(db());
        // -1 reports the failure and lastError holds the reason; the edit and the row count below
        // show the table exactly as it was before.
        QCOMPARE(table.rebuild(m_texts), -1);
        QVERIFY(table.lastError().isError());
        QCOMPARE(cell(1001, 2), QStringLiteral("edited"));
        QCOMPARE(Sql::scalar(db(), QStringLiteral("select count(*) from STRINGS")).toInt(), 4);
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("same");
        // The check compares which placeholders occur and how often, not their order: %n, named
        // forms such as %App.Major and the ^L line break each count, while a percent sign followed
        // by a space does not.
        QTest::newRow("none") << "Hinweis"
                              << "Note" << true;
        QTest::newRow("reordered") << "%1 von %2"
                                   << "%2: %1" << true;
        QTest::newRow("dropped") << "%1 von %2"
                                 << "%1 of" << false;
        QTest::newRow("added") << "Datei"
                               << "File %1" << false;
        QTest::newRow("line break dropped") << "A^LB"
                                            << "A B" << false;
        QTest::newRow("named ones") << "Version %App.Major.%App.Minor"
                                    << "v%App.Minor/%App.Major" << true;
        QTest::newRow("named one changed") << "%xF1 von %xF2"
                                           << "%xF1 of %xF3" << false;
        QTest::newRow("a percent sign is no placeholder") << "50 % Rabatt"
                                                          << "50% off" << true;
        // Counts matter, so two %1 against one %1 differ.
        QTest::newRow("counted") << "%1 %1"
                                 << "%1" << false;
    }
    void placeholders()
    {
        QFETCH(QString, german);
        QFETCH(QString, translation);
        QFETCH(bool, same);
        QCOMPARE(TextRules::samePlaceholders(german, translation), same);
    }

    void gridEditsTheCatalogueColumns()
    {
        StringsGridModel model(db());
        // The tester checks the model's answers for consistency and reports any break as a test
        // failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The function gives the caption for a text number; open takes the field catalogue as its
        // list of columns.
        QVERIFY(model.open(catalogueFields(), [](int n) { return QString::number(n); }));
        // loadRows fetches the given range of rows, here all of them.
        QVERIFY(model.loadRows(0, model.rowCount() - 1));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 10);
        // Rows come in ascending number, so row 2 is 1580.
        QCOMPARE(model.idAt(2), 1580);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
        // Column n holds language n, because column 0 is the ID.
        QCOMPARE(model.languageOfColumn(3), 3);

        QSignalSpy refused(&model, &StringsGridModel::editRefused);
        // The edit reaches the database at once, and the German column of the row keeps its stored
        // text.
        QVERIFY(model.setData(model.index(2, 2), QStringLiteral("Printer!")));
        QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("Printer!"));
        QCOMPARE(cell(1580, 2), QStringLiteral("Printer!"));
        QCOMPARE(model.storedText(2, 1), QStringLiteral("Drucker"));

        // A refused edit returns false, emits editRefused with the number and the outcome, and
        // leaves the shown text unchanged.
        QVERIFY(!model.setData(model.index(2, 2), QString(300, u'x')));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toInt(), 1580);
        QCOMPARE(refused.at(0).at(1).value<StringsTable::Outcome>(), StringsTable::Outcome::TooLong);
        QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("Printer!"));
        // The ID column cannot be set, and the row keeps its number.
        QVERIFY(!model.setData(model.index(2, 0), 99));
        QCOMPARE(model.idAt(2), 1580);

        // Sorting reads the rows again, with what was stored.
        model.sort(0, Qt::DescendingOrder);
        // After sorting the rows have to be loaded again before idAt and data answer; in
        // descending order 1580 is second.
        QVERIFY(model.loadRows(0, model.rowCount() - 1));
        QCOMPARE(model.idAt(1), 1580);
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("Printer!"));
    }
};

RUVO_TEST_MAIN(TestStringsTable)
#include "tst_stringstable.moc"
