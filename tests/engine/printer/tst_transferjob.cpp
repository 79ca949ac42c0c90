#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/ChangeMarks.h"
#include "printer/TransferAction.h"
#include "printer/TransferJob.h"
#include "store/Sql.h"

#include <QFile>

using namespace ruvo;

class TestTransferJob : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WriterFixture> f;
    QTemporaryDir m_dir;

    TransferResult run(const QStringList& actions, SendMode mode = SendMode::Rs232,
                       const ProgressCallback& progress = {})
    {
        TransferJob job(f->master(), f->system(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
        TransferRequest request;
        request.actions = actions;
        request.mode = mode;
        request.path = path();
        return job.run(request, progress);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("tx.txt")); }
    QByteArray file() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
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
        for (const char* table : {"D05", "D12", "D13", "D03", "UPD"})
            f->installed(f->master(), QStringLiteral("master"), QLatin1String(table), true);
        f->layout(QStringLiteral("D12"), 1, 0, 2, QStringLiteral("1"));
        f->layout(QStringLiteral("D13"), 1, 0, 2, QStringLiteral("0"));
        f->layout(QStringLiteral("D03"), 1, 1, 14, QStringLiteral("1"));
        f->table(f->master(),
                 QStringLiteral("@table|D05\n@rows|F1|F2|F4|F31|Update\n1|Brot|2.5|0|1\n2|Milch|0.99|0|0\n"
                                "3|Alt|1|1|1\n"));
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
        QVERIFY(rows > 20);
        QVERIFY(!TransferActions::find(QStringLiteral("d05")));
    }

    void databaseErrorsAreNotNoRows()
    {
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
        QVERIFY(file().startsWith("00L200M000001"));
        QVERIFY(!file().contains("00L200M000002"));
        const QList<MarkedRow> delivered = result.delivered.value(QStringLiteral("D05"));
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(delivered[0].key.toInt(), 1);

        QVERIFY(Sql::exec(f->master(), QStringLiteral("update D05 set \"Update\" = 0")));
        const TransferResult nothing = run({QStringLiteral("D05u")});
        QVERIFY(nothing.ok);
        QVERIFY(!nothing.wroteSomething());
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
        const TransferResult result = run({QStringLiteral("D12"), QStringLiteral("D03")});
        QVERIFY(!result.ok);
        QVERIFY2(result.error.startsWith(
                     QStringLiteral("D03, row 17: the record 00Z30040... is 132 characters long")),
                 qPrintable(result.error));
        QCOMPARE(file(), QByteArray("old"));
        QVERIFY(result.delivered.isEmpty());
    }

    void articlesWithoutPrice()
    {
        QVERIFY(Sql::exec(f->master(), QStringLiteral("update D05 set F4 = NULL where F1 = 2")));
        const TransferResult result = run({QStringLiteral("D05")});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("D05: these articles have no price and cannot be sent: 2"));
        QCOMPARE(file(), QByteArray("(missing)"));
    }

    void cancelled()
    {
        oldFile();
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

    void clearingMarksOfDeliveredRows()
    {
        QVERIFY(Sql::exec(f->master(), QStringLiteral("update UPD set F2 = -1 where F1 = 'D05'")));
        QVERIFY(
            Sql::exec(f->master(), QStringLiteral("update D05 set ChangeDate = '2026-12-01', ChangeTime = "
                                                  "'08:00:00' where F1 = 1")));
        const auto upd = [this] {
            return Sql::scalar(f->master(), QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt();
        };
        const auto marked = [this] {
            return Sql::scalar(
                       f->master(),
                       QStringLiteral("select group_concat(F1) from D05 where \"Update\" = 1 order by F1"))
                .toString();
        };
        const QList<MarkedRow> read = ChangeMarks::markedRows(f->master(), QStringLiteral("D05"));
        QCOMPARE(read.size(), 2);

        // Article 1 went out; article 3 (blocked) did not and keeps the table's flag up.
        QList<MarkedRow> sent =
            ChangeMarks::clearable(read, {1}, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QCOMPARE(sent.size(), 1);
        QVERIFY(ChangeMarks::ClearUPDFlag(f->master(), QStringLiteral("D05"), sent));
        QCOMPARE(marked(), QStringLiteral("3"));
        QCOMPARE(upd(), -1);

        // Once the last marked row is delivered the flag goes too.
        sent = ChangeMarks::clearable(read, {1, 3}, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QVERIFY(ChangeMarks::ClearUPDFlag(f->master(), QStringLiteral("D05"), sent));
        QCOMPARE(marked(), QString());
        QCOMPARE(upd(), 0);
    }

    void rowsSavedDuringASendKeepTheirMarks()
    {
        QVERIFY(Sql::exec(f->master(), QStringLiteral("update UPD set F2 = -1 where F1 = 'D05'")));
        QVERIFY(
            Sql::exec(f->master(), QStringLiteral("update D05 set ChangeDate = '2026-12-01', ChangeTime = "
                                                  "'08:00:00'")));
        const QDateTime readAt(QDate(2026, 12, 13), QTime(10, 0));
        const QList<MarkedRow> read = ChangeMarks::markedRows(f->master(), QStringLiteral("D05"));
        // While the printer takes the file, article 1 gets a new price.
        QVERIFY(
            Sql::exec(f->master(), QStringLiteral("update D05 set F4 = 2.8, ChangeDate = '2026-12-13', "
                                                  "ChangeTime = '10:00:05', \"Update\" = 1 where F1 = 1")));
        QVERIFY(ChangeMarks::ClearUPDFlag(f->master(), QStringLiteral("D05"),
                                          ChangeMarks::clearable(read, {1, 3}, readAt)));
        QCOMPARE(Sql::scalar(f->master(), QStringLiteral("select \"Update\" from D05 where F1 = 1")).toInt(),
                 1);
        QCOMPARE(Sql::scalar(f->master(), QStringLiteral("select \"Update\" from D05 where F1 = 3")).toInt(),
                 0);
        QCOMPARE(Sql::scalar(f->master(), QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt(), -1);
    }

    // A row stamped in the second the transfer read it may have been saved
    // again in that second: its mark stays.
    void stampOfTheReadingSecondKeepsTheMark_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("clearable");
        QTest::newRow("earlier") << "2026-12-13"
                                 << "09:59:59" << true;
        QTest::newRow("same second") << "2026-12-13"
                                     << "10:00:00" << false;
        QTest::newRow("later (another clock)") << "2026-12-13"
                                               << "10:00:01" << false;
        QTest::newRow("never stamped") << QString() << QString() << true;
    }
    void stampOfTheReadingSecondKeepsTheMark()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(bool, clearable);
        const MarkedRow row{1, date.isEmpty() ? QVariant() : QVariant(date),
                            time.isEmpty() ? QVariant() : QVariant(time)};
        const QList<MarkedRow> rows =
            ChangeMarks::clearable({row}, {1}, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        QCOMPARE(rows.size(), clearable ? 1 : 0);
    }
};

RUVO_TEST_MAIN(TestTransferJob)
#include "tst_transferjob.moc"
