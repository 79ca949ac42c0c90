/*
 * Checks PoExchange, which exports the resource database's strings table to gettext PO files one
 * language at a time and imports edited files back, and PoFile, which reads and writes the PO
 * format itself. Each test starts from a fresh resource database filled with the built-in texts,
 * so string ids such as 1001, 1002 and 3944 are present. An import reports how many texts changed
 * and which entries were refused; refused entries are skipped while their neighbours are stored,
 * whereas a file that fails to parse stores nothing. PoExchange::describe turns a result into
 * message lines naming the file.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "frame/PoExchange.h"
#include "frame/PoFile.h"
#include "frame/StringsTable.h"
#include "store/DatabaseHandle.h"
#include "store/ResourceDatabase.h"
#include "store/Sql.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

QByteArray header(int language)
{
    return QByteArray("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; "
                      "charset=UTF-8\\n\"\n\"X-RUVO-Language: ") +
           QByteArray::number(language) + "\\n\"\n\n";
}

} // namespace

// Translations exchanged with translators' tools as gettext PO files.
class TestPoExchange : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated in init for every test and released in cleanupTestCase.
    std::unique_ptr<DatabaseHandle> m_resource;

    QSqlDatabase db() const { return m_resource->db(); }
    // Reads one stored text through StringsTable for the given id and language.
    QString cell(int id, int language) const { return StringsTable(db()).text(id, language); }
    // Flattens the table to rows of the id followed by every language's text, so whole-table
    // comparisons catch a change in any column.
    QList<QStringList> table() const
    {
        QList<QStringList> rows;
        for (const StringsTable::Row& row : StringsTable(db()).rows())
            rows << (QStringList{QString::number(row.id)} + row.texts);
        return rows;
    }
    // The file with the header's revision date left out.
    static QByteArray withoutDate(QByteArray po)
    {
        // Cuts from the field name up to the line end, keeping the newline, so two exports made at
        // different times compare equal.
        const qsizetype at = po.indexOf("PO-Revision-Date:");
        return po.remove(at, po.indexOf('\n', at) - at);
    }

private Q_SLOTS:
    void init()
    {
        // The old handle is dropped before its file is deleted and created again, so every test
        // sees the unchanged shipped table.
        m_resource.reset();
        const QString path = m_dir.filePath(QStringLiteral("ruvorx.db"));
        QFile::remove(path);
        QVERIFY(ResourceDatabase::Create_Resource_Database(path, {}));
        m_resource = std::make_unique<DatabaseHandle>(QStringLiteral("resource"));
        m_resource->setPath(path);
        QVERIFY(m_resource->open());
        // Filling with the shipped texts is expected to report more than 500.
        QVERIFY(ResourceDatabase::FillStrings(db(), BuiltInTexts::shipped()) > 500);
    }
    void cleanupTestCase() { m_resource.reset(); }

    void roundTripOfTheWholeTableChangesNothing_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 2;
        QTest::newRow("Dutch") << 3;
        // Language 7 has no translations, and the round trip must still leave its column exactly
        // as it was.
        QTest::newRow("language 7, untranslated") << 7;
    }
    void roundTripOfTheWholeTableChangesNothing()
    {
        QFETCH(int, language);
        const QList<QStringList> before = table();
        PoExchange exchange(db());
        const QString path = m_dir.filePath(QStringLiteral("texts.po"));
        QVERIFY2(exchange.writePo(language, path), qPrintable(exchange.error()));

        // The file is one the gettext tools take.
        const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
        // The format check needs msgfmt; without it the test fails rather than skipping.
        if (msgfmt.isEmpty())
            QFAIL("msgfmt (gettext) is not installed");
        QProcess check;
        check.start(msgfmt,
                    {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());

        const PoExchange::ImportResult result = exchange.importPo(readFile(path), language);
        QVERIFY(result.ok());
        // Re-importing an unchanged export changes nothing and reports no unknown, duplicate or
        // placeholder problems.
        QCOMPARE(result.changed, 0);
        QVERIFY(result.unknown.isEmpty() && result.duplicate.isEmpty() && result.placeholders.isEmpty());
        QCOMPARE(table(), before);
        // An export taken after the import matches the written file except for the revision date.
        QCOMPARE(withoutDate(exchange.exportPo(language)), withoutDate(readFile(path)));
    }

    void oneChangedEntryChangesOneText()
    {
        PoExchange exchange(db());
        QByteArray po = exchange.exportPo(2);
        const QByteArray entry = "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Note\"\n";
        QVERIFY(po.contains(entry));
        // A translator comment and a fuzzy flag are added together with the new text.
        po.replace(
            entry,
            "# checked by the shop\n#, fuzzy\nmsgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Notice\"\n");
        QList<QStringList> expected = table();
        for (QStringList& row : expected) {
            // The second column after the id holds the language 2 text, the only cell the import
            // should change.
            if (row.first() == QLatin1String("1001"))
                row[2] = QStringLiteral("Notice");
        }
        const PoExchange::ImportResult result = exchange.importPo(po, 2);
        QVERIFY(result.ok());
        QCOMPARE(result.changed, 1);
        QCOMPARE(table(), expected);
        // The flag and the comment come back with the next export, of this language only.
        QVERIFY(exchange.exportPo(2).contains(
            "# checked by the shop\n#, fuzzy\nmsgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Notice\"\n"));
        // Language 3 keeps its own text for 1001 and gets neither the comment nor the flag stored
        // for language 2.
        QVERIFY(exchange.exportPo(3).contains("msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Melding\"\n"));
        QVERIFY(!exchange.exportPo(3).contains("checked by the shop"));
    }

    void refusedEntries_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QString>("report");
        // Each row is one refused entry and the text the report must contain: the unknown id 4999,
        // a non-numeric context, a dropped %1, an added line break, a repeated context, an empty
        // msgstr, a text of 251 characters and a tab.
        QTest::newRow("unknown number")
            << QByteArray("msgctxt \"4999\"\nmsgid \"x\"\nmsgstr \"y\"\n") << "4999";
        QTest::newRow("no number") << QByteArray("msgctxt \"abc\"\nmsgid \"x\"\nmsgstr \"y\"\n") << "abc";
        QTest::newRow("missing placeholder")
            << QByteArray("msgctxt \"3944\"\nmsgid \"x\"\nmsgstr \"%1 written.\"\n") << "3944";
        QTest::newRow("added line break")
            << QByteArray("msgctxt \"1002\"\nmsgid \"x\"\nmsgstr \"War^Lning\"\n") << "1002";
        QTest::newRow("duplicate") << QByteArray("msgctxt \"1002\"\nmsgid \"x\"\nmsgstr \"A\"\n\n"
                                                 "msgctxt \"1002\"\nmsgid \"x\"\nmsgstr \"B\"\n")
                                   << "1002";
        QTest::newRow("empty") << QByteArray("msgctxt \"1002\"\nmsgid \"x\"\nmsgstr \"\"\n") << "1002";
        QTest::newRow("too long") << QByteArray("msgctxt \"1002\"\nmsgid \"x\"\nmsgstr \"") +
                                         QByteArray(251, 'w') + "\"\n"
                                  << "1002";
        QTest::newRow("tab") << QByteArray("msgctxt \"1002\"\nmsgid \"x\"\nmsgstr \"a\\tb\"\n") << "1002";
    }
    // A refused entry is named; the entries beside it are taken.
    void refusedEntries()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QString, report);
        const QByteArray po =
            header(2) + entries + "\nmsgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Notice\"\n";
        const QString warning = cell(1002, 2);
        const QString usage = cell(3944, 2);
        const PoExchange::ImportResult result = PoExchange(db()).importPo(po, 2);
        QVERIFY(result.ok());
        QCOMPARE(result.changed, 1);
        QCOMPARE(cell(1001, 2), QStringLiteral("Notice"));
        QCOMPARE(cell(1002, 2), warning);
        QCOMPARE(cell(3944, 2), usage);
        const QStringList lines = PoExchange::describe(result, QStringLiteral("t.po"), MessageText());
        // One refused entry gives two lines, the second of which must carry the refused id or
        // context.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).contains(report), qPrintable(lines.join(u'|')));
    }

    void unreadableFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("po");
        QTest::addColumn<int>("line");
        // Each row gives the line where parsing must stop, counted before the extra entry is
        // inserted.
        QTest::newRow("broken quote") << header(2) + "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Notice\n"
                                      << 8;
        QTest::newRow("unknown escape")
            << header(2) + "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"a\\qb\"\n"
            << 8;
        QTest::newRow("no msgstr") << header(2) + "msgctxt \"1001\"\nmsgid \"Hinweis\"\n" << 6;
        QTest::newRow("garbage") << header(2) + "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"N\"\nhello\n"
                                 << 9;
        QTest::newRow("other charset")
            << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
                          "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Notice\"\n")
            << 1;
        QTest::newRow("another language")
            << header(3) + "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Notice\"\n"
            << 1;
    }
    void unreadableFileChangesNothing()
    {
        QFETCH(QByteArray, po);
        QFETCH(int, line);
        // The good entry before the fault is not taken either.
        po.insert(po.indexOf("msgctxt"), "msgctxt \"1002\"\nmsgid \"Warnung\"\nmsgstr \"Caution\"\n\n");
        const QList<QStringList> before = table();
        const PoExchange::ImportResult result = PoExchange(db()).importPo(po, 2);
        QVERIFY(!result.parsed);
        QCOMPARE(result.errorLine, line + (line > 1 ? 4 : 0));
        QCOMPARE(table(), before);
        QVERIFY(
            PoExchange::describe(result, QStringLiteral("t.po"), MessageText()).value(0).contains("t.po"));
    }

    void poFileKeepsWhatItReads()
    {
        PoEntry header;
        header.msgstr = QStringLiteral("Content-Type: text/plain; charset=UTF-8\nX-RUVO-Language: 2\n");
        PoEntry entry;
        entry.hasContext = true;
        entry.context = QStringLiteral("1400");
        entry.msgid = QStringLiteral("Zeile \"1\"\nZeile \\2");
        entry.msgstr = QStringLiteral("Ligne «1»\n");
        // An empty translator comment must also come back unchanged after writing and reading.
        entry.translatorComments = {QStringLiteral("first"), QString()};
        entry.otherComments = {QStringLiteral("#. shown in the menu")};
        entry.flags = {QStringLiteral("fuzzy"), QStringLiteral("no-c-format")};
        const QByteArray bytes = PoFile::write(header, {entry});
        // A msgid with line breaks is written as an empty first string followed by one quoted
        // piece per line, with quotes, newlines and backslashes escaped.
        QVERIFY(bytes.contains("msgid \"\"\n\"Zeile \\\"1\\\"\\n\"\n\"Zeile \\\\2\"\n"));
        PoFile file;
        QVERIFY2(file.parse(bytes), qPrintable(file.error()));
        QCOMPARE(file.header().msgstr, header.msgstr);
        QCOMPARE(file.entries().size(), 1);
        const PoEntry& read = file.entries().first();
        QCOMPARE(read.context, entry.context);
        QCOMPARE(read.msgid, entry.msgid);
        QCOMPARE(read.msgstr, entry.msgstr);
        QCOMPARE(read.translatorComments, entry.translatorComments);
        QCOMPARE(read.otherComments, entry.otherComments);
        QCOMPARE(read.flags, entry.flags);
        QVERIFY(read.isFuzzy());
        // Writing what was read must give identical bytes, so nothing is reordered, added or lost.
        QCOMPARE(PoFile::write(file.header(), file.entries()), bytes);
    }
};

RUVO_TEST_MAIN(TestPoExchange)
#include "tst_poexchange.moc"
