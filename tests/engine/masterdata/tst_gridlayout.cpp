/*
 * Tests that a GridLayout built from the field rows of the system database gives the expected
 * columns, captions, alignments, widths, formats, value lists, sort keys, grouping and row style,
 * and that GroupingModel and LazyTableModel show such a layout correctly. initTestCase creates
 * both databases in a temporary directory and replaces the rows of D13, D14 and D16 in the master
 * database with a small known set. Each test then builds its layout through layoutOf. Field rows
 * come from the system database, while lookups such as value lists and group texts are read from
 * the master database. keywordColumnsAreQuoted writes rows into D05 and deletes them again before
 * it returns.
 */
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "masterdata/Catalogue.h"
#include "masterdata/GridLayout.h"
#include "masterdata/GroupingModel.h"
#include "masterdata/LazyTableModel.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Passed to GridLayout::fromCatalogue to resolve text numbers. The tests also call it to build
// expected captions and cell texts without hard-coding them.
QString textOf(int number)
{
    return BuiltInTexts::shipped().value(number);
}

} // namespace

class TestGridLayout : public QObject
{
    Q_OBJECT

private:
    // Holds both database files; the directory is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // Both handles are created in initTestCase and reset in cleanupTestCase, so every test slot
    // finds them set.
    std::unique_ptr<DatabaseHandle> m_master;
    std::unique_ptr<DatabaseHandle> m_system;

    GridLayout layoutOf(const QString& table)
    {
        DbError error;
        const QList<FieldInfo> fields = Catalogue::readFields(m_system->db(), table, &error);
        // QVERIFY2 returns from the function it is written in. Inside the lambda, a failure is
        // recorded and only the lambda returns, so layoutOf can still return a GridLayout.
        [&] { QVERIFY2(!error.isError(), qPrintable(error.description)); }();
        // The master database is passed so that columns with value lists can read their entries,
        // such as the D13 sections and the D14 format names.
        return GridLayout::fromCatalogue(table, fields, m_master->db(), textOf);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The handles get different names so both databases can be open side by side.
        m_master = std::make_unique<DatabaseHandle>(QStringLiteral("grid-master"));
        m_system = std::make_unique<DatabaseHandle>(QStringLiteral("grid-system"));
        m_master->setPath(m_dir.filePath(QStringLiteral("ruvodat.db")));
        m_system->setPath(m_dir.filePath(QStringLiteral("ruvosys.db")));
        QString error;
        QVERIFY2(InstallationData::createDatabase(*m_master, {QStringLiteral("master")}, error),
                 qPrintable(error));
        QVERIFY2(InstallationData::createDatabase(*m_system, {QStringLiteral("system")}, error),
                 qPrintable(error));
        // Emptying the tables first means the inserts below are their only rows, whatever
        // createDatabase put there.
        QVERIFY(Sql::exec(m_master->db(), QStringLiteral("delete from D13")));
        QVERIFY(Sql::exec(m_master->db(), QStringLiteral("delete from D14")));
        QVERIFY(Sql::exec(m_master->db(), QStringLiteral("delete from D16")));
        // These two rows become the value list of the section column checked in articleColumns: 1
        // shows as Brot, 2 as Käse.
        QVERIFY(Sql::exec(m_master->db(),
                          QStringLiteral("insert into D13 (F1, F2) values (1, 'Brot'), (2, 'Käse')")));
        // Formats 21 and 22 get names here; they appear in the group headers of
        // labelFieldsGroupByFormat.
        QVERIFY(Sql::exec(m_master->db(),
                          QStringLiteral("insert into D14 (F1, F2) values (21, 'Format 21'), (22, 'Logo')")));
        // Format 23 has fields but no D14 row.
        QVERIFY(
            Sql::exec(m_master->db(),
                      QStringLiteral("insert into D16 (F1, F2, F3, F4, F5, F6, F7, F8) values "
                                     "(21, 1, 4527, 10, 10, 0, 5, 0), (21, 2, 4528, 10, 30, 90, 5, 0), "
                                     "(22, 1, 4527, 10, 10, 0, 5, 0), (23, 1, 4527, 10, 10, 270, 5, 1)")));
    }
    void cleanupTestCase()
    {
        m_master.reset();
        m_system.reset();
    }

    void articleColumns()
    {
        const GridLayout layout = layoutOf(QStringLiteral("D05"));
        QStringList names;
        for (const GridColumn& column : layout.columns)
            names << column.name;
        // The shown field rows in field order.
        QCOMPARE(names, (QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F4"),
                                     QStringLiteral("F5"), QStringLiteral("F12"), QStringLiteral("F29"),
                                     QStringLiteral("F31"), QStringLiteral("Update")}));
        // Every name is quoted, which lets the SQL keyword Update be selected in
        // keywordColumnsAreQuoted.
        QCOMPARE(layout.selectList(), QStringLiteral("\"F1\", \"F2\", \"F4\", \"F5\", \"F12\", \"F29\", "
                                                     "\"F31\", \"Update\""));
        const GridColumn& number = layout.columns[0];
        QCOMPARE(number.caption, QStringLiteral("Artikelnummer"));
        QCOMPARE(number.alignment, Qt::AlignRight);
        // Widths are compared as Twips values taken from the field rows; index 3 is F5, with 1600.
        QCOMPARE(number.width, Twips(1100));
        QCOMPARE(layout.columns[1].alignment, Qt::AlignLeft);
        QCOMPARE(layout.columns[6].alignment, Qt::AlignHCenter);
        QCOMPARE(layout.columns[3].width, Twips(1600));

        // Type 11: "0.00" with the given decimal separator.
        const GridColumn& price = layout.columns[2];
        QCOMPARE(price.caption, QStringLiteral("Preis"));
        QCOMPARE(price.format, QStringLiteral("0.00"));
        // Without a separator argument the text uses a point; the string "2.499" below is parsed
        // as a number and rounded to "2,50".
        QCOMPARE(price.displayText(3.5), QStringLiteral("3.50"));
        QCOMPARE(price.displayText(QStringLiteral("2.499"), u','), QStringLiteral("2,50"));
        QVERIFY(layout.columns[1].format.isEmpty());

        // Value lists: sections from D13 with 0 as "?", yes/no from texts.
        const GridColumn& section = layout.columns[3];
        QVERIFY(section.hasValueList());
        QCOMPARE(section.displayText(qlonglong(2)), QStringLiteral("Käse"));
        QCOMPARE(section.displayText(QStringLiteral("1")), QStringLiteral("Brot"));
        QCOMPARE(section.displayText(0), QStringLiteral("?"));
        // A value that is neither listed nor 0 falls back to its own text.
        QCOMPARE(section.displayText(7), QStringLiteral("7"));
        // The double 1.0 matches the list entry for 1, so numeric types need not agree for a
        // lookup.
        QCOMPARE(layout.columns[6].displayText(1.0), QStringLiteral("Ja"));

        // Sorted by the article number, not grouped, no row style.
        QCOMPARE(layout.sortKeys, (QList<GridSort>{{0, Qt::AscendingOrder}}));
        QCOMPARE(layout.groupColumn, -1);
        QVERIFY(layout.rowStyle.isEmpty());
    }

    void labelFieldsGroupByFormat()
    {
        const GridLayout layout = layoutOf(QStringLiteral("D16"));
        // Grouping is on column 0, F1, the format number. D16 therefore has three groups: 21, 22
        // and 23.
        QCOMPARE(layout.groupColumn, 0);
        QCOMPARE(layout.groupOrder, Qt::AscendingOrder);
        // The rule looks at F6. In the D16 rows above, F6 is 90 for 21/2 and 270 for 23/1, and 0
        // otherwise.
        QCOMPARE(layout.columns[layout.rowStyle.column].name, QStringLiteral("F6"));
        // F3 has a value list drawn from the built-in texts, so its displayed text is whatever
        // textOf gives for that number.
        QCOMPARE(layout.columns[2].displayText(4527), textOf(4527));

        // The select list comes from the layout itself, so the query's column order matches
        // layout.columns.
        const BoundQuery query{QStringLiteral("select %1 from D16").arg(layout.selectList()), {}};
        GroupingModel grouped;
        grouped.setColumns(layout.columns);
        grouped.setRowStyle(layout.rowStyle);
        QVERIFY(grouped.setQuery(m_master->db(), query, layout.groupColumn, layout.groupOrder));
        QStringList headers;
        for (int g = 0; g < grouped.groupCount(); ++g)
            headers << grouped.groupIndex(g).data().toString();
        // The format's name from D14; the number alone for a format without one.
        QCOMPARE(headers, (QStringList{QStringLiteral("21 - Format 21"), QStringLiteral("22 - Logo"),
                                       QStringLiteral("23")}));
        const QModelIndex format21 = grouped.groupIndex(0);
        // Rows of a group are read only on fetchMore. Format 21 has two D16 rows, field numbers 1
        // and 2.
        grouped.fetchMore(format21);
        QCOMPARE(grouped.rowCount(format21), 2);
        // Row 0 of format 21 has F6 = 0, so it gets no style. Row 1 has F6 = 90 and carries "STK",
        // which is checked here on column 3 rather than on the styled column.
        QVERIFY(!grouped.index(0, 0, format21).data(GroupingModel::RowStyleRole).isValid());
        QCOMPARE(grouped.index(1, 3, format21).data(GroupingModel::RowStyleRole).toString(),
                 QStringLiteral("STK"));

        // The flat grid, sorted by the field number as the catalogue says:
        // rows whose rotation is not zero are "STK".
        LazyTableModel flat;
        // setLayout applies the layout's columns, sort keys and row style in one call.
        flat.setLayout(layout);
        QVERIFY(flat.setQuery(m_master->db(), query));
        QStringList keys;
        QStringList styles;
        for (int row = 0; row < flat.rowCount(); ++row) {
            keys << flat.value(row, 0).toString() + u'/' + flat.value(row, 1).toString();
            styles << flat.index(row, 0).data(LazyTableModel::RowStyleRole).toString();
        }
        // All three rows with F2 = 1 come before 21/2, and among them F1 ascends.
        QCOMPARE(keys, (QStringList{QStringLiteral("21/1"), QStringLiteral("22/1"), QStringLiteral("23/1"),
                                    QStringLiteral("21/2")}));
        QCOMPARE(styles, (QStringList{QString(), QString(), QStringLiteral("STK"), QStringLiteral("STK")}));
    }

    void keywordColumnsAreQuoted()
    {
        // "Update" is a column of every master table and a word of SQL.
        GridLayout layout = layoutOf(QStringLiteral("D05"));
        // Update is the last column of the D05 layout, index 7 among the eight columns.
        const int update = int(layout.columns.size()) - 1;
        QVERIFY(Sql::exec(m_master->db(), QStringLiteral("insert into D05 (F1, F2, \"Update\") values "
                                                         "(1, 'a', 1), (2, 'b', 0), (3, 'c', 1)")));
        const BoundQuery query{QStringLiteral("select %1 from D05").arg(layout.selectList()), {}};
        LazyTableModel flat;
        flat.setLayout(layout);
        QVERIFY(flat.setQuery(m_master->db(), query));
        // Of the three rows only F1 = 2 has Update 0, so an ascending sort on Update puts it
        // first. The sort would fail if the column name went into SQL unquoted.
        flat.sort(update, Qt::AscendingOrder);
        QVERIFY2(!flat.lastError().isError(), qPrintable(flat.lastError().description));
        QCOMPARE(flat.value(0, 0).toInt(), 2);
        GroupingModel grouped;
        grouped.setColumns(layout.columns);
        // Update values 0 and 1 give exactly two groups.
        QVERIFY2(grouped.setQuery(m_master->db(), query, update),
                 qPrintable(grouped.lastError().description));
        QCOMPARE(grouped.groupCount(), 2);
        // Removes the rows so D05 is empty again for later slots.
        QVERIFY(Sql::exec(m_master->db(), QStringLiteral("delete from D05")));
    }

    // Each row gives a column format, a cell value and the text expected with ',' as decimal
    // separator. The column in cellTexts also lists 1 as "eins" and 2 as "zwei".
    void cellTexts_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null") << "0.00" << QVariant() << "";
        // The leading space is ignored and the number is padded to two decimals.
        QTest::newRow("formatted text") << "0.00" << QVariant(QStringLiteral(" 3.5")) << "3,50";
        QTest::newRow("text no number") << "0.00" << QVariant(QStringLiteral("abc")) << "abc";
        // Half away from zero: -0.125 becomes -0.13, not -0.12.
        QTest::newRow("rounded half away") << "0.00" << QVariant(-0.125) << "-0,13";
        QTest::newRow("plain double") << "" << QVariant(2.5) << "2,5";
        QTest::newRow("plain integer") << "" << QVariant(qlonglong(12)) << "12";
        QTest::newRow("listed as text") << "" << QVariant(QStringLiteral("1")) << "eins";
        QTest::newRow("listed as double") << "" << QVariant(2.0) << "zwei";
        // A listed value wins over the format: 1 shows "eins", not "1,00".
        QTest::newRow("listed value beats format") << "0.00" << QVariant(1) << "eins";
        QTest::newRow("ISO date") << "dd.MM.yyyy" << QVariant(QStringLiteral("2026-12-07")) << "07.12.2026";
        // The time part is dropped; only the date is formatted.
        QTest::newRow("date with time") << "dd.MM.yyyy" << QVariant(QStringLiteral("2026-12-07T10:15:00"))
                                        << "07.12.2026";
        QTest::newRow("no date kept") << "dd.MM.yyyy" << QVariant(QStringLiteral("gestern")) << "gestern";
    }
    void cellTexts()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        GridColumn column;
        column.format = format;
        // The keys are an int and a qlonglong, while the data rows look them up as text, double
        // and int.
        column.setValueList({{1, QStringLiteral("eins")}, {qlonglong(2), QStringLiteral("zwei")}});
        QCOMPARE(column.displayText(value, u','), shown);
    }
};

RUVO_TEST_MAIN(TestGridLayout)
#include "tst_gridlayout.moc"
