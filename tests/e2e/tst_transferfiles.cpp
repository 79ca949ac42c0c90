/*
 * Checks the transfer files of the sample shop, byte for byte, against golden files. initTestCase
 * creates one temporary home with "init --sample". Each row of golden then exports a fixed action
 * list at a fixed moment in one send mode and reads the file that mode writes. A mismatch is
 * reported at its first differing line. After that, every line is checked for the record length of
 * its mode. With RUVO_UPDATE_GOLDEN=1, the row writes its golden file and skips instead of
 * comparing.
 */
#include "CliRunner.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

// The transfer files of the sample shop, byte for byte, in every send mode.
// Set RUVO_UPDATE_GOLDEN=1 to write the expected files anew (and review them).
namespace {

// A fixed list of actions, so the golden files always cover the same records.
const QString Actions = QStringLiteral("D01;D02;D03;D05;D08;D12;D13;D14;D15;D17;D20;D21;D22;D30;D31;D45;D99");
// Passed as --at so that dated fields in the output are the same on every run.
const QString At = QStringLiteral("2026-12-11T08:05:30");

// Runs the CLI and returns its exit status, handing back the error output only when err is given.
int ruvoCli(const QStringList& args, QString* err = nullptr)
{
    const CliRun run = runCli(args);
    if (err)
        *err = run.err;
    return run.status;
}

} // namespace

class TestTransferFiles : public QObject
{
    Q_OBJECT

private:
    // One home serves all rows of golden; each row reads back the file its own mode wrote.
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(ruvoCli({QStringLiteral("--home"), m_home.path(), QStringLiteral("init"),
                          QStringLiteral("--sample")}),
                 0);
    }

    void golden_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("written");
        // The second column is the file the mode writes, relative to the home.
        QTest::newRow("rs232") << "rs232"
                               << "Ostracom/tx.txt";
        QTest::newRow("ip") << "ip"
                            << "Ostracom/tx.txt";
        QTest::newRow("lbs") << "lbs"
                             << "Output.txt";
        QTest::newRow("file") << "file"
                              << "export.dat";
    }
    void golden()
    {
        QFETCH(QString, mode);
        QFETCH(QString, written);
        QStringList args{QStringLiteral("--home"),
                         m_home.path(),
                         QStringLiteral("export"),
                         QStringLiteral("--actions"),
                         Actions,
                         QStringLiteral("--mode"),
                         mode,
                         QStringLiteral("--at"),
                         At};
        if (mode == QLatin1String("file"))
            args << QStringLiteral("--out") << m_home.filePath(QStringLiteral("export.v1.txt"));
        QString err;
        QCOMPARE(ruvoCli(args, &err), 0);
        const QByteArray actual = readFile(m_home.filePath(written));
        QVERIFY(!actual.isEmpty());

        // RS-232 and Ethernet write the same file.
        const QString golden = QStringLiteral(RUVO_GOLDEN_DIR "/%1.txt")
                                   .arg(mode == QLatin1String("ip") ? QStringLiteral("rs232") : mode);
        // The ip row never writes a golden file, as it shares the rs232 one; QSKIP marks the row
        // as skipped once the file is written.
        if (qEnvironmentVariableIntValue("RUVO_UPDATE_GOLDEN") == 1 && mode != QLatin1String("ip")) {
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(actual);
            QSKIP("golden file written");
        }
        const QByteArray expected = readFile(golden);
        QVERIFY2(!expected.isEmpty(), qPrintable(golden));
        // Comparing line by line shows the first differing line with both texts. If all shared
        // lines match, the size check catches lines that are extra or missing.
        if (actual != expected) {
            const QList<QByteArray> a = actual.split('\n');
            const QList<QByteArray> e = expected.split('\n');
            for (int i = 0; i < std::min(a.size(), e.size()); ++i)
                QVERIFY2(a[i] == e[i],
                         qPrintable(QStringLiteral("line %1:\n%2\n%3")
                                        .arg(i + 1)
                                        .arg(QString::fromLatin1(a[i]), QString::fromLatin1(e[i]))));
            QCOMPARE(a.size(), e.size());
        }

        // Every line is a whole record, except the logo list at the end of the logo block.
        const int length = mode == QLatin1String("rs232") || mode == QLatin1String("ip") ? 130 : 128;
        // The final newline leaves an empty last piece after the split, which is skipped.
        for (const QByteArray& line : actual.split('\n')) {
            if (line.isEmpty())
                continue;
            QVERIFY(line.endsWith('\r'));
            // The logo list line, '\r' included, is 16 bytes long in the 130-byte modes and 14 in
            // the others, and holds "L000".
            const bool logoList = line.size() == (length == 130 ? 16 : 14) && line.contains("L000");
            const bool keyRecord = line.startsWith("00KB00");
            // Key records are 131 bytes in every mode. For example, an ordinary lbs record must be
            // 129 bytes: 128 plus '\r'.
            QVERIFY2(logoList || line.size() == (keyRecord ? 131 : length + 1), line.constData());
        }
    }
};

RUVO_TEST_MAIN(TestTransferFiles)
#include "tst_transferfiles.moc"
