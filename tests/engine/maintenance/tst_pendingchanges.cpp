/*
 * Tests scheduled article changes kept in PND. They are written either by a price import given a
 * day or directly by PendingChangeWriter, and PendingChanges::applyDue moves the due ones into
 * D05. All tests share one temporary home and one Databases object. init() therefore closes
 * everything, wipes the home and recreates the installation, then clears the Update marks and the
 * UPD counters, so each test starts from the same sample data. waiting() and marked() turn PND,
 * and the marked D05 rows, into single strings so that one comparison checks a whole state.
 */
#include "TestMain.h"
#include "base/MessageText.h"
#include "maintenance/ArticleValueRule.h"
#include "maintenance/PendingChangeWriter.h"
#include "maintenance/PendingChanges.h"
#include "maintenance/PriceImport.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

using namespace ruvo;

// Changes that wait for their day: written by a price list with a day, applied
// on or after it and not before, stamped and marked like any saved article; a
// change whose article is gone is dropped, never applied to another one.
class TestPendingChanges : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Reused across tests, which is why init() must call closeAll before the home directory is
    // removed.
    Databases m_dbs;
    // The day every change in these tests is scheduled for. m_now lies a week earlier and is
    // passed as the time of writing.
    const QDate m_monday{2026, 12, 21};
    const QDateTime m_now{QDate(2026, 12, 14), QTime(6, 0)};

    QSqlDatabase master() { return m_dbs.master().db(); }
    QString value(const QString& sql) { return Sql::scalar(master(), sql).toString(); }
    // Lists each PND row as "article column=value day", sorted by day, then article, then column,
    // and joined with ", ". For example "101 F4=3.59 <day>"; coalesce makes it an empty string
    // when PND has no rows.
    QString waiting()
    {
        return value(QStringLiteral("select coalesce(group_concat(F2 || ' ' || F3 || '=' || F4 || ' ' || F5, ', '), '') "
                                    "from (select * from PND order by F5, F2, F3)"));
    }
    // Lists each D05 row with a nonzero Update as "F1=F4 F2", or an empty string when there is
    // none.
    QString marked()
    {
        return value(QStringLiteral("select coalesce(group_concat(F1 || '=' || F4 || ' ' || F2, ', '), '') "
                                    "from D05 where \"Update\" <> 0"));
    }

    // Reads the bytes from an in-memory buffer as code page 1252, mapping field 1 to F1, field 2
    // to F4 and field 3 to F2. The import runs as user "Preisliste" for the given day, at time
    // m_now.
    PriceImport::Result import(const QByteArray& bytes, const QDate& at)
    {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        QString error;
        const std::optional<PriceMapping> mapping = PriceMapping::parse(QStringLiteral("1=F1,2=F4,3=F2"), error);
        PriceImport::Options options;
        options.user = QStringLiteral("Preisliste");
        options.at = at;
        return PriceImport(master(), m_dbs.system().db()).run(file, CodePage::byNumber(1252), *mapping, options, {},
                                                              m_now);
    }

    // Adds one change with id 0 and, by default, Anna as its author, written at m_now.
    void schedule(qlonglong article, const QString& column, const QString& text, const QDate& day,
                  const QString& by = QStringLiteral("Anna"))
    {
        PendingChangeWriter writer(master());
        DbError error;
        QVERIFY2(writer.add({0, article, column, text, day, by}, m_now, &error), qPrintable(error.description));
    }

    // Applies everything due on the given day at 05:00, with "Start" as the user passed in.
    PendingChanges::Result apply(const QDate& day)
    {
        const ArticleValueRule rule(master(), m_dbs.system().db());
        return PendingChanges::applyDue(master(), rule, day, QStringLiteral("Start"), MessageText(),
                                        QDateTime(day, QTime(5, 0)));
    }

private Q_SLOTS:
    void init()
    {
        // Order matters: close the databases, wipe the home and recreate it, then point the
        // Databases object at the new data folder before opening anything.
        m_dbs.closeAll();
        QDir(m_home.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_home.path()));
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_dbs.setPaths(QDir(m_home.path()).filePath(QStringLiteral("data")));
        QVERIFY(m_dbs.OpenDatabases({}));
        QVERIFY(m_dbs.openMaster());
        // The PND table must be present before any test writes to it.
        QVERIFY(PendingChanges::present(master()));
        // Clearing the Update marks, the change stamps and UPD's F2 makes marked() empty and lets
        // the tests see exactly what the apply step marks.
        QVERIFY(Sql::exec(master(), QStringLiteral("update D05 set \"Update\" = 0, ChangeUser = 'Anna', "
                                                   "ChangeDate = '2026-01-01'")));
        QVERIFY(Sql::exec(master(), QStringLiteral("update UPD set F2 = 0")));
    }

    // A price list for Monday: the articles stay as they are until then; only
    // what differs waits; a new article cannot wait; a second run replaces.
    void importForADayWaits()
    {
        const QByteArray file = "Nummer;Preis;Name\n"
                                "101;3,59;Roggenmischbrot\n"
                                "102;0,39;Weizenbrötchen neu\n"
                                "103;2,99;Vollkornbrot\n"
                                "900;4,20;Neues Brot\n";
        // A snapshot of the article rows, to show that an import for a later day writes nothing
        // into D05 itself.
        const QString before = value(QStringLiteral("select group_concat(F1 || F2 || F4 || ChangeDate, '|') from D05"));
        // The second run must report the same figures, and PND must still hold one entry per
        // change, so a rerun replaces rather than duplicates.
        for (int run = 0; run < 2; ++run) {
            const PriceImport::Result result = import(file, m_monday);
            QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
            QVERIFY(result.written);
            QCOMPARE(result.changed, 2);
            QCOMPARE(result.unchanged, 1);
            QCOMPARE(result.added, 0);
            QCOMPARE(result.refused.size(), 1);
            QCOMPARE(result.refused[0].line, 5);
            QVERIFY(result.refused[0].reason.contains(QStringLiteral("900")));
        }
        // The imported price is stored as "3.59" although the file says "3,59".
        QCOMPARE(waiting(), QStringLiteral("101 F4=3.59 2026-12-21, 102 F2=Weizenbrötchen neu 2026-12-21"));
        QCOMPARE(value(QStringLiteral("select group_concat(F1 || F2 || F4 || ChangeDate, '|') from D05")), before);
        QCOMPARE(marked(), QString());
        // No change was applied, so the UPD counter for D05 stays 0.
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt(), 0);
        // F6 of the waiting change records the import's user.
        QCOMPARE(value(QStringLiteral("select F6 from PND where F2 = 101")), QStringLiteral("Preisliste"));
    }

    // Nothing before the day; on it or later, each due change goes into its
    // article, stamped by whoever entered it and marked for sending.
    void appliedOnItsDayNotBefore_data()
    {
        QTest::addColumn<int>("daysAfterMonday");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("waiting");
        // On the day before, both changes keep waiting with their value as written, "2,99". On the
        // day or later, both are applied and F4 reads 2.99.
        QTest::newRow("the day before") << -1 << QString()
                                        << QStringLiteral("101 F4=2,99 2026-12-21, 102 F2=Kaiserbrötchen 2026-12-21");
        QTest::newRow("the day") << 0 << QStringLiteral("101=2.99 Roggenmischbrot, 102=0.39 Kaiserbrötchen")
                                 << QString();
        QTest::newRow("a week later") << 7 << QStringLiteral("101=2.99 Roggenmischbrot, 102=0.39 Kaiserbrötchen")
                                      << QString();
    }
    void appliedOnItsDayNotBefore()
    {
        QFETCH(int, daysAfterMonday);
        QFETCH(QString, marked);
        QFETCH(QString, waiting);
        schedule(101, QStringLiteral("F4"), QStringLiteral("2,99"), m_monday);
        schedule(102, QStringLiteral("F2"), QStringLiteral("Kaiserbrötchen"), m_monday);
        const QDate day = m_monday.addDays(daysAfterMonday);
        const PendingChanges::Result result = apply(day);
        QVERIFY(result.ok());
        QCOMPARE(this->marked(), marked);
        QCOMPARE(this->waiting(), waiting);
        const bool due = daysAfterMonday >= 0;
        QCOMPARE(result.applied, due ? 2 : 0);
        QCOMPARE(result.articles, due ? 2 : 0);
        // A due apply sets the UPD counter for D05 to a nonzero value; otherwise it stays 0.
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt() != 0, due);
        // The article is stamped with Anna, who scheduled the change, and with the apply day, not
        // the day of writing.
        if (due)
            QCOMPARE(value(QStringLiteral("select ChangeUser || ' ' || ChangeDate from D05 where F1 = 101")),
                     QStringLiteral("Anna ") + day.toString(Qt::ISODate));
    }

    // Several changes of one column: the one of the latest day stays.
    void theLatestDayWins()
    {
        // Scheduled for the day after m_monday, on m_monday, and five days later, then applied two
        // days after m_monday. The first two are due and go in in day order, so 1.99 remains, and
        // the last keeps waiting.
        schedule(101, QStringLiteral("F4"), QStringLiteral("1.99"), m_monday.addDays(1));
        schedule(101, QStringLiteral("F4"), QStringLiteral("2.49"), m_monday);
        schedule(101, QStringLiteral("F4"), QStringLiteral("9.99"), m_monday.addDays(5));
        const PendingChanges::Result result = apply(m_monday.addDays(2));
        QCOMPARE(result.applied, 2);
        QCOMPARE(result.articles, 1);
        QCOMPARE(value(QStringLiteral("select F4 from D05 where F1 = 101")), QStringLiteral("1.99"));
        QCOMPARE(waiting(), QStringLiteral("101 F4=9.99 2026-12-26"));
    }

    // More changes than one page of the apply: every one is applied in day
    // order across the pages, the last day's value stays.
    void manyChangesAcrossPages()
    {
        {
            // All 2500 changes are written inside one transaction that commits at the end.
            Transaction transaction(master());
            PendingChangeWriter writer(master());
            // Change i is dated i days before m_monday and carries the value 1 + i/100. The change
            // with i = 0 is the latest and has value "1", so applying in day order must leave F4
            // at 1.0.
            for (int i = 0; i < 2500; ++i) {
                DbError error;
                const PendingChanges::Change change{0, 101, QStringLiteral("F4"), QString::number(1 + i / 100.0),
                                                    m_monday.addDays(-i), QStringLiteral("Anna")};
                QVERIFY(writer.add(change, m_now, &error));
            }
            QVERIFY(transaction.commit());
        }
        const PendingChanges::Result result = apply(m_monday);
        QVERIFY(result.ok());
        QCOMPARE(result.applied, 2500);
        QCOMPARE(result.articles, 1);
        QCOMPARE(value(QStringLiteral("select F4 from D05 where F1 = 101")).toDouble(), 1.0);
        QCOMPARE(waiting(), QString());
    }

    // A deleted article's change is reported and dropped, even when a new
    // article took its place in the table; a value the article's rules refuse
    // keeps waiting with its reason; the rest goes in.
    void goneOrRefusedChanges()
    {
        // Five changes: 101 will be deleted, 102 gets a value that is not a price, 103 gets the
        // unknown column F99 and a new F1, and only 103's F2 can go in. That gives 1 applied, 1
        // dropped and 3 kept.
        schedule(101, QStringLiteral("F4"), QStringLiteral("2.99"), m_monday);
        schedule(102, QStringLiteral("F4"), QStringLiteral("zwei Euro"), m_monday);
        schedule(103, QStringLiteral("F99"), QStringLiteral("1"), m_monday);
        schedule(103, QStringLiteral("F1"), QStringLiteral("555"), m_monday);
        schedule(103, QStringLiteral("F2"), QStringLiteral("Dinkelbrot"), m_monday);
        QVERIFY(Sql::exec(master(), QStringLiteral("delete from D05 where F1 = 101")));
        // A new article is inserted after 101 is deleted; 101's change must still be dropped and
        // must not reach it.
        QVERIFY(Sql::exec(master(), QStringLiteral("insert into D05 (F1, F2, F4) values (9901, 'Neu', 1)")));
        const QString before = value(QStringLiteral("select group_concat(F1 || '=' || F4, ' ') from D05"));

        const PendingChanges::Result result = apply(m_monday);
        QVERIFY(result.ok());
        QCOMPARE(result.applied, 1);
        QCOMPARE(result.dropped.size(), 1);
        QCOMPARE(result.dropped[0].article, 101);
        QCOMPARE(result.kept.size(), 3);
        // No article number or price changed; only 103's name did.
        QCOMPARE(value(QStringLiteral("select group_concat(F1 || '=' || F4, ' ') from D05")), before);
        QCOMPARE(marked(), QStringLiteral("103=2.99 Dinkelbrot"));
        QCOMPARE(waiting(), QStringLiteral("102 F4=zwei Euro 2026-12-21, 103 F1=555 2026-12-21, 103 F99=1 2026-12-21"));
        const QStringList lines = PendingChanges::report(result, MessageText());
        // The report has five lines, and its second line names the dropped article 101.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[1].contains(QStringLiteral("101")));
    }

    // What the start says: nothing, a status line, or a warning without the
    // empty "0 applied" line.
    void startNotice()
    {
        PendingChanges::Result nothing;
        // An empty result yields an empty notice text.
        QCOMPARE(PendingChanges::startNotice(nothing, MessageText()).text, QString());
        PendingChanges::Result applied;
        applied.applied = 2;
        applied.articles = 1;
        const PendingChanges::Notice status = PendingChanges::startNotice(applied, MessageText());
        QVERIFY(!status.warning);
        QCOMPARE(status.text, QStringLiteral("2 geplante Änderungen übernommen, 1 Artikel geändert"));
        PendingChanges::Result dropped;
        dropped.dropped << PendingChanges::Change{4, 4711, QStringLiteral("F4"), QStringLiteral("1"), m_monday, {}};
        // Only a dropped change turns the notice into a warning. The text names the change id and
        // the article and leaves out any line about 0 changes applied.
        const PendingChanges::Notice warning = PendingChanges::startNotice(dropped, MessageText());
        QVERIFY(warning.warning);
        QCOMPARE(warning.text, QStringLiteral("Änderung 4: Artikel 4711 gibt es nicht mehr, die Änderung ist verworfen"));
    }

    // A day written in the console's date box (ISO text) is due the same way,
    // and a failing database applies nothing.
    void consoleRowsAndFailures()
    {
        // A row written directly with an ISO text day and an empty F6. It is applied with "4,49"
        // read as 4.49, and the article is stamped with the user passed to applyDue, "Start".
        QVERIFY(Sql::exec(master(), QStringLiteral("insert into PND (F1, F2, F3, F4, F5, F6) "
                                                   "values (7, 103, 'F4', '4,49', '2026-12-21', '')")));
        const PendingChanges::Result result = apply(m_monday);
        QCOMPARE(result.applied, 1);
        QCOMPARE(value(QStringLiteral("select F4 || ChangeUser from D05 where F1 = 103")), QStringLiteral("4.49Start"));

        schedule(102, QStringLiteral("F4"), QStringLiteral("0.49"), m_monday);
        // This trigger aborts every update of D05, so the apply fails with its message, and 102's
        // change stays in PND unchanged.
        QVERIFY(Sql::exec(master(), QStringLiteral("create trigger nope before update on D05 "
                                                   "begin select raise(abort, 'read only'); end")));
        const PendingChanges::Result failed = apply(m_monday);
        QVERIFY(!failed.ok());
        QVERIFY(failed.error.description.contains(QStringLiteral("read only")));
        QCOMPARE(waiting(), QStringLiteral("102 F4=0.49 2026-12-21"));
    }
};

RUVO_TEST_MAIN(TestPendingChanges)
#include "tst_pendingchanges.moc"
