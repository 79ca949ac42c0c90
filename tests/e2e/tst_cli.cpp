#include "CliRunner.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTwice()
    {
        QTemporaryDir home;
        const CliRun first = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("init")});
        QCOMPARE(first.status, 0);
        QVERIFY(first.out.contains(QLatin1String("ruvoums.db")));
        const QString data = home.filePath(QStringLiteral("data"));
        const QStringList files{QStringLiteral("ruvodat.db"), QStringLiteral("ruvosys.db"),
                                QStringLiteral("ruvoums.db"), QStringLiteral("ruvorx.db")};
        QMap<QString, QByteArray> before;
        for (const QString& file : files)
            before[file] = readFile(QDir(data).filePath(file));
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("Ostracom"))).isDir());
        const QStringList ws =
            QDir(home.filePath(QStringLiteral("WS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(ws.size(), 1);
        const QString ini = home.filePath(QStringLiteral("WS/") + ws[0] + QStringLiteral("/ruvo.ini"));
        QVERIFY(readFile(ini).contains("Datapath=" + QDir::toNativeSeparators(data).toUtf8() +
                                       QDir::separator().toLatin1() + '\n'));
        const QByteArray iniBefore = readFile(ini);

        const CliRun second = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("init")});
        QCOMPARE(second.status, 0);
        QVERIFY2(second.out.contains(QLatin1String("nothing was changed")), qPrintable(second.out));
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
        QTest::newRow("no Dutch text") << QStringList{"text", "2019", "--language", "3"} << "2019\n";
        QTest::newRow("Dutch") << QStringList{"text", "1001", "--language", "3"} << "Melding\n";
    }
    void text()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QTemporaryDir home;
        const CliRun run = runCli(QStringList{QStringLiteral("--home"), home.path()} + args);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, expected);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer with parent")
            << QStringList{"--customer", "..", "init"} << "plain folder name";
        QTest::newRow("customer with separator")
            << QStringList{"--customer", "a/b", "init"} << "plain folder name";
        QTest::newRow("absolute customer") << QStringList{"--customer=/etc", "init"} << "plain folder name";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "unknown command";
        QTest::newRow("bad language") << QStringList{"text", "1001", "--language", "12"} << "--language";
        QTest::newRow("no number") << QStringList{"text", "abc"} << "text number";
        QTest::newRow("unknown option") << QStringList{"init", "--bogus"} << "bogus";
        QTest::newRow("unknown action")
            << QStringList{"export", "--actions", "D05;DROP", "--mode", "rs232"} << "unknown action DROP";
        QTest::newRow("bad mode") << QStringList{"export", "--actions", "D05", "--mode", "usb"} << "--mode";
        QTest::newRow("file without name")
            << QStringList{"export", "--actions", "D05", "--mode", "file"} << "--out";
        QTest::newRow("confirm outside LBS")
            << QStringList{"export", "--actions", "D05", "--mode", "ip", "--confirm"} << "--confirm";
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
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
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
        const QStringList lines = articles.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 25);
        QCOMPARE(lines[0].split(u'\t').size(), 3);

        const CliRun refused =
            runCli({QStringLiteral("--home"), h, QStringLiteral("sql"), QStringLiteral("--db"),
                    QStringLiteral("master"), QStringLiteral("delete from D05")});
        QCOMPARE(refused.status, 1);
        QVERIFY(refused.err.contains(QLatin1String("only a query that reads")));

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
        QCOMPARE(changed(), before);
        const CliRun confirmed =
            runCli({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("--actions"),
                    QStringLiteral("D05u"), QStringLiteral("--mode"), QStringLiteral("lbs"),
                    QStringLiteral("--confirm")});
        QCOMPARE(confirmed.status, 0);
        QVERIFY(confirmed.out.contains(QLatin1String("Cleared the change marks")));
        QCOMPARE(changed(), 0);
    }

    void helpAndVersion()
    {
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
