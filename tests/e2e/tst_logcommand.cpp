/*
 * Drives ruvo-cli in a fresh sample home for each test and checks the tab-separated transfer log
 * that "log" prints. The tests cover which fields a send writes, how a refused or stalled send is
 * recorded, how --last is checked, and how the exit status changes when the log file cannot be
 * written. Some tests change the printer's behaviour by appending a directive to ostracomstd.txt
 * in the home before the send.
 */
#include "CliRunner.h"
#include "TestMain.h"

#include <QDir>
#include <QTemporaryDir>

// The transfer log through ruvo-cli: every send leaves a line that says how
// it ended, and "ruvo-cli log" prints them.
class TestLogCommand : public QObject
{
    Q_OBJECT

private:
    // Created anew in init and destroyed in cleanup, so no test sees another test's log.
    std::unique_ptr<SampleHome> m_home;

    QString home(const QString& path = {}) const { return m_home->path(path); }
    CliRun cli(const QStringList& args) { return m_home->cli(args); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<SampleHome>();
        QVERIFY(m_home->created());
    }
    void cleanup()
    {
        QTest::qWait(300);
        m_home.reset();
    }

    void emptyLogSaysSo()
    {
        const CliRun run = cli({QStringLiteral("log")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QLatin1String("Noch keine")), qPrintable(run.out));
    }

    // Zero, a negative number and a word are all refused with the usage status 2 and a message
    // that names --last.
    void lastNeedsAPositiveCount_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("negative") << QStringLiteral("-2");
        QTest::newRow("text") << QStringLiteral("all");
    }
    void lastNeedsAPositiveCount()
    {
        QFETCH(QString, value);
        const CliRun run = cli({QStringLiteral("log"), QStringLiteral("--last"), value});
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains(QLatin1String("--last")));
    }

    void sendsAndExportsAreLogged()
    {
        const CliRun sent =
            cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D12;D13")});
        QVERIFY2(sent.status == 0, qPrintable(sent.out + sent.err));
        // IP mode is refused (status 1), yet the attempt still gets a log line, as the count of
        // two lines below checks.
        const CliRun refused = cli({QStringLiteral("send"), QStringLiteral("--actions"),
                                    QStringLiteral("D12"), QStringLiteral("--mode"), QStringLiteral("ip")});
        QCOMPARE(refused.status, 1);

        const CliRun all = cli({QStringLiteral("log")});
        QCOMPARE(all.status, 0);
        // Fields are tab-separated: 1 the command, 2 the actions, 3 the mode, 5 a count after '='
        // that field 6 repeats as delivered=, 7 the outcome.
        const QStringList lines = all.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QStringList first = lines[0].split(u'\t');
        QCOMPARE(first.value(1), QStringLiteral("send"));
        QCOMPARE(first.value(2), QStringLiteral("D12;D13"));
        QCOMPARE(first.value(3), QStringLiteral("rs232"));
        // Every line written was delivered.
        const QString records = first.value(5).section(u'=', 1);
        QVERIFY(records.toInt() > 0);
        QCOMPARE(first.value(6), QStringLiteral("delivered=") + records);
        QCOMPARE(first.value(7), QStringLiteral("done"));
        QVERIFY(lines[1].contains(QLatin1String("\tip\t")));
        QVERIFY(lines[1].contains(QLatin1String("\trefused\t")));

        const CliRun last = cli({QStringLiteral("log"), QStringLiteral("--last"), QStringLiteral("1")});
        // --last 1 prints only the newest line, here the refused send.
        QCOMPARE(last.out.trimmed(), lines[1]);
    }

    void stalledSendSaysSo()
    {
        // The appended directive makes the printer stall; the send ends with status 3 and a log
        // line with outcome no-communication and the printer message in field 8.
        appendFile(home(QStringLiteral("ostracomstd.txt")), "-stall 2\r\n");
        const CliRun run = cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05")});
        QCOMPARE(run.status, 3);
        const CliRun log = cli({QStringLiteral("log"), QStringLiteral("--last"), QStringLiteral("1")});
        const QStringList fields = log.out.trimmed().split(u'\t');
        QCOMPARE(fields.value(7), QStringLiteral("no-communication"));
        QCOMPARE(fields.value(8), QStringLiteral("Keine Kommunikation mit dem Drucker!"));
        // Two lines went out before the printer fell silent.
        QCOMPARE(fields.value(6), QStringLiteral("delivered=2"));
    }

    // A log that cannot take the line is a warning; the exit status says so
    // (4) when the job itself succeeded and keeps the job's failure otherwise.
    void unwritableLogIsAWarning_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("misbehave");
        QTest::addColumn<int>("status");
        QTest::newRow("send done") << QStringList{QStringLiteral("send"), QStringLiteral("--actions"),
                                                  QStringLiteral("D12")}
                                   << QByteArray() << 4;
        QTest::newRow("export done") << QStringList{QStringLiteral("export"), QStringLiteral("--actions"),
                                                    QStringLiteral("D12"), QStringLiteral("--mode"),
                                                    QStringLiteral("rs232")}
                                     << QByteArray() << 4;
        QTest::newRow("request done")
            << QStringList{QStringLiteral("request"), QStringLiteral("Z00")} << QByteArray() << 4;
        QTest::newRow("send refused")
            << QStringList{QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D12"),
                           QStringLiteral("--mode"), QStringLiteral("ip")}
            << QByteArray() << 1;
        QTest::newRow("send stalled")
            << QStringList{QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05")}
            << QByteArray("-stall 2\r\n") << 3;
    }
    void unwritableLogIsAWarning()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, misbehave);
        QFETCH(int, status);
        // An empty misbehave appends nothing, so only the stalled row changes the printer's
        // behaviour.
        appendFile(home(QStringLiteral("ostracomstd.txt")), misbehave);
        // Root may write anywhere; a folder in the log's place stops it all the same.
        QVERIFY(QDir(home()).mkdir(QStringLiteral("transfer.log")));
        const CliRun run = cli(args);
        QVERIFY2(run.status == status, qPrintable(run.out + run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Warnung: Das Übertragungsprotokoll")), qPrintable(run.err));
        // The warning names the log path with the platform's separators, as
        // QDir::toNativeSeparators gives it.
        QVERIFY(run.err.contains(QDir::toNativeSeparators(home(QStringLiteral("transfer.log")))));
    }

    // A line cut short (no line end) does not swallow the next entry.
    void cutLineKeepsTheNextEntry()
    {
        // Leaves a last line with no line end and a cut-off mode field.
        writeFile(home(QStringLiteral("transfer.log")), "2026-12-11 08:05:30\tsend\tD12\trs2");
        const CliRun sent = cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D12")});
        QVERIFY2(sent.status == 0, qPrintable(sent.out + sent.err));
        const CliRun last = cli({QStringLiteral("log"), QStringLiteral("--last"), QStringLiteral("1")});
        // Only the first output line is taken; nine fields with send and done show that the new
        // entry was written on its own line rather than glued to the cut one.
        const QStringList fields = last.out.section(u'\n', 0, 0).split(u'\t');
        QCOMPARE(fields.size(), 9);
        QCOMPARE(fields.value(1), QStringLiteral("send"));
        QCOMPARE(fields.value(7), QStringLiteral("done"));
    }
};

RUVO_TEST_MAIN(TestLogCommand)
#include "tst_logcommand.moc"
