/*
 * Checks the per-table rules that the console, the record editor and the record save take from a
 * table name. These rules cover where opening a row or a new row leads, which tables allow copy,
 * delete and search, which printer rows are refused, how records are numbered, saved and queried,
 * and how form fields behave. Most tests are data-driven: each row names a table and the answers
 * expected from ConsoleOpening, ConsoleEdits, ConsoleMenu, ConsoleQuery, RecordSave,
 * TableDescriptor, RecordForm and RecordDateRange. Several rows pass names in small letters to
 * show that case does not matter.
 */
#include "TestMain.h"
#include "masterdata/ConsoleEdits.h"
#include "masterdata/ConsoleMenu.h"
#include "masterdata/ConsoleOpening.h"
#include "masterdata/ConsoleQuery.h"
#include "masterdata/RecordDateRange.h"
#include "masterdata/RecordForm.h"
#include "masterdata/RecordSave.h"
#include "masterdata/TableDescriptor.h"

using namespace ruvo;

// Registers Target with Qt's meta-type system so it can be used as a QTest data column and
// compared with QCOMPARE.
Q_DECLARE_METATYPE(ConsoleOpening::Target)

namespace {

using Target = ConsoleOpening::Target;
using Mode = EditorRequest::Mode;

// What opening a row of the table with key leads to.
ConsoleOpening openRow(const QString& table, const QVariant& key)
{
    // Fixes the other arguments at 2, 7 and "Band" with Mode::None. secondKeyOfTheRequest relies
    // on the 2 and the 7 coming back as second keys.
    return ConsoleOpening::open(table, 2, key, 7, QStringLiteral("Band"), Mode::None);
}

// Builds a RecordField whose info carries only a type, a link item and a locked flag, which is all
// that RecordForm and RecordDateRange are given in these tests.
RecordField fieldOf(int type, const QString& linkItem = {}, bool locked = false)
{
    RecordField field;
    field.info.type = type;
    field.info.linkItem = linkItem;
    field.info.locked = locked;
    return field;
}

} // namespace

// The console, the record editor and the record save read one descriptor per
// table; these are the rules they take from it.
class TestTableDescriptor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per table: the target for opening row key 21, the target for a new row, then whether
    // copy, delete and search are allowed. D14 opens an existing row in LabelDesigner but a new
    // row in RecordEditor. The unknown D77 and the view D05A fall back to RecordEditor with every
    // permission off.
    void whatTheConsoleDoesWithATable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<Target>("opens");     // a row, key 21
        QTest::addColumn<Target>("opensNew");  // a new row
        QTest::addColumn<bool>("copies");      // a record under a new number
        QTest::addColumn<bool>("deletes");
        QTest::addColumn<bool>("searches");
        QTest::newRow("articles") << "D05" << Target::RecordEditor << Target::RecordEditor << true << true << true;
        QTest::newRow("recipes") << "D30" << Target::RecordEditor << Target::RecordEditor << true << false << false;
        QTest::newRow("notes") << "D31" << Target::RecordEditor << Target::RecordEditor << true << false << false;
        QTest::newRow("customers") << "D08" << Target::RecordEditor << Target::RecordEditor << false << false
                                   << true;
        QTest::newRow("ingredient codes")
            << "D99" << Target::RecordEditor << Target::RecordEditor << false << false << true;
        QTest::newRow("label formats: copied by their fields")
            << "D14" << Target::LabelDesigner << Target::RecordEditor << false << false << false;
        QTest::newRow("logos: the picture is deleted")
            << "D20" << Target::LogoEditor << Target::LogoEditor << false << true << false;
        QTest::newRow("keyboards") << "D91" << Target::KeyboardDesigner << Target::KeyboardDesigner << false
                                   << false << false;
        QTest::newRow("label fields") << "D16" << Target::RecordEditor << Target::RecordEditor << false << false
                                      << false;
        QTest::newRow("in small letters") << "d14" << Target::LabelDesigner << Target::RecordEditor << false
                                          << false << false;
        // The article views under names of their own are not the articles.
        QTest::newRow("article view") << "D05A" << Target::RecordEditor << Target::RecordEditor << false
                                      << false << false;
        QTest::newRow("unknown table") << "D77" << Target::RecordEditor << Target::RecordEditor << false
                                       << false << false;
    }
    void whatTheConsoleDoesWithATable()
    {
        QFETCH(QString, table);
        QFETCH(Target, opens);
        QFETCH(Target, opensNew);
        QFETCH(bool, copies);
        QFETCH(bool, deletes);
        QFETCH(bool, searches);
        QCOMPARE(openRow(table, 21).target, opens);
        // A new row is opened with Mode::New and empty fourth and fifth arguments, so only the
        // table decides the target.
        QCOMPARE(ConsoleOpening::open(table, 2, 21, {}, {}, Mode::New).target, opensNew);
        QCOMPARE(ConsoleEdits::canCopyRecord(table), copies);
        QCOMPARE(ConsoleEdits::canDelete(table), deletes);
        // What the menu offers is what the edits do.
        QCOMPARE(ConsoleMenu::offers(table, ConsoleMenu::Delete, ConsoleMenu::AllViews), deletes);
        QCOMPARE(ConsoleQuery::hasSearch(table), searches);
        // With the search text 'brot', ShowSearch must return an empty result exactly when
        // hasSearch is false.
        QCOMPARE(ConsoleQuery::ShowSearch(table, QStringLiteral("brot")).isEmpty(), !searches);
    }

    // The printer's own label formats and logos are not opened; a key that
    // is no number is no format of the user's either.
    void printersRowsAreRefused_data()
    {
        // For D14, keys 1 and 20 and the non-number key 'x' are refused with 4694, while keys 21
        // and 51 open. For D20, keys 1 and 10 are refused with 4618, while key 11 and 'x' open.
        // D05 refuses nothing.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<int>("refusal");
        QTest::newRow("format 1") << "D14" << QVariant(1) << 4694;
        QTest::newRow("format 20") << "D14" << QVariant(20) << 4694;
        QTest::newRow("format 21") << "D14" << QVariant(21) << 0;
        QTest::newRow("format 51") << "D14" << QVariant(51) << 0;
        QTest::newRow("format named by letters") << "D14" << QVariant(QStringLiteral("x")) << 4694;
        QTest::newRow("logo 1") << "D20" << QVariant(1) << 4618;
        QTest::newRow("logo 10") << "D20" << QVariant(10) << 4618;
        QTest::newRow("logo 11") << "D20" << QVariant(11) << 0;
        QTest::newRow("logo named by letters") << "D20" << QVariant(QStringLiteral("x")) << 0;
        QTest::newRow("article 1") << "D05" << QVariant(1) << 0;
    }
    void printersRowsAreRefused()
    {
        QFETCH(QString, table);
        QFETCH(QVariant, key);
        QFETCH(int, refusal);
        // A refusal is all or nothing: a nonzero code must come with Target::Refused and an empty
        // request, and a zero code with neither.
        const ConsoleOpening opening = openRow(table, key);
        QCOMPARE(opening.refusal, refusal);
        QCOMPARE(opening.target == Target::Refused, refusal != 0);
        QCOMPARE(opening.request.isEmpty(), refusal != 0);
    }

    // Only the label fields take their second key from the grid; every other
    // table is told the database.
    void secondKeyOfTheRequest()
    {
        // With openRow's 2 and 7, D16's second key comes back as the text '7' and D05's as '2'.
        QCOMPARE(openRow(QStringLiteral("D16"), 21).request.key2(), QStringLiteral("7"));
        QCOMPARE(openRow(QStringLiteral("D05"), 21).request.key2(), QStringLiteral("2"));
    }

    // For each table: whether RecordSave numbers new records itself, the update value it writes,
    // and whether saving counts as changing printer data. FIL (in either case) and D92 are the
    // rows without a printer data change. The unknown D77 is sent, with update 1 and no automatic
    // numbering.
    void savingByTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<int>("update");
        QTest::addColumn<bool>("changesPrinterData");
        QTest::newRow("header texts") << "D02" << true << 1 << true;
        QTest::newRow("EAN-13") << "D03" << true << 1 << true;
        QTest::newRow("articles: numbered by the user") << "D05" << false << 1 << true;
        QTest::newRow("customers") << "D08" << true << 0 << true;
        QTest::newRow("label formats") << "D14" << false << 0 << true;
        QTest::newRow("logos") << "D20" << false << 1 << true;
        QTest::newRow("recipes") << "D30" << true << 1 << true;
        QTest::newRow("configuration") << "D45" << true << 1 << true;
        QTest::newRow("D18: no name, but numbered") << "D18" << true << 0 << true;
        QTest::newRow("D47") << "D47" << false << 0 << true;
        QTest::newRow("D92: not the printer's") << "D92" << true << 0 << false;
        QTest::newRow("printers") << "FIL" << true << 0 << false;
        QTest::newRow("printers in small letters") << "fil" << true << 0 << false;
        QTest::newRow("unknown table: sent") << "D77" << false << 1 << true;
    }
    void savingByTable()
    {
        QFETCH(QString, table);
        QFETCH(bool, numbered);
        QFETCH(int, update);
        QFETCH(bool, changesPrinterData);
        QCOMPARE(RecordSave::isNumberedAutomatically(table), numbered);
        QCOMPARE(RecordSave::updateValue(table), update);
        // changesPrinterData is read straight from the descriptor, unlike the two static
        // RecordSave helpers above.
        QCOMPARE(TableDescriptor::of(table).changesPrinterData, changesPrinterData);
    }

    // RecordQuery builds a select with bound parameters from the table, the first key and the
    // second key '7'. D16 binds both keys, D22 binds only the leading 12 of '12 abc', FIL filters
    // on StoreNo, and D18 gets empty SQL and no parameters. A non-number key such as 'abc' is
    // still bound, not refused.
    void recordQueries_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key1");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("by number") << "D05" << "101"
                                   << "select * from D05 where F1 = ?" << QVariantList{101};
        QTest::newRow("a key that is no number") << "D05" << "abc"
                                                 << "select * from D05 where F1 = ?" << QVariantList{"abc"};
        QTest::newRow("label field: format and field")
            << "D16" << "21"
            << "select * from D16 where F1 = ? and F2 = ?" << QVariantList{21, 7};
        QTest::newRow("EAN-128: the leading number") << "D22" << "12 abc"
                                                     << "select * from D22 where F1 = ?" << QVariantList{12};
        QTest::newRow("printers by store") << "FIL" << "3"
                                           << "select * from FIL where StoreNo = ?" << QVariantList{3};
        QTest::newRow("no select of its own") << "D18" << "1" << "" << QVariantList{};
    }
    void recordQueries()
    {
        QFETCH(QString, table);
        QFETCH(QString, key1);
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        const BoundQuery query = TableDescriptor::RecordQuery(table, key1, QStringLiteral("7"));
        QCOMPARE(query.sql, sql);
        QCOMPARE(query.params.size(), params.size());
        // Parameters are compared through toString, so only their count and their text form are
        // checked, not their types.
        for (int i = 0; i < params.size(); ++i)
            QCOMPARE(query.params[i].toString(), params[i].toString());
    }

    // editedTable trims the name, upper-cases it and drops one trailing letter: 'd05b ' gives D05
    // and D04A gives D04. D051 ends in a digit and stays whole.
    void editedTables()
    {
        QCOMPARE(RecordForm::editedTable(QStringLiteral("d05b ")), QStringLiteral("D05"));
        QCOMPARE(RecordForm::editedTable(QStringLiteral("D04A")), QStringLiteral("D04"));
        QCOMPARE(RecordForm::editedTable(QStringLiteral("D051")), QStringLiteral("D051"));
    }

    // A locked field's button is off while a row is edited or copied, but
    // not in D47 and never for a new row.
    void fieldButtons_data()
    {
        // The mode is carried as an int column and cast back with Mode(mode). The field is always
        // type 1 with no link item, so only the table, the mode and the locked flag vary.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("edit, locked") << "D05" << int(Mode::Edit) << true << false;
        QTest::newRow("copy, locked") << "D05" << int(Mode::Copy) << true << false;
        QTest::newRow("new, locked") << "D05" << int(Mode::New) << true << true;
        QTest::newRow("edit, open") << "D05" << int(Mode::Edit) << false << true;
        QTest::newRow("D47 edit, locked") << "D47" << int(Mode::Edit) << true << true;
    }
    void fieldButtons()
    {
        QFETCH(QString, table);
        QFETCH(int, mode);
        QFETCH(bool, locked);
        QFETCH(bool, enabled);
        QCOMPARE(RecordForm::isButtonEnabled(TableDescriptor::of(table), Mode(mode), fieldOf(1, {}, locked).info),
                 enabled);
    }

    // offersCodePicker depends on the table, the field type and the link item. In D05, type 1 with
    // link item TXT is offered even when trimmed or in small letters, but link item I1 is not.
    // Type 6 with no link item is offered in D30 and D31 but not in D05, and type 2 marked TXT is
    // not offered.
    void codePicker_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("linkItem");
        QTest::addColumn<bool>("offered");
        QTest::newRow("text line of an article") << "D05" << 1 << "TXT" << true;
        QTest::newRow("text line, role in small letters") << "D05" << 1 << " txt" << true;
        QTest::newRow("other text box") << "D05" << 1 << "I1" << false;
        QTest::newRow("rich text of a recipe") << "D30" << 6 << "" << true;
        QTest::newRow("rich text of a note") << "D31" << 6 << "" << true;
        QTest::newRow("rich text of an article") << "D05" << 6 << "" << false;
        QTest::newRow("list marked TXT") << "D05" << 2 << "TXT" << false;
    }
    void codePicker()
    {
        QFETCH(QString, table);
        QFETCH(int, type);
        QFETCH(QString, linkItem);
        QFETCH(bool, offered);
        QCOMPARE(RecordForm::offersCodePicker(TableDescriptor::of(table), fieldOf(type, linkItem).info), offered);
    }

    // roleOf reads a type-26 field's link item, trimmed and without regard to case: D1 gives
    // Start, D2 gives End, and D3 gives None.
    void datePeriod()
    {
        using Role = RecordDateRange::Role;
        using Range = RecordDateRange::Range;
        const QDate today(2027, 3, 4);
        QCOMPARE(RecordDateRange::roleOf(fieldOf(26, QStringLiteral(" d1"))), Role::Start);
        QCOMPARE(RecordDateRange::roleOf(fieldOf(26, QStringLiteral("D2"))), Role::End);
        QCOMPARE(RecordDateRange::roleOf(fieldOf(26, QStringLiteral("D3"))), Role::None);
        // An end with no date gets the range 2027-03-04 to 2027-04-03 from today, 2027-03-04. A
        // start gets today with no latest date.
        QCOMPARE(RecordDateRange::emptyRange(Role::End, today), (Range{today, QDate(2027, 4, 3)}));
        QCOMPARE(RecordDateRange::emptyRange(Role::Start, today), (Range{today, QDate()}));

        // Until a start is picked the end is not held to one.
        RecordDateRange edited;
        edited.loaded(Role::End, QDate(2027, 5, 1), Mode::Edit);
        QVERIFY(!edited.endRange());
        // An invalid QDate does not count as a picked start.
        edited.startPicked(QDate());
        QVERIFY(!edited.endRange());
        // Picking 2027-06-01 bounds the end from that day to 2027-07-01.
        edited.startPicked(QDate(2027, 6, 1));
        QCOMPARE(*edited.endRange(), (Range{QDate(2027, 6, 1), QDate(2027, 7, 1)}));

        // A new record's end date given by default starts the period.
        RecordDateRange fresh;
        fresh.loaded(Role::End, QDate(2027, 5, 1), Mode::New);
        // In Mode::New, the loaded end 2027-05-01 becomes the earliest end, with 2027-05-31 as the
        // latest.
        QCOMPARE(*fresh.endRange(), (Range{QDate(2027, 5, 1), QDate(2027, 5, 31)}));
        // A start loaded afterwards in Mode::New leaves the earliest end at 2027-05-01.
        fresh.loaded(Role::Start, QDate(2027, 1, 1), Mode::New);
        QCOMPARE(fresh.endRange()->earliest, QDate(2027, 5, 1));
    }
};

RUVO_TEST_MAIN(TestTableDescriptor)
#include "tst_tabledescriptor.moc"
