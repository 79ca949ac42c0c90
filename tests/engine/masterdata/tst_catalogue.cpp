/*
 * Checks the master data catalogue helpers against a small database built once for the whole run.
 * The helpers cover the tree built from catalogue rows, how each field type shows, parses and
 * filters values, the rule a stored value must keep, control sizes, list entries read from tables
 * or from flags, and record queries. initTestCase writes the tables D13, D04, D12 and D94 from
 * tab-separated text before any test runs, and the list tests read exactly those rows. Text
 * numbers resolve through the local textOf, which knows five numbers and returns the digits of any
 * other.
 */
#include "TestMain.h"
#include "masterdata/Catalogue.h"
#include "masterdata/FieldLists.h"
#include "masterdata/FieldTypes.h"
#include "masterdata/StoredValueRule.h"
#include "masterdata/TableDescriptor.h"
#include "masterdata/ValueLists.h"
#include "store/DatabaseHandle.h"
#include "store/Sql.h"
#include "store/TableData.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Separator pairs handed to the formatting calls; with German, 1234 hundredths show as 12,34, and
// with English as 12.34.
const LocaleSeparators German{u',', u','};
const LocaleSeparators English{u'.', u'.'};

// Resolves the five text numbers the tests use. Any other number comes back as its own digits, so
// an unexpected lookup shows up in a comparison as a number instead of as empty text.
QString textOf(int number)
{
    static const QHash<int, QString> texts{{1407, QStringLiteral("Artikel")},
                                           {1605, QStringLiteral("00 : nicht ausgewählt")},
                                           {1419, QStringLiteral("Ja")},
                                           {1420, QStringLiteral("Nein")},
                                           {4527, QStringLiteral("Barcode EAN13")}};
    return texts.value(number, QString::number(number));
}

// Builds a catalogue row whose table name is D plus its folge in two digits, so folge 3 gets D03.
// art 0 is the kind that buildTree keeps without the multi printer option.
CatalogueNode node(int folge, bool show, int parent, int art = 0)
{
    CatalogueNode n;
    n.folge = folge;
    n.show = show;
    n.parentIndex = parent;
    n.art = art;
    n.table = QStringLiteral("D%1").arg(folge, 2, 10, QLatin1Char('0'));
    return n;
}

// Sets only type, flag and length; every other member keeps the FieldInfo defaults.
FieldInfo field(int type, const QString& flag = {}, int length = 0)
{
    FieldInfo f;
    f.type = type;
    f.flag = flag;
    f.length = length;
    return f;
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private:
    // The database file lives in m_dir. Because m_dir is declared first, it outlives the handle.
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHandle> m_master;

    // Loads one table from the compact text form used here, where '|' stands for the tab that
    // TableData::parse splits on. A failing QVERIFY2 only returns from this helper, so the caller
    // goes on after the failure has been recorded.
    void table(const QString& tsv)
    {
        QString text = tsv;
        text.replace(u'|', u'\t');
        TableData data;
        QString error;
        QVERIFY2(TableData::parse(text.toUtf8(), data, error), qPrintable(error));
        DbError failure;
        QVERIFY2(data.apply(m_master->db(), failure), qPrintable(failure.description));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_master = std::make_unique<DatabaseHandle>(QStringLiteral("catalogue"));
        m_master->setPath(m_dir.filePath(QStringLiteral("master.db")));
        QVERIFY(m_master->createNew());
        table(
            QStringLiteral("@table|D13\n@column|F1|Long\n@column|F2|Text|20\n@rows|F1|F2\n2|Käse\n1|Brot\n"));
        table(QStringLiteral(
            "@table|D04\n@column|Nr|Long\n@column|Text|Text|20\n@rows|Nr|Text\n1|Stck\n0|Gew\n"));
        table(QStringLiteral(
            "@table|D12\n@column|F0|Long\n@column|F1|Long\n@column|F2|Double\n@column|F3|Long\n"
            "@column|F4|Long\n@column|F5|Long\n@column|F6|Long\n@column|F7|Long\n@column|F8|Long\n"
            "@column|F9|Long\n@column|F10|Long\n@rows|F0|F1|F2|F3|F4|F5|F6|F7|F8|F9|F10\n"
            "1|1|7|700|1900|0|0|0|0|0|0\n1|2|19|700|1900|0|0|0|0|0|0\n"));
        // The first D94 row's key cell is \N, which the tableLists test reads as a row without a
        // key.
        table(
            QStringLiteral("@table|D94\n@column|F1|Long\n@column|F2|Long\n@rows|F1|F2\n\\N|1419\n1|1420\n"));
    }
    void cleanupTestCase() { m_master.reset(); }

    void hiddenRowsShiftLaterIndexes()
    {
        // Row 2 is hidden, so row 3 is created as node 3 and row 4 names it as parent.
        const QList<CatalogueNode> nodes{node(1, true, 1), node(2, false, 1), node(3, true, 2),
                                         node(4, true, 3)};
        // The first shown row gets index 2, and its parent 1 maps to RootIndex. Parent numbers
        // name creation indexes, not row positions, so row 3's parent 2 is that first node.
        const QList<TreeNode> tree = Catalogue::buildTree(nodes, false);
        QCOMPARE(tree.size(), 3);
        QCOMPARE(tree[0].index, 2);
        QCOMPARE(tree[0].parent, RootIndex);
        QCOMPARE(tree[1].node.folge, 3);
        QCOMPARE(tree[1].index, 3);
        QCOMPARE(tree[1].parent, 2);
        QCOMPARE(tree[2].parent, 3);
    }

    void multiPrinterRows()
    {
        // The second row has art 1. buildTree keeps it only with the multi printer flag set, which
        // gives 2 nodes instead of 1.
        const QList<CatalogueNode> nodes{node(1, true, 1), node(2, true, 2, 1)};
        QCOMPARE(Catalogue::buildTree(nodes, false).size(), 1);
        QCOMPARE(Catalogue::buildTree(nodes, true).size(), 2);
    }

    void fieldsFrom99AreNeverEdited()
    {
        // A field is editable only with edit set and a field number below 99: 98 passes and 99
        // does not.
        FieldInfo f;
        f.edit = true;
        f.fieldnr = 98;
        QVERIFY(f.isEditable());
        f.fieldnr = 99;
        QVERIFY(!f.isEditable());
    }

    void fixedPairs()
    {
        // The flag holds number and text pairs, and length 2 lets only the first two of the three
        // pairs through. A numeric text (1407) is looked up through textOf, while other text stays
        // as written. Each text is joined to its number by two blanks.
        const QList<ListEntry> entries =
            FieldLists::fixedPairs(field(3, QStringLiteral("2;1407;3;kg;4;x"), 2), textOf);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].text, QStringLiteral("2  Artikel"));
        QCOMPARE(entries[1].text, QStringLiteral("3  kg"));
        // selectFixedPair gives the position of the entry whose number matches, and 0 when no
        // entry has it.
        QCOMPARE(FieldLists::selectFixedPair(entries, 3), 1);
        QCOMPARE(FieldLists::selectFixedPair(entries, 9), 0);
    }

    void scaledNumbers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("shown");
        // Each row gives a field type, a stored value, the separator choice and the text
        // displayText must give. The field length is fixed to 8 in the test body.
        QTest::newRow("32 in hundredths") << 32 << QVariant(1234) << false << "12.34";
        QTest::newRow("32 German") << 32 << QVariant(1234) << true << "12,34";
        QTest::newRow("18 in thousandths") << 18 << QVariant(1500) << false << "1.500";
        QTest::newRow("38") << 38 << QVariant(12345) << false << "1.235";
        QTest::newRow("36") << 36 << QVariant(2500000) << false << "2.500000";
        QTest::newRow("11 empty is 0") << 11 << QVariant(QString()) << true << "0,00";
    }
    void scaledNumbers()
    {
        QFETCH(int, type);
        QFETCH(QVariant, stored);
        QFETCH(bool, german);
        QFETCH(QString, shown);
        const LocaleSeparators& separators = german ? German : English;
        const FieldInfo f = field(type, {}, 8);
        QCOMPARE(FieldTypes::displayText(f, stored, separators), shown);
        // The shown text goes back through storedValue only where it still holds the whole value.
        // An empty stored value has nothing to give back. Type 38 shows 12345 as 1.235, which has
        // lost a digit.
        if (!stored.toString().isEmpty() && type != 38)
            QCOMPARE(FieldTypes::storedValue(f, shown, separators).toDouble(), stored.toDouble());
    }

    void storedForms()
    {
        // Type 37 pads to the field length with zeros, so 7 digits in a field of 14 get seven
        // leading zeros. For type 29 with length 10, " ab " is expected back as "ab" after four
        // blanks. Type 6 keeps one trailing blank and drops the line feed.
        QCOMPARE(FieldTypes::storedValue(field(37, {}, 14), QStringLiteral("4012345"), English).toString(),
                 QStringLiteral("00000004012345"));
        QCOMPARE(FieldTypes::storedValue(field(29, {}, 10), QStringLiteral(" ab "), English).toString(),
                 QStringLiteral("    ab"));
        QCOMPARE(FieldTypes::storedValue(field(6), QStringLiteral("Text  \n"), English).toString(),
                 QStringLiteral("Text "));
        // For type 5 the shown text is the flag with its blanks trimmed, whatever the value. For
        // type 28 it is the text of the stored number.
        QCOMPARE(FieldTypes::displayText(field(5, QStringLiteral("fest  ")), 3, English),
                 QStringLiteral("fest"));
        QCOMPARE(FieldTypes::displayText(field(28), 1407, English, textOf), QStringLiteral("Artikel"));
        // filterKey treats each typed key by field type: type 45 turns 8 into 5, type 12 turns
        // letters into capitals, and type 11 drops '.' under German separators.
        QCOMPARE(FieldTypes::filterKey(45, u'8', English).character, QChar(u'5'));
        QCOMPARE(FieldTypes::filterKey(12, u'a', English).character, QChar(u'A'));
        QCOMPARE(FieldTypes::filterKey(11, u'.', German).action, FieldInput::KeyResult::Action::Drop);
    }

    // One row per text box type: what a typed text is stored as, and how a
    // stored value comes back.
    void textBoxTypesStoreAndShow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        // Every row uses length 6 and German separators, so the money types show a comma and two
        // decimals.
        QTest::newRow("0: leading number") << 0 << "12x" << QVariant(12.0) << "12";
        QTest::newRow("23: leading number") << 23 << "7" << QVariant(7.0) << "7";
        QTest::newRow("45: leading number") << 45 << "5" << QVariant(5.0) << "5";
        QTest::newRow("9: leading number") << 9 << "3 a" << QVariant(3.0) << "3";
        QTest::newRow("37: fourteen digits") << 37 << "42" << QVariant("00000000000042") << "00000000000042";
        QTest::newRow("11: money") << 11 << "1,5" << QVariant(1.5) << "1,50";
        QTest::newRow("111: money, any keys") << 111 << "2" << QVariant(2.0) << "2,00";
        QTest::newRow("32: hundredths") << 32 << "1,25" << QVariant(125.0) << "1,25";
        QTest::newRow("1: as typed") << 1 << "Brot  " << QVariant("Brot  ") << "Brot";
        QTest::newRow("12: as typed") << 12 << "AB" << QVariant("AB") << "AB";
        QTest::newRow("29: centred") << 29 << "ab" << QVariant("  ab") << "  ab";
        QTest::newRow("6: one blank at the end") << 6 << "Text \n" << QVariant("Text ") << "Text";
        QTest::newRow("28: not written") << 28 << "x" << QVariant() << "Artikel";
    }
    void textBoxTypesStoreAndShow()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        const FieldInfo f = field(type, {}, 6);
        const QVariant value = FieldTypes::storedValue(f, typed, German);
        // Type 28 yields an invalid value because it stores nothing. The display check then uses
        // 1407, so the row can still test the shown text.
        QCOMPARE(value.isValid(), stored.isValid());
        QCOMPARE(value.toString(), stored.toString());
        QCOMPARE(FieldTypes::displayText(f, stored.isValid() ? stored : QVariant(1407), German, textOf), shown);
    }

    // A stored value fits a field when the editor's control could have
    // stored it: the same keys and length a user is held to.
    void storedValueRule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("length");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("fits");
        // The editor's own keys and length bound a value: length 6 takes 123456 but not 1234567,
        // and -5 is refused.
        QTest::newRow("digits") << 0 << QString() << 6 << QVariant(123456) << true;
        QTest::newRow("digits, one too many") << 0 << QString() << 6 << QVariant(1234567) << false;
        QTest::newRow("digits, negative") << 0 << QString() << 6 << QVariant(-5) << false;
        QTest::newRow("digits up to 5") << 45 << QString() << 3 << QVariant(555) << true;
        QTest::newRow("digits up to 5, a 7") << 45 << QString() << 3 << QVariant(575) << false;
        QTest::newRow("capitals") << 12 << QString() << 12 << QVariant(QStringLiteral("MEIER 2")) << true;
        QTest::newRow("capitals, small letter")
            << 12 << QString() << 12 << QVariant(QStringLiteral("Meier")) << false;
        QTest::newRow("text, line feed") << 1 << QString() << 24 << QVariant(QStringLiteral("a\nb")) << false;
        QTest::newRow("text, delete character")
            << 1 << QString() << 24 << QVariant(QStringLiteral("a\x7f")) << false;
        QTest::newRow("money") << 11 << QString() << 9 << QVariant(12.5) << true;
        QTest::newRow("money, negative") << 11 << QString() << 9 << QVariant(-12.5) << false;
        // Type 18 shows 12500 as 12.500, which is six characters and fits length 6. 1250000 would
        // show as 1250.000, which is eight characters and does not fit.
        QTest::newRow("thousandths shown as the editor shows them")
            << 18 << QString() << 6 << QVariant(12500) << true;
        QTest::newRow("thousandths, too wide to show") << 18 << QString() << 6 << QVariant(1250000) << false;
        QTest::newRow("rich text, line breaks")
            << 6 << QStringLiteral("6;72") << 0 << QVariant(QStringLiteral("a\r\nb")) << true;
        QTest::newRow("rich text, escape")
            << 6 << QStringLiteral("6;72") << 0 << QVariant(QStringLiteral("a\x1b")) << false;
        // Only numbers the flag offers fit. This flag offers 0 and 1, so 2 fails.
        QTest::newRow("fixed pair offered")
            << 3 << QStringLiteral("0;1432;1;1433") << 2 << QVariant(1) << true;
        QTest::newRow("fixed pair not offered")
            << 3 << QStringLiteral("0;1432;1;1433") << 2 << QVariant(2) << false;
        // A check box takes -1 as yes; 2 does not fit.
        QTest::newRow("check box, yes") << 4 << QString() << 0 << QVariant(-1) << true;
        QTest::newRow("check box, 2") << 4 << QString() << 0 << QVariant(2) << false;
        QTest::newRow("table list, negative")
            << 15 << QStringLiteral("D13;1;0;0") << 3000 << QVariant(-1) << false;
        // Type 28 is never written by the editor, so any value, even -3, fits.
        QTest::newRow("text number, never stored by the editor")
            << 28 << QString() << 30 << QVariant(-3) << true;
        QTest::newRow("date") << 26 << QString() << 0 << QVariant(QStringLiteral("2026-02-30")) << false;
    }
    void storedValueRule()
    {
        QFETCH(int, type);
        QFETCH(QString, flag);
        QFETCH(int, length);
        QFETCH(QVariant, stored);
        QFETCH(bool, fits);
        FieldInfo f = field(type, flag, length);
        // Field number 2 with edit set makes the field editable, which is what brings the rule
        // into force.
        f.fieldnr = 2;
        f.edit = true;
        QCOMPARE(StoredValueRule::fits(f, stored), fits);
        // Fields the editor does not edit keep no rule.
        f.edit = false;
        QVERIFY(StoredValueRule::fits(f, stored));
    }

    void sizes()
    {
        // Widths follow the length: length 5 gives 600 and length 24 gives 3000. The rich text
        // flag 4;40 expects 40 × 122 + 122 = 4962 wide and 1200 high. A check list with bl 4
        // expects a height of 3 × 250 + 285 = 1035.
        QCOMPARE(FieldTypes::controlWidth(field(0, {}, 5)), 600);
        QCOMPARE(FieldTypes::controlWidth(field(1, {}, 24)), 3000);
        FieldInfo rich = field(6, QStringLiteral("4;40"));
        QCOMPARE(FieldTypes::controlWidth(rich), 40 * 122 + 122);
        QCOMPARE(FieldTypes::controlHeight(rich), 1200);
        FieldInfo checks = field(21);
        checks.bl = 4;
        QCOMPARE(FieldTypes::controlHeight(checks), 250 * 3 + 285);
    }

    void tableLists()
    {
        // Flag D13;1;0;1 reads D13. The list starts with text 1605, then gives the rows in the
        // order they were stored, Käse (key 2) before Brot (key 1), each key shown with two
        // digits.
        FieldInfo sections = field(15, QStringLiteral("D13;1;0;1"));
        const QList<ListEntry> entries = FieldLists::tableEntries(sections, m_master->db(), {}, textOf);
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].text, QStringLiteral("00 : nicht ausgewählt"));
        QCOMPARE(entries[1].text, QStringLiteral("02 : Käse")); // stored order
        QCOMPARE(entries[2].value.toDouble(), 1.0);
        const FieldLists::TableListParams params = FieldLists::parseTableList(sections.flag);
        // selectTableEntry finds the entry whose value is key 1, at position 2. It falls back to 0
        // for key 7, which no row has.
        QCOMPARE(FieldLists::selectTableEntry(entries, params, QStringLiteral("1")), 2);
        QCOMPARE(FieldLists::selectTableEntry(entries, params, QStringLiteral("7")), 0);

        // Text numbers of D94, and a missing key repeats the previous one.
        const QList<ListEntry> yesNo =
            FieldLists::tableEntries(field(2, QStringLiteral("D94;1;0;0")), m_master->db(), {}, textOf);
        // Unlike the D13 list, this one has no leading entry, so two rows give two entries. The
        // row whose key is null shows a blank key.
        QCOMPARE(yesNo.size(), 2);
        QCOMPARE(yesNo[0].text, QStringLiteral(" : Ja")); // the first row has no key to repeat
        QCOMPARE(yesNo[1].text, QStringLiteral("01 : Nein"));

        // The second D12 row, with F1 2 and F2 19, shows as 02 : 19.00 under this flag.
        const QList<ListEntry> rates =
            FieldLists::tableEntries(field(15, QStringLiteral("D12;2;1;0")), m_master->db(), {}, textOf);
        QCOMPARE(rates[1].text, QStringLiteral("02 : 19.00"));
    }

    void vatAndTableChecks()
    {
        // vatChecks yields 8 entries from the two D12 rows. Each shows its rate with the given
        // comma, as in " 07,00 %", and the second carries value 2.
        const QList<ListEntry> vat =
            FieldLists::vatChecks(field(27, QStringLiteral("D12")), m_master->db(), u',');
        QCOMPARE(vat.size(), 8);
        QCOMPARE(vat[0].text, QStringLiteral(" 07,00 %"));
        QCOMPARE(vat[1].text, QStringLiteral(" 19,00 %"));
        QCOMPARE(vat[1].value.toLongLong(), 2);
        // The flag's second part is a condition on D12; only one row meets where F1 = 2.
        const QList<ListEntry> checks =
            FieldLists::tableChecks(field(24, QStringLiteral("D12; where F1 = 2;;3;00;100")), m_master->db());
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks[0].text, QStringLiteral("07"));
        // A statement in the catalogue may only read.
        QVERIFY(FieldLists::tableChecks(field(24, QStringLiteral("D12; where 1; delete from D12;0;;0")),
                                        m_master->db())
                    .isEmpty());
        QCOMPARE(Sql::scalar(m_master->db(), QStringLiteral("select count(*) from D12")).toInt(), 2);
        // fixedChecks with length 3 looks up a numeric text through textOf, turns a lone '.' into
        // an entry that cannot be checked, and gives the third entry value 4.
        const QList<ListEntry> fixed =
            FieldLists::fixedChecks(field(21, QStringLiteral("1407;.;Extra"), 3), textOf);
        QCOMPARE(fixed[0].text, QStringLiteral("Artikel"));
        QVERIFY(!fixed[1].checkable);
        QCOMPARE(fixed[2].value.toLongLong(), 4);
    }

    void valueLists()
    {
        // valueList for D13 puts ? first and then Brot (key 1) before Käse (key 2), unlike
        // tableEntries above, which keeps the stored order.
        const QList<ValueText> sections =
            ValueLists::valueList(QStringLiteral("D13"), m_master->db(), textOf);
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0].text, QStringLiteral("?"));
        QCOMPARE(sections[1].text, QStringLiteral("Brot"));
        // For D04, Gew with key 0 comes first although it was stored second.
        const QList<ValueText> types = ValueLists::valueList(QStringLiteral("D04"), m_master->db(), textOf);
        QCOMPARE(types[0].text, QStringLiteral("Gew"));
        // D17 and D16 are not among the tables initTestCase writes, yet valueList still gives
        // entries: Ja in second place for D17, and 94 entries for D16.
        const QList<ValueText> yesNo = ValueLists::valueList(QStringLiteral("D17"), m_master->db(), textOf);
        QCOMPARE(yesNo[1].text, QStringLiteral("Ja"));
        QCOMPARE(ValueLists::valueList(QStringLiteral("D16"), m_master->db(), textOf).size(), 94);
    }

    // The article type takes its list from the article types the printer knows
    // (D051), not from the two-entry list of the grids.
    void articleTypeShowsAllTypes()
    {
        // Reads a TSV file from the resources. On a failed open or parse it only warns and returns
        // what it has, so a missing file shows up as the column lookups below failing.
        const auto installed = [](const QString& path) {
            QFile file(QStringLiteral(":/ruvo/install/%1.tsv").arg(path));
            TableData data;
            QString error;
            if (!file.open(QIODevice::ReadOnly) || !TableData::parse(file.readAll(), data, error))
                qWarning("%s: %s", qPrintable(path), qPrintable(error));
            return data;
        };
        const TableData fields = installed(QStringLiteral("system/field"));
        const int table = int(fields.rowColumns.indexOf(QStringLiteral("table")));
        const int dbfname = int(fields.rowColumns.indexOf(QStringLiteral("dbfname")));
        const int valuetable = int(fields.rowColumns.indexOf(QStringLiteral("valuetable")));
        QVERIFY(table >= 0 && dbfname >= 0 && valuetable >= 0);
        QString list;
        // If several rows describe D05's F29, the last one wins.
        for (const QVariantList& row : fields.rows) {
            if (row.value(table).toString() == QLatin1String("D05") &&
                row.value(dbfname).toString() == QLatin1String("F29"))
                list = row.value(valuetable).toString();
        }
        QCOMPARE(list, QStringLiteral("D051"));

        // The D051 rows are written into the test database so that valueList can read them.
        TableData types = installed(QStringLiteral("master/D051"));
        DbError failure;
        QVERIFY2(types.apply(m_master->db(), failure), qPrintable(failure.description));
        const QList<ValueText> entries = ValueLists::valueList(list, m_master->db(), textOf);
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0].value.toInt(), 0);
        QCOMPARE(entries[0].text, QStringLiteral("Gewichtsartikel"));
        QCOMPARE(entries[2].value.toInt(), 3);
        QCOMPARE(entries[2].text, QStringLiteral("Minusartikel"));
    }

    void descriptor()
    {
        // D05 has caption number 1407, and a table without a caption gives 0.
        QCOMPARE(TableDescriptor::TableCaptionNumber(QStringLiteral("D05")), 1407);
        QCOMPARE(TableDescriptor::TableCaptionNumber(QStringLiteral("D77")), 0);
        // The key text " 7" is bound as the number 7 for D22. D16 takes two keys, and FIL looks
        // its key up in StoreNo.
        const BoundQuery barcode = TableDescriptor::RecordQuery(QStringLiteral("D22"), QStringLiteral(" 7"));
        QCOMPARE(barcode.sql, QStringLiteral("select * from D22 where F1 = ?"));
        QCOMPARE(barcode.params, QVariantList{qlonglong(7)});
        const BoundQuery labelField =
            TableDescriptor::RecordQuery(QStringLiteral("D16"), QStringLiteral("21"), QStringLiteral("3"));
        QCOMPARE(labelField.sql, QStringLiteral("select * from D16 where F1 = ? and F2 = ?"));
        QCOMPARE(TableDescriptor::RecordQuery(QStringLiteral("FIL"), QStringLiteral("1")).sql,
                 QStringLiteral("select * from FIL where StoreNo = ?"));
        // A key is a value, never a piece of the statement.
        const BoundQuery odd =
            TableDescriptor::RecordQuery(QStringLiteral("D05"), QStringLiteral("1 or 1=1"));
        QCOMPARE(odd.params, QVariantList{QStringLiteral("1 or 1=1")});
        // A table without a record query gives an empty query.
        QVERIFY(TableDescriptor::RecordQuery(QStringLiteral("D77"), QStringLiteral("1")).isEmpty());
    }
};

RUVO_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
