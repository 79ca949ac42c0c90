#include "TestFiles.h"
#include "TestMain.h"
#include "base/WorkstationSettings.h"
#include "printer/OstracomFiles.h"
#include "printer/OstracomLauncher.h"
#include "printer/ProgressText.h"
#include "printer/TransferDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

using namespace ruvo;

namespace {

// A communication program inside the test: takes commands, and while sending
// marks lines of tx.txt by a script of how many lines each tick sends
// (0 for a tick without progress).
class FakeProgram : public QObject
{
public:
    // With takeCommands false, CTRL.TXT is left in place and sending never begins, so no line is
    // ever marked.
    FakeProgram(const QString& folder, QList<int> script, bool takeCommands = true)
        : m_files(folder), m_script(std::move(script)), m_takeCommands(takeCommands)
    {
        // start() sets the 10 ms interval that drives tick().
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start() { m_timer.start(10); }
    // Every command read from CTRL.TXT, in order, decoded as Latin-1.
    QStringList commands;

private:
    // Reads and deletes CTRL.TXT when present. On every fourth tick while sending, it takes the
    // next script step and marks that many unmarked lines. Lines already marked are passed over
    // without counting, and marking stops at the end of the file even if the step asks for more.
    void tick()
    {
        const QString ctrl = m_files.path(QStringLiteral("CTRL.TXT"));
        if (m_takeCommands && QFile::exists(ctrl)) {
            const QByteArray command = readFile(ctrl).trimmed();
            QFile::remove(ctrl);
            commands << QString::fromLatin1(command);
            // "s" starts sending and "S" or "R" stops it. Any other command, such as "G", keeps
            // the state it had.
            m_sending = command == "s" || (m_sending && command != "S" && command != "R");
        }
        // Ticks count only while sending with script left, so the first step lands on the fourth
        // such tick, about 40 ms after "s".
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
            // A last line without '\n' ends the scan at the end of the file.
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

// Short delays keep each fake transfer quick. stallLimit 10 is the count of polls without progress
// that ends a run as Stalled, as stallsAddUp counts it.
DriverSettings fastSettings()
{
    DriverSettings settings;
    settings.startDelayMs = 20;
    settings.commandDelayMs = 20;
    settings.pollIntervalMs = 40; // the fake sends every fourth of its 10 ms ticks
    settings.stallLimit = 10;
    settings.gracePeriodMs = 300;
    return settings;
}

// Each line is 132 bytes: "00Z100", 124 zeros and CRLF. Its third byte 'Z' is where the fake
// writes '*', and foreignTransferFile steps through the file by 132.
QByteArray lines(int count)
{
    QByteArray tx;
    for (int i = 0; i < count; ++i)
        tx += "00Z100" + QByteArray(124, '0') + "\r\n";
    return tx;
}

// True while the process runs; one that has ended but is not yet collected
// by its parent counts as gone.
bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    // The state letter follows the last ')', since the program name in parentheses may itself hold
    // spaces or ')'. 'Z' is a zombie and 'X' a dead process.
    const char state = fields.mid(fields.lastIndexOf(')') + 1).trimmed().at(0);
    return state != 'Z' && state != 'X';
}

// An exchange folder with the stand-in communication program and a parameter
// template with extra lines that make it misbehave.
struct StandInFolder
{
    explicit StandInFolder(const QByteArray& extraLines = {})
    {
        QFile::copy(QStringLiteral(RUVO_OSTRACOM_PATH), program());
        writeFile(templatePath(), "-p COM1\r\n-m 0\r\n-d 00#10.0.0.5\r\n" + extraLines);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString program() const { return path(QStringLiteral("ostracom")); }
    QString templatePath() const { return path(QStringLiteral("ostracomstd.txt")); }
    QString pidFile() const { return path(OstracomLauncher::pidFileName()); }

    // Slower than fastSettings because a real process has to start. answerLimitMs is what noAnswer
    // waits out, and Backup is where answer copies go.
    DriverSettings settings() const
    {
        DriverSettings settings;
        settings.startDelayMs = 300; // the program's own start
        settings.commandDelayMs = 100;
        settings.pollIntervalMs = 100;
        settings.stallLimit = 3;
        settings.gracePeriodMs = 300;
        settings.answerLimitMs = 1000;
        settings.templatePath = templatePath();
        settings.backupFolder = path(QStringLiteral("Backup"));
        return settings;
    }

    QTemporaryDir dir;
};

// Shows each message as its number in angle brackets, so tests can match "<2197>" and the like.
QString numbered(int n)
{
    return QStringLiteral("<%1>").arg(n);
}

} // namespace

class TestDriver : public QObject
{
    Q_OBJECT

private:
    // What one fake transfer yields: the outcome of the first finished signal, the final progress
    // text, the commands the fake read, and the driver's last step.
    struct Run
    {
        TransferDriver::Outcome outcome;
        QString progress;
        QStringList commands;
        int step;
    };

    // Sends 12 lines with FakeProgram in place of the real program; the launcher only starts the
    // fake and reports success. finished is waited for only if it was not already emitted inside
    // startTransfer.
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
        // The stand-in's own lines go through unchanged.
        QTest::newRow("Ethernet") << true
                                  << "-p COM3\r\n-m 1\r\n-d 00#192.168.1.20\r\n-stall 5\r\n-linepace 300\r\n";
        QTest::newRow("RS-232") << false
                                << "-p COM3\r\n-m 0\r\n-d 00#10.0.0.5\r\n-stall 5\r\n-linepace 300\r\n";
    }
    // MakeOstractrl writes Ostctrl.txt from the template. COM2 becomes COM3 in both rows. Ethernet
    // also sets "-m 1" and puts the trimmed address after "00#", while RS-232 keeps mode 0 and the
    // template's address. A missing template still succeeds.
    void templateRewriting()
    {
        QFETCH(bool, ethernet);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString templatePath = dir.filePath(QStringLiteral("ostracomstd.txt"));
        writeFile(templatePath, "-p COM2\r\n-m 0\r\n-d 00#10.0.0.5\r\n-stall 5\r\n-linepace 300\r\n");
        OstracomFiles files(dir.path());
        QVERIFY(files.MakeOstractrl(templatePath, 3, ethernet, QStringLiteral(" 192.168.1.20 ")));
        QCOMPARE(QString::fromLatin1(readFile(dir.filePath(QStringLiteral("Ostctrl.txt")))), expected);
        // A template that cannot be read gives an empty parameter file.
        QVERIFY(files.MakeOstractrl(dir.filePath(QStringLiteral("missing.txt")), 3, ethernet, {}));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Ostctrl.txt"))), QByteArray());
    }

    // firstUnsent counts from 0: two lines start with "00*", so index 2 is the first unsent line.
    // CountTx also counts a last line without CRLF, giving 4.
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

        // With no rx.txt, TestRx is true; after clearRx it is false; and with an answer holding an
        // end line it is true again and sets endLine.
        QVERIFY(files.TestRx()); // no rx.txt: complete
        QVERIFY(files.clearRx());
        QVERIFY(!files.TestRx());
        writeFile(dir.filePath(QStringLiteral("rx.txt")), "00B1X\r\n00B2\r\n00B3 end\r\n");
        bool endLine = false;
        QVERIFY(files.TestRx(&endLine));
        QVERIFY(endLine);
        // The copy goes into a time-stamped folder of eight and six digits under Backup and holds
        // the same bytes as rx.txt.
        const QString backup = files.BackupRX(dir.filePath(QStringLiteral("Backup")));
        QVERIFY(
            QRegularExpression(QStringLiteral("/Backup/\\d{8}-\\d{6}/RX\\.TXT$")).match(backup).hasMatch());
        QCOMPARE(readFile(backup), readFile(dir.filePath(QStringLiteral("rx.txt"))));
    }

    // ReplaceLast5 overwrites the last five characters, turning "00000" into "00012". AppendLine
    // adds text and CRLF, and Show leaves the text unchanged.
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

    // Script 5, 5, 2 marks all 12 lines, and the commands come as R, s, S, G. The progress opens
    // with the line count in five digits. A delivered run never shows 2198, which the stalled runs
    // end with.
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

    // No command is taken, so no line is marked and the run stalls after three polls, with the
    // progress showing the wait on the control file.
    void commandsNeverTaken()
    {
        const Run run = transfer({12}, false, 3);
        QCOMPARE(run.outcome, TransferDriver::Outcome::Stalled);
        QVERIFY(run.progress.contains(QStringLiteral("TestCtl........")));
    }

    // With no launcher set and no program in the folder, the start fails at once. finished has
    // fired before startTransfer returns, and its message names the folder with native separators.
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

    // Every way a transfer ends leaves no communication program behind: it
    // would hold the serial port for ever.
    void programEnded_data()
    {
        QTest::addColumn<QByteArray>("misbehave");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<TransferDriver::Outcome>("outcome");
        QTest::newRow("delivered") << QByteArray() << "wait" << TransferDriver::Outcome::Delivered;
        QTest::newRow("stall, commands ignored")
            << QByteArray("-ignore\r\n") << "wait" << TransferDriver::Outcome::Stalled;
        QTest::newRow("cancel, commands ignored")
            << QByteArray("-ignore\r\n") << "cancel" << TransferDriver::Outcome::Cancelled;
        QTest::newRow("abort, commands ignored")
            << QByteArray("-ignore\r\n") << "abort" << TransferDriver::Outcome::Cancelled;
        QTest::newRow("abort while sending slowly")
            << QByteArray("-linepace 500\r\n") << "abort" << TransferDriver::Outcome::Cancelled;
        QTest::newRow("driver destroyed, commands ignored")
            << QByteArray("-ignore\r\n") << "destroy" << TransferDriver::Outcome::Failed;
    }
    void programEnded()
    {
        QFETCH(QByteArray, misbehave);
        QFETCH(QString, ending);
        QFETCH(TransferDriver::Outcome, outcome);
        // The process checks read /proc, so the test is skipped where it is absent.
        if (!QFileInfo::exists(QStringLiteral("/proc/self/stat")))
            QSKIP("needs /proc to see processes");
        StandInFolder folder(misbehave);
        writeFile(folder.path(QStringLiteral("tx.txt")), lines(12));
        auto driver = std::make_unique<TransferDriver>(folder.dir.path(), folder.settings(), numbered);
        QSignalSpy finished(driver.get(), &TransferDriver::finished);
        // 12 is the count of lines written, which the driver compares with tx.txt before sending
        // (see foreignTransferFile).
        driver->startTransfer(12);
        const qint64 pid = driver->programId();
        QVERIFY(pid > 0);
        QVERIFY(processAlive(pid));
        // The pid file holds the same pid the driver reports.
        QCOMPARE(readFile(folder.pidFile()).trimmed().toLongLong(), pid);

        if (ending == QLatin1String("wait")) {
            QVERIFY(finished.wait(20000));
        } else {
            QTRY_VERIFY(driver->step() >= 2); // sending has been ordered
            if (ending == QLatin1String("cancel")) {
                driver->cancel();
                QVERIFY(finished.wait(20000));
            } else if (ending == QLatin1String("abort")) {
                driver->abort();
                QCOMPARE(finished.size(), 1); // at once: the caller exits next
            } else {
                // Destroying the driver emits no finished signal, yet the program must still be
                // ended.
                driver.reset();
                QVERIFY(finished.isEmpty());
            }
        }
        // Gone by the time the caller hears of the end.
        QVERIFY(!processAlive(pid));
        QVERIFY(!QFile::exists(folder.pidFile()));
        // Only the endings that keep the driver alive check its state and its single finished
        // signal.
        if (driver) {
            QVERIFY(!driver->isRunning());
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished[0][0].value<TransferDriver::Outcome>(), outcome);
        }
    }

    // A program that an earlier run left behind is ended at the next start;
    // a pid file naming anything else is dropped without touching that process.
    void stalePidFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ended");
        QTest::newRow("stand-in that takes commands") << "stand-in" << true;
        QTest::newRow("stand-in that ignores commands") << "ignoring stand-in" << true;
        QTest::newRow("another program") << "foreign" << false;
        QTest::newRow("process gone") << "gone" << false;
        QTest::newRow("not a number") << "garbage" << false;
    }
    void stalePidFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ended);
        if (!QFileInfo::exists(QStringLiteral("/proc/self/stat")))
            QSKIP("needs /proc to see processes");
        StandInFolder folder;
        qint64 pid = 0;
        QProcess foreign;
        if (kind.endsWith(QLatin1String("stand-in"))) {
            writeFile(folder.path(QStringLiteral("Ostctrl.txt")),
                      kind.startsWith(u'i') ? "-ignore\r\n" : "-p COM1\r\n");
            // Detached, as if the run that started it were long gone.
            QVERIFY(QProcess::startDetached(folder.program(), {folder.dir.path()}, folder.dir.path(), &pid));
            QTRY_VERIFY(QDir(folder.path(QStringLiteral("OstraCOM_log"))).count() > 2); // it is up
        } else if (kind == QLatin1String("foreign") || kind == QLatin1String("gone")) {
            foreign.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(foreign.waitForStarted());
            pid = foreign.processId();
            if (kind == QLatin1String("gone")) {
                foreign.kill();
                QVERIFY(foreign.waitForFinished());
            }
        }
        // The garbage kind writes a name instead of a number.
        writeFile(folder.pidFile(),
                  kind == QLatin1String("garbage") ? "ostracom\n" : QByteArray::number(pid) + "\n");

        writeFile(folder.path(QStringLiteral("tx.txt")), lines(12));
        TransferDriver driver(folder.dir.path(), fastSettings(), numbered);
        FakeProgram program(folder.dir.path(), {12});
        driver.setLauncher([&program](QString&) {
            program.start();
            return true;
        });
        QSignalSpy finished(&driver, &TransferDriver::finished);
        driver.startTransfer();
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished[0][0].value<TransferDriver::Outcome>(), TransferDriver::Outcome::Delivered);
        QCOMPARE(driver.progress().text().contains(QStringLiteral("<3301>")), ended);
        QVERIFY(!QFile::exists(folder.pidFile()));
        if (kind == QLatin1String("foreign")) {
            QVERIFY(processAlive(pid));
            foreign.kill();
            foreign.waitForFinished();
        } else if (pid > 0 && kind != QLatin1String("gone")) {
            QVERIFY(!processAlive(pid));
        }
    }

    // A request answers when the printer has written its answer, however long
    // that takes while the answer grows; no answer at all has its own limit.
    void slowAnswer()
    {
        // 5 answer lines 120 ms apart take 480 ms: longer than the stall limit
        // of 2 polls of 150 ms, each of which sees the answer grow.
        StandInFolder folder("-answerpace 120\r\n");
        DriverSettings settings = folder.settings();
        settings.pollIntervalMs = 150;
        settings.stallLimit = 2;
        TransferDriver driver(folder.dir.path(), settings, numbered);
        QSignalSpy finished(&driver, &TransferDriver::finished);
        driver.startRequest(QStringLiteral("X00"), QSqlDatabase());
        QVERIFY(finished.wait(20000));
        const QString progress = driver.progress().text();
        QVERIFY2(finished[0][0].value<TransferDriver::Outcome>() == TransferDriver::Outcome::Delivered,
                 qPrintable(progress));
        // Counts the '<' marks that do not start a 2xxx message. More of them than the stall limit
        // shows the driver kept polling past two polls while the answer grew.
        QVERIFY2(progress.count(u'<') - progress.count(QLatin1String("<2")) > settings.stallLimit,
                 qPrintable(progress));
        // The backup holds all five answer lines, among them the one starting 00B3.
        const QByteArray answer = readFile(driver.answerBackup());
        QCOMPARE(answer.count("\r\n"), 5);
        QVERIFY(answer.contains("\r\n00B3"));
        // The second pass starts on a line of its own.
        QCOMPARE(progress.count(QLatin1String("<2195>")), 2);
        QVERIFY2(!QRegularExpression(QStringLiteral("[^\\n]<2195>")).match(progress).hasMatch(),
                 qPrintable(progress));
    }

    void noAnswer()
    {
        StandInFolder folder("-noanswer\r\n");
        const DriverSettings settings = folder.settings();
        TransferDriver driver(folder.dir.path(), settings, numbered);
        QSignalSpy finished(&driver, &TransferDriver::finished);
        QElapsedTimer waiting; // from the first poll that found no answer
        // The timer starts at the first progress text ending in '<', which marks a poll that found
        // no answer.
        connect(&driver, &TransferDriver::progressChanged, &driver, [&](const QString& text) {
            if (!waiting.isValid() && text.endsWith(u'<'))
                waiting.start();
        });
        driver.startRequest(QStringLiteral("Z00"), QSqlDatabase());
        QVERIFY(finished.wait(settings.answerLimitMs + 20000));
        // Not the stall limit of 3 polls of 100 ms: the answer limit.
        QVERIFY(waiting.isValid());
        QVERIFY2(waiting.elapsed() >= settings.answerLimitMs, qPrintable(driver.progress().text()));
        QCOMPARE(finished[0][0].value<TransferDriver::Outcome>(), TransferDriver::Outcome::Stalled);
        // A stalled request reports 2198 as its message, and the progress ends with 2197 then
        // 2198.
        QCOMPARE(finished[0][1].toString(), QStringLiteral("<2198>"));
        QVERIFY(driver.progress().text().endsWith(QStringLiteral("<2197>\r\n<2198>\r\n")));
        QVERIFY(!processAlive(driver.programId()));
    }

    // The cancel button keeps the answer of an X00 request in either phase;
    // other requests keep nothing.
    void cancelledRequestBackup_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("misbehave");
        QTest::addColumn<int>("cancelAtStart");
        QTest::addColumn<QByteArray>("backup"); // "-" for none
        QTest::newRow("X00 waiting for the answer")
            << "X00" << QByteArray("-noanswer\r\n") << 1 << QByteArray();
        QTest::newRow("X00 second phase") << "X00" << QByteArray() << 2 << QByteArray("00B3");
        QTest::newRow("Z00 second phase") << "Z00" << QByteArray() << 2 << QByteArray("-");
    }
    // cancelAtStart is how many "<2195>" start-of-sending messages must have appeared. 1 with the
    // text ending in '<' means the first phase is waiting for its answer; 2 means the second phase
    // has begun. An empty expected backup means an empty kept file, and "-" means nothing kept and
    // no Backup folder.
    void cancelledRequestBackup()
    {
        QFETCH(QString, request);
        QFETCH(QByteArray, misbehave);
        QFETCH(int, cancelAtStart);
        QFETCH(QByteArray, backup);
        StandInFolder folder(misbehave);
        TransferDriver driver(folder.dir.path(), folder.settings(), numbered);
        QSignalSpy finished(&driver, &TransferDriver::finished);
        bool cancelled = false;
        connect(&driver, &TransferDriver::progressChanged, &driver, [&](const QString& text) {
            // The nth "start sending": cancelled from the event loop, not from inside the driver.
            if (!cancelled && text.count(QLatin1String("<2195>")) == cancelAtStart &&
                (cancelAtStart == 2 || text.endsWith(u'<'))) {
                // The flag stops later progress changes from queueing a second cancel.
                cancelled = true;
                QTimer::singleShot(0, &driver, &TransferDriver::cancel);
            }
        });
        driver.startRequest(request, QSqlDatabase());
        QVERIFY(finished.wait(20000));
        QVERIFY(cancelled);
        QCOMPARE(finished[0][0].value<TransferDriver::Outcome>(), TransferDriver::Outcome::Cancelled);
        if (backup == "-") {
            QCOMPARE(driver.answerBackup(), QString());
            QVERIFY(!QDir(folder.path(QStringLiteral("Backup"))).exists());
        } else {
            QVERIFY(!driver.answerBackup().isEmpty());
            const QByteArray kept = readFile(driver.answerBackup());
            QVERIFY2(backup.isEmpty() ? kept.isEmpty() : kept.contains(backup), kept.constData());
        }
    }

    // Only the lines this transfer wrote count as delivered: a tx.txt that
    // someone else replaced or cut short while it was being sent is not.
    void foreignTransferFile_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<QByteArray>("replacement"); // put in place once the program runs
        QTest::addColumn<TransferDriver::Outcome>("outcome");
        QTest::addColumn<QString>("text");
        // marked is the 12 lines with '*' at byte 2 of each 132-byte line, as the fake leaves
        // them. other changes one byte of the first line, so only its content differs.
        QByteArray marked = lines(12);
        for (qsizetype at = 2; at < marked.size(); at += 132)
            marked[at] = '*';
        QByteArray other = marked;
        other[10] = '9';
        QTest::newRow("untouched") << 12 << QByteArray() << TransferDriver::Outcome::Delivered << QString();
        QTest::newRow("replaced, same size, all marked")
            << 12 << other << TransferDriver::Outcome::Failed << "<3302>";
        QTest::newRow("cut short, all marked")
            << 12 << marked.left(3 * 132) << TransferDriver::Outcome::Failed << "<3302>";
        // QByteArray("") is not null, so the launcher empties tx.txt; a null replacement leaves it
        // alone.
        QTest::newRow("emptied") << 12 << QByteArray("") << TransferDriver::Outcome::Failed << "<3302>";
        // Thirteen lines announced against twelve written fails with 3303 before anything is
        // launched.
        QTest::newRow("other count before the start")
            << 13 << QByteArray() << TransferDriver::Outcome::Failed << "<3303>";
    }
    void foreignTransferFile()
    {
        QFETCH(int, written);
        QFETCH(QByteArray, replacement);
        QFETCH(TransferDriver::Outcome, outcome);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString tx = dir.filePath(QStringLiteral("tx.txt"));
        writeFile(tx, lines(12));
        TransferDriver driver(dir.path(), fastSettings(), numbered);
        FakeProgram program(dir.path(), {12});
        bool launched = false;
        // The launcher swaps tx.txt before starting the fake, so the file changes while the
        // transfer runs.
        driver.setLauncher([&](QString&) {
            launched = true;
            if (!replacement.isNull())
                writeFile(tx, replacement);
            program.start();
            return true;
        });
        QSignalSpy finished(&driver, &TransferDriver::finished);
        driver.startTransfer(written);
        if (finished.isEmpty())
            QVERIFY(finished.wait(20000));
        QCOMPARE(finished[0][0].value<TransferDriver::Outcome>(), outcome);
        QCOMPARE(finished[0][1].toString(), text);
        // A 3303 failure never launches the program. The other failures put their message after
        // 2197, on its own line.
        if (text == QLatin1String("<3303>"))
            QVERIFY(!launched); // nothing is sent
        else
            QVERIFY(driver.progress().text().endsWith(QStringLiteral("<2197>\r\n") + text +
                                                      (text.isEmpty() ? "" : "\r\n")));
    }

    // answerLimitS is in seconds and becomes milliseconds, so 45 gives 45000. The template is
    // looked for in the given home folder.
    void settingsFromWorkstation()
    {
        WorkstationSettings workstation;
        workstation.answerLimitS = 45;
        workstation.gracePeriodMs = 1500;
        workstation.comPort = 4;
        workstation.ipAddress = QStringLiteral("10.1.2.3");
        const DriverSettings settings =
            DriverSettings::fromWorkstation(workstation, QStringLiteral("home"), true);
        QCOMPARE(settings.answerLimitMs, 45000);
        QCOMPARE(settings.gracePeriodMs, 1500);
        QCOMPARE(settings.comPort, 4);
        QVERIFY(settings.ethernet);
        QCOMPARE(settings.address, QStringLiteral("10.1.2.3"));
        QCOMPARE(settings.templatePath,
                 QDir(QStringLiteral("home")).filePath(QStringLiteral("ostracomstd.txt")));
    }
};

RUVO_TEST_MAIN(TestDriver)
#include "tst_driver.moc"
