/*
 * Builds a grid's layout from a table's catalogue field rows and writes the SQL that pages, counts
 * and groups around the grid's query. fromCatalogue makes one column per shown field in field
 * order, then maps each field's group and sort codes to the column that shows it, and last applies
 * table-specific rules that may add group texts read from the master database. The GridSql helpers
 * wrap the given query as a subquery and append their own parameters after the query's, so its
 * placeholders keep their positions.
 */
#include "GridLayout.h"

#include "store/Sql.h"

namespace ruvo {

namespace {

// Table-specific looks: label fields (D16) name their groups by the label
// format and mark rotated fields (the sixth column, F6) with the "STK" style.
void applyTableRules(const QString& table, GridLayout& layout, const QSqlDatabase& master)
{
    // Only table D16 has rules; any other table keeps the layout as built.
    if (table.compare(QLatin1String("D16"), Qt::CaseInsensitive) != 0)
        return;
    layout.rowStyle = RowStyleRule{5, QStringLiteral("STK")};
    // The label format is field number 1; when no shown column holds it there is no column to give
    // group texts.
    const int format = layout.columnOfField(1);
    if (format < 0)
        return;
    QHash<QString, QString> names;
    QSqlQuery query = Sql::select(master, QStringLiteral("select F1, F2 from D14"));
    while (query.next()) {
        // Keys go through valueKey, so an F1 of 3 in D14 matches group values 3, 3.0 or "3", and
        // the header reads "3 - " followed by the trimmed F2.
        const QString key = GridColumn::valueKey(query.value(0));
        names.insert(key, key + QStringLiteral(" - ") + query.value(1).toString().trimmed());
    }
    // These replace the text only in group headers; cells keep the value list's or the plain text.
    layout.columns[format].setGroupTexts(names);
}

} // namespace

QString RowStyleRule::styleFor(const QVariant& value) const
{
    if (isEmpty() || value.isNull())
        return {};
    bool ok = false;
    // The value is parsed as text, so numbers and numeric strings behave alike: "0.0" or a
    // non-number gives no style, "2" gives the rule's style.
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && number != 0 ? style : QString();
}

Qt::SortOrder sortOrderFromCatalogue(int code)
{
    // Zero counts as ascending here; fromCatalogue treats a zero colsort as no sort key before
    // calling this.
    return code < 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
}

QString GridLayout::selectList() const
{
    QStringList names;
    for (const GridColumn& column : columns)
        names << Sql::quoteIdentifier(column.name);
    return names.join(QStringLiteral(", "));
}

int GridLayout::columnOfField(int fieldnr) const
{
    // The first column showing the field, or -1 when none does; fieldnr 0 matches a column with no
    // catalogue row.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].fieldnr == fieldnr)
            return i;
    }
    return -1;
}

GridLayout GridLayout::fromCatalogue(const QString& table, const QList<FieldInfo>& fields,
                                     const QSqlDatabase& master, const std::function<QString(int)>& textOf)
{
    GridLayout layout;
    QList<const FieldInfo*> sorted;
    for (const FieldInfo& field : fields) {
        // Fields not shown get no column, so grid column indexes count shown fields only.
        if (!field.colshow)
            continue;
        GridColumn column;
        column.name = field.dbfname.trimmed();
        // Without textOf the caption is the caption number itself.
        column.caption = textOf ? textOf(field.nameNumber) : QString::number(field.nameNumber);
        column.alignment = GridColumn::alignmentFromCatalogue(field.colalign);
        column.width = Twips(field.colw);
        // Types 11 and 111 show two decimals and type 26 shows dates; any other type shows values
        // as stored.
        if (field.type == 11 || field.type == 111)
            column.format = QStringLiteral("0.00");
        else if (field.type == 26)
            column.format = QLatin1String(GridColumn::DateFormat);
        column.fieldnr = field.fieldnr;
        if (field.valueList)
            column.setValueList(ValueLists::valueList(field.valuetable, master, textOf));
        layout.columns << column;
        // The pointers stay valid only while fields lives, which covers this call.
        sorted << &field;
    }
    // Group and sort keys name fields; they apply to the grid column that
    // shows the field.
    for (const FieldInfo* field : sorted) {
        const int column = layout.columnOfField(field->fieldnr);
        // Only the first shown field with group 1 groups the grid; later ones can still add sort
        // keys.
        if (field->group == 1 && layout.groupColumn < 0) {
            layout.groupColumn = column;
            layout.groupOrder = sortOrderFromCatalogue(field->groupsort);
        }
        // Sort keys follow field order; a zero colsort means the field is not sorted on.
        if (field->colsort != 0)
            layout.sortKeys << GridSort{column, sortOrderFromCatalogue(field->colsort)};
    }
    applyTableRules(table, layout, master);
    return layout;
}

namespace GridSql {

QString columnRef(const QList<GridColumn>& columns, int column)
{
    // An out-of-range column yields an empty name and so its position; SQL counts positions from
    // 1, so column 0 becomes "1".
    const QString name = columns.value(column).name;
    return name.isEmpty() ? QString::number(column + 1) : Sql::quoteIdentifier(name);
}

QString orderBy(const QList<GridColumn>& columns, const QList<GridSort>& keys)
{
    QStringList terms;
    bool firstColumnSorted = false;
    bool firstDescending = false;
    for (const GridSort& key : keys) {
        // Keys whose field has no grid column (-1) drop out of the order.
        if (key.column < 0)
            continue;
        if (terms.isEmpty())
            firstDescending = key.order == Qt::DescendingOrder;
        terms << columnRef(columns, key.column) +
                     (key.order == Qt::DescendingOrder ? QStringLiteral(" desc") : QStringLiteral(" asc"));
        // When the first column is already one of the keys it needs no tie-breaking term.
        firstColumnSorted = firstColumnSorted || key.column == 0;
    }
    if (terms.isEmpty())
        return {};
    // Rows are read a page at a time; equal sort values must come in the same
    // order in every page, so the first column (mostly the key) settles ties.
    if (!firstColumnSorted)
        terms << columnRef(columns, 0) + (firstDescending ? QStringLiteral(" desc") : QString());
    return QStringLiteral(" order by ") + terms.join(QStringLiteral(", "));
}

BoundQuery page(const BoundQuery& query, const QString& orderBy, qint64 offset, int count)
{
    // The order by follows the subquery, and count then offset are bound after the query's own
    // parameters, matching the order of their placeholders.
    BoundQuery paged{QStringLiteral("select * from (%1)%2 limit ? offset ?").arg(query.sql, orderBy),
                     query.params};
    paged.params << count << offset;
    return paged;
}

BoundQuery count(const BoundQuery& query)
{
    return BoundQuery{QStringLiteral("select count(*) from (%1)").arg(query.sql), query.params};
}

BoundQuery rows(const BoundQuery& query)
{
    // Stepping through these rows gives the total without transferring the query's columns.
    return BoundQuery{QStringLiteral("select 1 from (%1)").arg(query.sql), query.params};
}

} // namespace GridSql

} // namespace ruvo
