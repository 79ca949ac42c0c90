#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/ChangeMarks.h"
#include "printer/TransferJob.h"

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
        const TransferResult result =
            run({QStringLiteral("D12"), QStringLiteral("D13"), QStringLiteral("D99x")});
        QVERIFY2(result.ok, qPrintable(result.error));
        const QList<QByteArray> lines = file().split('\n');
        QVERIFY(lines[0].startsWith("00Z600"));
        QVERIFY(lines[1].startsWith("00Z100"));
        QCOMPARE(result.recordsPerAction.size(), 3);
        QCOMPARE(result.recordsPerAction[2], qMakePair(QStringLiteral("D99x"), qint64(0)));
        for (const QByteArray& line : lines.mid(0, lines.size() - 1))
            QCOMPARE(line.size(), 131); // 130 and the carriage return
    }

    void changedArticlesOnly()
    {
        const TransferResult result = run({QStringLiteral("D05u")});
        QVERIFY(result.ok);
        QVERIFY(file().startsWith("00L200M000001"));
        QVERIFY(!file().contains("00L200M000002"));
        QCOMPARE(result.deliveredKeys.value(QStringLiteral("D05")), QVariantList{1});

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
        QVERIFY(result.deliveredKeys.isEmpty());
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
        QVERIFY(ChangeMarks::ClearUPDFlag(f->master(), QStringLiteral("D05"), {1}));
        QCOMPARE(
            Sql::scalar(f->master(), QStringLiteral("select group_concat(F1) from D05 where \"Update\" = 1"))
                .toString(),
            QStringLiteral("3"));
        QCOMPARE(Sql::scalar(f->master(), QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt(), 0);
    }
};

RUVO_TEST_MAIN(TestTransferJob)
#include "tst_transferjob.moc"
