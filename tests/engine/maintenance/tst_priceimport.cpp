/*
 * Runs price lists through PriceImport against a newly created installation, then checks both the
 * Result counters and the rows of D05 afterwards. Each test passes raw bytes and a typed column
 * mapping to the import helper. The helper parses the mapping, wraps the bytes in a read-only
 * buffer and runs the import with a fixed code page, user and clock. init rebuilds the
 * installation before every test and clears every article's mark and stamp user. Any mark or stamp
 * seen afterwards therefore comes from the import under test, and the tests read it back through
 * value().
 */
#include "TestMain.h"
#include "maintenance/PriceImport.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

using namespace ruvo;

// A price list from outside: matched by article number, checked as the
// record editor checks, new and changed articles stamped and marked, nothing
// else touched.
class TestPriceImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Opened afresh by init for every test. Master holds D05 and UPD; the system database is
    // passed to the importer alongside it.
    Databases m_dbs;
    // Fixed clock handed to every run, so the date stamped into ChangeDate can be compared as
    // text.
    const QDateTime m_now{QDate(2026, 12, 14), QTime(6, 0)};

    // Returns the first column of the first row of a query on the master database as text, so a
    // group_concat query comes back as one string.
    QString value(const QString& sql) { return Sql::scalar(m_dbs.master().db(), sql).toString(); }

    // Runs one import of in-memory bytes with a mapping in its typed form. Options stay at their
    // defaults unless a test sets them.
    PriceImport::Result import(const QByteArray& bytes, const QString& mapping, PriceImport::Options options = {})
    {
        // The importer reads from a QIODevice, so the bytes go into a buffer opened read-only
        // instead of a file on disk.
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        QString error;
        const std::optional<PriceMapping> parsed = PriceMapping::parse(mapping, error);
        // A mapping that fails to parse is logged, so the reason shows in the test output.
        if (!parsed)
            qWarning() << error;
        // Every row the import writes is stamped with this user, which the ChangeUser checks
        // compare against. It overrides whatever the test put into options.
        options.user = QStringLiteral("Preisliste");
        PriceImport importer(m_dbs.master().db(), m_dbs.system().db());
        return importer.run(file, CodePage::byNumber(1252), *parsed, options, {}, m_now);
    }

private Q_SLOTS:
    void init()
    {
        // The databases are closed before the folder under them is deleted and made anew, so every
        // test starts from a newly created installation.
        m_dbs.closeAll();
        QDir(m_home.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_home.path()));
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_dbs.setPaths(QDir(m_home.path()).filePath(QStringLiteral("data")));
        QVERIFY(m_dbs.OpenDatabases({}));
        QVERIFY(m_dbs.openMaster());
        // Clears every article's mark and sets a known change user, so any marked row or changed
        // stamp found afterwards was made by the import.
        QVERIFY(Sql::exec(m_dbs.master().db(), QStringLiteral("update D05 set \"Update\" = 0, ChangeUser = 'Anna'")));
        // UPD's F2 starts at zero for every table. The first test expects D05's entry to be
        // nonzero once articles are written.
        QVERIFY(Sql::exec(m_dbs.master().db(), QStringLiteral("update UPD set F2 = 0")));
    }

    // The spreadsheet's own column order; a decimal comma; a new article.
    void newChangedAndUnchangedRows()
    {
        // The mapping puts column 1 (Preis) into F4, column 2 (Nummer) into F1 and column 3 (Name)
        // into F2; the header line is not imported. Prices come as "3,59" with a comma and "0.39"
        // with a dot, and the quoted "1.234,50" carries a thousands dot.
        const PriceImport::Result result = import("Preis;Nummer;Name\n"
                                                  "3,59;101;Roggenmischbrot\n"
                                                  "0.39;102;Weizenbrötchen\n"
                                                  "\"1.234,50\";103;Vollkornbrot\n"
                                                  "4,20;900;Neues Brot\n",
                                                  QStringLiteral("1=F4,2=F1,3=F2"));
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QVERIFY(result.written);
        // No separator is passed; the semicolon is found in the file itself.
        QCOMPARE(result.separator, QChar(u';'));
        // Article 900 is the only number not yet in D05. Articles 101 and 103 get new prices, and
        // 102 already holds 0.39, so its dot is read as the decimal mark too.
        QCOMPARE(result.added, 1);
        QCOMPARE(result.changed, 2);
        QCOMPARE(result.unchanged, 1);
        // Prices are stored with a dot and without trailing zeros: "1.234,50" becomes 1234.5 and
        // "4,20" becomes 4.2. Only the added and changed articles carry the mark.
        QCOMPARE(value(QStringLiteral("select group_concat(F1 || '=' || F4, ' ') from D05 where \"Update\" <> 0")),
                 QStringLiteral("101=3.59 103=1234.5 900=4.2"));
        // A new article gets the import's user and the date of m_now as its stamp.
        QCOMPARE(value(QStringLiteral("select ChangeUser || ' ' || ChangeDate from D05 where F1 = 900")),
                 QStringLiteral("Preisliste 2026-12-14"));
        // The unchanged article keeps its stamp and stays unmarked.
        QCOMPARE(value(QStringLiteral("select ChangeUser || \"Update\" from D05 where F1 = 102")), QStringLiteral("Anna0"));
        // Writing articles also sets D05's entry in UPD, which init had set to zero.
        QVERIFY(value(QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt() != 0);
    }

    // Every refused line is named with its reason; the others are written,
    // or none with "all or nothing", or none in a dry run.
    void refusedLinesAreNamed_data()
    {
        // allOrNothing means any refused line keeps every line from being written. dryRun means
        // nothing is written. addNew means unknown numbers are added instead of refused. marked
        // lists the articles left marked, comma-separated.
        QTest::addColumn<bool>("allOrNothing");
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<bool>("addNew");
        QTest::addColumn<QString>("marked");
        QTest::newRow("accepted rows written") << false << false << true << "101,901";
        QTest::newRow("all or nothing") << true << false << true << "";
        QTest::newRow("dry run") << false << true << true << "";
        // Without addNew, the new article 901 becomes a fourth refusal and only 101 is marked.
        QTest::newRow("existing articles only") << false << false << false << "101";
    }
    void refusedLinesAreNamed()
    {
        QFETCH(bool, allOrNothing);
        QFETCH(bool, dryRun);
        QFETCH(bool, addNew);
        QFETCH(QString, marked);
        PriceImport::Options options;
        options.allOrNothing = allOrNothing;
        options.dryRun = dryRun;
        options.addNew = addNew;
        const PriceImport::Result result = import("101\tRoggenmischbrot\t3,79\t1\n"
                                                  "102\tWeizenbrötchen\tbillig\t1\n"
                                                  "103\t\t2,99\t1\n"
                                                  "104\tButterbrezel\t1,29\t99\n"
                                                  "901\tNeu\t1,00\t2\n",
                                                  QStringLiteral("1=F1,2=F2,3=F4,4=F5,noheader"), options);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QStringList refused;
        // Each refusal becomes "line reason", so the whole list, in file order, compares in one
        // step.
        for (const PriceImport::Refusal& refusal : result.refused)
            refused << QString::number(refusal.line) + u' ' + refusal.reason;
        QStringList expected{"2 Preis nimmt \"billig\" nicht an", "3 Bezeichnung 1 ist leer",
                             "4 Sektion: \"99\" ist nicht möglich"};
        if (!addNew)
            expected << "5 Artikel 901 gibt es nicht (neue Artikel werden nicht angelegt)";
        QCOMPARE(refused, expected);
        // Refusals alone do not stop a plain run from writing, whereas all-or-nothing or a dry run
        // writes no line at all.
        QCOMPARE(result.written, !dryRun && !allOrNothing);
        // With no article marked, group_concat yields no value, which compares equal to the empty
        // expected string.
        QCOMPARE(value(QStringLiteral("select group_concat(F1) from D05 where \"Update\" <> 0")), marked);
    }

    // A round article number is a number like any other, not "1e+05".
    void roundNumbersAreTaken()
    {
        // Both numbers are new to D05, so both lines must be added, not refused.
        const PriceImport::Result result =
            import("100000;Hunderttausend;2,00\n200000;Zweihunderttausend;3,00\n", QStringLiteral("1=F1,2=F2,3=F4,noheader"));
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.refused.size(), 0);
        QCOMPARE(result.added, 2);
    }

    // file holds the raw bytes, mapping the typed mapping and error the exact text of
    // Result::error. Each row is a fault of the whole file, not of one line, so nothing may be
    // written.
    void faultsOfTheFileWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("error");
        QTest::newRow("short line") << QByteArray("Nr;Preis\n101;3,00\n102\n") << "1=F1,2=F4"
                                    << "line 3 has 1 columns, the first line 2";
        // The mapping parses, but it names a field the articles lack; the name is reported in
        // upper case.
        QTest::newRow("unknown column") << QByteArray("Nr;Preis\n101;3,00\n") << "1=F1,2=Preis"
                                        << "column 2: PREIS is not a column of the articles";
        // The explicit length keeps the NUL bytes in the array, so the whole sample reaches the
        // importer.
        QTest::newRow("not text") << QByteArray("PK\x03\x04\0\0", 6) << "1=F1" << "not a text file";
        // The mapping asks for column 3 of a line that has only two.
        QTest::newRow("mapped column missing") << QByteArray("101;3,00\n") << "1=F1,3=F4,noheader"
                                               << "line 1 has no column 3";
    }
    void faultsOfTheFileWriteNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, mapping);
        QFETCH(QString, error);
        const PriceImport::Result result = import(file, mapping);
        QCOMPARE(result.error, error);
        QVERIFY(!result.written);
        // No article is marked, and article 101 keeps the price it had in the newly created
        // installation.
        QCOMPARE(value(QStringLiteral("select count(*) from D05 where \"Update\" <> 0")), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("select F4 from D05 where F1 = 101")), QStringLiteral("3.49"));
    }
};

RUVO_TEST_MAIN(TestPriceImport)
#include "tst_priceimport.moc"
