/*
 * Runs the report command of ruvo-cli on a sample installation and checks both the files it writes
 * and the calls it refuses. Golden rows fix the report time with --at and strip the program
 * version from the head. They then compare the written file line by line with the stored copy
 * under RUVO_GOLDEN_DIR/reports. Refusal rows expect status 2, the named problem on stderr and
 * nothing on stdout. A target that cannot be written gives status 1. The last test fills its own
 * installation with many articles, stops a report with SIGTERM while it is being written and
 * expects the earlier report to be left untouched.
 */
#include "CliRunner.h"
#include "TestMain.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>

// The reports of the sample shop as ruvo-cli writes them, byte for byte.
// Set RUVO_UPDATE_GOLDEN=1 to write the expected files anew (and review them).
namespace {

// Passed as --at to every golden run, so dates and times in the heads do not change between runs.
const QString At = QStringLiteral("2026-12-11T08:05:30");

// The program's version in the head changes with every release.
QByteArray withoutVersion(QByteArray html)
{
    // Compiled once and shared by all calls. A head naming the generator as content="ruvo V4.10"
    // becomes content="ruvo V". The Latin-1 round trip maps each byte to one character and back,
    // so the other bytes stay exactly as written.
    static const QRegularExpression generator(QStringLiteral("content=\"ruvo V[0-9.]+\""));
    return QString::fromLatin1(html).replace(generator, QStringLiteral("content=\"ruvo V\"")).toLatin1();
}

// Whether the process has a file open in folder (a report being written,
// perhaps without a name yet).
bool writesInto(qint64 pid, const QString& folder)
{
    // Each entry of /proc/<pid>/fd is a link to something the process holds open. The directory
    // exists only on systems with /proc, and the caller skips the test where it does not.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        // A prefix match, so a file named in the folder counts as well as one that has no final
        // name yet.
        if (fd.symLinkTarget().startsWith(folder))
            return true;
    }
    // Also reached when the process has already ended, because its fd folder is then gone and
    // lists nothing.
    return false;
}

} // namespace

// The home is created once in initTestCase, so every test here shares the same database and
// Reports folder.
class TestReportCommand : public QObject
{
    Q_OBJECT

private:
    SampleHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.created()); }

    // The six S keys write Reports/<key in lower case>.htm by default, so S003 writes
    // Reports/s003.htm. The other rows cover --sort with a relative --out, a tab-separated S001
    // and the four sort orders of A001.
    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("written");
        for (const char* key : {"S001", "S002", "S003", "S004", "S005", "S006"}) {
            const QString name = QString::fromLatin1(key).toLower() + QStringLiteral(".htm");
            QTest::newRow(key) << QStringList{QLatin1String(key)} << QStringLiteral("Reports/") + name;
        }
        QTest::newRow("S002 by text")
            << QStringList{QStringLiteral("S002"), QStringLiteral("--sort"), QStringLiteral("2"),
                           QStringLiteral("--out"), QStringLiteral("s002-text.htm")}
            << "s002-text.htm";
        QTest::newRow("S001 tab-separated")
            << QStringList{QStringLiteral("S001"), QStringLiteral("--format"), QStringLiteral("tsv")}
            << "Reports/s001.txt";
        for (int sort = 1; sort <= 4; ++sort) {
            // Sort 3 gives A001-003.txt; the two zeros are fixed, which fits only the one-digit
            // sorts 1 to 4 used here.
            const QString name = QStringLiteral("A001-00%1.txt").arg(sort);
            QTest::newRow(qPrintable(name))
                << QStringList{QStringLiteral("A001"), QStringLiteral("--sort"), QString::number(sort)}
                << QStringLiteral("Office/") + name;
        }
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, written);
        QStringList cli{QStringLiteral("report")};
        cli << args << QStringLiteral("--at") << At;
        // indexOf gives -1 when there is no --out. Otherwise the relative name after it is
        // rewritten to a path inside the temporary home, so nothing is written into the working
        // directory.
        const int out = int(cli.indexOf(QStringLiteral("--out")));
        if (out >= 0)
            cli[out + 1] = m_home.path(cli[out + 1]);
        const CliRun run = m_home.cli(cli);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The command must name the file it wrote, in native separators.
        QVERIFY2(run.out.contains(QDir::toNativeSeparators(m_home.path(written))), qPrintable(run.out));
        const QByteArray actual = withoutVersion(readFile(m_home.path(written)));
        QVERIFY(!actual.isEmpty());

        const QString golden = QStringLiteral(RUVO_GOLDEN_DIR "/reports/") + QFileInfo(written).fileName();
        // With RUVO_UPDATE_GOLDEN=1 the run's output becomes the new expected file and the row is
        // skipped instead of compared.
        if (qEnvironmentVariableIntValue("RUVO_UPDATE_GOLDEN") == 1) {
            writeFile(golden, actual);
            QSKIP("golden file written");
        }
        const QByteArray expected = readFile(golden);
        // An empty expected file, or one that could not be read, fails here and names the golden
        // path.
        QVERIFY2(!expected.isEmpty(), qPrintable(golden));
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        // Compares only up to the shorter file so the first differing line is reported by its
        // number and both texts. The size check below then catches lines added or missing at the
        // end.
        for (int i = 0; i < std::min(a.size(), e.size()); ++i)
            QVERIFY2(a[i] == e[i],
                     qPrintable(QStringLiteral("line %1:\n%2\n%3")
                                    .arg(i + 1)
                                    .arg(QString::fromLatin1(a[i]), QString::fromLatin1(e[i]))));
        QCOMPARE(a.size(), e.size());
    }

    // Each row gives the arguments after report and a text that stderr must contain. "1 or 1=1" is
    // not a number, S006 takes no range, 5 lies outside sorts 1 to 4 and 31.02.2026 is no date.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no key") << QStringList{} << "S001";
        QTest::newRow("unknown key") << QStringList{QStringLiteral("S009")} << "S009";
        QTest::newRow("range not a number")
            << QStringList{QStringLiteral("S001"), QStringLiteral("--from"), QStringLiteral("1 or 1=1")}
            << "--from";
        QTest::newRow("negative range")
            << QStringList{QStringLiteral("S002"), QStringLiteral("--to"), QStringLiteral("-5")} << "--to";
        QTest::newRow("no range") << QStringList{QStringLiteral("S006"), QStringLiteral("--from"),
                                                 QStringLiteral("1")}
                                  << "S006";
        QTest::newRow("sort out of range")
            << QStringList{QStringLiteral("A001"), QStringLiteral("--sort"), QStringLiteral("5")}
            << "1 bis 4";
        QTest::newRow("no such format")
            << QStringList{QStringLiteral("S001"), QStringLiteral("--format"), QStringLiteral("xls")}
            << "xls";
        QTest::newRow("S003 has no tab-separated file")
            << QStringList{QStringLiteral("S003"), QStringLiteral("--format"), QStringLiteral("tsv")}
            << "tsv";
        QTest::newRow("sales of no such table")
            << QStringList{QStringLiteral("sales"), QStringLiteral("D05")} << "D05";
        QTest::newRow("sales from no date")
            << QStringList{QStringLiteral("sales"), QStringLiteral("Z01"), QStringLiteral("--from"),
                           QStringLiteral("31.02.2026")}
            << "31.02.2026";
        QTest::newRow("sales as HTML") << QStringList{QStringLiteral("sales"), QStringLiteral("T01"),
                                                      QStringLiteral("--format"), QStringLiteral("html")}
                                       << "html";
    }

    // The sales totals of the sample week: one day given alone is that day.
    void salesOfOneDay()
    {
        // Two days ago, given only as --from: the report must cover just that day.
        const QString day = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy"));
        const CliRun run = m_home.cli({QStringLiteral("report"), QStringLiteral("sales"), QStringLiteral("z01"),
                                       QStringLiteral("--from"), day});
        QCOMPARE(run.status, 0);
        // The key is given as z01 and the file is named z01.txt.
        QVERIFY2(run.out.contains(QStringLiteral("z01.txt")), qPrintable(run.out));
        QFile file(m_home.path(QStringLiteral("Reports/z01.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // trimmed drops the final line end, so the split gives exactly three lines instead of a
        // trailing empty one.
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 3); // captions, the day, its sums
        QVERIFY(lines[1].startsWith(day.toLatin1()));
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Each refusal must end with status 2, the problem on stderr and nothing on stdout.
        const CliRun run = m_home.cli(QStringList{QStringLiteral("report")} + args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void aFileThatCannotBeWrittenFails()
    {
        // The target is the data folder itself, which cannot be opened as a file. The run fails
        // with status 1 and names that path.
        const CliRun run = m_home.cli({QStringLiteral("report"), QStringLiteral("S002"),
                                       QStringLiteral("--out"), m_home.path(QStringLiteral("data"))});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(m_home.path(QStringLiteral("data"))), qPrintable(run.err));
    }

    void aSignalLeavesTheOldReport()
    {
        // A home of its own, so the many rows added here reach no other test.
        SampleHome home;
        QVERIFY(home.created());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("many"));
            db.setDatabaseName(home.path(QStringLiteral("data/ruvodat.db")));
            QVERIFY(db.open());
            QSqlQuery fill(db);
            // The recursive count from 1000 to 300000 adds 299001 articles. This makes S001 take
            // long enough to be stopped while it writes, and --to 999999 puts all of them in
            // range.
            QVERIFY(fill.exec(QStringLiteral(
                "with recursive n(i) as (select 1000 union all select i + 1 from n where i < 300000) "
                "insert into D05 (F1, F2, F4, F5, F14, F31) select i, 'Artikel ' || i, 1.5, 1, "
                "'Zutaten: #0013, Wasser', 0 from n")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("many"));
        // The earlier report whose bytes must survive the interrupted run.
        writeFile(home.path(QStringLiteral("Reports/s001.htm")), "old");

        QProcess process;
        process.start(QStringLiteral(RUVO_CLI_PATH),
                      {QStringLiteral("--home"), home.path(), QStringLiteral("report"),
                       QStringLiteral("S001"), QStringLiteral("--to"), QStringLiteral("999999")});
        QVERIFY(process.waitForStarted());
        if (!QFileInfo::exists(QStringLiteral("/proc/self/fd")))
            QSKIP("no way to see what the process writes");
        // Once the report is being written.
        const QDir reports(home.path(QStringLiteral("Reports")));
        // Polls for up to 20 s until the tool holds a file open in Reports or has already ended.
        QTRY_VERIFY_WITH_TIMEOUT(writesInto(process.processId(), reports.path()) ||
                                     process.state() == QProcess::NotRunning,
                                 20000);
        // A run that ended before it could be stopped must have succeeded; the test cannot check
        // anything more then.
        if (process.state() == QProcess::NotRunning) {
            QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
            QSKIP("the report was written before it could be stopped");
        }
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(20000));
        // Normal exit with code 1 means the tool handled SIGTERM itself rather than being killed
        // by it.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        // No half-written or unnamed file is left beside the report, and the report still holds
        // "old".
        QCOMPARE(reports.entryList(QDir::Files), QStringList{QStringLiteral("s001.htm")});
        QCOMPARE(readFile(home.path(QStringLiteral("Reports/s001.htm"))), QByteArray("old"));
    }
};

RUVO_TEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
