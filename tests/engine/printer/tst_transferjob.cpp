/*
 * Runs TransferJob against a temporary master and system database and checks the transfer file it
 * writes, the errors it reports and the change marks it clears. init gives each test a fresh
 * WriterFixture whose D05 holds three articles, two of them marked, and removes the transfer file.
 * run wraps the job with the settings most tests share. A job either writes its whole file or
 * leaves the previous one as it was. A run asked to clear marks hands back marks that
 * ChangeMarks::ClearUPDFlag then applies, after which the master connection's temporary schema
 * must be empty.
 */
#include "FullDevice.h"
#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/ChangeMarks.h"
#include "printer/TransferAction.h"
#include "printer/TransferJob.h"
#include "store/Sql.h"

#include <QFile>
#include <QFileInfo>

using namespace ruvo;

// init and cleanup bracket every test, so f holds a new fixture per test. m_dir, and the transfer
// file path inside it, live as long as the test object.
class TestTransferJob : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WriterFixture> f;
    QTemporaryDir m_dir;

    // Store 0 with code pages 1252 and 850. By default the transfer goes by RS232, has no progress
    // callback and leaves marks alone.
    TransferResult run(const QStringList& actions, SendMode mode = SendMode::Rs232,
                       const ProgressCallback& progress = {}, bool clearsMarks = false)
    {
        TransferJob job(f->master(), f->system(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
        TransferRequest request;
        request.actions = actions;
        request.mode = mode;
        request.path = path();
        request.clearsMarks = clearsMarks;
        return job.run(request, progress);
    }
    // Comma-separated F1 values of the D05 rows still marked, in F1 order, such as "1,3" right
    // after init. With no marked rows the value is null and reads as an empty string.
    QString marked() const
    {
        return Sql::scalar(f->master(),
                           QStringLiteral("select group_concat(F1) from (select F1 from D05 where \"Update\" = 1 "
                                          "order by F1)"))
            .toString();
    }
    // The UPD row for D05 holds the table-level flag. Tests set it to -1 first so that a reset to
    // 0 shows.
    int updFlag() const
    {
        return Sql::scalar(f->master(), QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt();
    }
    // Counts the objects in the master connection's temporary schema, which the mark tests expect
    // to be zero after every run.
    int snapshots() const
    {
        return Sql::scalar(f->master(), QStringLiteral("select count(*) from temp.sqlite_master")).toInt();
    }
    QString path() const { return m_dir.filePath(QStringLiteral("tx.txt")); }
    // "(missing)" tells a file that was never written apart from one written empty.
    QByteArray file() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // Leaves a known old content, so a failed run can be shown to keep the previous file.
    void oldFile()
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<WriterFixture>();
        // Master tables D05, D12, D13, D03 and UPD, as installed.
        for (const char* table : {"D05", "D12", "D13", "D03", "UPD"})
            f->installed(f->master(), QStringLiteral("master"), QLatin1String(table), true);
        f->layout(QStringLiteral("D12"), 1, 0, 2, QStringLiteral("1"));
        f->layout(QStringLiteral("D13"), 1, 0, 2, QStringLiteral("0"));
        f->layout(QStringLiteral("D03"), 1, 1, 14, QStringLiteral("1"));
        // Article 1 is marked and article 2 is not. Article 3 is marked but has F31 = 1: it is the
        // blocked article that the delivery tests expect to lose its mark although it is not sent.
        f->table(f->master(),
                 QStringLiteral("@table|D05\n@rows|F1|F2|F4|F31|Update\n1|Brot|2.5|0|1\n2|Milch|0.99|0|0\n"
                                "3|Alt|1|1|1\n"));
        // m_dir outlives each test, so the file left by the previous test is removed here.
        QFile::remove(path());
    }
    void cleanup() { f.reset(); }

    void actionsInOrder()
    {
        // An action without rows writes nothing and does not fail.
        QVERIFY(Sql::exec(f->master(), QStringLiteral("delete from D03")));
        const TransferResult result =
            run({QStringLiteral("D12"), QStringLiteral("D13"), QStringLiteral("D03")});
        QVERIFY2(result.ok, qPrintable(result.error));
        // Lines are split at LF, so each keeps its CR. The text after the last CRLF is an empty
        // piece, which the length check below skips.
        const QList<QByteArray> lines = file().split('\n');
        QVERIFY(lines[0].startsWith("00Z600"));
        QVERIFY(lines[1].startsWith("00Z100"));
        QCOMPARE(result.recordsPerAction.size(), 3);
        QCOMPARE(result.recordsPerAction[2], qMakePair(QStringLiteral("D03"), qint64(0)));
        for (const QByteArray& line : lines.mid(0, lines.size() - 1))
            QCOMPARE(line.size(), 131); // 130 and the carriage return
    }

    void unknownActionWritesNothing()
    {
        oldFile();
        // The unknown action is caught before anything is written, so even the valid D12 ahead of
        // it changes nothing.
        const TransferResult result = run({QStringLiteral("D12"), QStringLiteral("D99x")});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Unbekannte Aktion D99x."));
        QCOMPARE(file(), QByteArray("old"));
    }

    // Every action the installation offers is one the transfer knows, under
    // the same caption; every table action has a table and a writer.
    void actionTableMatchesTheInstalledActions()
    {
        f->installed(f->system(), QStringLiteral("system"), QStringLiteral("AKT"), true);
        QSqlQuery query = Sql::select(f->system(), QStringLiteral("select Aktion, Job, jobtype from AKT"));
        int rows = 0;
        while (query.next()) {
            ++rows;
            const QString name = query.value(0).toString();
            const TransferAction* action = TransferActions::find(name);
            QVERIFY2(action, qPrintable(name));
            QCOMPARE(action->caption, query.value(1).toInt());
            // Offered on the LBS cable (job type 1) means it has a way there.
            if (query.value(2).toInt() == 1)
                QVERIFY2(action->lbsWriter, qPrintable(name));
        }
        // The installed AKT table must offer more than 20 actions, so the loop above cannot pass
        // on an empty table.
        QVERIFY(rows > 20);
        // Action names match with case, so lower-case d05 is not found.
        QVERIFY(!TransferActions::find(QStringLiteral("d05")));
    }

    void databaseErrorsAreNotNoRows()
    {
        // With the table gone the query fails. The job must report this, naming the database and
        // the table, instead of treating it as an action without rows.
        QVERIFY(Sql::exec(f->master(), QStringLiteral("drop table D12")));
        oldFile();
        const TransferResult result = run({QStringLiteral("D12")});
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(f->master().databaseName()) &&
                     result.error.contains(QStringLiteral("D12")),
                 qPrintable(result.error));
        QCOMPARE(file(), QByteArray("old"));
    }

    void changedArticlesOnly()
    {
        const TransferResult result = run({QStringLiteral("D05u")});
        QVERIFY(result.ok);
        // D05u sends only marked rows: article 1 appears and unmarked article 2 does not.
        QVERIFY(file().startsWith("00L200M000001"));
        QVERIFY(!file().contains("00L200M000002"));

        QVERIFY(Sql::exec(f->master(), QStringLiteral("update D05 set \"Update\" = 0")));
        const TransferResult nothing = run({QStringLiteral("D05u")});
        QVERIFY(nothing.ok);
        QVERIFY(!nothing.wroteSomething());
        // With no marked row the run still succeeds and replaces the file with an empty one, not
        // with "(missing)".
        QCOMPARE(file(), QByteArray());
    }

    void overlongRecordLeavesTheOldFile()
    {
        // D03 sends rows 9 onwards in one record: 17 rows of 13 characters do not fit.
        QString tsv = QStringLiteral("@table|D03\n@clear\n@rows|F1|F2\n");
        for (int i = 1; i <= 17; ++i)
            tsv += QStringLiteral("%1|4012345678901\n").arg(i);
        f->table(f->master(), tsv);
        oldFile();
        // D12 comes first and succeeds, yet the failure in D03 still leaves the old file
        // untouched.
        const TransferResult result = run({QStringLiteral("D12"), QStringLiteral("D03")});
        QVERIFY(!result.ok);
        QVERIFY2(result.error.startsWith(
                     QStringLiteral("D03, row 17: the record 00Z30040... is 132 characters long")),
                 qPrintable(result.error));
        QCOMPARE(file(), QByteArray("old"));
    }

    void articlesWithoutPrice()
    {
        QVERIFY(Sql::exec(f->master(), QStringLiteral("update D05 set F4 = NULL where F1 = 2")));
        const TransferResult result = run({QStringLiteral("D05")});
        QVERIFY(!result.ok);
        QVERIFY2(result.error.endsWith(
                     QStringLiteral("2 (F4 fehlt: ohne Preis kann der Artikel nicht gesendet werden)")),
                 qPrintable(result.error));
        // init removed the file, and a failed run creates none.
        QCOMPARE(file(), QByteArray("(missing)"));
    }

    void cancelled()
    {
        oldFile();
        // A progress callback that returns false stops the run. The run then reports "cancelled"
        // and keeps the old file.
        const TransferResult result =
            run({QStringLiteral("D05")}, SendMode::Rs232, [](qint64, qint64) { return false; });
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("cancelled"));
        QCOMPARE(file(), QByteArray("old"));
    }

    void exportFileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The file name is cut at its first dot and .dat is added. Daten.v2.dat becomes Daten.dat,
        // a name without a suffix gains one, and a dot in a folder name is left alone.
        QTest::newRow("two dots") << "/srv/Daten.v2.dat"
                                  << "/srv/Daten.dat";
        QTest::newRow("no suffix") << "/srv/Daten"
                                   << "/srv/Daten.dat";
        QTest::newRow("dot in a folder") << "/srv/a.b/Daten.txt"
                                         << "/srv/a.b/Daten.dat";
    }
    void exportFileName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(TransferJob::exportFileName(chosen), written);
    }

    // After a delivery every row the action covered loses its mark, the
    // blocked article it leaves out on purpose too, and the table's flag goes.
    void deliveryClearsTheMarksOfTheCoveredRows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mode");
        // Marked-only and all-article runs over the three send modes must all clear the same two
        // marks.
        QTest::newRow("changed articles") << "D05u" << int(SendMode::Rs232);
        QTest::newRow("all articles") << "D05" << int(SendMode::Ethernet);
        QTest::newRow("changed articles over LBS") << "D05u" << int(SendMode::Lbs);
    }
    void deliveryClearsTheMarksOfTheCoveredRows()
    {
        QFETCH(QString, action);
        QFETCH(int, mode);
        // The table flag starts at -1, so clearing it to 0 can be told apart.
        QVERIFY(Sql::exec(f->master(), QStringLiteral("update UPD set F2 = -1 where F1 = 'D05'")));
        const TransferResult result = run({action}, SendMode(mode), {}, true);
        QVERIFY2(result.ok, qPrintable(result.error));
        // The returned count of 2 covers articles 1 and 3, the blocked one included. Afterwards
        // nothing is marked, the flag is 0 and no temporary object is left.
        QCOMPARE(ChangeMarks::ClearUPDFlag(f->master(), QStringLiteral("D05"),
                                           result.marks.value(QStringLiteral("D05"))),
                 qint64(2));
        QCOMPARE(marked(), QString());
        QCOMPARE(updFlag(), 0);
        QCOMPARE(snapshots(), 0);
    }

    // A row written while the printer takes the file keeps its mark, whether
    // or not its writer stamped it: what counts is that it differs from what
    // was read. A row written back with the very values read has been sent.
    void rowsWrittenDuringASend_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("marksLeft");
        QTest::newRow("saved with a new stamp")
            << "update D05 set F4 = 2.8, ChangeDate = '2026-12-13', ChangeTime = '10:00:05' where F1 = 1"
            << "1";
        QTest::newRow("imported keeping the old stamp") << "update D05 set F2 = 'Vollkornbrot' where F1 = 1"
                                                        << "1";
        // Writing back 2.5, the price already read, leaves the row as it was read, so its mark
        // goes.
        QTest::newRow("written with the values read") << "update D05 set F4 = 2.5 where F1 = 1" << "";
        QTest::newRow("long text added") << "update D05 set F24 = 'x' where F1 = 1"
                                         << "1";
        QTest::newRow("deleted and added again with new values")
            << "delete from D05 where F1 = 1; insert into D05 (F1, F2, F4, F31, \"Update\") "
               "values (1, 'Brot', 3, 0, 1)"
            << "1";
        // A no-op update on every row changes no value, so both marks go.
        QTest::newRow("never stamped, unchanged") << "update D05 set ChangeDate = ChangeDate" << "";
    }
    void rowsWrittenDuringASend()
    {
        QFETCH(QString, write);
        QFETCH(QString, marksLeft);
        QVERIFY(Sql::exec(f->master(), QStringLiteral("update UPD set F2 = -1 where F1 = 'D05'")));
        const TransferResult result = run({QStringLiteral("D05u")}, SendMode::Rs232, {}, true);
        QVERIFY2(result.ok, qPrintable(result.error));
        // The delete-and-insert case holds two statements, which are run one at a time.
        for (const QString& statement : write.split(QLatin1String("; ")))
            QVERIFY(Sql::exec(f->master(), statement));
        // Both marks clear when row 1 is as it was read. Otherwise only article 3 clears, and
        // article 1 keeps its mark and the table keeps its -1 flag.
        QCOMPARE(ChangeMarks::ClearUPDFlag(f->master(), QStringLiteral("D05"),
                                           result.marks.value(QStringLiteral("D05"))),
                 qint64(marksLeft.isEmpty() ? 2 : 1));
        QCOMPARE(marked(), marksLeft);
        QCOMPARE(updFlag(), marksLeft.isEmpty() ? 0 : -1);
    }

    // Only a transfer that may clear marks keeps what it read; one that fails
    // keeps nothing behind.
    void snapshotsOnlyWhereMarksGo()
    {
        // Without clearsMarks the result carries no marks and no temporary object stays.
        const TransferResult look = run({QStringLiteral("D05u")}, SendMode::Rs232);
        QVERIFY(look.ok);
        QVERIFY(look.marks.isEmpty());
        QCOMPARE(snapshots(), 0);

        QVERIFY(Sql::exec(f->master(), QStringLiteral("drop table D12")));
        // D05u succeeds before the dropped D12 fails, yet no marks come back and nothing stays in
        // the temporary schema.
        const TransferResult failed =
            run({QStringLiteral("D05u"), QStringLiteral("D12")}, SendMode::Rs232, {}, true);
        QVERIFY(!failed.ok);
        QVERIFY(failed.marks.isEmpty());
        QCOMPARE(snapshots(), 0);
    }

    // A device is written in place and its errors fail the transfer, which
    // then clears no mark.
    void fullDeviceFailsTheTransfer()
    {
        const QString full = m_dir.filePath(QStringLiteral("full"));
        // A full device cannot be made on every system, so the test skips there instead of
        // failing.
        if (!makeFullDevice(full))
            QSKIP("no full device can be made here");
        TransferJob job(f->master(), f->system(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
        TransferRequest request;
        request.actions = {QStringLiteral("D05")};
        request.path = full;
        request.clearsMarks = true;
        const TransferResult result = job.run(request);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(full), qPrintable(result.error));
        QVERIFY(result.marks.isEmpty());
        QCOMPARE(snapshots(), 0);
        // The device stays a character device, written in place and not replaced by a regular
        // file. Articles 1 and 3 keep their marks after the failure.
        QVERIFY(isCharacterDevice(full));
        QFile::remove(full);
        QCOMPARE(marked(), QStringLiteral("1,3"));
    }

    // The program's own transfer file replaces a link put in its place.
    void ownFileReplacesALink()
    {
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.txt"));
        QFile target(elsewhere);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep");
        target.close();
        // path() becomes a symbolic link to another file before the run.
        QVERIFY(QFile::link(elsewhere, path()));
        TransferJob job(f->master(), f->system(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
        TransferRequest request;
        request.actions = {QStringLiteral("D12")};
        request.path = path();
        // With ownFile set, the job replaces the link instead of writing through it: the link is
        // gone and its target still holds "keep".
        request.ownFile = true;
        QVERIFY(job.run(request).ok);
        QVERIFY(!QFileInfo(path()).isSymLink());
        QVERIFY(file().startsWith("00Z600"));
        QFile kept(elsewhere);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
        QFile::remove(elsewhere);
    }
};

RUVO_TEST_MAIN(TestTransferJob)
#include "tst_transferjob.moc"
