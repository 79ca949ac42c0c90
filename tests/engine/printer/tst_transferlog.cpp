/*
 * Checks TransferLog, which turns each transfer into one tab-separated line and appends it to a
 * log file in a home folder. line builds the text from an Entry and turns tabs and line breaks in
 * free text into spaces, so every entry stays one line of nine fields. append writes the line,
 * first moving aside a log grown past RotateBytes, and lastLines reads the newest lines back. A
 * failed write returns false and can report its reason.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "printer/TransferLog.h"

#include <QDir>
#include <QTemporaryDir>

using namespace ruvo;

class TestTransferLog : public QObject
{
    Q_OBJECT

private:
    // Every field is fixed, so the expected lines can be spelled out. Tests change only the
    // outcome, message, record count or store name.
    static TransferLog::Entry entry(const QString& outcome, const QString& message = {})
    {
        TransferLog::Entry e;
        e.time = QDateTime(QDate(2026, 12, 11), QTime(8, 5, 30));
        e.kind = QStringLiteral("send");
        e.actions = {QStringLiteral("D12"), QStringLiteral("D13")};
        e.mode = QStringLiteral("rs232");
        e.store = 2;
        e.records = 7;
        e.linesDelivered = 5;
        e.outcome = outcome;
        e.message = message;
        return e;
    }

private Q_SLOTS:
    void lineHoldsEveryField()
    {
        // Fields in order: time, kind, actions joined by semicolons, mode, store, record count,
        // delivered lines, outcome and message. An empty message still leaves the last tab.
        QCOMPARE(TransferLog::line(entry(QStringLiteral("done"))),
                 QStringLiteral(
                     "2026-12-11 08:05:30\tsend\tD12;D13\trs232\tstore=2\trecords=7\tdelivered=5\tdone\t"));
    }

    // A store of an installation with several printers is named in its field.
    void storeIsNamed()
    {
        TransferLog::Entry e = entry(QStringLiteral("done"));
        e.storeName = QStringLiteral("Filiale\tNord");
        // Field 4 is the store. The tab in the name becomes a space, so it cannot split the field.
        QCOMPARE(TransferLog::line(e).section(u'\t', 4, 4), QStringLiteral("store=2 (Filiale Nord)"));
    }

    void messageCannotBreakTheLine()
    {
        // The tab and the CR LF pair each become one space, giving "disk full really".
        const QString line =
            TransferLog::line(entry(QStringLiteral("failed"), QStringLiteral("disk\tfull\r\nreally")));
        QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
        // Eight tabs mean exactly nine fields.
        QCOMPARE(line.count(u'\t'), 8);
        QVERIFY(line.endsWith(QLatin1String("failed\tdisk full really")));
    }

    void appendsAndReadsTheLast()
    {
        QTemporaryDir home;
        const TransferLog log(home.path());
        // With no log file yet, there are no lines to read.
        QVERIFY(log.lastLines(0).isEmpty());
        for (int i = 0; i < 5; ++i) {
            TransferLog::Entry e = entry(QStringLiteral("done"));
            e.records = i;
            QVERIFY(log.append(e));
        }
        // A count of 0 returns every line. A count of 2 returns the newest two, oldest first.
        QCOMPARE(log.lastLines(0).size(), 5);
        const QStringList last = log.lastLines(2);
        QCOMPARE(last.size(), 2);
        QVERIFY(last[0].contains(QLatin1String("records=3")));
        QVERIFY(last[1].contains(QLatin1String("records=4")));
    }

    void bigLogMovesAside()
    {
        QTemporaryDir home;
        const TransferLog log(home.path());
        // A log one byte over the limit.
        writeFile(log.path(), QByteArray(TransferLog::RotateBytes + 1, 'x'));
        QVERIFY(log.append(entry(QStringLiteral("done"))));
        // The oversized file moves unchanged to the ".1" name, and the new log holds only the
        // entry just appended.
        QCOMPARE(log.lastLines(0).size(), 1);
        QCOMPARE(QFileInfo(log.path() + QStringLiteral(".1")).size(), TransferLog::RotateBytes + 1);
    }

    void unwritableHomeFails()
    {
        QTemporaryDir home;
        // The folder does not exist and append does not create it, so the write fails.
        const TransferLog log(home.filePath(QStringLiteral("missing/folder")));
        QVERIFY(!log.append(entry(QStringLiteral("done"))));
    }

    void folderInItsPlaceFailsWithTheReason()
    {
        QTemporaryDir home;
        const TransferLog log(home.path());
        // A folder at the log's path makes the append fail, and the reason is passed back.
        QVERIFY(QDir().mkdir(log.path()));
        QString error;
        QVERIFY(!log.append(entry(QStringLiteral("done")), &error));
        QVERIFY(!error.isEmpty());
    }

    void cutLineDoesNotSwallowTheNext()
    {
        QTemporaryDir home;
        const TransferLog log(home.path());
        // A last line cut off without its line break.
        writeFile(log.path(), "2026-12-11 08:05:30\tsend\tD1");
        QVERIFY(log.append(entry(QStringLiteral("done"))));
        QVERIFY(log.append(entry(QStringLiteral("failed"))));
        const QStringList lines = log.lastLines(0);
        // Each appended entry starts on a new line, so the cut line stays a line of its own.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("2026-12-11 08:05:30\tsend\tD1"));
        QCOMPARE(lines[1], TransferLog::line(entry(QStringLiteral("done"))));
        QCOMPARE(lines[2], TransferLog::line(entry(QStringLiteral("failed"))));
    }
};

RUVO_TEST_MAIN(TestTransferLog)
#include "tst_transferlog.moc"
