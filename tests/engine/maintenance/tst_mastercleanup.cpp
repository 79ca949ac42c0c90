/*
 * Tests the cleanup of master tables on a freshly created sample installation. Before each test,
 * init() builds a new temporary home, creates the installation, opens the context's databases and
 * then the master. After each test, cleanup() drops the context again. The tests cover the
 * per-table reset rules, one transaction over all ticked tables, a numbered backup copy whose
 * counter wraps, the rebuilt name index after compaction, and a failed compaction that leaves the
 * file byte for byte unchanged.
 */
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "base/IniFile.h"
#include "base/SettingsFile.h"
#include "frame/AppContext.h"
#include "maintenance/MasterCleanup.h"
#include "store/DatabaseCopy.h"
#include "store/Installation.h"
#include "store/SearchIndex.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ruvo;

// The cleanup of master tables on the sample shop: each table's rule, one
// transaction over all, a checked numbered copy first, the compaction.
class TestMasterCleanup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Held by pointer so that cleanup() can destroy it after each test, closing the databases
    // before the next init() replaces the temporary home.
    std::unique_ptr<AppContext> m_context;

    // Looked up through the context on each call rather than kept, so it always reflects the
    // current master connection.
    QSqlDatabase master() { return m_context->databases().master().db(); }
    // Returns the first column of the first row the query yields, as a QVariant.
    QVariant value(const QString& sql) { return Sql::scalar(master(), sql); }

    // Every test cleans through this helper, so all of them use the same shipped built-in text as
    // the name prefix. tablesAreResetByTheirRules expects row 3 of D17 to read that text followed
    // by "3".
    MasterCleanup::Result cleanup(const QStringList& tables)
    {
        return MasterCleanup::run(m_context->databases(), m_context->settings(), tables,
                                  BuiltInTexts::shipped().value(4641));
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // The installation must report ok, because every count below relies on the sample data it
        // creates.
        QVERIFY(Installation(m_home->path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), QStringLiteral("till-1"));
        // Opens the context's databases; the master needs its own openMaster() call afterwards.
        m_context->OpenDatabases();
        QVERIFY(m_context->databases().openMaster());
    }

    // Runs after each test; dropping the context closes every database it opened.
    void cleanup() { m_context.reset(); }

    void offersTheMasterTables()
    {
        const QList<MasterCleanup::Entry> entries =
            MasterCleanup::entries(m_context->databases().system().db());
        // At least 15 tables are offered, D02 comes first, and each entry carries a positive
        // description value.
        QVERIFY(entries.size() >= 15);
        QCOMPARE(entries.first().table, QStringLiteral("D02"));
        QVERIFY(entries.first().description > 0);
    }

    // Label formats keep their numbers under new names, their fields go; the
    // printer's own logos stay; only blocked articles go with D05L.
    void tablesAreResetByTheirRules()
    {
        // The article count is taken first, so the check further down proves that D05L removes
        // exactly one article, the blocked one.
        const int articles = value(QStringLiteral("select count(*) from D05")).toInt();
        const MasterCleanup::Result result = cleanup({QStringLiteral("D14"), QStringLiteral("D20"),
                                                      QStringLiteral("D05L"), QStringLiteral("D17"),
                                                      QStringLiteral("D02"), QStringLiteral("D45")});
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(result.cleared && result.compacted);
        // For D14, row 21 is named "Format 21" and row 5 "Intern 5"; both keep their number while
        // the name is rewritten, and the fields F3 and F4 of row 21 add up to zero.
        QCOMPARE(value(QStringLiteral("select F2 from D14 where F1 = 21")).toString(), QStringLiteral("Format 21"));
        QCOMPARE(value(QStringLiteral("select F2 from D14 where F1 = 5")).toString(), QStringLiteral("Intern 5"));
        QCOMPARE(value(QStringLiteral("select F3 + F4 from D14 where F1 = 21")).toInt(), 0);
        // D16 was not ticked, yet it ends up empty: the label format fields go together with D14.
        QCOMPARE(value(QStringLiteral("select count(*) from D16")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("select F2 from D20 where F1 = 10")).toString(), QStringLiteral("Intern 10"));
        QCOMPARE(value(QStringLiteral("select F2 from D20 where F1 = 11")).toString(), QStringLiteral("Logo 11"));
        QCOMPARE(value(QStringLiteral("select length(F3) from D20 where F1 = 11")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), articles - 1);
        QCOMPARE(value(QStringLiteral("select count(*) from D05 where F31 = 1")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("select F2 from D17 where F1 = 3")).toString(),
                 BuiltInTexts::shipped().value(4641) + QStringLiteral("3"));
        // D02 keeps all 50 rows, and each of them has Update at 0 and a ChangeDate set.
        QCOMPARE(value(QStringLiteral("select count(*) from D02")).toInt(), 50);
        QCOMPARE(value(QStringLiteral("select count(*) from D02 where \"Update\" = 0 and ChangeDate is not null"))
                     .toInt(),
                 50);
        // The copy holds the state before.
        QCOMPARE(DatabaseCopy::check(result.copy), QString());
    }

    // One table that cannot be cleared leaves every ticked table as it was.
    void oneTransactionOverAllTables()
    {
        // With D30 dropped, clearing it must fail. D05 comes first in the list, so its rows were
        // already deleted inside the transaction, and the unchanged count proves that the whole
        // transaction rolled back.
        QVERIFY(Sql::exec(master(), QStringLiteral("drop table D30")));
        const int articles = value(QStringLiteral("select count(*) from D05")).toInt();
        const MasterCleanup::Result result = cleanup({QStringLiteral("D05"), QStringLiteral("D30")});
        QVERIFY(!result.ok());
        QVERIFY(!result.cleared);
        // The error message starts with the name of the table that failed.
        QVERIFY(result.error.startsWith(QStringLiteral("D30")));
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), articles);
    }

    // Generation 99 is ".099", and the next is 1 again.
    void numberedCopiesGoRound()
    {
        // Writes 99 under Backup/NextNumber in the settings file. The copy should then be named
        // with ".099", three digits, and the stored number should wrap round to 1.
        IniFile settings(m_context->settings().settingsFilePath());
        QVERIFY(settings.write(QStringLiteral("Backup"), QStringLiteral("NextNumber"), QStringLiteral("99")));
        const MasterCleanup::Result result = cleanup({QStringLiteral("UPD")});
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(result.copy.endsWith(QStringLiteral("Backup/ruvodat.099")));
        QVERIFY(QFile::exists(result.copy));
        QCOMPARE(settings.read(QStringLiteral("Backup"), QStringLiteral("NextNumber")).trimmed(), QStringLiteral("1"));
        // Cleaning UPD leaves no row with a nonzero F2.
        QCOMPARE(value(QStringLiteral("select count(*) from UPD where F2 <> 0")).toInt(), 0);
    }

    // The compaction reads the name index again from its table: an index out
    // of step before (a name written without its trigger) is in step after.
    void compactionRebuildsTheNameIndex()
    {
        // The trigger's SQL is saved first so that it can be recreated word for word after the
        // update.
        const QString trigger =
            value(QStringLiteral("select sql from sqlite_master where name = 'D05_Search_Update'"))
                .toString();
        QVERIFY(!trigger.isEmpty());
        // The name is changed while the trigger is gone, so D05_Search still holds the old name
        // and the search below finds nothing.
        QVERIFY(Sql::exec(master(), QStringLiteral("drop trigger D05_Search_Update")));
        QVERIFY(Sql::exec(master(), QStringLiteral("update D05 set F2 = 'Zwetschgendatschi' "
                                                   "where F1 = (select min(F1) from D05)")));
        QVERIFY(Sql::exec(master(), trigger));
        // Counts the index rows that match the expression built from "etschgen", a part of the new
        // name.
        const auto found = [this] {
            return Sql::scalar(master(),
                               QStringLiteral("select count(*) from D05_Search where D05_Search match ?"),
                               {SearchIndex::matchExpression(QStringLiteral("etschgen"))})
                .toInt();
        };
        QCOMPARE(found(), 0);
        const MasterCleanup::Result result = cleanup({QStringLiteral("UPD")});
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(result.compacted);
        QCOMPARE(found(), 1);
        // FTS5 rejects an insert of "integrity-check" when the index does not match its content
        // table, so this line checks the rebuilt index as a whole.
        QVERIFY(Sql::exec(master(),
                          QStringLiteral("insert into D05_Search (D05_Search) values ('integrity-check')")));
    }

    // A compaction that cannot finish leaves the database whole and as it was.
    void failedCompactionChangesNothing()
    {
        // The master is closed first, so its file on disk is complete and no connection holds it
        // during compaction.
        const QString path = m_context->databases().master().path();
        m_context->databases().master().close();
        const QByteArray before = [&] {
            QFile f(path);
            // If the file cannot be opened, an empty array stands in, and the later byte
            // comparison would then fail.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // A folder where the work file belongs.
        const QString work = path.left(path.lastIndexOf(u'/')) + QStringLiteral("/ruvodat.tmp");
        // mkpath creates both levels, so a non-empty folder occupies the name the work file would
        // take.
        QVERIFY(QDir().mkpath(work + QStringLiteral("/inside")));
        QString error;
        QVERIFY(!MasterCleanup::compact(path, &error));
        QVERIFY(!error.isEmpty());
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // The file must be exactly as it was before the failed attempt.
        QCOMPARE(after.readAll(), before);
        // With the folder gone, a second compaction has to succeed, and DatabaseCopy::check must
        // report no problem for the result.
        QVERIFY(QDir(work).removeRecursively());
        QVERIFY(MasterCleanup::compact(path, &error));
        QCOMPARE(DatabaseCopy::check(path), QString());
    }
};

RUVO_TEST_MAIN(TestMasterCleanup)
#include "tst_mastercleanup.moc"
