/*
 * Checks which tables a finished job reports as changed, and how TableChanges matches grid names
 * against them. A TransferOutcome carries a cleared-mark count per table, and its changedTables()
 * is expected to keep only the tables with a nonzero count. A list of TableImport results is
 * expected to name just the tables with status Imported, and D14 also brings D16. TableChanges
 * itself is checked for case-blind matching of a table and its lettered views, for merging without
 * duplicates, and for emptiness.
 */
#include "TestMain.h"
#include "maintenance/PrinterDataImport.h"
#include "masterdata/TableChanges.h"
#include "services/TransferOutcome.h"

using namespace ruvo;

namespace {

using Status = TransferOutcome::Status;
using ImportStatus = TableImport::Status;

// Builds a TransferOutcome with only a status and the per-table cleared counts set; every other
// field keeps its default.
TransferOutcome outcomeOf(Status status, const QList<QPair<QString, qint64>>& cleared)
{
    TransferOutcome outcome;
    outcome.status = status;
    outcome.cleared = cleared;
    return outcome;
}

// Builds one table's import result from its name, status and row count.
TableImport importOf(const QString& table, ImportStatus status, int rows)
{
    TableImport result;
    result.table = table;
    result.status = status;
    result.rows = rows;
    return result;
}

} // namespace

// Which grids of the console a finished job makes out of date.
class TestTableChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an outcome with the tables it must report, in the order they appear in
    // cleared. The three statuses other than Done come with an empty cleared list and expect an
    // empty result.
    void transferChangesWhatLostMarks_data()
    {
        QTest::addColumn<TransferOutcome>("outcome");
        QTest::addColumn<QStringList>("changed");
        // Each pair is a table name and a number of cleared marks. D14 appears once with 2 and
        // once with 0, which separates a delivered table from an untouched one.
        const QPair<QString, qint64> articles{QStringLiteral("D05"), 12};
        const QPair<QString, qint64> formats{QStringLiteral("D14"), 2};
        const QPair<QString, qint64> noneLeft{QStringLiteral("D14"), 0};
        QTest::newRow("articles and formats delivered")
            << outcomeOf(Status::Done, {articles, formats}) << QStringList{"D05", "D14"};
        // A table whose rows were all written again meanwhile kept every mark.
        QTest::newRow("no mark cleared")
            << outcomeOf(Status::Done, {articles, noneLeft}) << QStringList{"D05"};
        QTest::newRow("cancelled") << outcomeOf(Status::Cancelled, {}) << QStringList{};
        QTest::newRow("no communication") << outcomeOf(Status::NoCommunication, {}) << QStringList{};
        QTest::newRow("nothing to send") << outcomeOf(Status::NothingToSend, {}) << QStringList{};
    }
    // The test compares the list returned by tables(), so both membership and order must match.
    void transferChangesWhatLostMarks()
    {
        QFETCH(TransferOutcome, outcome);
        QFETCH(QStringList, changed);
        QCOMPARE(outcome.changedTables().tables(), changed);
    }

    // Only results with status Imported count, whatever their row count. An imported D14 must also
    // report D16.
    void importChangesWhatItRebuilt_data()
    {
        QTest::addColumn<QList<TableImport>>("results");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("articles") << QList<TableImport>{importOf("D05", ImportStatus::Imported, 30000)}
                                  << QStringList{"D05"};
        // A label format brings its fields along.
        QTest::newRow("label formats")
            << QList<TableImport>{importOf("D14", ImportStatus::Imported, 3)} << QStringList{"D14", "D16"};
        // Of D02, D05, D08 and D14, only D05 was Imported. The cancelled D14 must not pull in D16
        // either.
        QTest::newRow("only what was imported")
            << QList<TableImport>{importOf("D02", ImportStatus::NoRecords, 0),
                                  importOf("D05", ImportStatus::Imported, 4),
                                  importOf("D08", ImportStatus::Failed, 0),
                                  importOf("D14", ImportStatus::Cancelled, 0)}
            << QStringList{"D05"};
        QTest::newRow("nothing imported") << QList<TableImport>{} << QStringList{};
    }
    // Calls the static PrinterDataImport::changedTables on the whole result list and compares the
    // ordered tables().
    void importChangesWhatItRebuilt()
    {
        QFETCH(QList<TableImport>, results);
        QFETCH(QStringList, changed);
        QCOMPARE(PrinterDataImport::changedTables(results).tables(), changed);
    }

    // touches(grid) is expected to hold for the changed table itself, or for a name made of that
    // table plus trailing letters (D05A, D05b), without regard to case. An empty grid name and an
    // empty change set touch nothing.
    void gridsOfAChangedTable_data()
    {
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("touched");
        QTest::newRow("the table") << QStringList{"D05"} << "D05" << true;
        QTest::newRow("a view of it") << QStringList{"D05"} << "D05A" << true;
        QTest::newRow("another view of it") << QStringList{"d05"} << "D05b" << true;
        QTest::newRow("another table") << QStringList{"D05"} << "D14" << false;
        // A changed D04 does not touch D05A, because the grid name must begin with the changed
        // table itself.
        QTest::newRow("a table the view is not of") << QStringList{"D04"} << "D05A" << false;
        QTest::newRow("fields of a format") << QStringList{"D14", "D16"} << "D16" << true;
        QTest::newRow("no table shown") << QStringList{"D05"} << "" << false;
        QTest::newRow("nothing changed") << QStringList{} << "D05" << false;
    }
    void gridsOfAChangedTable()
    {
        QFETCH(QStringList, changed);
        QFETCH(QString, grid);
        QFETCH(bool, touched);
        QCOMPARE(TableChanges(changed).touches(grid), touched);
    }

    // add() takes both another TableChanges and a single name. ' d05 ' is compared after trimming
    // and without regard to case, so it adds no second entry and the result stays D05, D14 in
    // insertion order.
    void changesAddUp()
    {
        TableChanges changes(QStringList{"D05"});
        // A Done outcome with one cleared mark on D14 contributes D14.
        changes.add(TransferOutcome{outcomeOf(Status::Done, {{QStringLiteral("D14"), 1}})}.changedTables());
        changes.add(QStringLiteral(" d05 "));
        QCOMPARE(changes.tables(), (QStringList{"D05", "D14"}));
        QVERIFY(!changes.isEmpty());
        // A default-built TableChanges starts empty.
        QVERIFY(TableChanges().isEmpty());
    }
};

RUVO_TEST_MAIN(TestTableChanges)
#include "tst_tablechanges.moc"
