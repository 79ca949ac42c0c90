#include "CliRunner.h"
#include "TestMain.h"

#include <QRegularExpression>

// The reports of the sample shop as ruvo-cli writes them, byte for byte.
// Set RUVO_UPDATE_GOLDEN=1 to write the expected files anew (and review them).
namespace {

const QString At = QStringLiteral("2026-12-11T08:05:30");

// The program's version in the head changes with every release.
QByteArray withoutVersion(QByteArray html)
{
    static const QRegularExpression generator(QStringLiteral("content=\"ruvo V[0-9.]+\""));
    return QString::fromLatin1(html).replace(generator, QStringLiteral("content=\"ruvo V\"")).toLatin1();
}

} // namespace

class TestReportCommand : public QObject
{
    Q_OBJECT

private:
    SampleHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.created()); }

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
        const int out = int(cli.indexOf(QStringLiteral("--out")));
        if (out >= 0)
            cli[out + 1] = m_home.path(cli[out + 1]);
        const CliRun run = m_home.cli(cli);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QDir::toNativeSeparators(m_home.path(written))), qPrintable(run.out));
        const QByteArray actual = withoutVersion(readFile(m_home.path(written)));
        QVERIFY(!actual.isEmpty());

        const QString golden = QStringLiteral(RUVO_GOLDEN_DIR "/reports/") + QFileInfo(written).fileName();
        if (qEnvironmentVariableIntValue("RUVO_UPDATE_GOLDEN") == 1) {
            writeFile(golden, actual);
            QSKIP("golden file written");
        }
        const QByteArray expected = readFile(golden);
        QVERIFY2(!expected.isEmpty(), qPrintable(golden));
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (int i = 0; i < std::min(a.size(), e.size()); ++i)
            QVERIFY2(a[i] == e[i],
                     qPrintable(QStringLiteral("line %1:\n%2\n%3")
                                    .arg(i + 1)
                                    .arg(QString::fromLatin1(a[i]), QString::fromLatin1(e[i]))));
        QCOMPARE(a.size(), e.size());
    }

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
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRun run = m_home.cli(QStringList{QStringLiteral("report")} + args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void aFileThatCannotBeWrittenFails()
    {
        const CliRun run = m_home.cli({QStringLiteral("report"), QStringLiteral("S002"),
                                       QStringLiteral("--out"), m_home.path(QStringLiteral("data"))});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(m_home.path(QStringLiteral("data"))), qPrintable(run.err));
    }
};

RUVO_TEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
