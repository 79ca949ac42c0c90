#pragma once

#include "masterdata/GridLayout.h"
#include "masterdata/GroupingModel.h"
#include "masterdata/LazyTableModel.h"

#include <QWidget>
#include <functional>

class QAbstractItemView;
class QHeaderView;
class QStackedWidget;
class QTableView;
class QTreeView;

namespace ruvo {

class GridGroupBox;
class GridHeader;

// The read-only grid of the console, the grid reports and the resource
// editor: the rows of a query in a table with row numbers, or grouped by a
// column in a tree with a header row per group. A header click sorts (on the
// grouped column it turns the groups round); a header dragged into the box
// above groups by that column, the group dragged back onto the grid ends the
// grouping. The models hold every rule; this shows them.
class GridView : public QWidget
{
    Q_OBJECT

    static constexpr int FitRows = 100;
    static constexpr int WidestFitChars = 40;

public:
    using TextOf = std::function<QString(int)>;

    explicit GridView(const TextOf& textOf, QWidget* parent = nullptr);

    // Shows the rows of query on db with the layout's columns, sort keys and
    // row style, grouped when the layout groups. False when the query fails.
    bool setQuery(const QSqlDatabase& db, const BoundQuery& query, const GridLayout& layout);
    void clear();
    // Reads the rows again after another job wrote them: the order, the
    // grouping and its open groups stay, and the row that was current is
    // current again wherever it now stands (found by its key, the first
    // column), or the row at its place when it is gone. False when the
    // query fails.
    bool reload();
    void setDecimal(QChar decimal);

    bool groupBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    void ungroup();
    bool isGrouped() const;
    int groupColumn() const;

    LazyTableModel* tableModel() const { return m_table; }
    GroupingModel* groupingModel() const { return m_grouping; }
    QTableView* tableView() const { return m_tableView; }
    QTreeView* treeView() const { return m_treeView; }
    GridHeader* tableHeader() const { return m_tableHeader; }
    GridHeader* treeHeader() const { return m_treeHeader; }
    GridGroupBox* groupBox() const { return m_groupBox; }
    // The table or, while grouped, the tree.
    QAbstractItemView* activeView() const;

    // The rows shown, group headers left out, counted and found by their
    // position in the grid's order; a grouped row not read yet is read now.
    int rowCount() const;
    QModelIndex rowIndex(int row) const;
    // The stored value in column of the row of index (an index of the
    // active view); no value for a group header or outside the rows.
    QVariant valueAt(const QModelIndex& index, int column) const;

Q_SIGNALS:
    void queryFailed(const ruvo::DbError& error);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onHeaderClicked(int section);
    void onSectionResized(int section, int oldSize, int newSize);
    void applyWidths(GridHeader* header);
    bool hasRowsToMeasure(bool grouped) const;
    void spanGroupHeaders();
    void showSortIndicator();
    void showGroup();
    void makeFirstRowCurrent();
    void makeCurrent(const QModelIndex& index, int column);
    void hideColumns();
    bool reloadGroups(const QVariant& key, int column);
    quintptr id() const { return quintptr(this); }

    TextOf m_textOf;
    LazyTableModel* m_table;
    GroupingModel* m_grouping;
    GridGroupBox* m_groupBox;
    QStackedWidget* m_stack;
    QTableView* m_tableView;
    QTreeView* m_treeView;
    GridHeader* m_tableHeader;
    GridHeader* m_treeHeader;

    QSqlDatabase m_db;
    BoundQuery m_query;
    GridLayout m_layout;
    // Column widths in pixels as set or dragged; a new query or a sort
    // resets the header, which keeps them.
    QList<int> m_widths;
    // Columns the user sized by hand; the content no longer moves them.
    QList<bool> m_dragged;
    // Whether the columns were fitted to rows since the last new query; a
    // sort or a reload keeps the widths so the grid does not jump.
    bool m_fitted = false;
    bool m_applyingWidths = false;
    // The header's arrow shows the groups' order after grouping or turning
    // the groups, the rows' order after another column was clicked.
    bool m_indicatorOnGroup = false;
};

} // namespace ruvo
