/*
 * Shows the rows of a query either as a flat table over LazyTableModel or as a tree over
 * GroupingModel, the two views being pages of one stacked widget; which page is current is the
 * only record of whether the grid is grouped. setQuery stores the database, query and layout,
 * seeds the column widths from the layout and then either groups or fills the table; reload,
 * groupBy and ungroup all run that stored query again. Every model reset calls applyWidths, which
 * fits the columns to measured rows once per new query and otherwise puts the remembered widths
 * back. Header clicks, group-box signals and drops change the models first and then refresh the
 * group box, the sort arrow and the current row.
 */
#include "GridView.h"

#include "GridGroupBox.h"
#include "GridHeader.h"
#include "GridItemDelegate.h"
#include "ScreenResolution.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace ruvo {

namespace {

// Setup shared by both views: whole rows, one at a time, no editing. The delegate is a child of
// the view, so it is deleted with it.
void setUpView(QAbstractItemView* view, const QString& name, const QString& caption)
{
    view->setObjectName(name);
    view->setAccessibleName(caption);
    view->setAlternatingRowColors(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setItemDelegate(new GridItemDelegate(view));
}

} // namespace

// The members are built in declaration order, so the stack exists before the two views parented to
// it, and each view exists before its header.
GridView::GridView(const TextOf& textOf, QWidget* parent)
    : QWidget(parent), m_textOf(textOf), m_table(new LazyTableModel(this)),
      m_grouping(new GroupingModel(this)), m_groupBox(new GridGroupBox(id(), textOf(3700), this)),
      m_stack(new QStackedWidget(this)), m_tableView(new QTableView(m_stack)),
      m_treeView(new QTreeView(m_stack)), m_tableHeader(new GridHeader(id(), m_tableView)),
      m_treeHeader(new GridHeader(id(), m_treeView))
{
    const QString caption = textOf(3701);
    setObjectName(QStringLiteral("gridView"));
    setAccessibleName(caption);
    setAcceptDrops(true);
    m_stack->setObjectName(QStringLiteral("gridStack"));
    m_stack->setAccessibleName(caption);
    m_groupBox->groupButton()->setToolTip(textOf(3702));

    setUpView(m_tableView, QStringLiteral("gridTable"), caption);
    m_tableView->setHorizontalHeader(m_tableHeader);
    m_tableView->setModel(m_table);
    m_tableView->setSortingEnabled(false);
    m_tableHeader->setSectionsClickable(true);
    m_tableHeader->setSortIndicatorShown(true);
    m_tableView->setWordWrap(false);
    m_tableView->verticalHeader()->setObjectName(QStringLiteral("gridRowNumbers"));
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows are the font's height plus 6 pixels, so a 15-pixel font gives 21-pixel rows.
    m_tableView->verticalHeader()->setDefaultSectionSize(m_tableView->fontMetrics().height() + 6);
    // A column is sized to the rows on the first page, never to rows a lazy
    // model would have to read for it.
    m_tableHeader->setResizeContentsPrecision(FitRows);
    m_tableHeader->setStretchLastSection(true);

    setUpView(m_treeView, QStringLiteral("gridTree"), caption);
    m_treeView->setHeader(m_treeHeader);
    m_treeView->setModel(m_grouping);
    // The models sort when the header is clicked; the views must not sort
    // on their own, but that switches the header's clicks off.
    m_treeView->setSortingEnabled(false);
    m_treeHeader->setSectionsClickable(true);
    m_treeHeader->setSortIndicatorShown(true);
    // Equal heights let the tree skip measuring each row, which matters while groups are fetched
    // lazily.
    m_treeView->setUniformRowHeights(true);
    m_treeView->setRootIsDecorated(true);
    m_treeHeader->setResizeContentsPrecision(FitRows);
    m_treeHeader->setStretchLastSection(true);

    m_stack->addWidget(m_tableView);
    m_stack->addWidget(m_treeView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_stack, 1);

    // Both headers feed the same two slots; onSectionResized tells them apart through sender().
    for (GridHeader* header : {m_tableHeader, m_treeHeader}) {
        connect(header, &QHeaderView::sectionClicked, this, &GridView::onHeaderClicked);
        connect(header, &QHeaderView::sectionResized, this, &GridView::onSectionResized);
    }
    // Each reset, as after a new query or a sort, puts the stored widths back onto the table's
    // header.
    connect(m_table, &QAbstractItemModel::modelReset, this, [this] { applyWidths(m_tableHeader); });
    // Spanning is set row by row, so after a reset it has to be set again for the new groups
    // before the widths are applied.
    connect(m_grouping, &QAbstractItemModel::modelReset, this, [this] {
        spanGroupHeaders();
        applyWidths(m_treeHeader);
    });
    connect(m_grouping, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        // Only top-level rows are new groups; member rows fetched inside an open group need no
        // spanning.
        if (!parent.isValid())
            spanGroupHeaders();
    });
    // A grid that opens grouped has only its group headers to measure until a group opens.
    connect(m_treeView, &QTreeView::expanded, this, [this] {
        // m_fitted stays false until a fit has happened, so the first group opened gives the
        // widths their first rows to measure.
        if (!m_fitted)
            applyWidths(m_treeHeader);
    });
    connect(m_table, &LazyTableModel::queryFailed, this, &GridView::queryFailed);
    connect(m_grouping, &GroupingModel::queryFailed, this, &GridView::queryFailed);
    connect(m_groupBox, &GridGroupBox::groupRequested, this, [this](int column) { groupBy(column); });
    // Turning the groups round moves the sort arrow onto the group column, whatever column it
    // showed before.
    connect(m_groupBox, &GridGroupBox::groupOrderToggled, this, [this] {
        m_indicatorOnGroup = true;
        m_grouping->toggleGroupOrder();
        showGroup();
        showSortIndicator();
    });
    // The table is the first page added and so the current one, which leaves the group box empty
    // at the start.
    showGroup();
}

void GridView::setDecimal(QChar decimal)
{
    // Both models get the separator, so switching between table and tree keeps the numbers written
    // the same way.
    m_table->setDecimal(decimal);
    m_grouping->setDecimal(decimal);
}

bool GridView::setQuery(const QSqlDatabase& db, const BoundQuery& query, const GridLayout& layout)
{
    m_db = db;
    m_query = query;
    m_layout = layout;
    // Widths, hand-sized marks and the fit are all per query, so a new query starts them afresh.
    m_widths.clear();
    m_dragged.clear();
    m_fitted = false;
    // A width above zero becomes pixels at this screen's dots per inch; any other width is stored
    // as -1, so applyWidths leaves that column to the header unless a fit measures it. For
    // example, a -1 column whose content measures 80 pixels becomes max(-1, 80) = 80.
    for (const GridColumn& column : layout.columns)
        m_widths << (column.width.value() > 0 ? column.width.toPixels(ScreenResolution::dotsPerInch(this))
                                              : -1);
    // One flag per stored width, at the same index.
    m_dragged.fill(false, m_widths.size());
    m_table->setLayout(layout);
    // The grouping model is given the layout even when the grid starts flat, so a later groupBy
    // finds it ready.
    m_grouping->setColumns(layout.columns);
    m_grouping->setRowStyle(layout.rowStyle);
    m_grouping->setSumColumns(layout.sumColumns);
    m_grouping->setSortKeys(layout.sortKeys);
    bool ok = true;
    // A grouped layout empties the table and lets groupBy run the query, switch to the tree and
    // set the current row.
    if (layout.groupColumn >= 0) {
        m_table->clear();
        ok = groupBy(layout.groupColumn, layout.groupOrder);
    } else {
        m_grouping->clear();
        // The table page is made current before the query runs, because makeFirstRowCurrent works
        // on activeView().
        m_stack->setCurrentWidget(m_tableView);
        ok = m_table->setQuery(db, query);
        showGroup();
        showSortIndicator();
        makeFirstRowCurrent();
    }
    // Columns are hidden on both views after either path, so a later switch of view keeps them
    // hidden.
    hideColumns();
    return ok;
}

void GridView::hideColumns()
{
    // Columns past the layout's count are left as they are.
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        m_tableView->setColumnHidden(i, m_layout.columns[i].hidden);
        m_treeView->setColumnHidden(i, m_layout.columns[i].hidden);
    }
}

void GridView::clear()
{
    // With the query emptied, reload and groupBy return false until setQuery runs again.
    m_query = {};
    m_table->clear();
    m_grouping->clear();
    m_stack->setCurrentWidget(m_tableView);
    showGroup();
}

bool GridView::reload()
{
    if (m_query.isEmpty())
        return false;
    const QModelIndex current = activeView()->currentIndex();
    // The key is the first column's value of the current row, read before the models run the query
    // again.
    const QVariant key = valueAt(current, 0);
    const int column = current.isValid() ? current.column() : 0;
    if (isGrouped())
        return reloadGroups(key, column);
    const int place = current.isValid() ? current.row() : 0;
    const bool ok = m_table->refresh();
    hideColumns();
    showSortIndicator();
    if (!ok)
        return false;
    // Asks the table for the row whose first column holds the key, passing the row's old place
    // along.
    const int found = m_table->findRow(0, key, place);
    // When the key is gone, the old place is kept but held to the last row: place 50 in a 30-row
    // result gives row 29. With no rows the index is invalid and makeCurrent does nothing.
    makeCurrent(m_table->index(found >= 0 ? found : std::min(place, m_table->rowCount() - 1), 0), column);
    return true;
}

bool GridView::reloadGroups(const QVariant& key, int column)
{
    const QModelIndex current = m_treeView->currentIndex();
    // The current group is either the header itself or the parent of a member row; with no current
    // index both are invalid.
    const QModelIndex currentGroup = m_grouping->isGroupHeader(current) ? current : current.parent();
    const QVariant currentValue = currentGroup.data(GroupingModel::GroupValueRole);
    // Open groups are remembered by their values, because the indexes do not outlive the new
    // query.
    QVariantList open;
    for (int g = 0; g < m_grouping->groupCount(); ++g) {
        if (m_treeView->isExpanded(m_grouping->groupIndex(g)))
            open << m_grouping->groupIndex(g).data(GroupingModel::GroupValueRole);
    }
    // The query runs again with the same group column and group order.
    if (!m_grouping->setQuery(m_db, m_query, m_grouping->groupColumn(), m_grouping->groupOrder()))
        return false;
    hideColumns();
    showGroup();
    showSortIndicator();
    QModelIndex again;
    for (int g = 0; g < m_grouping->groupCount(); ++g) {
        const QModelIndex group = m_grouping->groupIndex(g);
        const QVariant value = group.data(GroupingModel::GroupValueRole);
        if (open.contains(value))
            m_treeView->expand(group);
        // Only the group that held the current row is searched, and only when there was such a
        // group.
        if (value != currentValue || !currentGroup.isValid())
            continue;
        again = group;
        // The current row, when it is still in its group, is read up to where it now stands.
        for (int row = 0; current != currentGroup && key.isValid(); ++row) {
            // Rows are fetched in pages until the searched row exists or the group has no more to
            // give.
            while (m_grouping->rowCount(group) <= row && m_grouping->canFetchMore(group))
                m_grouping->fetchMore(group);
            // When the end of the group is reached without the key, the group header itself stays
            // as the row to make current.
            if (row >= m_grouping->rowCount(group))
                break;
            const QModelIndex member = m_grouping->index(row, 0, group);
            if (valueAt(member, 0) == key) {
                again = member;
                break;
            }
        }
    }
    // When the old group is gone too, the first row of the tree becomes current.
    if (again.isValid())
        makeCurrent(again, column);
    else
        makeFirstRowCurrent();
    return true;
}

void GridView::makeCurrent(const QModelIndex& index, int column)
{
    if (!index.isValid())
        return;
    QAbstractItemView* view = activeView();
    // The column is held to the columns at the index's level, so column 7 on a row with 5 columns
    // gives column 4.
    const QModelIndex cell =
        index.siblingAtColumn(std::clamp(column, 0, view->model()->columnCount(index.parent()) - 1));
    view->setCurrentIndex(cell);
    view->scrollTo(cell);
}

bool GridView::groupBy(int column, Qt::SortOrder order)
{
    if (m_query.isEmpty() || column < 0 || column >= m_layout.columns.size())
        return false;
    // The groups' rows keep the order the user gave the flat table, or the layout's order when the
    // table has none.
    m_grouping->setSortKeys(m_table->sortKeys().isEmpty() ? m_layout.sortKeys : m_table->sortKeys());
    const bool ok = m_grouping->setQuery(m_db, m_query, column, order);
    // The tree is shown even when the query fails; ok only reports the failure.
    m_indicatorOnGroup = true;
    m_table->clear();
    m_stack->setCurrentWidget(m_treeView);
    showGroup();
    showSortIndicator();
    makeFirstRowCurrent();
    return ok;
}

void GridView::ungroup()
{
    if (!isGrouped())
        return;
    // The sort keys are read before the grouping model is cleared, so the flat table keeps the
    // rows' order.
    m_table->setSortKeys(m_grouping->sortKeys());
    m_grouping->clear();
    m_table->setQuery(m_db, m_query);
    m_stack->setCurrentWidget(m_tableView);
    showGroup();
    showSortIndicator();
    makeFirstRowCurrent();
}

bool GridView::isGrouped() const
{
    return m_stack->currentWidget() == m_treeView;
}

int GridView::groupColumn() const
{
    return isGrouped() ? m_grouping->groupColumn() : -1;
}

QAbstractItemView* GridView::activeView() const
{
    // The tree is cast so that both branches of the conditional have the same type.
    return isGrouped() ? static_cast<QAbstractItemView*>(m_treeView) : m_tableView;
}

int GridView::rowCount() const
{
    // Every row, also those the flat grid has not counted yet.
    if (!isGrouped())
        return m_table->countAll() ? m_table->rowCount() : 0;
    // Counts come from each group's count role, not from rows already fetched, so collapsed groups
    // count too: groups of 3 and 5 give 8.
    int rows = 0;
    for (int group = 0; group < m_grouping->groupCount(); ++group)
        rows += m_grouping->groupIndex(group).data(GroupingModel::GroupCountRole).toInt();
    return rows;
}

QModelIndex GridView::rowIndex(int row) const
{
    if (row < 0)
        return {};
    if (!isGrouped())
        return m_table->index(row, 0);
    // Walks the groups in order, taking each one's count off the row: with counts 3 and 5, row 4
    // skips the first group and becomes row 1 of the second. A row past the total gives an invalid
    // index.
    for (int g = 0; g < m_grouping->groupCount(); ++g) {
        const QModelIndex group = m_grouping->groupIndex(g);
        const int count = group.data(GroupingModel::GroupCountRole).toInt();
        if (row < count) {
            // A collapsed group has read none of its rows yet.
            while (m_grouping->rowCount(group) <= row && m_grouping->canFetchMore(group))
                m_grouping->fetchMore(group);
            return m_grouping->index(row, 0, group);
        }
        row -= count;
    }
    return {};
}

QVariant GridView::valueAt(const QModelIndex& index, int column) const
{
    // Only an index of the view now shown gives a value; one from the hidden view's model gives
    // none.
    if (!index.isValid() || index.model() != activeView()->model())
        return {};
    if (isGrouped()) {
        if (m_grouping->isGroupHeader(index))
            return {};
        // The value is read from the sibling at the asked column, under the same group.
        return m_grouping->index(index.row(), column, index.parent()).data(LazyTableModel::ValueRole);
    }
    // A row scrolled to but not read yet has no value until its page comes.
    if (!m_table->isRowLoaded(index.row()))
        m_table->loadRows(index.row(), index.row());
    return m_table->index(index.row(), column).data(LazyTableModel::ValueRole);
}

void GridView::onHeaderClicked(int section)
{
    // A column without an index sorts the whole result before the first page.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard puts the cursor back however the method leaves.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The arrow goes onto the group column only when that column was clicked; any other column
    // shows the rows' order.
    m_indicatorOnGroup = isGrouped() && section == m_grouping->groupColumn();
    if (isGrouped())
        m_grouping->toggleSort(section);
    else
        m_table->toggleSort(section);
    showGroup();
    showSortIndicator();
    // After a sort the first row becomes current.
    makeFirstRowCurrent();
}

void GridView::onSectionResized(int section, int, int newSize)
{
    // Sizes set by applyWidths itself are not taken for the user's drags.
    if (m_applyingWidths || section < 0 || section >= m_widths.size())
        return;
    // The stretched last column follows the window, not the user.
    GridHeader* header = qobject_cast<GridHeader*>(sender());
    if (header && header->stretchLastSection() && header->logicalIndex(header->count() - 1) == section)
        return;
    // The width is kept and the column marked, so no later fit changes it.
    m_widths[section] = newSize;
    m_dragged[section] = true;
}

void GridView::applyWidths(GridHeader* header)
{
    m_applyingWidths = true;
    const bool grouped = header == m_treeHeader;
    QAbstractItemView* view = grouped ? static_cast<QAbstractItemView*>(m_treeView) : m_tableView;
    // The columns are fitted once per query, and only when there are rows to measure.
    const bool fit = !m_fitted && hasRowsToMeasure(grouped);
    // The cap is 40 average characters: with 7-pixel characters a column grows to at most 280
    // pixels.
    const int widest = view->fontMetrics().averageCharWidth() * WidestFitChars;
    for (int i = 0; i < m_widths.size() && i < header->count(); ++i) {
        if (fit && !m_dragged[i]) {
            // The catalogue's width is where a column starts; a longer value
            // widens it up to a limit, so one long text cannot push the rest away.
            const int content = std::min(view->sizeHintForColumn(i), widest);
            // Content only widens a column: a stored 120 with content 200 becomes 200, with
            // content 60 it stays 120.
            m_widths[i] = std::max(m_widths[i], content);
        }
        // Never narrower than the caption, or a right-aligned caption loses its start.
        if (m_widths[i] > 0)
            header->resizeSection(i, std::max(m_widths[i], header->captionWidth(i)));
    }
    // Once the columns are fitted, later resets only put the widths back.
    m_fitted = m_fitted || fit;
    m_applyingWidths = false;
}

bool GridView::hasRowsToMeasure(bool grouped) const
{
    // The flat table counts the rows it has loaded; in the tree only groups with fetched member
    // rows count, so a tree of closed groups has nothing to measure.
    if (!grouped)
        return m_table->rowCount() > 0;
    for (int g = 0; g < m_grouping->groupCount(); ++g) {
        if (m_grouping->rowCount(m_grouping->groupIndex(g)) > 0)
            return true;
    }
    return false;
}

void GridView::spanGroupHeaders()
{
    // A group header spans the row unless the columns show the group's sums.
    const bool span = m_grouping->sumColumns().isEmpty();
    // Only the top-level rows, the group headers, are spanned.
    for (int g = 0; g < m_grouping->groupCount(); ++g)
        m_treeView->setFirstColumnSpanned(g, QModelIndex(), span);
}

void GridView::showSortIndicator()
{
    GridHeader* header = isGrouped() ? m_treeHeader : m_tableHeader;
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    // While grouped, the arrow shows the group order after grouping or turning the groups, and
    // also when no other column is sorted.
    if (isGrouped() && (m_indicatorOnGroup || m_grouping->sortColumn() < 0)) {
        column = m_grouping->groupColumn();
        order = m_grouping->groupOrder();
    } else if (isGrouped()) {
        column = m_grouping->sortColumn();
        order = m_grouping->sortOrder();
    } else {
        column = m_table->sortColumn();
        order = m_table->sortOrder();
    }
    header->setSortIndicator(column, order);
}

void GridView::showGroup()
{
    if (!isGrouped()) {
        // A flat grid shows an empty box.
        m_groupBox->showGroup({}, Qt::AscendingOrder);
        return;
    }
    // A group column outside the layout gives a default column with an empty caption.
    m_groupBox->showGroup(m_layout.columns.value(m_grouping->groupColumn()).caption,
                          m_grouping->groupOrder());
}

void GridView::makeFirstRowCurrent()
{
    QAbstractItemView* view = activeView();
    // In the tree, the first row is the first group's header; an empty model leaves no row
    // current.
    const QModelIndex first = view->model()->index(0, 0);
    if (first.isValid()) {
        view->setCurrentIndex(first);
        view->scrollTo(first);
    }
}

void GridView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a group dragged from this grid's own box is accepted; id() is this widget's address.
    if (GridGroupBox::isGroupOf(event->mimeData(), id()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridView::dragMoveEvent(QDragMoveEvent* event)
{
    if (GridGroupBox::isGroupOf(event->mimeData(), id()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridView::dropEvent(QDropEvent* event)
{
    if (!GridGroupBox::isGroupOf(event->mimeData(), id())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Dropping the group back onto the grid ends the grouping.
    ungroup();
}

} // namespace ruvo
