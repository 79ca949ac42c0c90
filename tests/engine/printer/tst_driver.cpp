#include "TestFiles.h"
#include "TestMain.h"
#include "printer/OstracomFiles.h"
#include "printer/ProgressText.h"
#include "printer/TransferDriver.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// A communication program inside the test: takes commands, and while sending
// marks lines of tx.txt by a script of how many lines each tick sends
// (0 for a tick without progress).
class FakeProgram : public QObject
{
public:
    FakeProgram(const QString& folder, QList<int> script, bool takeCommands = true)
        : m_files(folder), m_script(std::move(script)), m_takeCommands(takeCommands)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start() { m_timer.start(10); }
    QStringList commands;

private:
    void tick()
    {
        const QString ctrl = m_files.path(QStringLiteral("CTRL.TXT"));
        if (m_takeCommands && QFile::exists(ctrl)) {
            const QByteArray command = readFile(ctrl).trimmed();
            QFile::remove(ctrl);
            commands << QString::fromLatin1(command);
            m_sending = command == "s" || (m_sending && command != "S" && command != "R");
        }
        if (!m_sending || m_script.isEmpty() || ++m_ticks % 4 != 0)
            return;
        int lines = m_script.takeFirst();
        QByteArray tx = readFile(m_files.path(QStringLiteral("tx.txt")));
        for (qsizetype at = 0; at < tx.size() && lines > 0;) {
            const qsizetype end = tx.indexOf('\n', at);
            if (tx[at + 2] != '*') {
                tx[at + 2] = '*';
                --lines;
            }
            at = end < 0 ? tx.size() : end + 1;
        }
        writeFile(m_files.path(QStringLiteral("tx.txt")), tx);
    }

    OstracomFiles m_files;
    QList<int> m_script;
    bool m_takeCommands;
    bool m_sending = false;
    int m_ticks = 0;
    QTimer m_timer;
};

DriverSettings fastSettings()
{
    DriverSettings settings;
    settings.startDelayMs = 20;
    settings.commandDelayMs = 20;
    settings.pollIntervalMs = 40; // the fake sends every fourth of its 10 ms ticks
    settings.stallLimit = 10;
    return settings;
}

QByteArray lines(int count)
{
    QByteArray tx;
    for (int i = 0; i < count; ++i)
        tx += "00Z100" + QByteArray(124, '0') + "\r\n";
    return tx;
}

} // namespace

class TestDriver : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        TransferDriver::Outcome outcome;
        QString progress;
        QStringList commands;
        int step;
    };

    Run transfer(const QList<int>& script, bool takeCommands = true, int stallLimit = 10)
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("tx.txt")), lines(12));
        DriverSettings settings = fastSettings();
        settings.stallLimit = stallLimit;
        TransferDriver driver(dir.path(), settings, [](int n) { return QStringLiteral("<%1>").arg(n); });
        FakeProgram program(dir.path(), script, takeCommands);
        driver.setLauncher([&program](QString&) {
            program.start();
            return true;
        });
        QSignalSpy finished(&driver, &TransferDriver::finished);
        driver.startTransfer();
        if (finished.isEmpty())
            finished.wait(20000);
        QTest::qWait(100); // the program takes the last command after the driver is done
        return {finished.value(0).value(0).value<TransferDriver::Outcome>(), driver.progress().text(),
                program.commands, driver.step()};
    }

private Q_SLOTS:
    void templateRewriting_data()
    {
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ethernet") << true << "-p COM3\r\n-m 1\r\n-d 00#192.168.1.20\r\n-stall 5\r\n";
        QTest::newRow("RS-232") << false << "-p COM3\r\n-m 0\r\n-d 00#10.0.0.5\r\n-stall 5\r\n";
    }
    void templateRewriting()
    {
        QFETCH(bool, ethernet);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString templatePath = dir.filePath(QStringLiteral("ostracomstd.txt"));
        writeFile(templatePath, "-p COM2\r\n-m 0\r\n-d 00#10.0.0.5\r\n-stall 5\r\n");
        OstracomFiles files(dir.path());
        QVERIFY(files.MakeOstractrl(templatePath, 3, ethernet, QStringLiteral(" 192.168.1.20 ")));
        QCOMPARE(QString::fromLatin1(readFile(dir.filePath(QStringLiteral("Ostctrl.txt")))), expected);
        // A template that cannot be read gives an empty parameter file.
        QVERIFY(files.MakeOstractrl(dir.filePath(QStringLiteral("missing.txt")), 3, ethernet, {}));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Ostctrl.txt"))), QByteArray());
    }

    void transferFileStates()
    {
        QTemporaryDir dir;
        OstracomFiles files(dir.path());
        QVERIFY(!files.TestTx().readable);
        QVERIFY(!files.TestTx().finished);
        QCOMPARE(files.CountTx(), 0);
        writeFile(dir.filePath(QStringLiteral("tx.txt")), "00*A\r\n00*B\r\n00C\r\n00D");
        QCOMPARE(files.TestTx().firstUnsent, 2);
        QCOMPARE(files.CountTx(), 4);
        writeFile(dir.filePath(QStringLiteral("tx.txt")), "00*A\r\n00*B\r\n00*C\r\n00*D");
        QVERIFY(files.TestTx().finished);
        writeFile(dir.filePath(QStringLiteral("tx.txt")), "");
        QVERIFY(files.TestTx().finished); // an empty request file is sent at once

        QVERIFY(files.TestRx()); // no rx.txt: complete
        QVERIFY(files.clearRx());
        QVERIFY(!files.TestRx());
        writeFile(dir.filePath(QStringLiteral("rx.txt")), "00B1X\r\n00B2\r\n00B3 end\r\n");
        bool endLine = false;
        QVERIFY(files.TestRx(&endLine));
        QVERIFY(endLine);
        const QString backup = files.BackupRX(dir.filePath(QStringLiteral("Backup")));
        QVERIFY(
            QRegularExpression(QStringLiteral("/Backup/\\d{8}-\\d{6}/RX\\.TXT$")).match(backup).hasMatch());
        QCOMPARE(readFile(backup), readFile(dir.filePath(QStringLiteral("rx.txt"))));
    }

    void progressText()
    {
        ProgressText text;
        text.ShowMsg(QStringLiteral("a"), ProgressText::Replace);
        text.ShowMsg(QStringLiteral("00000"), ProgressText::Append);
        text.ShowMsg(QStringLiteral("00012"), ProgressText::ReplaceLast5);
        text.ShowMsg(QStringLiteral("b"), ProgressText::AppendLine);
        text.ShowMsg(QStringLiteral("ignored"), ProgressText::Show);
        QCOMPARE(text.text(), QStringLiteral("a\r\n00012b\r\n"));
    }

    void normalTransfer()
    {
        const Run run = transfer({5, 5, 2});
        QCOMPARE(run.outcome, TransferDriver::Outcome::Delivered);
        QCOMPARE(run.commands, (QStringList{"R", "s", "S", "G"}));
        QVERIFY(run.progress.startsWith(QStringLiteral("00012 Records\r\n<2193>\r\n<2194>\r\n<2195>\r\n")));
        QVERIFY(run.progress.endsWith(QStringLiteral("<2196>\r\n<2197>\r\n")));
        QVERIFY(!run.progress.contains(QStringLiteral("<2198>")));
    }

    void stallsAddUp()
    {
        // Two stalls of six polls with progress between them: the counter is
        // never reset, so the eleventh poll without progress ends the transfer.
        const Run run = transfer({0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0});
        QCOMPARE(run.outcome, TransferDriver::Outcome::Stalled);
        QVERIFY(run.progress.endsWith(QStringLiteral("<2197>\r\n<2198>\r\n")));
        QCOMPARE(run.commands.mid(run.commands.size() - 2), (QStringList{"S", "G"}));
    }

    void commandsNeverTaken()
    {
        const Run run = transfer({12}, false, 3);
        QCOMPARE(run.outcome, TransferDriver::Outcome::Stalled);
        QVERIFY(run.progress.contains(QStringLiteral("TestCtl........")));
    }

    void programMissing()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("tx.txt")), lines(1));
        TransferDriver driver(dir.path(), fastSettings(), {});
        QSignalSpy finished(&driver, &TransferDriver::finished);
        driver.startTransfer();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].value<TransferDriver::Outcome>(), TransferDriver::Outcome::Failed);
        QVERIFY(finished[0][1].toString().contains(QDir::toNativeSeparators(dir.path())));
    }
};

RUVO_TEST_MAIN(TestDriver)
#include "tst_driver.moc"
