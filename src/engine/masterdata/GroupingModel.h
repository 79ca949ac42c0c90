#pragma once

#include "GridLayout.h"
#include "LazyTableModel.h"
#include "store/DbError.h"

#include <QAbstractItemModel>
#include <QSqlDatabase>

namespace ruvo {

// The rows of a grid's query grouped by one column: a header row per
// distinct value, with the count of its rows and the sums of chosen columns,
// and below it the group's rows. Groups, counts and sums come from one
// GROUP BY statement; a group's rows are read a page at a time when it is
// expanded, so grouping 100,000 rows reads only what is shown.
class GroupingModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role
    {
        RowStyleRole = LazyTableModel::RowStyleRole,
        ValueRole = LazyTableModel::ValueRole,
        WidthTwipsRole = LazyTableModel::WidthTwipsRole,
        // True on a group header row.
        GroupHeaderRole = Qt::UserRole + 16,
        // Header rows: the number of rows of the group.
        GroupCountRole,
        // Header rows: the group's stored value; in a sum column the sum.
        GroupValueRole,
    };

    static constexpr int DefaultPageSize = 256;

    explicit GroupingModel(QObject* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setRowStyle(const RowStyleRule& rule) { m_rowStyle = rule; }
    void setDecimal(QChar decimal) { m_decimal = decimal; }
    void setPageSize(int rows) { m_pageSize = std::max(1, rows); }
    // Columns whose sums the header rows show.
    void setSumColumns(const QList<int>& columns) { m_sumColumns = columns; }
    const QList<int>& sumColumns() const { return m_sumColumns; }
    void setSortKeys(const QList<GridSort>& keys) { m_sortKeys = keys; }
    const QList<GridSort>& sortKeys() const { return m_sortKeys; }

    // Groups the rows of query on db by column in order. False with
    // lastError() when a statement fails; the model is then empty.
    bool setQuery(const QSqlDatabase& db, const BoundQuery& query, int column,
                  Qt::SortOrder order = Qt::AscendingOrder);
    void clear();
    const DbError& lastError() const { return m_error; }
    const BoundQuery& query() const { return m_query; }

    int groupColumn() const { return m_groupColumn; }
    Qt::SortOrder groupOrder() const { return m_groupOrder; }
    void setGroupOrder(Qt::SortOrder order);
    // Turns the order of the groups round; expanded groups stay expanded.
    void toggleGroupOrder();

    // Sorts the rows inside each group; on the grouped column it orders the
    // groups instead.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // A header click: the grouped column turns the groups' order round, the
    // column sorted already its own order; any other is sorted ascending.
    void toggleSort(int column);
    int sortColumn() const { return m_sortKeys.isEmpty() ? -1 : m_sortKeys.first().column; }
    Qt::SortOrder sortOrder() const
    {
        return m_sortKeys.isEmpty() ? Qt::AscendingOrder : m_sortKeys.first().order;
    }

    int groupCount() const { return int(m_groups.size()); }
    // The index of the header row of group number group.
    QModelIndex groupIndex(int group) const { return index(group, 0); }
    bool isGroupHeader(const QModelIndex& index) const { return index.isValid() && index.internalId() == 0; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void queryFailed(const ruvo::DbError& error);

private:
    struct Group
    {
        QVariant value;
        qint64 count = 0;
        QVariantList sums;  // one per sum column
        QVariantList cells; // the rows read so far, rows x columns
        int rows = 0;
    };

    bool loadGroups();
    bool readRows(Group& group, int offset, int count, QVariantList& cells, int& rows);
    void reverseGroups();
    QString sumText(int column, const QVariant& sum) const;

    QList<GridColumn> m_columns;
    RowStyleRule m_rowStyle;
    QChar m_decimal = u'.';
    int m_pageSize = DefaultPageSize;
    QList<int> m_sumColumns;
    QList<GridSort> m_sortKeys;

    QSqlDatabase m_db;
    BoundQuery m_query;
    int m_groupColumn = -1;
    Qt::SortOrder m_groupOrder = Qt::AscendingOrder;
    DbError m_error;
    QList<Group> m_groups;
    bool m_changing = false;
};

} // namespace ruvo
