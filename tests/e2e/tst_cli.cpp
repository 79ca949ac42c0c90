/*
 * Runs the built ruvo-cli in a child process, as a user or a nightly job would. Each check looks
 * only at the exit status, stdout, stderr and the files left in the home. Across these slots 0
 * means done, 1 means the run failed while working, and 2 means the command line was refused
 * before any work. Most slots start from a fresh QTemporaryDir, made with init or init --sample.
 * fullOutputIsAFailure and unwritableTransferFiles use a SampleHome, which adds short
 * communication settings to the workstation's ruvo.ini.
 */
#include "CliRunner.h"
#include "FullDevice.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// Slots that change a home's databases or settings make their own home, so rows and slots do not
// see each other's changes.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A listing that does not reach its file fails, so a nightly job does not
    // take half a list for the whole.
    void fullOutputIsAFailure_data()
    {
        // Each row is a command that writes its listing to stdout.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("log") << QStringList{QStringLiteral("log")};
        QTest::newRow("sql") << QStringList{QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                                            QStringLiteral("select F1, F2 from D05")};
        QTest::newRow("prices pending") << QStringList{QStringLiteral("prices"), QStringLiteral("pending")};
    }
    void fullOutputIsAFailure()
    {
        QFETCH(QStringList, args);
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no full device here");
        // Static: one init --sample serves all three rows, and the home lasts until the program
        // ends.
        static SampleHome home;
        QVERIFY(home.created());
        QProcess process;
        // Only stdout goes to the full device, where every write fails for lack of space. stderr
        // stays a pipe, so the error text can still be read.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(RUVO_CLI_PATH), QStringList{QStringLiteral("--home"), home.path()} + args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // The tool must notice the failed writes itself and exit with 1, even though it was not
        // killed.
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("Ausgabe")));
        // The same command with a normal pipe succeeds, so the failure above came from the output
        // alone.
        QCOMPARE(home.cli(args).status, 0);
    }

    void initTwice()
    {
        QTemporaryDir home;
        // The first init on an empty home creates the four databases, the Ostracom folder and
        // exactly one workstation folder under WS.
        const CliRun first = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("init")});
        QCOMPARE(first.status, 0);
        QVERIFY(first.out.contains(QLatin1String("ruvoums.db")));
        const QString data = home.filePath(QStringLiteral("data"));
        const QStringList files{QStringLiteral("ruvodat.db"), QStringLiteral("ruvosys.db"),
                                QStringLiteral("ruvoums.db"), QStringLiteral("ruvorx.db")};
        // The bytes of each database are kept, to show that the second init rewrites none of them.
        QMap<QString, QByteArray> before;
        for (const QString& file : files)
            before[file] = readFile(QDir(data).filePath(file));
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("Ostracom"))).isDir());
        const QStringList ws =
            QDir(home.filePath(QStringLiteral("WS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(ws.size(), 1);
        const QString ini = home.filePath(QStringLiteral("WS/") + ws[0] + QStringLiteral("/ruvo.ini"));
        // The Datapath line uses native separators and ends with a separator. For a data folder
        // /t/data on Linux the line reads "Datapath=/t/data/" followed by a newline.
        QVERIFY(readFile(ini).contains("Datapath=" + QDir::toNativeSeparators(data).toUtf8() +
                                       QDir::separator().toLatin1() + '\n'));
        const QByteArray iniBefore = readFile(ini);

        const CliRun second = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("init")});
        QCOMPARE(second.status, 0);
        // The second init must say that nothing changed, and the byte comparisons below prove it.
        QVERIFY2(second.out.contains(QStringLiteral("es wurde nichts geändert")), qPrintable(second.out));
        for (const QString& file : files)
            QCOMPARE(readFile(QDir(data).filePath(file)), before[file]);
        QCOMPARE(readFile(ini), iniBefore);
    }

    void text_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << QStringList{"text", "1001", "--language", "2"} << "Note\n";
        QTest::newRow("German") << QStringList{"text", "1001"} << "Hinweis\n";
        // When the language has no text for that number, the number itself is printed.
        QTest::newRow("no Dutch text") << QStringList{"text", "2019", "--language", "3"} << "2019\n";
        QTest::newRow("Dutch") << QStringList{"text", "1001", "--language", "3"} << "Melding\n";
        // "--" ends the options: a negative number after it is an argument.
        QTest::newRow("negative after --") << QStringList{"text", "--language", "2", "--", "-5"} << "-5\n";
    }
    void text()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QTemporaryDir home;
        // text works in a home that was never initialised.
        const CliRun run = runCli(QStringList{QStringLiteral("--home"), home.path()} + args);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, expected);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer with parent")
            << QStringList{"--customer", "..", "init"} << "einfacher Ordnername";
        QTest::newRow("customer with separator")
            << QStringList{"--customer", "a/b", "init"} << "einfacher Ordnername";
        QTest::newRow("absolute customer")
            << QStringList{"--customer=/etc", "init"} << "einfacher Ordnername";
        QTest::newRow("empty customer") << QStringList{"--customer", "", "init"} << "--customer";
        // Names that no workstation sharing the data folder could use.
        QTest::newRow("customer CON") << QStringList{"--customer", "CON", "init"} << "Gerätenamen";
        QTest::newRow("customer nul.db") << QStringList{"--customer", "nul.db", "init"} << "Gerätenamen";
        QTest::newRow("customer Com9") << QStringList{"--customer", "Com9", "init"} << "Gerätenamen";
        QTest::newRow("customer lpt1.txt") << QStringList{"--customer=lpt1.txt", "init"} << "Gerätenamen";
        QTest::newRow("customer Aux.tar.gz")
            << QStringList{"--customer", "Aux.tar.gz", "init"} << "Gerätenamen";
        // Control characters are shown escaped inside quotes: 0x01 becomes \x01, and a line break
        // becomes \x0a, giving "shop\x0a2".
        QTest::newRow("customer with control character")
            << QStringList{"--customer", "shop\x01", "init"} << "\"shop\\x01\"";
        QTest::newRow("customer with line break")
            << QStringList{"--customer", "shop\n2", "init"} << "\"shop\\x0a2\"";
        // A tab is reported by a word instead, so only that word is checked.
        QTest::newRow("customer with tab") << QStringList{"--customer", "a\tb", "init"} << "Steuerzeichen";
        QTest::newRow("customer with question mark")
            << QStringList{"--customer", "a?", "init"} << "Gerätenamen";
        QTest::newRow("customer with trailing dot") << QStringList{"--customer", "shop.", "init"} << "Punkt";
        QTest::newRow("empty home") << QStringList{"--home", "", "init"} << "--home";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "Unbekannter Befehl frobnicate";
        QTest::newRow("bad language")
            << QStringList{"text", "1001", "--language", "12"} << "--language braucht eine Zahl von 1 bis 9";
        QTest::newRow("no number") << QStringList{"text", "abc"} << "text braucht eine Textnummer";
        QTest::newRow("unknown option")
            << QStringList{"init", "--bogus"} << "Die Option --bogus ist unbekannt";
        // The parser's own English texts never show; a negative number is
        // shown where "--" puts it.
        QTest::newRow("negative number")
            << QStringList{"logo", "import", "-1", "x.png", "--name", "Mein Logo"}
            << "-1 wird als Option gelesen; eine Zahl wird erwartet. Eine Zahl mit Minuszeichen steht hinter "
               "\"--\", dem Ende der Optionen: ruvo-cli logo import --name \"Mein Logo\" -- -1 x.png";
        QTest::newRow("negative key") << QStringList{"keys", "01", "-1"} << "ruvo-cli keys 01 -- -1";
        QTest::newRow("missing value")
            << QStringList{"send", "--actions"} << "Der Wert von --actions darf nicht";
        QTest::newRow("value for a switch")
            << QStringList{"export", "--confirm=yes", "--actions", "D12", "--mode", "lbs"}
            << "--confirm nimmt keinen Wert.";
        QTest::newRow("unknown action")
            << QStringList{"export", "--actions", "D05;DROP", "--mode", "rs232"} << "Unbekannte Aktion DROP";
        QTest::newRow("request as action")
            << QStringList{"send", "--actions", "D12;X00"} << "ruvo-cli request";
        QTest::newRow("folder as export file")
            << QStringList{"export", "--actions", "D05", "--mode", "file", "--out", "somewhere/"}
            << "Dateinamen";
        QTest::newRow("out outside a file export")
            << QStringList{"export", "--actions", "D05", "--mode", "rs232", "--out", "x.dat"} << "--out";
        QTest::newRow("empty query") << QStringList{"sql", "--db", "master", ""} << "Abfrage";
        QTest::newRow("bad store") << QStringList{"send", "--actions", "D12", "--store", "x"} << "--store";
        QTest::newRow("bad mode") << QStringList{"export", "--actions", "D05", "--mode", "usb"} << "--mode";
        QTest::newRow("file without name")
            << QStringList{"export", "--actions", "D05", "--mode", "file"} << "--out";
        QTest::newRow("confirm outside LBS")
            << QStringList{"export", "--actions", "D05", "--mode", "ip", "--confirm"} << "--confirm";
        // In the key list "1 999" only the value that fails is named.
        QTest::newRow("bad key") << QStringList{"export", "--actions", "KBS",  "--mode",
                                                "rs232",  "--keys",    "1 999"}
                                 << "999";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir home;
        const CliRun run = runCli(QStringList{QStringLiteral("--home"), home.path()} + args);
        // Every row is refused as a bad command line.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // No data folder is created, so a refused command writes nothing into the home.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("data"))));
    }

    void sqlAndExport()
    {
        QTemporaryDir home;
        const QString h = home.path();
        QCOMPARE(
            runCli({QStringLiteral("--home"), h, QStringLiteral("init"), QStringLiteral("--sample")}).status,
            0);
        const CliRun articles =
            runCli({QStringLiteral("--home"), h, QStringLiteral("sql"), QStringLiteral("--db"),
                    QStringLiteral("master"), QStringLiteral("select F1, F2, F4 from D05 order by F1")});
        QCOMPARE(articles.status, 0);
        // Empty lines are dropped. The sample must give at least 25 articles, each with three
        // tab-separated fields for the three columns asked for.
        const QStringList lines = articles.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 25);
        QCOMPARE(lines[0].split(u'\t').size(), 3);

        const CliRun refused =
            runCli({QStringLiteral("--home"), h, QStringLiteral("sql"), QStringLiteral("--db"),
                    QStringLiteral("master"), QStringLiteral("delete from D05")});
        // The statement parses as a command line, so it is a failed run (status 1) and not a
        // refusal (status 2).
        QCOMPARE(refused.status, 1);
        // In the settings' language, as every message of the tool.
        QVERIFY2(refused.err.contains(QLatin1String("sql nimmt nur eine einzelne Abfrage an, die liest")),
                 qPrintable(refused.err));

        // Counts the rows marked with Update = 1. "Update" is quoted because UPDATE is an SQL
        // keyword.
        const auto changed = [&]() {
            return runCli({QStringLiteral("--home"), h, QStringLiteral("sql"), QStringLiteral("--db"),
                           QStringLiteral("master"),
                           QStringLiteral("select count(*) from D05 where \"Update\" = 1")})
                .out.trimmed()
                .toInt();
        };
        const int before = changed();
        QVERIFY(before > 0);
        // Writing the LBS file alone clears nothing; the confirmation does, for what was sent.
        QCOMPARE(runCli({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("--actions"),
                         QStringLiteral("D05u"), QStringLiteral("--mode"), QStringLiteral("lbs")})
                     .status,
                 0);
        // Writing the LBS file without --confirm leaves every mark as it was.
        QCOMPARE(changed(), before);
        const CliRun confirmed =
            runCli({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("--actions"),
                    QStringLiteral("D05u"), QStringLiteral("--mode"), QStringLiteral("lbs"),
                    QStringLiteral("--confirm")});
        QCOMPARE(confirmed.status, 0);
        // The confirmation reports the number of rows it cleared. With 12 marked rows the text
        // reads "Änderungsmarken von 12 Zeilen".
        QVERIFY2(confirmed.out.contains(QStringLiteral("Änderungsmarken von %1 Zeilen").arg(before)),
                 qPrintable(confirmed.out));
        QCOMPARE(changed(), 0);
    }

    // A transfer file that cannot be written fails the command and clears no
    // mark; a device named as the file is written, never replaced.
    void unwritableTransferFiles()
    {
        // Its own home, because this slot rewrites the settings file.
        SampleHome home;
        QVERIFY(home.created());
        const auto changed = [&]() {
            return home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                             QStringLiteral("select count(*) from D05 where \"Update\" = 1")})
                .out.trimmed()
                .toInt();
        };
        const int before = changed();
        QVERIFY(before > 0);
        const QString device = home.path(QStringLiteral("full"));
        // Only where a device node can be made here. Otherwise this part is left out and the slot
        // goes straight on to the folder check.
        if (makeFullDevice(device)) {
            const CliRun full = home.cli({QStringLiteral("export"), QStringLiteral("--actions"),
                                          QStringLiteral("D05u"), QStringLiteral("--mode"), QStringLiteral("lbs"),
                                          QStringLiteral("--out"), device, QStringLiteral("--confirm")});
            // The write fails, so the run fails, names the device, and clears no mark.
            QCOMPARE(full.status, 1);
            QVERIFY2(full.err.contains(device), qPrintable(full.err));
            QCOMPARE(changed(), before);
            // The tool wrote to the node and did not replace it with a regular file.
            QVERIFY(isCharacterDevice(device));
        }

        // An exchange folder that is not there is a wrong setting: refused, not created.
        const QString missing = home.path(QStringLiteral("nowhere/Ostracom"));
        QString settings = QString::fromUtf8(readFile(home.ini()));
        // The pattern takes the value up to the end of the line, whatever the line ending, and the
        // new path is given a trailing slash.
        settings.replace(QRegularExpression(QStringLiteral("OstracomPath=[^\r\n]*")),
                         QStringLiteral("OstracomPath=") + missing + u'/');
        writeFile(home.ini(), settings.toUtf8());
        const CliRun rs232 = home.cli({QStringLiteral("export"), QStringLiteral("--actions"),
                                       QStringLiteral("D12"), QStringLiteral("--mode"), QStringLiteral("rs232")});
        QCOMPARE(rs232.status, 1);
        QVERIFY2(rs232.err.contains(QStringLiteral("existiert nicht")), qPrintable(rs232.err));
        // The tool neither created the missing folder nor any parent of it.
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("nowhere"))));
    }

    // A database that cannot be used is named with its cause, never taken for
    // "nothing to send" or "run init".
    void brokenDatabases_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: a zero-byte file
        QTest::addColumn<QString>("sql");        // run on the intact file instead, when given
        QTest::addColumn<QString>("message");
        // The corrupt row is 8192 bytes of 'x', which has no valid SQLite header; the zero-byte
        // rows hold no tables at all.
        QTest::newRow("zero-byte master") << "ruvodat.db" << QByteArray() << QString() << "UPD";
        QTest::newRow("corrupt master") << "ruvodat.db" << QByteArray(8192, 'x') << QString() << "ruvodat.db";
        QTest::newRow("zero-byte system") << "ruvosys.db" << QByteArray() << QString() << "AKT";
        QTest::newRow("dropped table") << "ruvodat.db" << QByteArray() << "drop table D12"
                                       << "D12";
    }
    void brokenDatabases()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QTemporaryDir home;
        const QString h = home.path();
        QCOMPARE(
            runCli({QStringLiteral("--home"), h, QStringLiteral("init"), QStringLiteral("--sample")}).status,
            0);
        const QString path = home.filePath(QStringLiteral("data/") + file);
        // Either the file's bytes are replaced, or the given SQL runs on the intact file over a
        // separate SQLite connection.
        if (sql.isEmpty()) {
            writeFile(path, content);
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("broken"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(sql));
            db.close();
        }
        // The database object was declared inside the else block and is already gone here, so the
        // connection is no longer in use when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("broken"));
        const CliRun run =
            runCli({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("--actions"),
                    QStringLiteral("D12"), QStringLiteral("--mode"), QStringLiteral("rs232")});
        QCOMPARE(run.status, 1);
        // The error must name both the cause from the row and the word "Datenbank".
        QVERIFY2(run.err.contains(message) && run.err.contains(QLatin1String("Datenbank")),
                 qPrintable(run.err));
        // A broken file must not be reported as a home that still needs init.
        QVERIFY(!run.err.contains(QLatin1String("init")));
        // Nothing reached the exchange folder.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Ostracom/tx.txt"))));
        // init does not call a broken installation complete either.
        if (sql.isEmpty()) {
            // Only for rows that replaced the file's bytes; the dropped-table row ends before this
            // check.
            const CliRun init = runCli({QStringLiteral("--home"), h, QStringLiteral("init")});
            QCOMPARE(init.status, 1);
            // init fails and names the broken file, instead of reporting an existing installation.
            QVERIFY2(init.err.contains(file), qPrintable(init.err));
        }
    }

    // A writer killed in the middle of a transaction leaves a hot journal;
    // a read-only command still reads, and what it reads is the data as it
    // was before the unfinished change.
    void readAfterAnInterruptedWrite()
    {
        QTemporaryDir home;
        const QString h = home.path();
        QCOMPARE(
            runCli({QStringLiteral("--home"), h, QStringLiteral("init"), QStringLiteral("--sample")}).status,
            0);
        const QString master = home.filePath(QStringLiteral("data/ruvodat.db"));
        const QString journal = master + QStringLiteral("-journal");
        const auto sql = [&](const QString& query) {
            return runCli({QStringLiteral("--home"), h, QStringLiteral("sql"), QStringLiteral("--db"),
                           QStringLiteral("master"), query});
        };
        const QString probe = QStringLiteral("select count(*), sum(F4), group_concat(F2) from D05");
        const CliRun before = sql(probe);
        QCOMPARE(before.status, 0);

        // Freeze the file and its journal in the middle of a transaction: the
        // copies carry no lock, as after a kill -9 of the writer.
        const QString frozen = home.filePath(QStringLiteral("frozen.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(master);
            QVERIFY(db.open());
            QSqlQuery query(db);
            // With a cache of two pages, changed pages spill into the database file while the
            // transaction is still open, and their earlier contents go to the rollback journal.
            QVERIFY(query.exec(QStringLiteral("PRAGMA cache_size=2")));
            QVERIFY(query.exec(QStringLiteral("begin")));
            QVERIFY(query.exec(QStringLiteral("update D05 set F4 = F4 + 100, F2 = 'half written'")));
            // Enough pages to spill the cache: the database file itself changes.
            QVERIFY(query.exec(QStringLiteral("create table Filler(x)")));
            // About 2000 rows of 500 random bytes each, roughly 1 MB, far more than the cache
            // holds.
            QVERIFY(query.exec(
                QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                               "where i < 2000) insert into Filler select randomblob(500) from n")));
            // The journal must hold data before the copies are taken; without it there would be
            // nothing for a reader to roll back.
            QVERIFY(QFileInfo(journal).size() > 0);
            // The copies show the file half changed, next to a journal that holds the earlier
            // pages.
            QVERIFY(QFile::copy(master, frozen));
            QVERIFY(QFile::copy(journal, frozen + QStringLiteral("-journal")));
            // The live file is rolled back and closed normally, then replaced by the frozen copy
            // below.
            QVERIFY(query.exec(QStringLiteral("rollback")));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        // The copies take the original names, because SQLite finds a hot journal only as the
        // database name with "-journal" added.
        QVERIFY(QFile::remove(master));
        QVERIFY(QFile::rename(frozen, master));
        QVERIFY(QFile::rename(frozen + QStringLiteral("-journal"), journal));

        const CliRun after = sql(probe);
        QVERIFY2(after.status == 0, qPrintable(after.err));
        // The read sees exactly the earlier result, not the +100 prices or the 'half written'
        // names.
        QCOMPARE(after.out, before.out);
        // The journal is gone: it was rolled back and removed.
        QVERIFY(!QFileInfo::exists(journal));
        // Filler was part of the unfinished transaction, so it does not exist after the rollback.
        QCOMPARE(sql(QStringLiteral("select count(*) from sqlite_master where name = 'Filler'")).out,
                 QStringLiteral("0\n"));
        // Still nothing but queries.
        QCOMPARE(sql(QStringLiteral("delete from D05")).status, 1);
    }

    void customerInstallation()
    {
        QTemporaryDir home;
        const QString h = home.path();
        // A plain init first, so the customer's data goes into a home that already exists.
        QCOMPARE(runCli({QStringLiteral("--home"), h, QStringLiteral("init")}).status, 0);
        const CliRun init =
            runCli({QStringLiteral("--home"), h, QStringLiteral("--customer"), QStringLiteral("shop2"),
                    QStringLiteral("init"), QStringLiteral("--sample")});
        // With --customer shop2 the databases are created in data/shop2.
        QVERIFY2(init.status == 0, qPrintable(init.err));
        for (const char* name : {"data/shop2/ruvodat.db", "data/shop2/ruvoums.db"})
            QVERIFY2(QFileInfo(home.filePath(QLatin1String(name))).size() > 0, name);
        const CliRun articles =
            runCli({QStringLiteral("--home"), h, QStringLiteral("--customer"), QStringLiteral("shop2"),
                    QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                    QStringLiteral("select count(*) from D05")});
        // The same --customer option makes sql read shop2's master.
        QCOMPARE(articles.status, 0);
        QVERIFY(articles.out.trimmed().toInt() > 0);
    }

    // The tool speaks the language of the settings, in lists and messages alike.
    void oneLanguage()
    {
        QTemporaryDir home;
        const QString h = home.path();
        QCOMPARE(
            runCli({QStringLiteral("--home"), h, QStringLiteral("init"), QStringLiteral("--sample")}).status,
            0);
        const QStringList ws =
            QDir(home.filePath(QStringLiteral("WS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const QString ini = home.filePath(QStringLiteral("WS/") + ws.value(0) + QStringLiteral("/ruvo.ini"));
        // init writes "Language= 1", and the list comes out in German.
        const CliRun german = runCli({QStringLiteral("--home"), h, QStringLiteral("actions")});
        QVERIFY(german.out.contains(QStringLiteral("D05u  geänderte Artikel senden")));
        // The text is replaced exactly, space included, as init writes it: "Language= 1" becomes
        // "Language= 2".
        writeFile(ini, readFile(ini).replace("Language= 1", "Language= 2"));
        const CliRun english = runCli({QStringLiteral("--home"), h, QStringLiteral("actions")});
        QVERIFY2(english.out.contains(QLatin1String("D05u  send changed articles")), qPrintable(english.out));
        const CliRun exported =
            runCli({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("--actions"),
                    QStringLiteral("D12;X9"), QStringLiteral("--mode"), QStringLiteral("lbs")});
        QCOMPARE(exported.status, 2);
        // The error texts switch to English with the settings, while the refusal keeps status 2.
        QVERIFY2(exported.err.contains(QLatin1String("Unknown action X9.")), qPrintable(exported.err));
        const CliRun quiet = runCli({QStringLiteral("--home"), h, QStringLiteral("--quiet"),
                                     QStringLiteral("export"), QStringLiteral("--actions"),
                                     QStringLiteral("D12"), QStringLiteral("--mode"), QStringLiteral("lbs"),
                                     QStringLiteral("--out"), home.filePath(QStringLiteral("lbs.txt"))});
        // --quiet leaves stdout empty, but the LBS file is still written and starts with Z600.
        QCOMPARE(quiet.status, 0);
        QCOMPARE(quiet.out, QString());
        QVERIFY(readFile(home.filePath(QStringLiteral("lbs.txt"))).startsWith("Z600"));
    }

    // A language the program does not have is named and replaced by German.
    void unknownLanguageFallsBack_data()
    {
        QTest::addColumn<QByteArray>("value");
        // The values are out of range above and below, zero, and a word that is not a number.
        QTest::newRow("999") << QByteArray("999");
        QTest::newRow("0") << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-2");
        QTest::newRow("text") << QByteArray("English");
    }
    void unknownLanguageFallsBack()
    {
        QFETCH(QByteArray, value);
        QTemporaryDir home;
        const QString h = home.path();
        QCOMPARE(runCli({QStringLiteral("--home"), h, QStringLiteral("init")}).status, 0);
        const QStringList ws =
            QDir(home.filePath(QStringLiteral("WS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const QString ini = home.filePath(QStringLiteral("WS/") + ws.value(0) + QStringLiteral("/ruvo.ini"));
        QVERIFY(readFile(ini).contains("Language= 1"));
        // The value is written without the space, for example "Language=-2".
        writeFile(ini, readFile(ini).replace("Language= 1", "Language=" + value));
        const CliRun run =
            runCli({QStringLiteral("--home"), h, QStringLiteral("text"), QStringLiteral("1001")});
        QCOMPARE(run.status, 0);
        // The run still succeeds with language 1, prints the German text, and warns on stderr
        // naming the value that was set.
        QCOMPARE(run.out, QStringLiteral("Hinweis\n"));
        QVERIFY2(run.err.contains(
                     QStringLiteral("Die Einstellung [General] Language=%1 liegt außerhalb von 1 bis 9; "
                                    "es gilt 1.")
                         .arg(QString::fromLatin1(value))),
                 qPrintable(run.err));
    }

    void helpAndVersion()
    {
        // --help and --version need no --home and exit with status 0.
        const CliRun help = runCli({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains(QLatin1String("init [--sample]")));
        const CliRun version = runCli({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.startsWith(QLatin1String("ruvo-cli ")));
    }
};

RUVO_TEST_MAIN(TestCli)
#include "tst_cli.moc"
