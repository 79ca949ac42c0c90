/*
 * Describes the six sales tables the grid report offers through a static table of choices, each
 * with a caption text number and the field numbers its groups add up. The helpers answer, by table
 * name, whether a table is offered and whether it is bounded by dates. chosenFields() and layout()
 * prepare the grid columns from the catalogue fields, and statement() builds the select that
 * SalesReportFile runs on those columns.
 */
#include "SalesReport.h"

#include "base/TextOps.h"
#include "store/Sql.h"

namespace ruvo {

namespace SalesReport {

namespace {

struct Choice
{
    const char* table;
    int text;
    // Field numbers (1-based, as the table's columns count) a group adds up.
    QList<int> sums;
};

const QList<Choice>& choices()
{
    static const QList<Choice> list{
        {"T01", 2328, {}},     {"T02", 2329, {}},     {"Z01", 2330, {2, 3}},
        {"Z02", 2331, {6}},    {"Z03", 2332, {4, 5}}, {"Z04", 2333, {3, 5, 7, 9, 11}},
    };
    return list;
}

// Table names match without regard to case; the pointer refers into the static list and stays
// valid.
const Choice* choiceOf(const QString& table)
{
    for (const Choice& choice : choices()) {
        if (table.compare(QLatin1String(choice.table), Qt::CaseInsensitive) == 0)
            return &choice;
    }
    return nullptr;
}

bool hasUnitList(const FieldInfo& field)
{
    const QString table = field.valuetable.trimmed().toUpper();
    // The valuetable is trimmed and upper-cased before the compare, so " z02" also counts.
    return field.valueList && (table == QLatin1String("T02") || table == QLatin1String("Z02"));
}

} // namespace

QStringList choiceItems(const TextOf& textOf)
{
    QStringList items;
    for (const Choice& choice : choices())
        items << QLatin1String(choice.table) + u' ' + textOf(choice.text).trimmed();
    return items;
}

bool isTable(const QString& table)
{
    return choiceOf(table) != nullptr;
}

QString tableOf(const QString& item)
{
    // Returns the first blank-separated word of the trimmed item, or the whole item if it has no
    // blank.
    return item.trimmed().section(u' ', 0, 0);
}

bool showsDateRange(const QString& table, bool shownBefore)
{
    const QString name = table.toUpper();
    if (name == QLatin1String("T01") || name == QLatin1String("T02"))
        return false;
    if (name == QLatin1String("Z01") || name == QLatin1String("Z02") || name == QLatin1String("Z03"))
        return true;
    // Z04 and any name not listed above keep the previous state.
    return shownBefore;
}

bool hasDateCondition(const QString& table)
{
    const QString name = table.toUpper();
    return name == QLatin1String("Z01") || name == QLatin1String("Z02") || name == QLatin1String("Z03");
}

QList<FieldInfo> chosenFields(const QSqlDatabase& sales, const QString& table, QList<FieldInfo> fields)
{
    const QString choice =
        Sql::scalar(sales, QStringLiteral("select Felder from SETI where Tabelle = ?"), {table}).toString();
    // With no SETI row the scalar is empty, and the catalogue's colshow stays.
    if (choice.trimmed().isEmpty())
        return fields;
    // Sorting by fieldnr lets entry i of the choice belong to the i-th field. Example: "-1;0;-1"
    // on fields 1..4 shows fields 1 and 3; field 4 has no entry and is hidden.
    std::sort(fields.begin(), fields.end(),
              [](const FieldInfo& a, const FieldInfo& b) { return a.fieldnr < b.fieldnr; });
    const QStringList entries = choice.split(u';');
    for (int i = 0; i < fields.size(); ++i)
        fields[i].colshow = i < entries.size() && entries[i].trimmed() == QLatin1String("-1");
    return fields;
}

GridLayout layout(const QString& table, QList<FieldInfo> fields, const QSqlDatabase& master,
                  const TextOf& textOf)
{
    // The unit's list is the sales tables' own; the console's lists read master tables.
    QList<int> unitFields;
    for (FieldInfo& field : fields) {
        if (hasUnitList(field)) {
            unitFields << field.fieldnr;
            // The value list is turned off so fromCatalogue does not look the unit up in a master
            // table; the field number is kept to attach the list afterwards.
            field.valueList = false;
        }
    }
    GridLayout layout = GridLayout::fromCatalogue(table, fields, master, textOf);
    // Without textOf, the text number itself is shown.
    const auto text = [&textOf](int number) { return textOf ? textOf(number) : QString::number(number); };
    for (int fieldnr : unitFields) {
        const int column = layout.columnOfField(fieldnr);
        if (column >= 0)
            layout.columns[column].setValueList(
                {ValueText{0, QStringLiteral("?")}, ValueText{1, text(2015)}, ValueText{2, text(2016)}});
    }
    if (const Choice* choice = choiceOf(table)) {
        for (int fieldnr : choice->sums) {
            const int column = layout.columnOfField(fieldnr);
            // Sum fields that have no column in the layout are skipped.
            if (column >= 0)
                layout.sumColumns << column;
        }
    }
    return layout;
}

BoundQuery statement(const QString& table, const GridLayout& layout, const QDate& from, const QDate& to)
{
    // With no columns, every column of the table is selected.
    const QString columns = layout.columns.isEmpty() ? QStringLiteral("*") : layout.selectList();
    BoundQuery query{QStringLiteral("select %1 from %2").arg(columns, Sql::quoteIdentifier(table)), {}};
    if (!hasDateCondition(table))
        return query;
    // The days are compared without the time of day a reading may carry.
    if (from == to) {
        query.sql += QStringLiteral(" where date(\"Date\") = ?");
        query.params << from.toString(Qt::ISODate);
    } else {
        query.sql += QStringLiteral(" where date(\"Date\") >= ? and date(\"Date\") <= ?");
        query.params << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    }
    // Only the tables with a date condition get an order here; SalesReportFile adds its own order
    // to the others.
    query.sql += QStringLiteral(" order by \"Date\" desc");
    return query;
}

} // namespace SalesReport

} // namespace ruvo
