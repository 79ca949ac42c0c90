#include "CliRunner.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>

// Sends and requests end to end: ruvo-cli drives the stand-in communication
// program of a sample installation, with short intervals.
class TestSend : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SampleHome> m_home;

    QString home(const QString& path = {}) const { return m_home->path(path); }

    CliRun cli(const QStringList& args) { return m_home->cli(args); }

    int changedArticles()
    {
        return cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                    QStringLiteral("select count(*) from D05 where F31 = 0 and \"Update\" = 1")})
            .out.trimmed()
            .toInt();
    }

    // The lines the printer received, with the line ends.
    QByteArray printerSide() const { return readFile(home(QStringLiteral("Ostracom/printer.txt"))); }

    QString ini() const { return m_home->ini(); }

    // ruvo-cli running in the background, as a second program on the same installation.
    std::unique_ptr<QProcess> startCli(const QStringList& args)
    {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(RUVO_CLI_PATH), QStringList{QStringLiteral("--home"), home()} + args);
        return process;
    }

    // Changes master rows as the editor of another workstation would.
    void editMaster(const QString& sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("editor"));
            db.setDatabaseName(home(QStringLiteral("data/ruvodat.db")));
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("editor"));
    }

    // Waits until the stand-in has delivered some lines of a slow send.
    bool sending()
    {
        return QTest::qWaitFor([this] { return printerSide().count('\n') > 2; }, 20000);
    }

    // The communication programs of this installation that still run.
    QStringList programsRunning() const
    {
        QStringList found;
        const QByteArray program = home(QStringLiteral("Ostracom/ostracom")).toUtf8();
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).startsWith(program))
                found << pid;
        }
        return found;
    }

    void misbehave(const QByteArray& lines) { appendFile(home(QStringLiteral("ostracomstd.txt")), lines); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<SampleHome>();
        QVERIFY(m_home->created());
    }
    void cleanup()
    {
        QTest::qWait(300); // let the stand-in take its last command
        m_home.reset();
    }

    void changedArticlesAreDelivered()
    {
        QVERIFY(changedArticles() > 0);
        const CliRun run = cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        // The printer got exactly the lines of the transfer file.
        QByteArray sent = readFile(home(QStringLiteral("Ostracom/tx.txt")));
        QVERIFY(sent.size() > 0);
        for (qsizetype at = 0; at < sent.size();) {
            QCOMPARE(sent[at + 2], '*');
            sent[at + 2] = printerSide()[at + 2];
            const qsizetype end = sent.indexOf('\n', at);
            at = end < 0 ? sent.size() : end + 1;
        }
        QCOMPARE(printerSide(), sent);
        QCOMPARE(changedArticles(), 0);
        QVERIFY(readFile(home(QStringLiteral("Ostracom/Ostctrl.txt"))).contains("-m 0"));

        const CliRun again =
            cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u")});
        QCOMPARE(again.status, 0);
        QVERIFY(again.out.contains(QLatin1String("Nichts zu senden.")));
    }

    void stalledTransferKeepsTheMarks()
    {
        const CliRun noAddress =
            cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u"),
                 QStringLiteral("--mode"), QStringLiteral("ip")});
        QCOMPARE(noAddress.status, 1);
        QVERIFY2(noAddress.err.contains(QLatin1String("keine IP-Adresse")), qPrintable(noAddress.err));
        writeFile(ini(), readFile(ini()).replace("IP=", "IP=10.0.0.5"));
        misbehave("-stall 40\r\n");
        const int before = changedArticles();
        const CliRun run = cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u"),
                                QStringLiteral("--mode"), QStringLiteral("ip")});
        QCOMPARE(run.status, 3);
        QVERIFY2(run.err.contains(QLatin1String("Keine Kommunikation mit dem Drucker!")),
                 qPrintable(run.err));
        QCOMPARE(changedArticles(), before);
        QCOMPARE(printerSide().count('\n'), 40);
        // The count said last is the one the printer took, not a piece of the progress text.
        const qsizetype lastCount = run.out.lastIndexOf(QStringLiteral(" Zeilen übertragen"));
        QVERIFY2(lastCount > 0, qPrintable(run.out));
        QVERIFY2(run.out.left(lastCount).section(u'\n', -1).startsWith(QLatin1String("40 von ")),
                 qPrintable(run.out));
        QVERIFY(readFile(home(QStringLiteral("Ostracom/Ostctrl.txt"))).contains("-m 1"));
        QVERIFY(readFile(home(QStringLiteral("Ostracom/Ostctrl.txt"))).contains("-d 00#10.0.0.5"));
    }

    // One transfer at a time: a second send, or an export into tx.txt, is
    // refused while the first runs, and nothing of the first is lost.
    void oneTransferAtATime()
    {
        misbehave("-linepace 150\r\n");
        const int before = changedArticles();
        auto first = startCli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u")});
        QVERIFY(sending());
        const QByteArray tx = readFile(home(QStringLiteral("Ostracom/tx.txt")));

        const CliRun second =
            cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D12")});
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains(QStringLiteral("andere Übertragung")), qPrintable(second.err));
        const CliRun exported =
            cli({QStringLiteral("export"), QStringLiteral("--actions"), QStringLiteral("D12"),
                 QStringLiteral("--mode"), QStringLiteral("rs232")});
        QCOMPARE(exported.status, 1);
        // The file the first send is working through was left alone.
        QCOMPARE(readFile(home(QStringLiteral("Ostracom/tx.txt"))).size(), tx.size());

        QVERIFY(first->waitForFinished(120000));
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(before > 0);
        QCOMPARE(changedArticles(), 0);
        // The lock went with the transfer.
        QCOMPARE(cli({QStringLiteral("export"), QStringLiteral("--actions"), QStringLiteral("D12"),
                      QStringLiteral("--mode"), QStringLiteral("rs232")})
                     .status,
                 0);
    }

    // A price typed (stamped) or imported (perhaps not stamped) while the
    // printer takes the file is not marked as sent: the old price went out.
    void rowSavedDuringASendKeepsItsMark_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("saved with a stamp")
            << "update D05 set F4 = F4 + 1, \"Update\" = 1, ChangeDate = '2026-12-13', ChangeTime = '23:59:59' "
               "where F1 = %1";
        QTest::newRow("written without a stamp") << "update D05 set F4 = F4 + 1 where F1 = %1";
    }
    void rowSavedDuringASendKeepsItsMark()
    {
        QFETCH(QString, change);
        misbehave("-linepace 150\r\n");
        editMaster(QStringLiteral("update D05 set ChangeDate = '2026-01-01', ChangeTime = '08:00:00'"));
        editMaster(QStringLiteral("update UPD set F2 = -1 where F1 = 'D05'"));
        // Blocked articles do not go out and would keep the table's flag up by themselves.
        editMaster(QStringLiteral("update D05 set \"Update\" = 0 where F31 <> 0"));
        const QString article =
            cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                 QStringLiteral("select min(F1) from D05 where F31 = 0 and \"Update\" = 1")})
                .out.trimmed();
        auto send = startCli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u")});
        QVERIFY(sending());
        editMaster(change.arg(article));
        QVERIFY(send->waitForFinished(120000));
        QCOMPARE(send->exitCode(), 0);
        const auto value = [this](const QString& sql) {
            return cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"), sql})
                .out.trimmed();
        };
        QCOMPARE(value(QStringLiteral("select group_concat(F1) from D05 where \"Update\" = 1")), article);
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D05'")), QStringLiteral("-1"));
    }

    // Any signal that would end the tool (a closed terminal, a reader gone,
    // a script's kill) ends the communication program it started first; the
    // marks of what did not arrive stay.
    void terminatedToolLeavesNoProgram_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGPIPE") << int(SIGPIPE);
        QTest::newRow("SIGUSR1") << int(SIGUSR1);
        QTest::newRow("SIGUSR2") << int(SIGUSR2);
        QTest::newRow("SIGALRM") << int(SIGALRM);
        QTest::newRow("SIGQUIT") << int(SIGQUIT);
    }
    void terminatedToolLeavesNoProgram()
    {
        QFETCH(int, signal);
        misbehave("-linepace 300\r\n");
        const int before = changedArticles();
        auto send = startCli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u")});
        QVERIFY(sending());
        QVERIFY(!programsRunning().isEmpty());
        QCOMPARE(::kill(static_cast<pid_t>(send->processId()), signal), 0);
        QVERIFY(send->waitForFinished(30000));
        QCOMPARE(send->exitStatus(), QProcess::NormalExit);
        QCOMPARE(send->exitCode(), 1);
        QVERIFY(QTest::qWaitFor([this] { return programsRunning().isEmpty(); }, 5000));
        QCOMPARE(changedArticles(), before);
    }

    // A request waiting for its answer ends the same way (a closed terminal).
    void hungUpRequestLeavesNoProgram()
    {
        misbehave("-noanswer\r\n");
        auto request = startCli({QStringLiteral("request"), QStringLiteral("Z00")});
        QVERIFY(QTest::qWaitFor([this] { return !programsRunning().isEmpty(); }, 20000));
        QCOMPARE(::kill(static_cast<pid_t>(request->processId()), SIGHUP), 0);
        QVERIFY(request->waitForFinished(30000));
        QCOMPARE(request->exitStatus(), QProcess::NormalExit);
        QCOMPARE(request->exitCode(), 1);
        QVERIFY(QTest::qWaitFor([this] { return programsRunning().isEmpty(); }, 5000));
    }

    // "nohup ruvo-cli send": a hang-up its caller chose to ignore leaves
    // the transfer running to its end.
    void ignoredHangUpKeepsTheTransfer()
    {
        misbehave("-linepace 60\r\n");
        auto send = std::make_unique<QProcess>();
        send->setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
        send->start(QStringLiteral(RUVO_CLI_PATH), {QStringLiteral("--home"), home(), QStringLiteral("send"),
                                                    QStringLiteral("--actions"), QStringLiteral("D05u")});
        QVERIFY(sending());
        QCOMPARE(::kill(static_cast<pid_t>(send->processId()), SIGHUP), 0);
        QVERIFY(send->waitForFinished(120000));
        QCOMPARE(send->exitStatus(), QProcess::NormalExit);
        QCOMPARE(send->exitCode(), 0);
        QCOMPARE(changedArticles(), 0);
    }

    // Without the option for several printers a store number would be
    // dropped and the transfer would go to the printer of the settings.
    void storeNeedsSeveralPrinters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("send") << QStringList{"send", "--actions", "D12", "--store", "99"};
        QTest::newRow("request") << QStringList{"request", "Z00", "--store", "99"};
        QTest::newRow("keys") << QStringList{"keys", "01", "--store", "2"};
    }
    void storeNeedsSeveralPrinters()
    {
        QFETCH(QStringList, args);
        const CliRun run = cli(args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QLatin1String("--store gilt nur mit der Option")), qPrintable(run.err));
        QCOMPARE(printerSide(), QByteArray());
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("transfer.log"))));
    }

    // Every connection is free when the tool closes its databases: nothing
    // outlives its run to be cut off ("connection ... still in use").
    void noConnectionOutlivesItsRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("request X00") << QStringList{"request", "X00"};
        QTest::newRow("request Z01") << QStringList{"request", "Z01"};
        QTest::newRow("send") << QStringList{"send", "--actions", "D12"};
        QTest::newRow("keys") << QStringList{"keys", "01"};
    }
    void noConnectionOutlivesItsRun()
    {
        QFETCH(QStringList, args);
        const CliRun run = cli(args);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QVERIFY2(!run.err.contains(QLatin1String("removeDatabase")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QLatin1String("still in use")), qPrintable(run.err));
    }

    void commandsNeverTaken()
    {
        misbehave("-ignore\r\n-idle 3\r\n");
        const CliRun run = cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D12")});
        QCOMPARE(run.status, 3);
        QVERIFY(run.out.contains(QLatin1String("TestCtl........")));
        QCOMPARE(printerSide(), QByteArray());
    }

    void readingWithoutReset()
    {
        const CliRun run = cli({QStringLiteral("request"), QStringLiteral("X00")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QStringList backups =
            QDir(home(QStringLiteral("Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(backups.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}$")).match(backups[0]).hasMatch());
        const QByteArray answer =
            readFile(home(QStringLiteral("Backup/") + backups[0] + QStringLiteral("/RX.TXT")));
        QVERIFY(answer.contains("\r\n00B3"));
        // The request line (without line end), then the record that ends the reading.
        QVERIFY(printerSide().startsWith("00KB000202" + QByteArray(120, '0') + "\r\n00KB00025660"));
    }

    void operatorReading()
    {
        const CliRun run = cli({QStringLiteral("request"), QStringLiteral("Z01")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QList<QByteArray> lines = printerSide().split('\n');
        // Eight operators deselected, the closing record, the eight as stored.
        QCOMPARE(lines.size(), 18);
        QVERIFY(lines[0].startsWith("00KB00136056571214574030"));
        QVERIFY(lines[8].startsWith("00KB00025660"));
        QVERIFY(lines[9].mid(8, 18) == "605657121457404509");
    }

    void unansweredRequest()
    {
        misbehave("-noanswer\r\n");
        const CliRun run = cli({QStringLiteral("request"), QStringLiteral("Z00")});
        QCOMPARE(run.status, 3);
        QVERIFY(run.out.contains(u'<'));
        QVERIFY(run.err.contains(QLatin1String("Keine Kommunikation mit dem Drucker!")));
    }

    void typedKeys()
    {
        const CliRun run = cli({QStringLiteral("keys"), QStringLiteral("01"), QStringLiteral("88")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(printerSide(), "00KB00020188" + QByteArray(118, '0') + "\r\n");
    }
};

RUVO_TEST_MAIN(TestSend)
#include "tst_send.moc"
