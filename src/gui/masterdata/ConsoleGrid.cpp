/*
 * Shows a query's rows in a read-only tree view, switching between a flat lazily loaded table
 * model and a grouping model depending on whether the layout names a group column. setQuery keeps
 * the database, query and layout so that groupBy can later rebuild the groups from the same query.
 * Both models report failures through the one queryFailed signal. rowCount, rowIndex and valueAt
 * number the data rows straight through all groups and skip header rows, giving callers one row
 * order in either mode. Column widths are read in twips from the shown model's header data after
 * each switch.
 */
#include "ConsoleGrid.h"

#include "base/Twips.h"

#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

namespace ruvo {

namespace {

// Rows with a named style ("STK": a rotated label field) stand out.
class RowStyleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills in font, colours and text first, so the overrides below change only
        // background and weight.
        QStyledItemDelegate::initStyleOption(option, index);
        // Any non-empty style name gets the pale background; which name it is does not matter
        // here.
        if (!index.data(LazyTableModel::RowStyleRole).toString().isEmpty())
            option->backgroundBrush = QColor(255, 244, 200);
        if (index.data(GroupingModel::GroupHeaderRole).toBool())
            option->font.setBold(true);
    }
};

} // namespace

// Both models belong to the grid and live across queries; setModel only chooses which one is
// shown.
ConsoleGrid::ConsoleGrid(QWidget* parent)
    : QTreeView(parent), m_table(new LazyTableModel(this)), m_grouping(new GroupingModel(this))
{
    setObjectName(QStringLiteral("grid"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setMouseTracking(true);
    setItemDelegate(new RowStyleDelegate(this));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    // Widths come from the layout column by column, so the last section is not stretched over
    // them.
    header()->setStretchLastSection(false);
    // Sorting goes through each model's toggleSort rather than the view's own sorting.
    connect(header(), &QHeaderView::sectionClicked, this, &ConsoleGrid::onHeaderClicked);
    connect(m_table, &LazyTableModel::queryFailed, this, &ConsoleGrid::queryFailed);
    connect(m_grouping, &GroupingModel::queryFailed, this, &ConsoleGrid::queryFailed);
}

bool ConsoleGrid::setQuery(const QSqlDatabase& db, const BoundQuery& query, const GridLayout& layout)
{
    m_db = db;
    m_query = query;
    m_layout = layout;
    // The table model gets the layout even when grouping, so it is ready if the grid later shows
    // it.
    m_table->setLayout(layout);
    bool ok = false;
    // A negative group column means a flat table.
    if (layout.groupColumn >= 0) {
        ok = groupBy(layout.groupColumn, layout.groupOrder);
    } else {
        setModel(m_table);
        setRootIsDecorated(false);
        ok = m_table->setQuery(db, query);
    }
    // Runs after the model is chosen, because widths are read from the current model's header
    // data.
    applyWidths();
    // With no rows rowIndex(0) is invalid and the current index is left alone.
    makeFirstRowCurrent();
    return ok;
}

bool ConsoleGrid::groupBy(int column, Qt::SortOrder order)
{
    // Columns, style and sort keys come from the stored layout, so a later call, such as a regroup
    // after a search, reuses the last setQuery's layout and query.
    m_grouping->setColumns(m_layout.columns);
    m_grouping->setRowStyle(m_layout.rowStyle);
    m_grouping->setSortKeys(m_layout.sortKeys);
    setModel(m_grouping);
    setRootIsDecorated(true);
    const bool ok = m_grouping->setQuery(m_db, m_query, column, order);
    // All groups are opened so that every row is reachable at once.
    expandAll();
    applyWidths();
    return ok;
}

void ConsoleGrid::clear()
{
    // The view lets go of its model before the models are emptied, so it holds no index into them
    // meanwhile.
    setModel(nullptr);
    m_table->clear();
    m_grouping->clear();
    // After clear, a groupBy call would run an empty query with an empty layout.
    m_query = {};
    m_layout = {};
}

// Both models get the separator because either one may be shown next.
void ConsoleGrid::setDecimal(QChar decimal)
{
    m_table->setDecimal(decimal);
    m_grouping->setDecimal(decimal);
}

void ConsoleGrid::applyWidths()
{
    if (!model())
        return;
    // Falls back to 96 dpi while the widget is not yet on a screen.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        const double twips =
            model()->headerData(column, Qt::Horizontal, LazyTableModel::WidthTwipsRole).toDouble();
        // Columns without a width (zero or no data) keep their current size.
        if (twips > 0)
            header()->resizeSection(column, Twips(twips).toPixels(dpi));
    }
}

void ConsoleGrid::onHeaderClicked(int section)
{
    if (model() == m_table)
        m_table->toggleSort(section);
    else if (model() == m_grouping) {
        m_grouping->toggleSort(section);
        // Reopens the groups so their rows stay visible after they are reordered.
        expandAll();
    }
    makeFirstRowCurrent();
}

QVariant ConsoleGrid::valueAt(const QModelIndex& index, int column) const
{
    if (!index.isValid() || !model())
        return {};
    // Header rows carry no stored values.
    if (isGrouped() && m_grouping->isGroupHeader(index))
        return {};
    // Rows of the table model are loaded on demand; loading this one row first keeps the value
    // from coming back empty.
    if (model() == m_table && !m_table->isRowLoaded(index.row()))
        m_table->loadRows(index.row(), index.row());
    return model()->index(index.row(), column, index.parent()).data(LazyTableModel::ValueRole);
}

int ConsoleGrid::rowCount() const
{
    if (!model())
        return 0;
    if (!isGrouped())
        return model()->rowCount();
    // Counts come from each group's GroupCountRole, not from its fetched children; groups of 3 and
    // 2 rows give 5.
    int rows = 0;
    for (int g = 0; g < m_grouping->groupCount(); ++g)
        rows += m_grouping->groupIndex(g).data(GroupingModel::GroupCountRole).toInt();
    return rows;
}

QModelIndex ConsoleGrid::rowIndex(int row) const
{
    if (!model() || row < 0)
        return {};
    // Flat: the row number is the model row.
    if (!isGrouped())
        return model()->index(row, 0);
    for (int g = 0; g < m_grouping->groupCount(); ++g) {
        const QModelIndex group = m_grouping->groupIndex(g);
        const int count = group.data(GroupingModel::GroupCountRole).toInt();
        // Row numbers run on through the groups: with groups of 3 and 2 rows, row 4 passes the
        // first group (4 - 3 = 1) and becomes row 1 of the second.
        if (row < count) {
            // Children may arrive in batches; fetching stops once the row exists or nothing more
            // can be fetched.
            while (m_grouping->rowCount(group) <= row && m_grouping->canFetchMore(group))
                m_grouping->fetchMore(group);
            return m_grouping->index(row, 0, group);
        }
        row -= count;
    }
    // A row past the last group gives an invalid index.
    return {};
}

void ConsoleGrid::makeFirstRowCurrent()
{
    const QModelIndex first = rowIndex(0);
    if (first.isValid())
        setCurrentIndex(first);
}

} // namespace ruvo
