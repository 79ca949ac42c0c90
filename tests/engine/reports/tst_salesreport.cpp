/*
 * Tests the sales totals grid on the sample shop's week. It covers which tables are offered, when
 * a date range shows, and the bound SQL and rows each table gives. It also covers which columns
 * are summed, how field values and the column choice shape the layout, and the spreadsheet and PDF
 * files. One installation, created in initTestCase, is shared by every slot. layoutOf and rowsOf
 * repeat the report's own path: catalogue fields, the sales database's choice, a layout, a
 * statement, then its rows.
 */
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "masterdata/Catalogue.h"
#include "reports/SalesReport.h"
#include "reports/SalesReportFile.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/SampleSales.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Looks up a shipped text by number. It is passed wherever the report needs captions or messages.
QString textOf(int number)
{
    return BuiltInTexts::shipped().value(number);
}

} // namespace

// The sales totals of the grid report on the sample shop's week.
class TestSalesReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    Databases m_dbs;
    // Taken once, so every slot looks for the sample dates counting back from the same day.
    QDate m_today;

    QSqlDatabase sales() { return m_dbs.sales().db(); }

    // Reads the table's fields from the system database's catalogue and keeps those the sales
    // database chooses. It then builds the layout with the master database and the shipped texts.
    GridLayout layoutOf(const QString& table)
    {
        const QList<FieldInfo> fields =
            SalesReport::chosenFields(sales(), table, Catalogue::readFields(m_dbs.system().db(), table));
        return SalesReport::layout(table, fields, m_dbs.master().db(), textOf);
    }

    // Copies every column of each row in result order.
    QList<QVariantList> rowsOf(const QString& table, const QDate& from, const QDate& to)
    {
        const BoundQuery query = SalesReport::statement(table, layoutOf(table), from, to);
        QSqlQuery rows = Sql::select(sales(), query.sql, query.params);
        QList<QVariantList> result;
        while (rows.next()) {
            QVariantList row;
            for (int c = 0; c < rows.record().count(); ++c)
                row << rows.value(c);
            result << row;
        }
        return result;
    }

private Q_SLOTS:
    // The databases must be open before any slot builds a layout.
    void initTestCase()
    {
        m_today = QDate::currentDate();
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_dbs.setPaths(m_home.filePath(QStringLiteral("data")));
        QVERIFY(m_dbs.OpenDatabases({}));
        QVERIFY(m_dbs.openMaster());
    }

    void choicesNameTheirTables()
    {
        // Each item starts with its table name and a space, and tableOf turns an item back into
        // its table.
        const QStringList items = SalesReport::choiceItems(textOf);
        QCOMPARE(items.size(), 6);
        QCOMPARE(items.first(), QStringLiteral("T01 ") + textOf(2328).trimmed());
        QCOMPARE(SalesReport::tableOf(items.last()), QStringLiteral("Z04"));
    }

    void dateRangeFollowsTheChoice_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("shown");
        QTest::newRow("T01 after Z02 hides") << "T01" << true << false;
        QTest::newRow("T02 hides") << "T02" << true << false;
        QTest::newRow("Z01 shows") << "Z01" << false << true;
        QTest::newRow("Z03 shows") << "Z03" << false << true;
        // Z04 keeps whatever the previous choice showed.
        QTest::newRow("Z04 after T01 stays hidden") << "Z04" << false << false;
        QTest::newRow("Z04 after Z02 stays shown") << "Z04" << true << true;
    }
    void dateRangeFollowsTheChoice()
    {
        QFETCH(QString, table);
        QFETCH(bool, shownBefore);
        QFETCH(bool, shown);
        QCOMPARE(SalesReport::showsDateRange(table, shownBefore), shown);
    }

    // One day is asked for with "=", a range with both bounds; the bounds
    // are parameters, and the current totals have no date condition.
    void statementsBindTheirDates_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<int>("rows");
        QTest::newRow("Z01 today") << "Z01" << 0 << 1;
        QTest::newRow("Z01 the week") << "Z01" << SampleSales::Days - 1 << SampleSales::Days;
        // Two days with three operators each give 2 × 3 = 6 rows. Z04 returns every sample day
        // whatever range is asked.
        QTest::newRow("Z03 two days, three operators") << "Z03" << 1 << 6;
        QTest::newRow("Z02 today, eight articles") << "Z02" << 0 << 8;
        QTest::newRow("T02 has no dates") << "T02" << 0 << 8;
        QTest::newRow("Z04 is never bounded") << "Z04" << 0 << SampleSales::Days;
    }
    void statementsBindTheirDates()
    {
        QFETCH(QString, table);
        QFETCH(int, daysBack);
        QFETCH(int, rows);
        const QDate from = m_today.addDays(-daysBack);
        const BoundQuery query = SalesReport::statement(table, layoutOf(table), from, m_today);
        // Today's date never appears as text, so dates are bound. A date table binds one parameter
        // for one day and two for a range.
        QVERIFY(!query.sql.contains(m_today.toString(Qt::ISODate)));
        if (SalesReport::hasDateCondition(table))
            QCOMPARE(query.params.size(), daysBack == 0 ? 1 : 2);
        QCOMPARE(query.sql.contains(QStringLiteral(") = ?")), SalesReport::hasDateCondition(table) && daysBack == 0);
        const QList<QVariantList> found = rowsOf(table, from, m_today);
        QCOMPARE(found.size(), rows);
        // Latest first.
        if (SalesReport::hasDateCondition(table))
            QCOMPARE(found.first().first().toString(), m_today.toString(Qt::ISODate));
    }

    // Each table adds up the columns that hold counts and amounts.
    void groupsAddUpTheirAmounts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("summed");
        QTest::newRow("Z01") << "Z01" << QStringList{"A1", "A2"};
        QTest::newRow("Z02") << "Z02" << QStringList{"Amount"};
        QTest::newRow("Z03") << "Z03" << QStringList{"A1", "A2"};
        QTest::newRow("Z04") << "Z04" << QStringList{"Value1", "Value2", "Value3", "Value4", "Value5"};
        QTest::newRow("T01") << "T01" << QStringList{};
    }
    void groupsAddUpTheirAmounts()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, summed);
        const GridLayout layout = layoutOf(table);
        QStringList names;
        // sumColumns holds indices into columns, and their names are compared in order.
        for (int column : layout.sumColumns)
            names << layout.columns.at(column).name;
        QCOMPARE(names, summed);
    }

    void unitShowsItsName()
    {
        const GridLayout layout = layoutOf(QStringLiteral("T02"));
        // Field 4's stored number is shown as text: 1 and 2 map to shipped texts, and 0 to a
        // question mark.
        const int type = layout.columnOfField(4);
        QVERIFY(type >= 0);
        QCOMPARE(layout.columns[type].displayText(1, u'.'), textOf(2015));
        QCOMPARE(layout.columns[type].displayText(2, u'.'), textOf(2016));
        QCOMPARE(layout.columns[type].displayText(0, u'.'), QStringLiteral("?"));
    }

    // The sales database's column choice hides what it marks 0; without one
    // the catalogue decides.
    void columnChoiceComesFromTheSalesDatabase()
    {
        // Seven entries with the third set to 0 remove field 3's column, leaving 6 of 7. After the
        // row is deleted, the catalogue's 7 apply. No later slot here builds T02's layout.
        QVERIFY(Sql::exec(sales(), QStringLiteral("update SETI set Felder = '-1;-1;0;-1;-1;-1;-1;' "
                                                  "where Tabelle = 'T02'")));
        GridLayout layout = layoutOf(QStringLiteral("T02"));
        QCOMPARE(layout.columns.size(), 6);
        QCOMPARE(layout.columnOfField(3), -1);
        QVERIFY(Sql::exec(sales(), QStringLiteral("delete from SETI where Tabelle = 'T02'")));
        layout = layoutOf(QStringLiteral("T02"));
        QCOMPARE(layout.columns.size(), 7);
    }

    // Bundles the home folder, the three databases and the shipped texts for SalesReportFile.
    SalesReportFile::Environment fileEnvironment()
    {
        SalesReportFile::Environment env;
        env.home = m_home.path();
        env.sales = sales();
        env.master = m_dbs.master().db();
        env.system = m_dbs.system().db();
        env.texts = MessageText(textOf);
        return env;
    }

    // The stored totals as a spreadsheet file: the grid's captions, each
    // day's rows, then its sums; names in the office programs' code page.
    void salesFileClosesEachDayWithItsSums()
    {
        SalesReportFile::Options options;
        options.table = QStringLiteral("Z02");
        options.from = m_today.addDays(-1);
        const ReportResult result = SalesReportFile(fileEnvironment()).write(options);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.path, m_home.filePath(QStringLiteral("Reports/z02.txt")));
        // Eight articles on each of two days give 16 rows. With the caption line and one sum line
        // per day, today's sum sits at index 9 and yesterday starts at index 10.
        QCOMPARE(result.rows, 16);
        QFile file(result.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QVERIFY(lines[0].startsWith(textOf(2340).toLatin1() + '\t'));
        // Eight articles of today, latest day first, then today's total.
        QVERIFY(lines[1].startsWith(m_today.toString(QStringLiteral("dd.MM.yyyy")).toLatin1()));
        // Trimming keeps a trailing carriage return off the last cell. The sixth cell must equal
        // today's Z01 total, written with two decimals.
        const QList<QByteArray> total = lines[9].trimmed().split('\t');
        QCOMPARE(QString::fromLatin1(total[0]), textOf(3877).arg(m_today.toString(QStringLiteral("dd.MM.yyyy"))));
        const double dayTotal = Sql::scalar(sales(), QStringLiteral("select A2 from Z01 where Date = ?"),
                                            {m_today.toString(Qt::ISODate)})
                                    .toDouble();
        QCOMPARE(total[5], QByteArray::number(dayTotal, 'f', 2));
        QVERIFY(lines[10].startsWith(m_today.addDays(-1).toString(QStringLiteral("dd.MM.yyyy")).toLatin1()));
        QVERIFY(lines[2].contains("Weizenbr\xf6tchen")); // Windows-1252, as the other office files
    }

    void salesFileAsPdfAndItsFailures()
    {
        SalesReportFile::Options options;
        options.table = QStringLiteral("Z04");
        options.format = ReportFormat::Pdf;
        ReportResult result = SalesReportFile(fileEnvironment()).write(options);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QFile pdf(result.path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        // A folder where the file belongs: said, and nothing left behind.
        options.format = ReportFormat::Tsv;
        // A folder made at the file's own path makes the write fail. The folder must survive.
        options.path = m_home.filePath(QStringLiteral("Reports/blocked.txt"));
        QVERIFY(QDir().mkpath(options.path));
        result = SalesReportFile(fileEnvironment()).write(options);
        QVERIFY(!result.ok());
        QVERIFY(result.error.contains(QStringLiteral("blocked.txt")));
        QVERIFY(QFileInfo(options.path).isDir());
        // isTable accepts a lower-case name and rejects a table outside the sales set.
        QVERIFY(SalesReport::isTable(QStringLiteral("z03")));
        QVERIFY(!SalesReport::isTable(QStringLiteral("D05")));
    }

    // The operators' shares and the articles add up to the day's total, as
    // a real reading does.
    void sampleWeekIsConsistent()
    {
        for (int day = 0; day < SampleSales::Days; ++day) {
            const QString date = m_today.addDays(-day).toString(Qt::ISODate);
            const double total =
                Sql::scalar(sales(), QStringLiteral("select A2 from Z01 where Date = ?"), {date}).toDouble();
            QVERIFY(total > 0);
            const double operators =
                Sql::scalar(sales(), QStringLiteral("select sum(A2) from Z03 where Date = ?"), {date}).toDouble();
            const double articles =
                Sql::scalar(sales(), QStringLiteral("select sum(Amount) from Z02 where Date = ?"), {date})
                    .toDouble();
            // Compared in whole cents, so summing doubles cannot fail over a rounding difference.
            QCOMPARE(qRound(operators * 100), qRound(total * 100));
            QCOMPARE(qRound(articles * 100), qRound(total * 100));
        }
    }
};

RUVO_TEST_MAIN(TestSalesReport)
#include "tst_salesreport.moc"
