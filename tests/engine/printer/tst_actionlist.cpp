/*
 * Checks ActionList both as loaded from a newly created installation's system database and as
 * built directly from entries. LoadActions reads AKT rows for a send mode and option flags, sorts
 * them, and takes captions from a supplied lookup. The list then tracks which rows and which store
 * are checked, and enables sending only when the choice is complete. It turns the checks into a
 * Choice of actions to send, or of a single request. initTestCase must run first, because it
 * creates the installation and adds two AKT rows that later tests expect.
 */
#include "TestMain.h"
#include "base/OptionBits.h"
#include "printer/ActionList.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

using namespace ruvo;

// The transfer view's list: which rows of AKT each mode offers, which of
// them can be chosen, and what a choice sends.
class TestActionList : public QObject
{
    Q_OBJECT

private:
    // Holds the installation for all tests; the directory goes away with the test object.
    QTemporaryDir m_home;
    // Connection named "system" to the installation's ruvosys.db, opened once in initTestCase.
    QSqlDatabase m_system;

    // Reduces entries to their action names in list order, so tests can check both presence and
    // position.
    static QStringList names(const QList<ActionEntry>& entries)
    {
        QStringList result;
        for (const ActionEntry& entry : entries)
            result << entry.action;
        return result;
    }

    // Mimics a loaded entry: statuses 0 to 2 remember 'action;status', and any other status leaves
    // remembered empty, as the grey D03 check below expects.
    static ActionEntry entry(const QString& action, int status)
    {
        ActionEntry e;
        e.action = action;
        e.status = status;
        if (status >= 0 && status <= 2)
            e.remembered = action + u';' + QString::number(status);
        return e;
    }

    // D12, D13, a grey D03, X00 request, KBS.
    static ActionList sample(bool multiPrinter = false, int stores = 0)
    {
        // Row indexes used by the tests: 0 D12, 1 D13, 2 D03 (status 5), 3 X00, 4 KBS, 5 Z01.
        // stores and multiPrinter are passed straight to the constructor.
        return ActionList({entry(QStringLiteral("D12"), 0), entry(QStringLiteral("D13"), 0),
                           entry(QStringLiteral("D03"), 5), entry(QStringLiteral("X00"), 2),
                           entry(QStringLiteral("KBS"), 0), entry(QStringLiteral("Z01"), 2)},
                          stores, multiPrinter);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Creating the installation provides data/ruvosys.db with the AKT table that the inserts
        // below write to.
        Installation installation(m_home.path(), QStringLiteral("till-1"));
        QVERIFY(installation.create(false, {}).ok);
        m_system = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("system"));
        m_system.setDatabaseName(m_home.filePath(QStringLiteral("data/ruvosys.db")));
        QVERIFY(m_system.open());
        // A row that is offered but cannot be chosen, and one of the file export.
        QVERIFY(Sql::exec(m_system,
                          QStringLiteral("insert into AKT (jobtype, sort, Status, Job, Color, Aktion) values "
                                         "(1, 15, 9, 2404, 2, 'D03'), (3, 1, 0, 2402, 0, 'D05')")));
    }
    void cleanupTestCase()
    {
        m_system.close();
        // The handle is reset before removeDatabase so that no copy of the connection is still
        // held when it is removed.
        m_system = {};
        QSqlDatabase::removeDatabase(QStringLiteral("system"));
    }

    // For each mode and set of option flags, the names that must appear and the names that must
    // not. Z01, Z02 and KBS need Ethernet with Option::ExtraActions. D22, D17 and X00 show for
    // Rs232 and Ethernet but not for Lbs, which ignores ExtraActions.
    void actionsByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("flags");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QStringList service{QStringLiteral("Z01"), QStringLiteral("Z02"), QStringLiteral("KBS")};
        const QStringList rs232Only{QStringLiteral("D22"), QStringLiteral("D17"), QStringLiteral("X00")};
        QTest::newRow("rs232") << int(SendMode::Rs232) << qint64(0) << rs232Only << service;
        QTest::newRow("ethernet with option 8")
            << int(SendMode::Ethernet) << Option::ExtraActions << (rs232Only + service) << QStringList();
        QTest::newRow("rs232, other options only")
            << int(SendMode::Rs232) << (Option::KeyboardButton | Option::MultiPrinter) << rs232Only
            << service;
        QTest::newRow("lbs ignores option 8") << int(SendMode::Lbs) << Option::ExtraActions
                                              << QStringList{QStringLiteral("D05u")} << (rs232Only + service);
    }
    void actionsByMode()
    {
        QFETCH(int, mode);
        QFETCH(qint64, flags);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        DbError error;
        // The caption lookup just returns the number as text, since only the action names are
        // checked here.
        const QList<ActionEntry> entries = ActionList::LoadActions(
            m_system, SendMode(mode), flags, [](int n) { return QString::number(n); }, &error);
        QVERIFY2(!error.isError(), qPrintable(error.description));
        const QStringList shown = names(entries);
        for (const QString& name : present)
            QVERIFY2(shown.contains(name),
                     qPrintable(name + QStringLiteral(" missing: ") + shown.join(u',')));
        for (const QString& name : absent)
            QVERIFY2(!shown.contains(name), qPrintable(name + QStringLiteral(" shown: ") + shown.join(u',')));
        // If D05 is shown in these modes it must not be first; only fileExportOffersOnlyItsOwnRows
        // expects D05 at the front.
        QVERIFY(!shown.contains(QStringLiteral("D05")) || shown.indexOf(QStringLiteral("D05")) > 0);
    }

    void entriesInSortOrderWithCaptionAndColour()
    {
        const QList<ActionEntry> entries = ActionList::LoadActions(
            m_system, SendMode::Rs232, 0, [](int n) { return QStringLiteral("text %1").arg(n); });
        // Sorted: D45 (10), D03 grey (15), D12 (20), D13 (30) ...
        QCOMPARE(names(entries).mid(0, 4), (QStringList{QStringLiteral("D45"), QStringLiteral("D03"),
                                                        QStringLiteral("D12"), QStringLiteral("D13")}));
        // Index 2 is D12. Its caption comes from the lookup with 2406, and its status 0 is
        // remembered as 'D12;0'.
        QCOMPARE(entries[2].caption, QStringLiteral("text 2406"));
        QCOMPARE(entries[2].remembered, QStringLiteral("D12;0"));
        // A status other than 0, 1, 2 is grey and remembers nothing.
        QVERIFY(!entries[1].available());
        QCOMPARE(entries[1].color, ActionList::GreyColor);
        QCOMPARE(ActionList::paletteColor(entries[1].color), QColor(0xC0, 0xC0, 0xC0));
        // D05u is looked up by name because its index depends on the sort. It is remembered as
        // 'D05u;1'.
        const ActionEntry& changed = entries[names(entries).indexOf(QStringLiteral("D05u"))];
        QCOMPARE(changed.remembered, QStringLiteral("D05u;1"));
        QCOMPARE(ActionList::paletteColor(changed.color), QColor(0, 0, 0x80));
        const ActionEntry& reading = entries[names(entries).indexOf(QStringLiteral("X00"))];
        // X00 is a request rather than a send, and is remembered with status 2.
        QVERIFY(reading.isRequest());
        QCOMPARE(reading.remembered, QStringLiteral("X00;2"));
    }

    // FileExport with ExtraActions puts D05 first and shows neither requests nor KBS, so the
    // option adds no service rows in this mode.
    void fileExportOffersOnlyItsOwnRows()
    {
        const QList<ActionEntry> entries =
            ActionList::LoadActions(m_system, SendMode::FileExport, Option::ExtraActions, {});
        QCOMPARE(names(entries).first(), QStringLiteral("D05"));
        for (const ActionEntry& e : entries)
            QVERIFY2(!e.isRequest() && e.action != QLatin1String("KBS"), qPrintable(e.action));
    }

    // A database without an AKT table yields an empty list and sets the error.
    void missingTableIsAnError()
    {
        QSqlDatabase empty = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty"));
        empty.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(empty.open());
        DbError error;
        QVERIFY(ActionList::LoadActions(empty, SendMode::Rs232, 0, {}, &error).isEmpty());
        QVERIFY(error.isError());
        empty.close();
    }

    // CheckForChanged is true only while an available row is checked. setChecked refuses the grey
    // row 2 and returns false, and ClearList unchecks every row.
    void sendEnabledOnlyWithAChoice()
    {
        ActionList list = sample();
        QVERIFY(!list.CheckForChanged());
        QVERIFY(!list.setChecked(2, true)); // grey
        QVERIFY(!list.isChecked(2));
        QVERIFY(!list.CheckForChanged());
        QVERIFY(list.setChecked(1, true));
        QVERIFY(list.CheckForChanged());
        list.ClearList();
        QVERIFY(!list.isChecked(1));
        QVERIFY(!list.CheckForChanged());
    }

    // With several printers and 3 stores, a checked row is not enough until one store is checked.
    // Checking store 2 unchecks store 1, and unchecking store 2 leaves checkedStore() at -1.
    void severalPrintersNeedOneChosen()
    {
        ActionList list = sample(true, 3);
        QVERIFY(list.setChecked(0, true));
        QVERIFY(!list.CheckForChanged());
        list.setStoreChecked(1, true);
        QVERIFY(list.CheckForChanged());
        list.setStoreChecked(2, true);
        QCOMPARE(list.checkedStore(), 2);
        QVERIFY(!list.isStoreChecked(1));
        list.setStoreChecked(2, false);
        QCOMPARE(list.checkedStore(), -1);
        QVERIFY(!list.CheckForChanged());
        // Without several printers there is no printer to choose.
        QCOMPARE(sample(false, 3).storeCount(), 0);
    }

    // Rows are checked in the given order, as indexes into sample(). Sends come out in list order
    // whatever the check order, and a checked request replaces all sends. The earliest request in
    // list order wins: X00 at index 3 beats Z01 at 5. KBS is sent only when typedKeys is true.
    void choice_data()
    {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<bool>("typedKeys");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("request");
        QTest::newRow("sends in list order")
            << QList<int>{1, 0} << false << QStringList{QStringLiteral("D12"), QStringLiteral("D13")}
            << QString();
        QTest::newRow("a request discards the sends")
            << QList<int>{0, 3, 1} << false << QStringList() << QStringLiteral("X00");
        QTest::newRow("the first request wins")
            << QList<int>{5, 3} << false << QStringList() << QStringLiteral("X00");
        QTest::newRow("keys without a sequence") << QList<int>{4} << false << QStringList() << QString();
        QTest::newRow("keys with a sequence")
            << QList<int>{0, 4} << true << QStringList{QStringLiteral("D12"), QStringLiteral("KBS")}
            << QString();
    }
    void choice()
    {
        QFETCH(QList<int>, checked);
        QFETCH(bool, typedKeys);
        QFETCH(QStringList, actions);
        QFETCH(QString, request);
        ActionList list = sample();
        for (int row : checked)
            QVERIFY(list.setChecked(row, true));
        const ActionList::Choice chosen = list.choice(typedKeys);
        QCOMPARE(chosen.actions, actions);
        QCOMPARE(chosen.request, request);
    }

    void unknownRequestRunsNothing()
    {
        // A request named Y99 voids the whole choice, including the checked D12.
        ActionList list({entry(QStringLiteral("D12"), 0), entry(QStringLiteral("Y99"), 2)}, 0, false);
        list.setChecked(0, true);
        list.setChecked(1, true);
        QVERIFY(list.choice(false).isEmpty());
    }
};

RUVO_TEST_MAIN(TestActionList)
#include "tst_actionlist.moc"
