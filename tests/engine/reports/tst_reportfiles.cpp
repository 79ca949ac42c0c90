/*
 * Checks the files the report runner writes, using ReportFixture. It covers the tab-separated
 * article file in each sort order, code page 1252 output and escaping, which formats each report
 * key offers, and failing or missing folders and settings. It also covers cancellation, a device
 * that cannot take writes, and PDF paging. Each test builds its own fixture, fills tables through
 * article or exec, then calls report or run. It then checks the ReportResult's status, path, error
 * and notices against the bytes written.
 */
#include "FullDevice.h"
#include "ReportFixture.h"
#include "TestMain.h"
#include "reports/ArticleFile.h"

using namespace ruvo;

namespace {

// Decodes with code page 1252 and splits at CRLF. Since every line ends with CRLF, the split
// leaves one empty entry at the end, which is dropped, so "a\r\nb\r\n" gives ["a", "b"].
QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = CodePage::byNumber(1252).decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestReportFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names are quoted with inner quotes doubled and trailing spaces gone. Prices carry two
    // decimals, so 2 becomes 2.00 and 0.5 becomes 0.50.
    void articleFileInItsFourOrders_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("lines");
        const QString a = QStringLiteral("1\t\"Bb \"\"fein\"\"\"\t2.00");
        const QString b = QStringLiteral("2\t\"Aa\"\t0.50");
        const QString c = QStringLiteral("3\t\"Cc\"\t1.25");
        QTest::newRow("1 by number") << 1 << QStringList{QStringLiteral("Article\tName\tPrice"), a, b, c};
        QTest::newRow("2 by name") << 2 << QStringList{QStringLiteral("Article\tName\tPrice"), b, a, c};
        // Sorts 3 and 4 expect the same rows. Section 1 holds only article 1, and in section 2 the
        // number order 2, 3 matches the name order Aa, Cc.
        QTest::newRow("3 section, number")
            << 3
            << QStringList{QStringLiteral("Section\tArticle\tName\tPrice"), QStringLiteral("1\t") + a,
                           QStringLiteral("2\t") + b, QStringLiteral("2\t") + c};
        QTest::newRow("4 section, name")
            << 4
            << QStringList{QStringLiteral("Section\tArticle\tName\tPrice"), QStringLiteral("1\t") + a,
                           QStringLiteral("2\t") + b, QStringLiteral("2\t") + c};
    }
    // As the expected rows show, the fourth argument of article is the section. The article given
    // a fifth argument of 1 is in no expected file.
    void articleFileInItsFourOrders()
    {
        QFETCH(int, sort);
        QFETCH(QStringList, lines);
        ReportFixture f;
        f.article(3, QStringLiteral("Cc"), 1.25, 2);
        f.article(1, QStringLiteral("Bb \"fein\"  "), 2, 1);
        f.article(2, QStringLiteral("Aa"), 0.5, 2);
        f.article(4, QStringLiteral("Blocked"), 9, 1, 1);
        const ReportResult result = f.report(QStringLiteral("A001"), ReportFormat::Tsv, sort);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The sort number goes into the name, so sort 3 writes Office/A001-003.txt.
        QCOMPARE(result.path, f.path(QStringLiteral("Office/A001-00%1.txt").arg(sort)));
        QCOMPARE(linesOf(f.bytes(result)), lines);
    }

    // The name holds two characters that code page 1252 has and one it lacks. The first two become
    // single bytes and the last a question mark. Exactly one notice, naming the page, reports the
    // loss.
    void officeFilesInTheAnsiPage()
    {
        ReportFixture f;
        f.article(1, QStringLiteral("Br\u00f6tchen \u20ac \u4e2d"));
        const ReportResult result = f.report(QStringLiteral("A001"), ReportFormat::Tsv);
        QVERIFY(result.ok());
        QVERIFY(f.bytes(result).contains("\"Br\xf6tchen \x80 ?\""));
        QCOMPARE(result.notices.size(), 1);
        QVERIFY(result.notices[0].contains(QLatin1String("1252")));
    }

    // The '?' in the second insert sits inside quotes, so it is text, not a parameter. Only one
    // data row is expected, so row 8 is not listed.
    void tabSeparatedList()
    {
        ReportFixture f;
        f.exec(QStringLiteral("insert into D30 (F1, F2, F3) values (7, 'Brot\tteig', ?)"),
               {QStringLiteral("Mehl\r\nWasser")});
        f.exec(QStringLiteral("insert into D30 (F1, F2, F3) values (8, '?', 'not listed')"));
        const ReportResult result = f.report(QStringLiteral("S004"), ReportFormat::Tsv);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.path, f.path(QStringLiteral("Reports/s004.txt")));
        const QStringList lines = linesOf(f.bytes(result));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(
            lines[0].split(u'\t').mid(0, 3),
            (QStringList{QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Recipe text")}));
        // A tab or a CRLF inside a value becomes one space, so Mehl\r\nWasser turns into Mehl
        // Wasser.
        QCOMPARE(
            lines[1].split(u'\t').mid(0, 3),
            (QStringList{QStringLiteral("7"), QStringLiteral("Brot teig"), QStringLiteral("Mehl Wasser")}));
        // Equal tab counts show the embedded tab added no column.
        QCOMPARE(lines[1].count(u'\t'), lines[0].count(u'\t'));
    }

    void formsEachReportOffers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("offered");
        QTest::newRow("S003 has no spreadsheet export") << "S003" << int(ReportFormat::Tsv) << false;
        QTest::newRow("S006 has one") << "S006" << int(ReportFormat::Tsv) << true;
        QTest::newRow("A001 is no HTML list") << "A001" << int(ReportFormat::Html) << false;
        QTest::newRow("S002 as PDF") << "S002" << int(ReportFormat::Pdf) << true;
    }
    // An unoffered format fails and leaves no file at the result's path.
    void formsEachReportOffers()
    {
        QFETCH(QString, key);
        QFETCH(int, format);
        QFETCH(bool, offered);
        ReportFixture f;
        const ReportResult result = f.report(key, ReportFormat(format));
        QCOMPARE(result.ok(), offered);
        QCOMPARE(QFileInfo::exists(result.path), offered);
    }

    void aFolderThatCannotBeMadeIsReported_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("folder");
        QTest::newRow("Reports") << "S002"
                                 << "Reports";
        QTest::newRow("Office") << "A001"
                                << "Office";
    }
    // A plain file where the folder belongs stops it from being made. A001 is asked as TSV because
    // it offers no HTML.
    void aFolderThatCannotBeMadeIsReported()
    {
        QFETCH(QString, key);
        QFETCH(QString, folder);
        ReportFixture f;
        QFile blocker(f.path(folder));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const ReportResult result =
            f.report(key, key == QLatin1String("A001") ? ReportFormat::Tsv : ReportFormat::Html);
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(QDir::toNativeSeparators(f.path(folder))), qPrintable(result.error));
    }

    void aMissingFolderIsMade()
    {
        ReportFixture f;
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("Reports"))));
        const ReportResult result = f.report(QStringLiteral("S006"));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(QFileInfo(f.path(QStringLiteral("Reports/s006.htm"))).isFile());
    }

    // A folder at the settings file's path makes writing the settings fail. The report still
    // succeeds, with one notice naming that path.
    void settingsThatCannotBeWrittenAreNamed()
    {
        ReportFixture f;
        QVERIFY(QDir(f.home()).mkdir(QFileInfo(ReportSettings::filePath(f.home())).fileName()));
        const ReportResult result = f.report(QStringLiteral("S006"));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.notices.size(), 1);
        QVERIFY2(result.notices[0].contains(QDir::toNativeSeparators(ReportSettings::filePath(f.home()))),
                 qPrintable(result.notices[0]));
        // The defaults apply: 670 pixels wide.
        QVERIFY(f.html(result).contains(QLatin1String("<table WIDTH=\"670\"")));
    }

    // The callback returns false once 300 of 600 articles are done, which cancels the run. The
    // earlier s001.htm must keep its content, and no other file may remain in Reports.
    void cancelKeepsTheOldFile()
    {
        ReportFixture f;
        for (int i = 1; i <= 600; ++i)
            f.article(i, QStringLiteral("A"));
        QVERIFY(QDir(f.home()).mkpath(QStringLiteral("Reports")));
        QFile old(f.path(QStringLiteral("Reports/s001.htm")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ReportOptions options;
        options.request = ReportRequest(QStringLiteral("S001"), 1, {});
        options.to = 99999;
        qint64 seenTotal = -1;
        const ReportResult result = f.run().run(options, [&](qint64 done, qint64 total) {
            seenTotal = total;
            return done < 300;
        });
        QCOMPARE(result.status, ReportResult::Status::Cancelled);
        QCOMPARE(seenTotal, 600);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(f.path(QStringLiteral("Reports"))).entryList(QDir::Files), QStringList{"s001.htm"});
    }

    // Where no such device node can be made, the test is skipped. Afterwards the node must still
    // be a character device, so the failing report did not replace it.
    void aFullDiskFailsTheReport()
    {
        ReportFixture f;
        const QString device = f.path(QStringLiteral("full"));
        if (!makeFullDevice(device))
            QSKIP("no device nodes here");
        for (int i = 1; i <= 50; ++i)
            f.article(i, QStringLiteral("A"));
        ReportOptions options;
        options.request = ReportRequest(QStringLiteral("S001"), 1, {});
        options.to = 99999;
        options.path = device;
        const ReportResult result = f.run().run(options);
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(device), qPrintable(result.error));
        QVERIFY(isCharacterDevice(device));
    }

    void pdfOfAList()
    {
        ReportFixture f;
        // 130 rows fill three pages of 42, which makes 126, and 4 more need a fourth page.
        for (int i = 1; i <= 130; ++i)
            f.exec(QStringLiteral("insert into D99 (F1, F2) values (?, 'Zutat \u20ac')"), {i});
        const ReportResult result = f.report(QStringLiteral("S002"), ReportFormat::Pdf);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.path, f.path(QStringLiteral("Reports/s002.pdf")));
        const QByteArray pdf = f.bytes(result);
        QVERIFY(pdf.startsWith("%PDF-"));
        // 42 rows a page by default: four pages.
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 4);
    }
};

RUVO_TEST_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
