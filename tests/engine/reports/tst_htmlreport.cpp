/*
 * Checks the HTML reports: how settings become rows per page and are written back, page breaks,
 * shaded and text rows, the page head, range texts and bound parameters, one cell per field type,
 * and characters outside Latin-1. Each test builds its own ReportFixture, writes settings and
 * rows, runs a report and inspects the written file. It often does so through pages(), which
 * splits the file at page breaks and collects the first cell of each data row. Some tests call
 * ReportCell, ReportQuery and ReportRun::scopeText directly instead of running a whole report.
 */
#include "ReportFixture.h"
#include "TestMain.h"
#include "reports/HtmlReportWriter.h"
#include "reports/ReportCell.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportOutput.h"
#include "reports/ReportQuery.h"
#include "store/RowCursor.h"

#include <QRegularExpression>

using namespace ruvo;

namespace {

// The rows of the data tables between two page breaks: the text of the
// first cell of every row that is no full-width text row.
QList<QStringList> pages(const QString& html)
{
    // One list per page, in page order.
    QList<QStringList> result;
    // The page-break paragraph separates pages, so text before the first break and after the last
    // one count as pages too.
    for (const QString& page : html.split(QStringLiteral("<p style=\"page-break-after:always\">-</p>"))) {
        QStringList firsts;
        // Only a first cell written as align="..." followed directly by " >" counts. Text rows add
        // a width after align, and header cells start with width, so neither matches.
        static const QRegularExpression row(
            QStringLiteral("<tr[^>]*>\r\n\t<td align=\"[a-z]+\" >([^<]*)</td>"));
        auto it = row.globalMatch(page);
        while (it.hasNext())
            firsts << it.next().captured(1);
        // A page without data rows still adds an empty list, so a report without rows yields one
        // empty page.
        result << firsts;
    }
    return result;
}

} // namespace

class TestHtmlReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsPerPageFromSettings_data()
    {
        QTest::addColumn<QString>("padding");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("writtenPadding");
        // The cases fit rows = page height − 6 × padding, at least 1. For example, 60 − 12 = 48;
        // padding 7 read as 4 gives 60 − 24 = 36; 30 − 0 = 30; and 10 − 24 falls below 1, so 1.
        QTest::newRow("padding 2, 60 rows") << "2"
                                            << "60" << 48 << "2";
        QTest::newRow("padding 7 is read as 4") << "7"
                                                << "60" << 36 << "4";
        QTest::newRow("defaults") << ""
                                  << "" << 42 << "3";
        QTest::newRow("no padding") << "0"
                                    << "30" << 30 << "0";
        QTest::newRow("padding eats the page") << "4"
                                               << "10" << 1 << "4";
        QTest::newRow("height out of range takes 60") << "1"
                                                      << "0" << 54 << "1";
    }
    void rowsPerPageFromSettings()
    {
        QFETCH(QString, padding);
        QFETCH(QString, height);
        QFETCH(int, rows);
        QFETCH(QString, writtenPadding);
        ReportFixture f;
        QString lines;
        if (!padding.isEmpty())
            lines += QStringLiteral("TableCellPadding=%1\r\n").arg(padding);
        if (!height.isEmpty())
            lines += QStringLiteral("PageHeight=%1\r\n").arg(height);
        f.settings(lines);
        QString error;
        const ReportSettings settings = ReportSettings::open(f.home(), &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(settings.rowsPerPage(), rows);
        // Only the page height of 0 is rejected, as one entry.
        QCOMPARE(settings.rejected().size(), height == QLatin1String("0") ? 1 : 0);

        // The file now holds every key, the padding as it is used.
        const ReportSettings reread = ReportSettings::open(f.home());
        // The first open wrote the settings back, so this reads the rewritten file: every key is
        // present and padding 7 is stored as 4.
        QCOMPARE(reread.value(QStringLiteral("TableCellPadding")), writtenPadding);
        QFile file(ReportSettings::filePath(f.home()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const char* key :
             {"WebDirectory", "PageHeightL", "TableShadowColor", "FooterString", "IndexTitle"})
            QVERIFY2(text.contains(QLatin1String(key) + u'='), key);
        // The written file also carries ReportsSetup=1.
        QVERIFY(text.contains(QLatin1String("ReportsSetup=1")));
    }

    void longValuesAreCut()
    {
        ReportFixture f;
        // A value of 150 characters and a title padded with spaces.
        f.settings(QStringLiteral("FooterString=%1\r\nPageTitle=  Liste  \r\n").arg(QString(150, u'x')));
        const ReportSettings settings = ReportSettings::open(f.home());
        // Values are cut to 99 characters and trimmed, and reopening the rewritten file still
        // gives 99.
        QCOMPARE(settings.value(QStringLiteral("FooterString")), QString(99, u'x'));
        QCOMPARE(settings.value(QStringLiteral("PageTitle")), QStringLiteral("Liste"));
        QCOMPARE(ReportSettings::open(f.home()).value(QStringLiteral("FooterString")).size(), 99);
    }

    void pageBreaks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("perPage");
        // Padding 4 and a page height of 30 leave six rows a page.
        QTest::newRow("S001 after four articles") << "S001" << 9 << QList<int>{4, 4, 1};
        QTest::newRow("S001 exactly two pages") << "S001" << 8 << QList<int>{4, 4};
        QTest::newRow("S002 by the settings") << "S002" << 13 << QList<int>{6, 6, 1};
        // Six codes fill one page exactly and no empty page follows. With no rows there is still
        // one page, without rows.
        QTest::newRow("S002 no empty last page") << "S002" << 6 << QList<int>{6};
        QTest::newRow("S002 nothing to list") << "S002" << 0 << QList<int>{0};
    }
    void pageBreaks()
    {
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QList<int>, perPage);
        ReportFixture f;
        f.settings(QStringLiteral("TableCellPadding=4\r\nPageHeight=30\r\n"));
        // S001 lists articles from D05; S002 lists codes from D99.
        for (int i = 1; i <= count; ++i) {
            if (key == QLatin1String("S001"))
                f.article(i, QStringLiteral("Article %1").arg(i));
            else
                f.exec(QStringLiteral("insert into D99 (F1, F2) values (?, ?)"),
                       {i, QStringLiteral("Code %1").arg(i)});
        }
        const ReportResult result = f.report(key);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.rows, count);
        const QString html = f.html(result);
        const QList<QStringList> found = pages(html);
        QList<int> sizes;
        for (const QStringList& page : found)
            sizes << int(page.size());
        QCOMPARE(sizes, perPage);
        // Every page starts with its own header and the column captions.
        QCOMPARE(html.count(QStringLiteral("<td width= 25% align=\"left\"><H5>[") + key + u']'),
                 perPage.size());
        QCOMPARE(html.count(QStringLiteral("<thead>")), perPage.size());
        // The file ends with the link back to the first page and has no closing BODY tag.
        QVERIFY(html.endsWith(QStringLiteral("</table>\r\n<BR><A HREF=\"#Top\">1. Seite </A>\r\n")));
        QVERIFY(!html.contains(QStringLiteral("</BODY>"), Qt::CaseInsensitive));
    }

    void shadedRowsAndTextRows()
    {
        ReportFixture f;
        // Code 13 in D99 holds markup characters, which must come out escaped.
        f.exec(QStringLiteral("insert into D99 (F1, F2) values (13, '<Roggen>mehl & Co')"));
        f.article(101, QStringLiteral("Brot"));
        f.article(102, QStringLiteral("Semmel"));
        // #0013 in the article text is replaced by the text of code 13, and the trailing spaces
        // are trimmed, giving the text row checked below.
        f.exec(QStringLiteral("update D05 set F14 = 'Zutaten: #0013, Wasser   ' where F1 = 102"));
        const QString html = f.html(f.report(QStringLiteral("S001")));
        // The second article and its ten text rows are shaded alike (its own
        // row opens before its number).
        const qsizetype second = html.indexOf(QStringLiteral(">102</td>"));
        QVERIFY(second > 0);
        const QString shaded = QStringLiteral("<tr bgcolor=\"#D5F5D5\">");
        QCOMPARE(html.mid(second).count(shaded), 10);
        // Article 101 is unshaded, so the only shaded row before the second number is the one
        // article 102 opens.
        QCOMPARE(html.left(second).count(shaded), 1);
        QVERIFY(
            html.contains(shaded + QStringLiteral("\r\n\t<td align=\"left\" width=\"100%\" colspan=\"10\">"
                                                  "<i>Text 1</i>: Zutaten: &lt;Roggen&gt;mehl &amp; Co , "
                                                  "Wasser</td>\r\n</tr>\r\n")));
        // A text row closes the row of the columns before it; no row is closed twice.
        QVERIFY(!html.contains(QStringLiteral("</tr>\r\n</tr>")));
        // Every row opened is closed exactly once.
        QCOMPARE(html.count(QStringLiteral("<tr")), html.count(QStringLiteral("</tr>")));
    }

    void headAndBody_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("body");
        // A value starting with # is a colour. Anything else is a picture file, with a quote in
        // its name escaped.
        QTest::newRow("colour") << "#FFEEDD"
                                << "<BODY  BGCOLOR=\"#FFEEDD\">";
        QTest::newRow("picture") << "paper.gif"
                                 << "<BODY  BACKGROUND=\"paper.gif\">";
        QTest::newRow("quote in the file") << "a\"b.gif"
                                           << "<BODY  BACKGROUND=\"a&quot;b.gif\">";
    }
    void headAndBody()
    {
        QFETCH(QString, background);
        QFETCH(QString, body);
        ReportFixture f;
        f.settings(QStringLiteral("PageBackground=%1\r\n").arg(background));
        ReportOptions options;
        // The request text holds markup characters and equals signs, and the title repeats it
        // whole, escaped.
        options.request = ReportRequest::parse(QStringLiteral("S006;;1;Kopfzeilen = Filiale <Nord> = x"));
        options.now = QDateTime(QDate(2026, 12, 11), QTime(8, 5, 30));
        const ReportResult result = f.run().run(options);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = f.html(result).split(QStringLiteral("\r\n"));
        // The head declares ISO-8859-1, matching the bytes written.
        QCOMPARE(lines.value(2), QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                                "charset=iso-8859-1\">"));
        QCOMPARE(lines.value(4),
                 QStringLiteral("<TITLE>RUVO - Kopfzeilen = Filiale &lt;Nord&gt; = x</TITLE>"));
        QCOMPARE(lines.value(5), QStringLiteral("<style type=\"text/css\">"));
        QVERIFY(lines.value(6).startsWith(QStringLiteral("body {")));
        const qsizetype bodyAt = lines.indexOf(body);
        QVERIFY2(bodyAt > 0, qPrintable(lines.filter(QStringLiteral("<BODY")).join(u'\n')));
        // A blank line separates </HEAD> from BODY.
        QCOMPARE(lines.value(bodyAt - 1), QString());
        QCOMPARE(lines.value(bodyAt - 2), QStringLiteral("</HEAD>"));
        // The page header table has CELLPADDING 3 from the default padding. The key and request
        // text sit on the left, the report title in the middle, and the fixed time as date and
        // hours:minutes on the right.
        QCOMPARE(lines.mid(bodyAt + 1, 7),
                 (QStringList{
                     QStringLiteral("<table WIDTH=\"670\" CELLPADDING=\"3\" CELLSPACING=\"0\" BORDER=\"0\">"),
                     QStringLiteral("<tr>"),
                     QStringLiteral("\t<td width= 25% align=\"left\"><H5>[S006] <br>Filiale &lt;Nord&gt; "
                                    "</H5></td>"),
                     QStringLiteral("\t<td width= 50% align=\"center\"><H5>Header lines<br></H5></td>"),
                     QStringLiteral("\t<td width= 25% align=\"right\"><H5>11.12.2026<br>08:05 </H5></td>"),
                     QStringLiteral("</tr>"), QStringLiteral("</table>")}));
    }

    void scopeOfTheRange()
    {
        ReportFixture f;
        const ReportRun run = f.run();
        // S002 and S004 word their ranges differently.
        QCOMPARE(run.scopeText(*ReportFilters::forKey(QStringLiteral("S002")), 5, 70),
                 QStringLiteral("<br>Ingredient code 5 to 70<br>"));
        QCOMPARE(run.scopeText(*ReportFilters::forKey(QStringLiteral("S004")), 0, 100),
                 QStringLiteral("Recipes<br>from 0 to 100<br>"));

        for (int code : {4, 5, 7, 8})
            f.exec(QStringLiteral("insert into D99 (F1, F2) values (?, 'x')"), {code});
        // The range 5 to 7 over codes 4, 5, 7 and 8 lists 5 and 7, so both ends are included.
        const ReportResult result = f.report(QStringLiteral("S002"), ReportFormat::Html, 1, 5, 7);
        QCOMPARE(result.rows, 2);
        // The typed range is bound, never part of the statement.
        const ReportQuery query =
            ReportQuery::forReport(*ReportFilters::forKey(QStringLiteral("S001")), 123456, 654321, 1);
        // The typed numbers appear only among the parameters, in from, to order.
        QVERIFY(!query.sql.contains(QLatin1String("123456")));
        QCOMPARE(query.params, (QVariantList{123456, 654321}));
    }

    void cellByFieldType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("cell");
        // A null string value, used to check that empty fields give an empty cell.
        const QVariant null = QVariant(QMetaType::fromType<QString>());
        QTest::newRow("0 as it stands") << 0 << QVariantList{12} << "12";
        QTest::newRow("0 escaped") << 0 << QVariantList{"a<b"} << "a&lt;b";
        QTest::newRow("0 whole double") << 0 << QVariantList{3.0} << "3";
        QTest::newRow("1 trimmed, escaped")
            << 1 << QVariantList{"Brot & \"Semmel\" 's  "} << "Brot &amp; &quot;Semmel&quot; &#39;s";
        QTest::newRow("1 null") << 1 << QVariantList{null} << "";
        QTest::newRow("2 piece") << 2 << QVariantList{1} << "Stck";
        QTest::newRow("2 weighed minus") << 2 << QVariantList{4} << "F-kg";
        QTest::newRow("2 unknown unit") << 2 << QVariantList{2} << "";
        QTest::newRow("4 time") << 4 << QVariantList{"09:30:00"} << "09:30";
        // 5 is 1 + 4, so the first and third of the seven day characters are 1.
        QTest::newRow("5 weekdays") << 5 << QVariantList{5} << "1010000";
        QTest::newRow("6") << 6 << QVariantList{1.5} << "1.500";
        // Type 7 rounds to two decimals, 3.495 to 3.50, while types 6 and 26 give three decimals.
        QTest::newRow("7") << 7 << QVariantList{3.495} << "3.50";
        QTest::newRow("11 hundredths") << 11 << QVariantList{1234} << "12.34";
        // Types 20, 21, 24 and 27 write a non-breaking space for zero instead of leaving the cell
        // empty.
        QTest::newRow("20 zero") << 20 << QVariantList{0} << "&nbsp;";
        QTest::newRow("20 value") << 20 << QVariantList{7} << "7";
        QTest::newRow("21 zero") << 21 << QVariantList{0} << "&nbsp;";
        QTest::newRow("21 hundredths") << 21 << QVariantList{1234} << "12.34";
        // Type 22 pads to four digits.
        QTest::newRow("22 four digits") << 22 << QVariantList{7} << "0007";
        QTest::newRow("24 zero") << 24 << QVariantList{0} << "&nbsp;";
        QTest::newRow("24 text by number") << 24 << QVariantList{2651} << "Article";
        QTest::newRow("25 character set") << 25 << QVariantList{1} << "&lt;set one&gt;";
        QTest::newRow("25 no such set") << 25 << QVariantList{500} << "";
        QTest::newRow("26") << 26 << QVariantList{2} << "2.000";
        QTest::newRow("27 zero") << 27 << QVariantList{0.0} << "&nbsp;";
        // Types 50 to 52 read several columns from the source on and join them with <br>. A null
        // first value in type 51 empties the whole cell.
        QTest::newRow("50 two lines") << 50 << QVariantList{"a", "b&"} << "a<br>b&amp;";
        QTest::newRow("51 trimmed") << 51 << QVariantList{"a  ", "<b> "} << "a<br>&lt;b&gt;";
        QTest::newRow("51 null") << 51 << QVariantList{null, "b"} << "";
        // Type 52 takes ten columns, so the eleventh value is left out.
        QTest::newRow("52 ten columns") << 52 << QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                        << "1<br>2<br>3<br>4<br>5<br>6<br>7<br>8<br>9<br>10";
        QTest::newRow("99 a line to write on") << 99 << QVariantList{1} << "____________";
        QTest::newRow("unknown type") << 12 << QVariantList{1} << "";
    }
    void cellByFieldType()
    {
        QFETCH(int, type);
        QFETCH(QVariantList, values);
        QFETCH(QString, cell);
        ReportFixture f;
        // Gives character set 1 a name with markup, so type 25 shows its escaping.
        QVERIFY(Sql::exec(f.system(), QStringLiteral("update D16x set F1 = '<set one>' where F0 = 1")));
        QStringList marks;
        // One placeholder per value, so the single row of "select ?, ?, ..." holds the values in
        // order.
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        RowCursor row(f.master(), QStringLiteral("select ") + marks.join(u','), values);
        QVERIFY(row.next());
        ReportCell cells(f.master(), f.system(), WriterFixture::english());
        ReportColumn column;
        column.fieldType = type;
        // Source 0 is the first column of the cursor row.
        column.source = 0;
        QCOMPARE(cells.render(column, row), cell);
    }

    void charactersOutsideLatin1()
    {
        ReportFixture f;
        // ö fits Latin-1; the euro sign, the CJK character and the emoji do not.
        f.exec(QStringLiteral("insert into D99 (F1, F2) values (1, ?)"),
               {QStringLiteral("Br\u00f6tchen 5 \u20ac \u4e2d \U0001F35E")});
        const QByteArray bytes = f.bytes(f.report(QStringLiteral("S002")));
        // ö is the single byte F6, and each of the others becomes one decimal reference to its
        // code point: 8364 is U+20AC, 20013 is U+4E2D and 127838 is U+1F35E.
        QVERIFY(bytes.contains("Br\xf6tchen 5 &#8364; &#20013; &#127838;</td>"));
        QVERIFY(!bytes.contains('?'));
        // No replacement question marks, and no UTF-8 bytes for ö.
        QVERIFY(!bytes.contains("\xc3\xb6"));
    }
};

RUVO_TEST_MAIN(TestHtmlReport)
#include "tst_htmlreport.moc"
