#pragma once

#include "FieldInfo.h"
#include "GridColumn.h"
#include "TableDescriptor.h"

#include <QSqlDatabase>
#include <functional>

namespace ruvo {

// One sort key of a grid: a column of the grid and its direction.
struct GridSort
{
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;

    bool operator==(const GridSort&) const = default;
};

// A named look for the rows whose value in one column is not zero.
struct RowStyleRule
{
    int column = -1;
    QString style;

    bool isEmpty() const { return column < 0 || style.isEmpty(); }
    // The style of a row holding value in the rule's column, or "".
    QString styleFor(const QVariant& value) const;
};

// Everything a grid takes from the catalogue's field rows of one table: its
// columns in select order, the initial sort keys, the grouping and the row
// style.
struct GridLayout
{
    QList<GridColumn> columns;
    QList<GridSort> sortKeys;
    int groupColumn = -1;
    Qt::SortOrder groupOrder = Qt::AscendingOrder;
    RowStyleRule rowStyle;
    // Columns whose sums group header rows show.
    QList<int> sumColumns;

    // The query's select list: the columns' names quoted, joined by ", ".
    QString selectList() const;
    int columnOfField(int fieldnr) const;

    // The grid of table from its field rows (shown rows only, in field
    // order). Value lists and group texts are read from master; textOf
    // resolves caption numbers.
    static GridLayout fromCatalogue(const QString& table, const QList<FieldInfo>& fields,
                                    const QSqlDatabase& master, const std::function<QString(int)>& textOf);
};

// The catalogue's sort codes: a negative one sorts descending.
Qt::SortOrder sortOrderFromCatalogue(int code);

// Statements around a grid's query. The query is wrapped as a subquery, so
// any select works, and its column names are quoted where they are named.
namespace GridSql {

// A column as SQL names it: its quoted name, or its position when it has none.
QString columnRef(const QList<GridColumn>& columns, int column);
// " order by ..." for the keys (with the first column to settle ties, in
// the first key's direction, so that an index on a key and the first
// column serves the whole order), or "" for no keys.
QString orderBy(const QList<GridColumn>& columns, const QList<GridSort>& keys);
// The rows of query in the keys' order, limited to count rows from offset.
BoundQuery page(const BoundQuery& query, const QString& orderBy, qint64 offset, int count);
BoundQuery count(const BoundQuery& query);
// A row of one constant for every row of query: stepping through it counts
// the rows without reading their columns.
BoundQuery rows(const BoundQuery& query);

} // namespace GridSql

} // namespace ruvo
