/*
 * Drives the ruvo-cli "texts" and "text" commands against a fresh sample home for each test. The
 * texts travel through a PO file or a landata file. init builds the home and switches the ini's
 * Flags from 0 to 16 before any command runs, and cleanup drops the home again. The round-trip
 * test exports language 2, edits one msgstr and imports it back. It then reads single texts to see
 * that only that entry, in that language, changed. The other tests check where landata goes and
 * that misuse of the command ends with status 2.
 */
#include "CliRunner.h"
#include "TestMain.h"

// The texts of an installation exchanged with a translator through ruvo-cli.
class TestTextsCommand : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SampleHome> m_home;

    CliRun cli(const QStringList& args) { return m_home->cli(args); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<SampleHome>();
        QVERIFY(m_home->created());
        // Texts come from the resource database only with the resource editor option.
        QByteArray settings = readFile(m_home->ini());
        // The replace below only works if the sample ini holds exactly "Flags= 0"; checking first
        // makes a changed sample fail here instead of silently leaving the option off.
        QVERIFY(settings.contains("Flags= 0"));
        writeFile(m_home->ini(), settings.replace("Flags= 0", "Flags= 16"));
    }
    void cleanup() { m_home.reset(); }

    void translatedEntryIsWhatTheProgramShows()
    {
        const QString po = m_home->path(QStringLiteral("english.po"));
        // Each PO entry carries the text number as msgctxt, the language 1 text as msgid and the
        // exported language's text as msgstr, as the entry checked below shows.
        CliRun run = cli({"texts", "export", "--language", "2", "--out", po});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QByteArray file = readFile(po);
        const QByteArray entry = "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Note\"\n";
        QVERIFY(file.contains(entry));
        // Only the msgstr changes, so the import must report exactly one changed text.
        writeFile(po, file.replace(entry, "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Notice\"\n"));

        run = cli({"texts", "import", po, "--language", "2"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The command's output is German; the count names how many texts the import changed.
        QVERIFY2(run.out.contains(QStringLiteral("1 Texte geändert")), qPrintable(run.out));
        run = cli({"text", "1001", "--language", "2"});
        QCOMPARE(run.out.trimmed(), QStringLiteral("Notice"));
        // Text 1002 was not edited, so it must keep its exported value.
        run = cli({"text", "1002", "--language", "2"});
        QCOMPARE(run.out.trimmed(), QStringLiteral("Warning"));
        // Language 1 still holds the msgid text, so the import wrote only to the language given
        // with --language.
        run = cli({"text", "1001", "--language", "1"});
        QCOMPARE(run.out.trimmed(), QStringLiteral("Hinweis"));

        // A file that is not PO changes nothing and says where it broke.
        writeFile(po, "msgctxt \"1001\"\nmsgid \"Hinweis\"\nmsgstr \"Broken\n");
        run = cli({"texts", "import", po, "--language", "2"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("Zeile 3")), qPrintable(run.err));
        // Text 1001 still shows the value from the earlier good import: the failed import wrote
        // nothing.
        QCOMPARE(cli({"text", "1001", "--language", "2"}).out.trimmed(), QStringLiteral("Notice"));
    }

    void landataGoesToTheHome()
    {
        // Without --out, the landata format writes LanData/LanData<language>.txt inside the home.
        const CliRun run = cli({"texts", "export", "--language", "3", "--format", "landata"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QByteArray file = readFile(m_home->path(QStringLiteral("LanData/LanData3.txt")));
        QVERIFY(file.startsWith("1000;"));
        // Records are "number;text;" lines separated by CRLF.
        QVERIFY(file.contains("\r\n1001;Melding;\r\n"));
    }

    // Each row is a command line that must be refused as misuse, before any text is read or
    // written.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no language") << QStringList{"texts", "export"};
        QTest::newRow("language 10") << QStringList{"texts", "export", "--language", "10"};
        QTest::newRow("unknown format")
            << QStringList{"texts", "export", "--language", "2", "--format", "xliff"};
        QTest::newRow("import without file") << QStringList{"texts", "import", "--language", "2"};
        QTest::newRow("unknown action") << QStringList{"texts", "merge", "--language", "2"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const CliRun run = cli(args);
        // Status 2 marks misuse, apart from the status 1 of a refused import file, and the message
        // must name the texts command.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QLatin1String("texts")), qPrintable(run.err));
    }
};

RUVO_TEST_MAIN(TestTextsCommand)
#include "tst_textscommand.moc"
