/*
 * A two-level tree model for a grouped grid: top-level rows are the groups of the query's values
 * in the group column, each with its row count and optional sums, and their children are the
 * query's rows of that group, read a page at a time as a view fetches more. setColumns has to come
 * before setQuery, since loadGroups reads nothing for a group column beyond the columns. An
 * index's internal id tells the levels apart: 0 for a group row, the group's row plus one for a
 * member row. m_changing is held while the model reports a change, so canFetchMore refuses reads
 * inside one.
 */
#include "GroupingModel.h"

#include "base/NumberFormat.h"
#include "store/RowCursor.h"

#include <QLocale>
#include <QScopedValueRollback>

namespace ruvo {

GroupingModel::GroupingModel(QObject* parent) : QAbstractItemModel(parent) {}

void GroupingModel::setColumns(const QList<GridColumn>& columns)
{
    // The rollback restores m_changing on every return; the reset drops the groups because their
    // cells were laid out for the old column count.
    QScopedValueRollback changing(m_changing, true);
    beginResetModel();
    m_columns = columns;
    m_groups.clear();
    endResetModel();
}

bool GroupingModel::setQuery(const QSqlDatabase& db, const BoundQuery& query, int column, Qt::SortOrder order)
{
    QScopedValueRollback changing(m_changing, true);
    beginResetModel();
    m_db = db;
    m_query = query;
    m_groupColumn = column;
    m_groupOrder = order;
    const bool ok = loadGroups();
    endResetModel();
    // On failure the model has already been reset to empty before queryFailed is emitted, so views
    // never keep stale groups.
    if (!ok)
        Q_EMIT queryFailed(m_error);
    return ok;
}

void GroupingModel::clear()
{
    QScopedValueRollback changing(m_changing, true);
    beginResetModel();
    m_query = {};
    m_groups.clear();
    m_error = {};
    endResetModel();
}

bool GroupingModel::loadGroups()
{
    m_groups.clear();
    m_error = {};
    // No query or no valid group column leaves the model empty but still counts as success.
    if (m_query.isEmpty() || m_groupColumn < 0 || m_groupColumn >= m_columns.size())
        return true;
    const QString group = GridSql::columnRef(m_columns, m_groupColumn);
    QString select = group + QStringLiteral(", count(*)");
    for (int column : std::as_const(m_sumColumns))
        select += QStringLiteral(", sum(%1)").arg(GridSql::columnRef(m_columns, column));
    // For group column A, ascending, with one sum column B this reads: select A, count(*), sum(B)
    // from (query) group by A order by A asc, with names as columnRef gives them.
    const QString sql =
        QStringLiteral("select %1 from (%2) group by %3 order by %3 %4")
            .arg(select, m_query.sql, group,
                 m_groupOrder == Qt::DescendingOrder ? QStringLiteral("desc") : QStringLiteral("asc"));
    RowCursor cursor(m_db, sql, m_query.params);
    while (cursor.next()) {
        Group g;
        g.value = cursor.value(0);
        // Sums stay as the database returns them; sumText formats them only when shown.
        g.count = qint64(cursor.number(1));
        for (int i = 0; i < m_sumColumns.size(); ++i)
            g.sums << cursor.value(2 + i);
        m_groups << g;
    }
    if (cursor.error().isError()) {
        m_error = cursor.error();
        // A failed read drops the groups read so far, so the model is never half-loaded.
        m_groups.clear();
        return false;
    }
    return true;
}

bool GroupingModel::readRows(Group& group, int offset, int count, QVariantList& cells, int& rows)
{
    // IS rather than = lets the group whose value is null find its rows too; the group value is
    // bound after the query's own parameters.
    BoundQuery members{QStringLiteral("select * from (%1) where %2 is ?")
                           .arg(m_query.sql, GridSql::columnRef(m_columns, m_groupColumn)),
                       m_query.params};
    members.params << group.value;
    const BoundQuery paged = GridSql::page(members, GridSql::orderBy(m_columns, m_sortKeys), offset, count);
    RowCursor cursor(m_db, paged.sql, paged.params);
    const int columns = int(m_columns.size());
    // Every row gets exactly one cell per grid column, nulls padding when the query returns fewer,
    // so data() can index cells by row times column count.
    const int read = std::min(columns, cursor.columnCount());
    // rows counts only this read, while cells is appended to, so a caller can add them to what the
    // group already holds.
    rows = 0;
    while (cursor.next()) {
        for (int c = 0; c < read; ++c)
            cells << cursor.value(c);
        for (int c = read; c < columns; ++c)
            cells << QVariant();
        ++rows;
    }
    if (cursor.error().isError()) {
        m_error = cursor.error();
        return false;
    }
    return true;
}

void GroupingModel::setGroupOrder(Qt::SortOrder order)
{
    if (order != m_groupOrder)
        toggleGroupOrder();
}

void GroupingModel::toggleGroupOrder()
{
    m_groupOrder = m_groupOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    reverseGroups();
}

void GroupingModel::reverseGroups()
{
    // The groups as they are, the other way round: the same as ordering the
    // GROUP BY the other way, nulls included, without reading anything again.
    QScopedValueRollback changing(m_changing, true);
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Group row r moves to last - r; a member's internal id is its group's row plus one, so
    // members of group g move under last - g and keep their own row.
    const int last = int(m_groups.size()) - 1;
    std::reverse(m_groups.begin(), m_groups.end());
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& old : persistent) {
        QModelIndex moved;
        if (old.internalId() == 0)
            moved = createIndex(last - old.row(), old.column(), quintptr(0));
        else
            moved = createIndex(old.row(), old.column(), quintptr(last - int(old.internalId() - 1) + 1));
        changePersistentIndex(old, moved);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GroupingModel::sort(int column, Qt::SortOrder order)
{
    // A column beyond the grid is ignored; a negative one clears the sort keys, so rows come back
    // in the query's own order.
    if (column >= int(m_columns.size()))
        return;
    if (column >= 0 && column == m_groupColumn) {
        setGroupOrder(order);
        return;
    }
    m_sortKeys.clear();
    if (column >= 0)
        m_sortKeys << GridSort{column, order};
    QScopedValueRollback changing(m_changing, true);
    // Each group that was read is read again in the new order, as many rows
    // as it showed; the groups stay, and with them what is expanded.
    for (int g = 0; g < m_groups.size(); ++g) {
        Group& group = m_groups[g];
        // A group never expanded has nothing loaded and is read only when a view fetches it.
        if (group.rows == 0)
            continue;
        QVariantList cells;
        int rows = 0;
        if (!readRows(group, 0, group.rows, cells, rows) || rows != group.rows) {
            // The table changed since it was grouped (or cannot be read):
            // group it again from the start.
            beginResetModel();
            const bool ok = loadGroups();
            endResetModel();
            if (!ok)
                Q_EMIT queryFailed(m_error);
            return;
        }
        group.cells = cells;
        const QModelIndex parent = groupIndex(g);
        // The loaded rows stay as many as before, so dataChanged over that block is enough.
        Q_EMIT dataChanged(index(0, 0, parent), index(rows - 1, int(m_columns.size()) - 1, parent));
    }
}

void GroupingModel::toggleSort(int column)
{
    if (column >= 0 && column == m_groupColumn) {
        toggleGroupOrder();
        return;
    }
    // A column already sorted ascending turns descending; any other column, or one sorted
    // descending, sorts ascending.
    const bool turn = sortColumn() == column && sortOrder() == Qt::AscendingOrder;
    sort(column, turn ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // A member's parent is its group row in column 0, the only column whose group rows have
    // children.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int GroupingModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    // Only the rows loaded so far are reported; canFetchMore lets the view ask for the rest of
    // count.
    return m_groups.at(parent.row()).rows;
}

int GroupingModel::columnCount(const QModelIndex&) const
{
    return int(m_columns.size());
}

bool GroupingModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_groups.isEmpty() && !m_columns.isEmpty();
    if (parent.internalId() != 0 || parent.column() != 0)
        return false;
    // Children are judged by the group's count, so a view shows an expander before any member row
    // is read.
    return m_groups.at(parent.row()).count > 0;
}

bool GroupingModel::canFetchMore(const QModelIndex& parent) const
{
    // Views that ask for more while they are told of a change get it on
    // their next ask: rows inserted inside another change would confuse them.
    if (m_changing || !parent.isValid() || parent.internalId() != 0 || parent.column() != 0)
        return false;
    const Group& group = m_groups.at(parent.row());
    return group.rows < group.count;
}

void GroupingModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    QScopedValueRollback changing(m_changing, true);
    Group& group = m_groups[parent.row()];
    // At most one page and no more than the group still lacks: a page size of 100 with count 250
    // and 200 rows loaded reads 50.
    const int wanted = int(std::min<qint64>(m_pageSize, group.count - group.rows));
    QVariantList cells;
    int rows = 0;
    if (!readRows(group, group.rows, wanted, cells, rows)) {
        Q_EMIT queryFailed(m_error);
        return;
    }
    if (rows == 0) {
        // Rows deleted since the groups were counted: nothing more to read.
        group.count = group.rows;
        return;
    }
    beginInsertRows(parent, group.rows, group.rows + rows - 1);
    group.cells << cells;
    group.rows += rows;
    endInsertRows();
}

QString GroupingModel::sumText(int column, const QVariant& sum) const
{
    if (sum.isNull())
        return {};
    // A column with a format shows its sum as a formatted number; otherwise the shortest form with
    // the model's separator.
    const QString format = m_columns.at(column).format;
    if (!format.isEmpty())
        return formatNumber(sum.toDouble(), format, m_decimal);
    QString text = QString::number(sum.toDouble(), 'g', QLocale::FloatingPointShortest);
    text.replace(u'.', m_decimal);
    return text;
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const GridColumn& column = m_columns.at(index.column());
    if (index.internalId() == 0) {
        const Group& group = m_groups.at(index.row());
        // -1 when the column is not summed, which leaves that cell of the group row empty.
        const int sum = int(m_sumColumns.indexOf(index.column()));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (index.column() == 0)
                return m_columns.at(m_groupColumn).groupText(group.value, m_decimal);
            return sum >= 0 ? QVariant(sumText(index.column(), group.sums.at(sum))) : QVariant();
        case Qt::TextAlignmentRole:
            // The group text sits left in column 0; sum cells follow their column's alignment.
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                       : int(column.alignment | Qt::AlignVCenter);
        case GroupHeaderRole:
            return true;
        case GroupCountRole:
            return group.count;
        case GroupValueRole:
            if (index.column() == 0)
                return group.value;
            return sum >= 0 ? group.sums.at(sum) : QVariant();
        default:
            return {};
        }
    }
    const Group& group = m_groups.at(int(index.internalId() - 1));
    // A group's cells are one flat list, row after row: row 2, column 1 of a five-column grid is
    // cell 11.
    const qsizetype rowStart = qsizetype(index.row()) * m_columns.size();
    const QVariant& stored = group.cells.at(rowStart + index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column.displayText(stored, m_decimal);
    case Qt::ToolTipRole: {
        const QString text = column.displayText(stored, m_decimal);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::TextAlignmentRole:
        return int(column.alignment | Qt::AlignVCenter);
    case Qt::EditRole:
    case ValueRole:
        return stored;
    case GroupHeaderRole:
        return false;
    case RowStyleRole: {
        // A rule pointing past the grid's columns gives no style, rather than reading a cell of
        // the next row.
        if (m_rowStyle.isEmpty() || m_rowStyle.column >= m_columns.size())
            return {};
        const QString style = m_rowStyle.styleFor(group.cells.at(rowStart + m_rowStyle.column));
        return style.isEmpty() ? QVariant() : QVariant(style);
    }
    default:
        return {};
    }
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    return m_columns.at(section).headerData(role, WidthTwipsRole);
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows leave out ItemNeverHasChildren, since they hold the member rows.
    if (index.internalId() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace ruvo
