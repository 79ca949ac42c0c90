#pragma once

#include "masterdata/GridLayout.h"
#include "masterdata/GroupingModel.h"
#include "masterdata/LazyTableModel.h"

#include <QTreeView>

namespace ruvo {

// The console's read-only grid: the rows of a query with the catalogue's
// columns, grouped by a column when the catalogue groups the table. A header
// click sorts (on the grouped column it turns the groups round) and makes
// the first row current again.
class ConsoleGrid : public QTreeView
{
    Q_OBJECT

public:
    explicit ConsoleGrid(QWidget* parent = nullptr);

    // False when the query fails; the grid is then empty.
    bool setQuery(const QSqlDatabase& db, const BoundQuery& query, const GridLayout& layout);
    void clear();
    void setDecimal(QChar decimal);

    bool isGrouped() const { return model() == m_grouping; }
    int groupColumn() const { return isGrouped() ? m_grouping->groupColumn() : -1; }
    bool groupBy(int column, Qt::SortOrder order = Qt::AscendingOrder);

    LazyTableModel* tableModel() const { return m_table; }
    GroupingModel* groupingModel() const { return m_grouping; }

    // The stored value in column of the row of index; no value for a group's
    // header row.
    QVariant valueAt(const QModelIndex& index, int column) const;
    // The rows shown (not group headers), in order, as indexes of column 0.
    int rowCount() const;
    QModelIndex rowIndex(int row) const;
    void makeFirstRowCurrent();

Q_SIGNALS:
    void queryFailed(const ruvo::DbError& error);

private:
    void onHeaderClicked(int section);
    void applyWidths();

    LazyTableModel* m_table;
    GroupingModel* m_grouping;
    QSqlDatabase m_db;
    BoundQuery m_query;
    GridLayout m_layout;
};

} // namespace ruvo
