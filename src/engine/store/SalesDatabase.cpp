/*
 * Describes the tables of the sales database and creates them in a fixed order through
 * DatabaseCreation. Small helpers add the date column, numeric columns that default to 0, and
 * nullable text columns. totalsTable and articleSalesTable each build a layout shared by two
 * tables: T01 and Z01 take the totals layout, and T02 and Z02 take the article layout. The order
 * of columns here is the order in which positional inserts must supply values.
 */
#include "SalesDatabase.h"

#include "base/Version.h"

namespace ruvo::SalesDatabase {

namespace {

constexpr int Long = int(FieldType::Long);
constexpr int Single = int(FieldType::Single);
constexpr int Double = int(FieldType::Double);
constexpr int Date = int(FieldType::DateTime);
constexpr int Text = int(FieldType::Text);

void addDate(TableDef& table)
{
    table.AddField(QStringLiteral("Date"), Date, 8, false, false);
}

void addNumber(TableDef& table, const QString& name, int type)
{
    // Long and Single take 4 bytes and Double 8; dates are given 8 directly in addDate.
    const int size = type == Long || type == Single ? 4 : 8;
    // Numeric columns are not nullable and default to "0".
    table.AddField(name, type, size, false, false, QStringLiteral("0"));
}

void addText(TableDef& table, const QString& name, int size)
{
    table.AddField(name, Text, size, false, true);
}

// Pairs of a count (1) and an amount (2) for each letter.
void addPairs(TableDef& table, const QString& letters, int type)
{
    // Each letter gives two columns, so "ABC" yields A1, A2, B1, B2, C1, C2.
    for (const QChar letter : letters) {
        addNumber(table, letter + QStringLiteral("1"), type);
        addNumber(table, letter + QStringLiteral("2"), type);
    }
}

// Date followed by the 16 Double columns A1 to H2, 17 columns in all.
TableDef totalsTable(const QString& name)
{
    TableDef table(name);
    addDate(table);
    addPairs(table, QStringLiteral("ABCDEFGH"), Double);
    return table;
}

// Seven columns: Date, Code, Name, Type, Weight, Amount, Items.
TableDef articleSalesTable(const QString& name)
{
    TableDef table(name);
    addDate(table);
    addNumber(table, QStringLiteral("Code"), Long);
    addText(table, QStringLiteral("Name"), 50);
    addNumber(table, QStringLiteral("Type"), Long);
    addNumber(table, QStringLiteral("Weight"), Double);
    addNumber(table, QStringLiteral("Amount"), Double);
    addNumber(table, QStringLiteral("Items"), Long);
    return table;
}

TableDef Create_SETI_Table()
{
    TableDef table(QStringLiteral("SETI"));
    addText(table, QStringLiteral("Tabelle"), 10);
    addText(table, QStringLiteral("Felder"), 250);
    return table;
}

// Date, Operator and Name followed by A1 to C2 as Double and D1 to F2 as Single, 15 columns in
// all.
TableDef Create_Z03_Table()
{
    TableDef table(QStringLiteral("Z03"));
    addDate(table);
    addNumber(table, QStringLiteral("Operator"), Long);
    addText(table, QStringLiteral("Name"), 50);
    addPairs(table, QStringLiteral("ABC"), Double);
    addPairs(table, QStringLiteral("DEF"), Single);
    return table;
}

// Date followed by five Percent/Value pairs, 11 columns in all.
TableDef Create_Z04_Table()
{
    TableDef table(QStringLiteral("Z04"));
    addDate(table);
    for (int i = 1; i <= 5; ++i) {
        addText(table, QStringLiteral("Percent%1").arg(i), 50);
        addNumber(table, QStringLiteral("Value%1").arg(i), Double);
    }
    return table;
}

} // namespace

// The names paired with the creators are passed to DatabaseCreation along with them; the lambdas
// let one layout serve two table names.
QList<TableCreator> tableCreators()
{
    return {
        {QStringLiteral("Create_SETI_Table"), Create_SETI_Table},
        {QStringLiteral("Create_T01_Table"), [] { return totalsTable(QStringLiteral("T01")); }},
        {QStringLiteral("Create_T02_Table"), [] { return articleSalesTable(QStringLiteral("T02")); }},
        {QStringLiteral("Create_Z01_Table"), [] { return totalsTable(QStringLiteral("Z01")); }},
        {QStringLiteral("Create_Z02_Table"), [] { return articleSalesTable(QStringLiteral("Z02")); }},
        {QStringLiteral("Create_Z03_Table"), Create_Z03_Table},
        {QStringLiteral("Create_Z04_Table"), Create_Z04_Table},
    };
}

bool Create_Sales_Database(const QString& path, const MessageSink& sink)
{
    DatabaseCreation creation(QLatin1String(ProgramTitle), sink);
    return creation.run(path, QStringLiteral("Create_Sales_Database"), tableCreators());
}

} // namespace ruvo::SalesDatabase
